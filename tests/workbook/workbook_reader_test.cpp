/*
 * Checks that ReadFirstSheet turns the first sheet of a workbook file into a rectangle of cell
 * values from A1 to the last used cell, whatever the file's name says about its format. Files come
 * from three sources: WorkbookWriter output read back in both of its formats, fixtures saved by a
 * spreadsheet program, and raw .xlsx, .ods and BIFF streams built by helpers so that each cell
 * kind and record layout can be pinned down. Cells turns the read values into grids of strings,
 * where each string joins a kind prefix to the value text, with a decimal comma. Refusals are
 * checked through ReadError, whose message must quote the path in «» and say why the file was
 * refused.
 */
#include "workbook/read/workbook_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tables/errors.h"
#include "workbook/fixture_files.h"
#include "workbook/sheet_grid.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {
namespace {

using testing::BiffRecords;
using testing::Cells;
using testing::Describe;
using testing::Grid;
using testing::ReadError;
using testing::ReadFile;
using testing::ScratchDir;
using testing::WriteFile;

// Stores the writer's cells and records a test failure with the writer's reason if the store
// fails. ASSERT_TRUE returns only from this helper, so the calling test goes on and reads whatever
// is at the path.
void Store(WorkbookWriter& w, const std::string& path) {
  const StoreResult r = w.Store(path);
  ASSERT_TRUE(r.ok) << r.reason;
}

// Workbooks written by our own writer, read back in both formats.
class ReadOwnWorkbook : public ::testing::TestWithParam<const char*> {
 protected:
  // gtest builds the fixture anew for each test, so each test gets its own scratch directory.
  ScratchDir dir_;
  // Joins "book" with the parameter, giving book.xlsx or book.xls. WorkbookWriter picks its format
  // from this ending, so the parameter decides which format the test writes.
  std::string Path() const { return dir_.Path(std::string("book") + GetParam()); }
};

TEST_P(ReadOwnWorkbook, ReadsTheRectangleFromA1ToTheLastUsedCell) {
  WorkbookWriter w;
  // Comma decimals, a negative and exponents are number texts, which the writer stores as numbers.
  // Every cell but the Cyrillic text therefore comes back with the n: prefix.
  const Grid texts = {{"10", "20", "30,5"}, {"1,25", "Агрегат", "-7"}, {"0,001", "1E-5", "12,5"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) w.Put(r, c, texts[r][c]);
  Store(w, Path());
  const SheetValues values = ReadFirstSheet(Path());
  EXPECT_FALSE(values.IsSingleCell());
  const Grid expected = {
      {"n:10", "n:20", "n:30,5"}, {"n:1,25", "t:Агрегат", "n:-7"}, {"n:0,001", "n:1E-5", "n:12,5"}};
  EXPECT_EQ(Cells(values), expected);
}

TEST_P(ReadOwnWorkbook, EmptyCellsBeforeTheDataAreReadAsEmpty) {
  WorkbookWriter w;
  for (int r = 2; r < 5; ++r)
    for (int c = 2; c < 5; ++c) w.Put(r, c, std::to_string((r + 1) * 10 + c + 1));
  Store(w, Path());
  const SheetValues values = ReadFirstSheet(Path());
  // Rows 1–2 and columns A–B are never written, yet the grid still starts at A1 and fills them
  // with empty strings.
  const Grid expected = {{"", "", "", "", ""},
                         {"", "", "", "", ""},
                         {"", "", "n:33", "n:34", "n:35"},
                         {"", "", "n:43", "n:44", "n:45"},
                         {"", "", "n:53", "n:54", "n:55"}};
  EXPECT_EQ(Cells(values), expected);
}

TEST_P(ReadOwnWorkbook, ASingleCellSheetIsToldApart) {
  {
    WorkbookWriter w;
    // A writer with no cells still produces a readable sheet, which reads as one empty cell.
    Store(w, Path());
    const SheetValues values = ReadFirstSheet(Path());
    EXPECT_TRUE(values.IsSingleCell());
    EXPECT_EQ(Cells(values), Grid{{""}});
  }
  {
    WorkbookWriter w;
    w.Put(0, 0, "5");
    Store(w, Path());
    const SheetValues values = ReadFirstSheet(Path());
    EXPECT_TRUE(values.IsSingleCell());
    EXPECT_EQ(Cells(values), Grid{{"n:5"}});
  }
  {
    WorkbookWriter w;
    // A value in A2 makes the sheet two rows tall, so it is no longer a single cell.
    w.Put(1, 0, "5");
    Store(w, Path());
    EXPECT_FALSE(ReadFirstSheet(Path()).IsSingleCell());
  }
}

TEST_P(ReadOwnWorkbook, TheFormatIsToldByTheContentNotTheName) {
  WorkbookWriter w;
  w.Put(0, 1, "7");
  Store(w, Path());
  // Each copy keeps the same bytes but ends in another format's name or in none at all, so the
  // reader must detect the format from the content.
  for (const char* name : {"renamed.xls", "renamed.xlsx", "renamed.ods", "renamed"}) {
    std::filesystem::copy_file(Path(), dir_.Path(name));
    EXPECT_EQ(Cells(ReadFirstSheet(dir_.Path(name))), (Grid{{"", "n:7"}})) << name;
  }
}

TEST_P(ReadOwnWorkbook, ASheetFarLargerThanTheTableIsRefused) {
  {
    WorkbookWriter w;
    // This is the last row index the limit allows. The sheet has exactly kMaxSheetRows rows and is
    // still read.
    w.Put(kMaxSheetRows - 1, 2, "1");
    Store(w, Path());
    EXPECT_EQ(ReadFirstSheet(Path()).RowCount(), kMaxSheetRows);
  }
  WorkbookWriter w;
  w.Put(0, 0, "1");
  // This cell is one row past the limit. The expected texts below fix the cell address and the row
  // and column counts that the message must quote.
  w.Put(kMaxSheetRows, 2, "1");
  Store(w, Path());
  const std::string message = ReadError(Path());
  EXPECT_NE(message.find("«" + Path() + "»"), std::string::npos) << message;
  EXPECT_NE(message.find("C203"), std::string::npos) << message;
  EXPECT_NE(message.find("202 строк и 20002 столбцов"), std::string::npos) << message;
}

// Column LOG (the 8509th) and row 10 make the address LOG10, also a
// function's name.
TEST_P(ReadOwnWorkbook, FarColumnsAreRead) {
  // The writer refuses column index 256 in .xls, so 255 is the farthest column there.
  const int col = std::string(GetParam()) == ".xls" ? 255 : 8508;
  WorkbookWriter w;
  w.Put(9, col, "3,5");
  w.Put(10, col - 1, "Агрегат");
  Store(w, Path());
  const SheetValues values = ReadFirstSheet(Path());
  // Row index 10 holds the text, so the rectangle is 11 rows tall and col + 1 columns wide.
  EXPECT_EQ(values.RowCount(), 11);
  EXPECT_EQ(values.ColCount(), col + 1);
  EXPECT_EQ(Describe(values.At(9, col)), "n:3,5");
  EXPECT_EQ(Describe(values.At(10, col - 1)), "t:Агрегат");
}

// info.param + 1 skips the leading dot, so the instances are named xlsx and xls.
INSTANTIATE_TEST_SUITE_P(Formats, ReadOwnWorkbook, ::testing::Values(".xlsx", ".xls"),
                         [](const auto& info) { return std::string(info.param + 1); });

// Workbooks saved by a spreadsheet program: formulas of every result kind, a
// chart in the first sheet, a second sheet full of errors.
class ReadCalcWorkbook : public ::testing::TestWithParam<const char*> {};

TEST_P(ReadCalcWorkbook, ReadsTheFirstSheetsValues) {
  // HYDRO_SOURCE_DIR finds the fixtures in the source tree whatever the working directory is.
  const std::filesystem::path fixtures =
      std::filesystem::path(HYDRO_SOURCE_DIR) / "tests/workbook/fixtures";
  const std::string ext = GetParam();
  const SheetValues values = ReadFirstSheet((fixtures / ("calc_made" + ext)).string());
  // A date formula gives a number in Excel files and a date in OpenDocument.
  const std::string date = ext == ".ods" ? "o:01.03.2023" : "n:44986";
  // The first row holds one formula result per kind listed: truth values, an error, a number, a
  // text and the date. The three identical rows below it make the rectangle four rows tall.
  const Grid expected = {{"b:True", "b:False", "e:#DIV/0!", "n:6", "t:Текст", date},
                         {"n:7,25", "n:8,25", "n:9,25", "", "", ""},
                         {"n:7,25", "n:8,25", "n:9,25", "", "", ""},
                         {"n:7,25", "n:8,25", "n:9,25", "", "", ""}};
  EXPECT_EQ(Cells(values), expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, ReadCalcWorkbook, ::testing::Values(".xls", ".xlsx", ".ods"),
                         [](const auto& info) { return std::string(info.param + 1); });

TEST(WorkbookReaderTest, XlsxValuesOfEveryKind) {
  ScratchDir dir;
  const std::string path = dir.Path("kinds.xlsx");
  // A1 refers to entry 0 of the shared string list passed last. The other cells carry truth values
  // with and without formulas, a formula with a text result, errors with and without a formula,
  // and inline strings, one of them split into two runs.
  testing::WriteRawXlsx(path,
                        "<row r=\"1\">"
                        "<c r=\"A1\" t=\"s\"><v>0</v></c>"
                        "<c r=\"B1\" t=\"b\"><v>1</v></c>"
                        "<c r=\"C1\" t=\"b\"><v>0</v></c>"
                        "<c r=\"D1\" t=\"b\"><f>TRUE()</f><v>1</v></c>"
                        "<c r=\"E1\" t=\"b\"><f>A2&gt;7</f><v>0</v></c>"
                        "</row><row r=\"2\">"
                        "<c r=\"A2\"><f>2*3</f><v>6</v></c>"
                        "<c r=\"B2\" t=\"str\"><f>A1</f><v>Номер агрегата</v></c>"
                        "<c r=\"C2\"><v>12.5</v></c>"
                        "<c r=\"D2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
                        "<c r=\"E2\" t=\"e\"><v>#N/A</v></c>"
                        "</row><row r=\"3\">"
                        "<c r=\"B3\" t=\"inlineStr\"><is><t>Расход</t></is></c>"
                        "<c r=\"C3\" t=\"inlineStr\"><is><r><t>м3</t></r><r><t>/с</t></r></is></c>"
                        "</row>",
                        {"Номер агрегата"});
  // The runs м3 and /с are joined into one text. Row 3 has no A, D or E cells; they come back
  // empty because rows 1 and 2 set the width at five columns. C2's 12.5 is shown with a comma.
  const Grid expected = {{"t:Номер агрегата", "b:True", "b:False", "b:True", "b:False"},
                         {"n:6", "t:Номер агрегата", "n:12,5", "e:#DIV/0!", "e:#N/A"},
                         {"", "t:Расход", "t:м3/с", "", ""}};
  EXPECT_EQ(Cells(ReadFirstSheet(path)), expected);
}

TEST(WorkbookReaderTest, AFormulaWithoutASavedValueIsRefused) {
  ScratchDir dir;
  const std::string path = dir.Path("formula.xlsx");
  // D2 has a formula but no <v> element, so there is no saved result to read.
  testing::WriteRawXlsx(path,
                        "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"D2\"><f>A2+1</f></c></row>");
  const std::string message = ReadError(path);
  EXPECT_NE(message.find("D2"), std::string::npos) << message;
  EXPECT_NE(message.find("«" + path + "»"), std::string::npos) << message;
}

TEST(WorkbookReaderTest, OdsValuesOfEveryKind) {
  ScratchDir dir;
  const std::string path = dir.Path("book.ods");
  // Repeated rows and cells must be expanded. The second row appears twice, and its truth cell
  // fills two columns.
  testing::WriteRawOds(
      path,
      "<table:table-row>"
      "<table:table-cell office:value-type=\"float\" office:value=\"12.5\"/>"
      "<table:table-cell office:value-type=\"string\"><text:p>Расход</text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"2023-03-01\"/>"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"2023-03-01T07:05:09\"/>"
      "<table:table-cell office:value-type=\"time\" office:time-value=\"PT07H05M09S\"/>"
      "</table:table-row>"
      "<table:table-row table:number-rows-repeated=\"2\">"
      "<table:table-cell/>"
      "<table:table-cell table:formula=\"of:=2*3\" office:value-type=\"float\" "
      "office:value=\"6\"/>"
      "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\" "
      "table:number-columns-repeated=\"2\"/>"
      "</table:table-row>"
      "<table:table-row>"
      "<table:table-cell table:formula=\"of:=1&gt;2\" office:value-type=\"boolean\" "
      "office:boolean-value=\"false\"/>"
      "<table:table-cell table:formula=\"of:=1/0\" office:value-type=\"string\" "
      "office:string-value=\"\" calcext:value-type=\"error\"><text:p>#DIV/0!</text:p>"
      "</table:table-cell>"
      "<table:table-cell table:formula=\"of:=DATE(2023;3;1)\" office:value-type=\"date\" "
      "office:date-value=\"2023-03-01\"/>"
      "</table:table-row>");
  // Short rows are padded to five cells, the width of the first row. The error cell is found from
  // calcext:value-type even though office:value-type says string. Date, date-time and time values
  // come back as formatted o: texts.
  const Grid expected = {
      {"n:12,5", "t:Расход", "o:01.03.2023", "o:01.03.2023 7:05:09", "o:7:05:09"},
      {"", "n:6", "b:True", "b:True", ""},
      {"", "n:6", "b:True", "b:True", ""},
      {"b:False", "e:#DIV/0!", "o:01.03.2023", "", ""}};
  EXPECT_EQ(Cells(ReadFirstSheet(path)), expected);
}

TEST(WorkbookReaderTest, XlsTruthAndErrorValues) {
  ScratchDir dir;
  const std::string path = dir.Path("kinds.xls");
  BiffRecords cells;
  // The last BoolErr argument is the error flag. With false the byte reads as a truth value (1 is
  // True, 0 is False); with true it reads as an error.
  cells.Number(0, 0, 12.5)
      .BoolErr(0, 1, 1, false)
      .BoolErr(0, 2, 0, false)
      .BoolErr(1, 0, 0x07, true);
  testing::WriteOle2(path, {{"Workbook", testing::BiffWorkbook(cells, 2, 3)}});
  const SheetValues values = ReadFirstSheet(path);
  const Grid expected = {{"n:12,5", "b:True", "b:False"}, {"e:#DIV/0!", "", ""}};
  EXPECT_EQ(Cells(values), expected);
  // ValueText cannot turn an error value into text, and the test pins that it throws.
  EXPECT_THROW(ValueText(values.At(1, 0)), EVariantTypeCastError);
}

// FreeXL reads formula cells as empty; the load takes their saved results.
TEST(WorkbookReaderTest, XlsFormulasGiveTheirSavedResults) {
  ScratchDir dir;
  const std::string path = dir.Path("formulas.xls");
  BiffRecords cells;
  // Formula results of several kinds: a number, texts carried by the following STRING record,
  // truth values and an error. The shared-formula record sits between a formula and its STRING,
  // yet the text must still reach that formula's cell. The final empty STRING gives the text t:,
  // not an empty cell.
  cells.Formula(0, 0, 2.5)
      .Formula(0, 1, 0, 0)
      .Record(0x04BC, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0})  // a shared formula between
      .String(u"Расход")
      .Formula(0, 2, 1, 1)
      .Formula(1, 0, 1, 0)
      .Formula(1, 1, 2, 0x2A)
      .Formula(1, 2, 3, 0)
      .Formula(2, 0, 0, 0)
      .String(u"");
  testing::WriteOle2(path, {{"Workbook", testing::BiffWorkbook(cells, 3, 3)}});
  const Grid expected = {
      {"n:2,5", "t:Расход", "b:True"}, {"b:False", "e:#N/A", "t:"}, {"t:", "", ""}};
  EXPECT_EQ(Cells(ReadFirstSheet(path)), expected);

  BiffRecords lost;
  // The formula at C3 expects a STRING record after it and none follows, so the read is refused
  // and the message names C3.
  lost.Number(0, 0, 1).Formula(2, 2, 0, 0).Number(3, 0, 1);  // no STRING record
  testing::WriteOle2(path, {{"Workbook", testing::BiffWorkbook(lost, 4, 3)}});
  const std::string message = ReadError(path);
  EXPECT_NE(message.find("C3"), std::string::npos) << message;
  EXPECT_NE(message.find("«" + path + "»"), std::string::npos) << message;
}

TEST(WorkbookReaderTest, XlsChartsAreLeftOut) {
  ScratchDir dir;
  const std::string path = dir.Path("chart.xls");
  // Body reused for every substream start. The copies below differ only in byte 2, which is set
  // for the chart substream and for the worksheet substream.
  const std::vector<std::uint8_t> bof = {0, 6, 5, 0, 0xBB, 0x0D, 0xCC, 0x07,
                                         0, 0, 0, 0, 6,    0,    0,    0};
  BiffRecords book;
  book.Record(0x0809, bof).Record(0x0042, {0xB0, 0x04});
  for (int i = 0; i < 16; ++i)
    book.Record(0x00E0,
                {0, 0, 0, 0, 0xF5, 0xFF, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20});
  // The size before the record plus its four-byte header is where this record's body begins. The
  // body's first four bytes are patched later with the stream position of the chart substream.
  const std::size_t chartAt = book.Size() + 4;
  book.Record(0x0085, {0, 0, 0, 0, 0, 2, 1, 1, 'C', 0});  // a chart sheet
  const std::size_t sheetAt = book.Size() + 4;
  book.Record(0x0085, {0, 0, 0, 0, 0, 0, 1, 1, 'W', 0});
  book.Record(0x00FC, {0, 0, 0, 0, 0, 0, 0, 0}).Record(0x000A, {});
  // Points the chart entry at the current end of the stream, where the chart substream is about to
  // start.
  book.Patch32(chartAt, static_cast<std::uint32_t>(book.Size()));
  std::vector<std::uint8_t> chartBof = bof;
  chartBof[2] = 0x20;
  book.Record(0x0809, chartBof).Number(0, 0, 1).Record(0x000A, {});
  book.Patch32(sheetAt, static_cast<std::uint32_t>(book.Size()));
  std::vector<std::uint8_t> sheetBof = bof;
  sheetBof[2] = 0x10;
  // The worksheet holds B1 = 42, then an embedded chart substream whose A1 = 5 must be ignored,
  // then C1 = 43 after the chart's end record. The expected row therefore has only 42 and 43.
  book.Record(0x0809, sheetBof)
      .Record(0x0200, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 3, 0, 0, 0})
      .Number(0, 1, 42)
      .Record(0x0809, chartBof)  // an embedded chart
      .Number(0, 0, 5)
      .Record(0x000A, {})
      .Number(0, 2, 43)
      .Record(0x000A, {});
  testing::WriteOle2(path, {{"Workbook", book.Bytes()}});
  // The chart sheet is listed first, yet the sheet read is the worksheet.
  EXPECT_EQ(Cells(ReadFirstSheet(path)), (Grid{{"", "n:42", "n:43"}}));
}

TEST(WorkbookReaderTest, FilesThatAreNoReadableWorkbookAreRefusedWithTheReason) {
  ScratchDir dir;
  WorkbookWriter w;
  for (int r = 0; r < 50; ++r) w.Put(r, 0, "Строка " + std::to_string(r + 1));
  Store(w, dir.Path("whole.xlsx"));
  Store(w, dir.Path("whole.xls"));
  const std::string xlsx = ReadFile(dir.Path("whole.xlsx"));
  const std::string xls = ReadFile(dir.Path("whole.xls"));
  // The ole2 bytes are placed in front of filler in garbage.xls, so that file starts like a
  // compound file without being one.
  const std::string ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

  // Halving whole files of 50 rows leaves archives and streams cut off midway.
  WriteFile(dir.Path("truncated.xlsx"), xlsx.substr(0, xlsx.size() / 2));
  WriteFile(dir.Path("truncated.xls"), xls.substr(0, xls.size() / 2));
  WriteFile(dir.Path("garbage.xlsx"), "PK\x03\x04 this is no zip at all");
  WriteFile(dir.Path("garbage.xls"), ole2 + std::string(600, 'x'));
  WriteFile(dir.Path("table.xlsx"), "1;2;3\n4;5;6\n");
  WriteFile(dir.Path("empty.xlsx"), "");
  // A valid zip and a valid compound file that hold no workbook must be told apart from damaged
  // files.
  testing::WriteZip(dir.Path("document.xlsx"), {{"mimetype", "text/plain"}, {"a.txt", "hello"}});
  testing::WriteOle2(dir.Path("document.xls"), {{"WordDocument", {1, 2, 3, 4}}});
  testing::WriteOle2(dir.Path("encrypted.xlsx"),
                     {{"EncryptionInfo", {4, 0, 4, 0}}, {"EncryptedPackage", {1, 2, 3, 4}}});
  std::vector<std::uint8_t> withPassword =
      testing::BiffWorkbook(BiffRecords().Number(0, 0, 1), 1, 1);
  // Inserts six extra bytes into the workbook stream at offset 20. The case list expects this file
  // to be reported as password-protected.
  withPassword.insert(withPassword.begin() + 20, {0x2F, 0x00, 0x02, 0x00, 0x00, 0x00});
  testing::WriteOle2(dir.Path("password.xls"), {{"Workbook", withPassword}});
  // A directory named like a workbook, and missing.xlsx, which is never created, each give their
  // own reason.
  std::filesystem::create_directory(dir.Path("folder.xlsx"));

  struct Case {
    const char* name;
    const char* says;
  };
  const Case cases[] = {
      {"truncated.xlsx", "повреждена или записана не полностью"},
      {"truncated.xls", "повреждена или записана не полностью"},
      {"garbage.xlsx", "повреждена или записана не полностью"},
      {"garbage.xls", "повреждена или записана не полностью"},
      {"table.xlsx", "не является книгой Excel (.xlsx, .xls) или OpenDocument (.ods)"},
      {"empty.xlsx", "не является книгой"},
      {"document.xlsx", "не является книгой"},
      {"document.xls", "не является книгой"},
      {"encrypted.xlsx", "защищена паролем"},
      {"password.xls", "защищена паролем"},
      {"folder.xlsx", "это папка"},
      {"missing.xlsx", "не найден"},
  };
  // Each message must quote the path in «» and contain the expected reason fragment.
  for (const Case& c : cases) {
    const std::string message = ReadError(dir.Path(c.name));
    EXPECT_NE(message.find("«" + dir.Path(c.name) + "»"), std::string::npos)
        << c.name << ": " << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
  }
}

}  // namespace
}  // namespace hydro
