// Workbooks as a hostile or damaged file holds them: bombs, broken checksums,
// lying headers, numbers that are none, BIFF records that crash FreeXL. Each
// is refused with a message naming the file, or read exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tables/errors.h"
#include "tables/number_text.h"
#include "workbook/fixture_files.h"
#include "workbook/read/station_file.h"
#include "workbook/read/workbook_reader.h"
#include "workbook/read/zip_package.h"
#include "workbook/sheet_grid.h"
#include "workbook/write/station_book.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {
namespace {

using testing::Cells;
using testing::Grid;
using testing::ReadError;
using testing::ScratchDir;
using testing::ZipMember;

// Returns end() when no member has the name; callers dereference the result, so the name must
// exist.
std::vector<ZipMember>::iterator Named(std::vector<ZipMember>& members, const std::string& name) {
  return std::find_if(members.begin(), members.end(),
                      [&](const ZipMember& m) { return m.name == name; });
}

// Appends whole pieces until at least bytes are held, so the result may exceed bytes by up to
// piece.size() - 1, which the reserve covers; a 3-byte piece and 7 bytes give 9.
std::string Repeated(const std::string& piece, std::uint64_t bytes) {
  std::string out;
  out.reserve(bytes + piece.size());
  while (out.size() < bytes) out += piece;
  return out;
}

const char* kSheet = "xl/worksheets/sheet1.xml";
// Two number cells, A1 and B1, in the minimal sheet every xlsx case starts from.
const std::string kOneCell = "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>";

struct PackageCase {
  const char* name;
  std::vector<ZipMember> members;
  const char* says;
};

TEST(HostileWorkbookTest, DamagedOrOversizedPackagesAreRefusedNamingTheFile) {
  std::vector<PackageCase> cases;
  // Each case starts from fresh XlsxMembers(kOneCell), applies change, and is queued; all are
  // written and read in the loop after the list.
  auto xlsx = [&](const char* name, const char* says, auto change) {
    std::vector<ZipMember> members = testing::XlsxMembers(kOneCell);
    change(members);
    cases.push_back({name, members, says});
  };
  xlsx("claims4gb.xlsx", "слишком велика для загрузки или повреждена: её часть «xl/worksheets",
       [](auto& m) { Named(m, kSheet)->claimedSize = 4'000'000'000u; });
  xlsx("lies.xlsx", "размер части «xl/worksheets/sheet1.xml» не совпадает",
       [](auto& m) { Named(m, kSheet)->claimedSize = 20; });
  xlsx("bomb.xlsx", "слишком велика для загрузки или повреждена", [](auto& m) {
    // One cell written over and over, past what a part may unpack to.
    Named(m, kSheet)->content = "<worksheet><sheetData><row r=\"1\">" +
                                Repeated("<c r=\"A1\"><v>1</v></c>", kMaxPartBytes + 1);
  });
  // Three parts claim 60 MiB each, 180 MiB together against the 128 MB total, while each holds
  // only "x"; the expected message is the one about the total.
  xlsx("together.xlsx", "все её части вместе распаковываются больше чем в 128 МБ", [](auto& m) {
    for (int i = 0; i < 3; ++i)
      m.emplace_back("xl/media/big" + std::to_string(i), "x").claimedSize = 60u << 20;
  });
  xlsx("crc.xlsx", "контрольная сумма части «xl/worksheets/sheet1.xml» не сходится",
       [](auto& m) { Named(m, kSheet)->claimedCrc = 12345; });
  // Same as the case before, but on a stored part, so a bad CRC is also looked for without
  // inflating.
  xlsx("storedcrc.xlsx", "контрольная сумма части «xl/workbook.xml» не сходится", [](auto& m) {
    Named(m, "xl/workbook.xml")->deflate = false;
    Named(m, "xl/workbook.xml")->claimedCrc = 1;
  });
  xlsx("method.xlsx", "часть «xl/worksheets/sheet1.xml» сжата неизвестным способом (метод 12)",
       [](auto& m) { Named(m, kSheet)->method = 12; });
  xlsx("nosheet.xlsx", "нет части «xl/worksheets/sheet1.xml»",
       [](auto& m) { m.erase(Named(m, kSheet)); });
  xlsx("norels.xlsx", "нет части «xl/_rels/workbook.xml.rels»",
       [](auto& m) { m.erase(Named(m, "xl/_rels/workbook.xml.rels")); });
  xlsx("outside.xlsx", "ссылка на первый лист («../../etc/passwd») ведёт за пределы книги",
       [](auto& m) {
         std::string& rels = Named(m, "xl/_rels/workbook.xml.rels")->content;
         // 21 is the length of "worksheets/sheet1.xml", so exactly the target path is replaced.
         rels.replace(rels.find("worksheets/sheet1.xml"), 21, "../../etc/passwd");
       });
  xlsx("external.xlsx", "ведёт за пределы книги", [](auto& m) {
    std::string& rels = Named(m, "xl/_rels/workbook.xml.rels")->content;
    rels.replace(rels.find("worksheets/sheet1.xml"), 21, "file:///etc/passwd");
  });
  {
    std::vector<ZipMember> members = testing::OdsMembers("");
    members.erase(Named(members, "content.xml"));
    // content.xml is removed and another part added, so the package still holds something beyond
    // mimetype and manifest.
    members.emplace_back("styles.xml", "<x/>");
    cases.push_back({"nocontent.ods", members, "нет части «content.xml»"});
  }
  // B1 is written twice in one row, first as a shared-string cell and then as a number.
  xlsx("twice.xlsx", "значение ячейки B1 записано в ней больше одного раза", [](auto& m) {
    Named(m, kSheet)->content =
        "<worksheet><sheetData><row r=\"1\"><c r=\"B1\" t=\"s\"><v>0</v></c>"
        "<c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>"
        "</sheetData></worksheet>";
  });
  // XML cut inside a tag, where orcus's parser reads past the end of its buffer.
  xlsx("styles.xlsx", "повреждена или записана не полностью",
       [](auto& m) { m.emplace_back("xl/styles.xml", "<styleSheet><numFmts "); });
  // What orcus's parser asserts on: character references beyond Unicode.
  for (const char* reference : {"&#x110000;", "&#-5;", "&#xFFFFFFFFF;", "&unknown;"}) {
    // reference is captured by reference, which holds because xlsx calls change at once, before
    // the loop moves on.
    xlsx("reference.xlsx", "повреждена или записана не полностью", [&](auto& m) {
      Named(m, kSheet)->content = std::string(
                                      "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" "
                                      "t=\"inlineStr\"><is><t>") +
                                  reference + "</t></is></c></row></sheetData></worksheet>";
    });
  }
  {
    std::vector<ZipMember> members = testing::OdsMembers("");
    Named(members, "content.xml")->content = "<office:document-content><a ";
    cases.push_back({"cut.ods", members, "повреждена или записана не полностью"});
  }
  // A sheet of more cells than the rectangle holds, in a few hundred bytes.
  cases.push_back(
      {"cells.ods",
       testing::OdsMembers("<table:table-row table:number-rows-repeated=\"300\">"
                           "<table:table-cell office:value-type=\"float\" "
                           "office:value=\"1\" table:number-columns-repeated=\"20000\"/>"
                           "</table:table-row>"),
       "больше 4040404 ячеек"});

  ScratchDir dir;
  for (const PackageCase& c : cases) {
    const std::string path = dir.Path(c.name);
    // Written through ZipBytes, not WriteZip, so the overridden header fields reach the file as
    // set.
    testing::WriteFile(path, testing::ZipBytes(c.members));
    const std::string message = ReadError(path);
    EXPECT_NE(message.find("«" + path + "»"), std::string::npos) << c.name << ": " << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
  }
  // Bytes that are no package reach no XML parser (orcus's asserts on this one).
  const std::string cut = dir.Path("cut.xlsx");
  // The explicit length 36 keeps the embedded zero bytes, which would otherwise end the literal.
  testing::WriteFile(cut, std::string("<c r=\"\0\0\0&<v~152></v<$/c\x01<work!", 36));
  EXPECT_NE(ReadError(cut).find("не является книгой"), std::string::npos) << ReadError(cut);
}

// Byte after byte of a small package changed in turn: the load refuses the
// file or reads exactly what it holds, never another number. (An .xls file
// carries no checksum to tell such a change by.)
TEST(HostileWorkbookTest, ADamagedPackageNeverLoadsOtherValues) {
  ScratchDir dir;
  for (const char* ext : {".xlsx"}) {
    WorkbookWriter w;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) w.Put(r, c, std::to_string((r + 1) * 1000 + (c + 1) * 7) + ",5");
    const std::string good = dir.Path(std::string("good") + ext);
    ASSERT_TRUE(w.Store(good).ok);
    const Grid expected = Cells(ReadFirstSheet(good));
    const std::string bytes = testing::ReadFile(good);
    const std::string path = dir.Path(std::string("damaged") + ext);
    int refused = 0;
    for (std::size_t at = 0; at < bytes.size();
         at += std::max<std::size_t>(1, bytes.size() / 400)) {
      std::string damaged = bytes;
      // XOR with a nonzero mask always changes the byte.
      damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
      testing::WriteFile(path, damaged);
      try {
        // Any exception other than EWorkbookError escapes the catch and fails the test.
        EXPECT_EQ(Cells(ReadFirstSheet(path)), expected) << ext << " byte " << at;
      } catch (const EWorkbookError& e) {
        EXPECT_NE(std::string(e.what()).find("«" + path + "»"), std::string::npos) << e.what();
        ++refused;
      }
    }
    // At least one change must be caught, or the check would pass without testing refusals.
    EXPECT_GT(refused, 0) << ext;
  }
}

// A station with a day: every sheet of a station file in use.
StationFileContents DayStation() {
  // Two units with a missing flow, a zone, a unit in repair, a start cost and a day with reserve
  // and repair rows, so the day sheet and the unit sheets all hold values.
  StationFileContents c;
  Station& s = c.station;
  s.powerPoints = {0, 1000, 2000.5};
  s.step = 250;
  s.limitsMode = 1;
  s.units.resize(2);
  s.units[0].flow = {9.5, 21.25, 33.125};
  s.units[1].flow = {8, std::nullopt, 31};
  for (StationUnit& u : s.units) {
    u.pmax = 2000;
    u.head = 85.5;
  }
  s.units[0].restriction.zones = {{200, 400}};
  s.units[1].restriction.inRepair = true;
  s.units[1].startCost = 300;
  c.day.minutes = 30;
  c.day.power = {1500, 2500, 1000};
  c.day.reserve = {0, 100, 0};
  c.day.runningBefore = {true, false};
  c.day.repair = {{}, {false, true, true}};
  return c;
}

// A station file damaged byte after byte opens as it was written or is
// refused naming the file; its sheets damaged cell after cell are read or
// refused naming the sheet, never anything else.
TEST(HostileWorkbookTest, ADamagedStationFileIsRefusedCleanly) {
  ScratchDir dir;
  const StationFileContents written = DayStation();
  const std::string good = dir.Path("good.xlsx");
  ASSERT_TRUE(StationBook(written.station, nullptr, &written.day).Store(good).ok);
  const std::string bytes = testing::ReadFile(good);
  const std::string path = dir.Path("damaged.xlsx");
  int refused = 0;
  // About 300 positions, each changed from the good bytes, never adding up.
  for (std::size_t at = 0; at < bytes.size(); at += std::max<std::size_t>(1, bytes.size() / 300)) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
    testing::WriteFile(path, damaged);
    try {
      // In this process, as the reader process reads it (that one spawned
      // 300 times would make the test slow).
      const StationFileContents read = StationFileFromSheets(ReadAllSheets(path), path);
      // Only the day's power and the first unit's flows are compared on a load that succeeds.
      EXPECT_EQ(read.day.power, written.day.power) << "byte " << at;
      EXPECT_EQ(read.station.units[0].flow, written.station.units[0].flow) << "byte " << at;
    } catch (const EWorkbookError& e) {
      EXPECT_NE(std::string(e.what()).find("«" + path + "»"), std::string::npos) << e.what();
      ++refused;
    }
  }
  EXPECT_GT(refused, 0);

  // Second half: every cell of every sheet of the good file is set, one at a time, to each text in
  // hostile.
  const std::vector<NamedSheet> sheets = ReadAllSheets(good);
  const char* hostile[] = {"", "-1", "1e308", "0,5", "100000", "да", "Агрегат"};
  int cells = 0;
  for (std::size_t k = 0; k < sheets.size(); ++k) {
    const SheetValues& v = sheets[k].values;
    for (int r = 0; r < v.RowCount(); ++r)
      for (int c = 0; c < v.ColCount(); ++c)
        for (const char* text : hostile) {
          std::vector<NamedSheet> changed = sheets;
          long double number = 0;
          // A text that parses as a number goes in as a number cell, any other as a text cell, and
          // "" as an empty cell.
          if (TryParseNumber(text, number))
            changed[k].values.SetNumber(r, c, static_cast<double>(number));
          else
            changed[k].values.SetText(r, c, *text ? CellKind::kText : CellKind::kEmpty, text);
          ++cells;
          try {
            StationFileFromSheets(changed, "ст.xlsx");
          } catch (const EWorkbookError& e) {
            // rfind with position 0 tests for a prefix; an accepted change passes without any
            // check.
            EXPECT_EQ(std::string(e.what()).rfind("Файл станции «ст.xlsx» не подходит", 0), 0u)
                << e.what();
          }
        }
  }
  // Makes sure the sheets really held cells, so the loop was not skipped.
  EXPECT_GT(cells, 300);
}

TEST(HostileWorkbookTest, ANumberCellThatHoldsNoFiniteNumberIsRefusedNamingTheCell) {
  ScratchDir dir;
  for (const char* text : {"1e999", "0x10", "inf", "NaN", "abc", "1,5", "--1", "1e"}) {
    const std::string xlsx = dir.Path("bad.xlsx");
    // The bad text sits in C2 with B2 left out, so the message must name C2 and quote the text.
    testing::WriteRawXlsx(
        xlsx, std::string("<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"C2\"><v>") + text +
                  "</v></c></row>");
    std::string message = ReadError(xlsx);
    EXPECT_NE(message.find("В ячейке C2 книги «" + xlsx + "»"), std::string::npos) << message;
    EXPECT_NE(message.find(std::string("«") + text + "»"), std::string::npos) << message;

    const std::string ods = dir.Path("bad.ods");
    // The first cell is empty, so the bad value sits in B1.
    testing::WriteRawOds(ods, std::string("<table:table-row><table:table-cell/>"
                                          "<table:table-cell office:value-type=\"float\" "
                                          "office:value=\"") +
                                  text + "\"/></table:table-row>");
    message = ReadError(ods);
    EXPECT_NE(message.find("В ячейке B1 книги «" + ods + "»"), std::string::npos) << message;
  }
  for (const double notANumber : {HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    const std::string xls = dir.Path("bad.xls");
    testing::BiffRecords cells;
    // The formula at row 2, column 1 is B3 and caches an infinite or NaN result; the sheet's
    // dimensions are given as 3 rows by 2 columns.
    cells.Number(0, 0, 1).Formula(2, 1, notANumber);
    testing::WriteOle2(xls, {{"Workbook", testing::BiffWorkbook(cells, 3, 2)}});
    const std::string message = ReadError(xls);
    EXPECT_NE(message.find("В ячейке B3 книги «" + xls + "»"), std::string::npos) << message;
  }
  // What a number cell may well hold.
  const std::string xlsx = dir.Path("good.xlsx");
  testing::WriteRawXlsx(xlsx,
                        "<row r=\"1\"><c r=\"A1\" t=\"n\"><v>+1.5E+3</v></c>"
                        "<c r=\"B1\"><v> -0.25 </v></c><c r=\"C1\"><v>1e-400</v></c>"
                        "<c r=\"D1\"><v>.5</v></c><c r=\"E1\"><v></v></c></row>");
  // "+1.5E+3" is read as 1500, the spaces around " -0.25 " are dropped, 1e-400 is read as 0, ".5"
  // as 0,5, and the empty E1 adds no column, so the grid is four wide.
  EXPECT_EQ(Cells(ReadFirstSheet(xlsx)), (Grid{{"n:1500", "n:-0,25", "n:0", "n:0,5"}}));
}

TEST(HostileWorkbookTest, OdsTextMarkupKeepsItsCharacters) {
  ScratchDir dir;
  const std::string path = dir.Path("markup.ods");
  testing::WriteRawOds(
      path,
      "<table:table-row>"
      "<table:table-cell office:value-type=\"string\"><text:p><text:s/>Расход</text:p>"
      "</table:table-cell>"
      "<table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"3\"/>b"
      "<text:tab/>c<text:line-break/>d</text:p><text:p><text:span>e</text:span></text:p>"
      "</table:table-cell>"
      "<table:table-cell office:value-type=\"string\"><office:annotation><text:p>заметка</text:p>"
      "</office:annotation><text:p>Q</text:p></table:table-cell>"
      "</table:table-row>");
  // One space for <text:s/>, three for text:c="3", a tab, line breaks for <text:line-break/> and
  // between paragraphs, span text kept, and the annotation's text left out.
  EXPECT_EQ(Cells(ReadFirstSheet(path)), (Grid{{"t: Расход", "t:a   b\tc\nd\ne", "t:Q"}}));
}

// A NUMBER record of a workbook we saved ourselves, turned by one byte into a
// second DIMENSIONS record with huge counts, crashed FreeXL.
TEST(HostileWorkbookTest, XlsSheetDimensionsAreTakenFromItsCells) {
  ScratchDir dir;
  WorkbookWriter w;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) w.Put(r, c, std::to_string(1000 * (r + 1) + c + 1) + ",5");
  const std::string good = dir.Path("good.xls");
  ASSERT_TRUE(w.Store(good).ok);
  const std::string bytes = testing::ReadFile(good);
  // The last NUMBER record: type 0x0203 and length 14, each low byte first. Zeroing its first byte
  // makes its type 0x0200, the type of the dimensions record BiffWorkbook writes.
  const std::size_t number = bytes.rfind(std::string("\x03\x02\x0E\x00", 4));
  ASSERT_NE(number, std::string::npos);
  std::string damaged = bytes;
  damaged[number] = 0x00;
  const std::string path = dir.Path("dimensions.xls");
  testing::WriteFile(path, damaged);
  const std::string message = ReadError(path);
  EXPECT_NE(message.find("«" + path + "» повреждена"), std::string::npos) << message;

  // A single DIMENSIONS record claiming far more than the cells.
  testing::BiffRecords cells;
  cells.Number(0, 0, 1.5).Number(1, 2, 2.5);
  std::vector<std::uint8_t> stream = testing::BiffWorkbook(cells, 2, 3);
  // The header of the 0x0200 record with its 14 data bytes, as BiffWorkbook writes it.
  const std::vector<std::uint8_t> head = {0x00, 0x02, 14, 0};
  const auto at = std::search(stream.begin(), stream.end(), head.begin(), head.end());
  ASSERT_NE(at, stream.end());
  // Bytes 4 to 17 are all 14 data bytes after the header.
  for (int i = 4; i < 18; ++i) at[i] = 0xFF;
  testing::WriteOle2(path, {{"Workbook", stream}});
  // The grid is 2 by 3, from the cells at A1 and C2, despite the claimed counts.
  EXPECT_EQ(Cells(ReadFirstSheet(path)), (Grid{{"n:1,5", "", ""}, {"", "", "n:2,5"}}));

  // A text whose length runs past its record, which FreeXL copied blindly.
  testing::BiffRecords label;
  // Beside the A1 number sits a 0x0204 text record whose length bytes, both 0xFF, claim far more
  // than the few bytes that end the record.
  label.Number(0, 0, 1).Record(0x0204, {0, 0, 1, 0, 15, 0, 0xFF, 0xFF, 0x01, 'a', 0});
  testing::WriteOle2(path, {{"Workbook", testing::BiffWorkbook(label, 1, 2)}});
  EXPECT_NE(ReadError(path).find("«" + path + "» повреждена"), std::string::npos)
      << ReadError(path);

  // Blank cells far below hold no value; a value there is refused.
  testing::BiffRecords far;
  // The 0x0201 record sits at row 0x2710, that is 10000 from 0, the 10001st row, which is why the
  // dimensions say 10001 rows.
  far.Number(0, 0, 1).Record(0x0201, {0x10, 0x27, 0, 0, 15, 0});
  testing::WriteOle2(path, {{"Workbook", testing::BiffWorkbook(far, 10001, 1)}});
  EXPECT_EQ(Cells(ReadFirstSheet(path)), (Grid{{"n:1"}}));
  // Added to the same records, after the blank one: row 9999, column 1 is B10000.
  far.Number(9999, 1, 2);
  testing::WriteOle2(path, {{"Workbook", testing::BiffWorkbook(far, 10001, 2)}});
  EXPECT_NE(ReadError(path).find("B10000"), std::string::npos) << ReadError(path);
}

}  // namespace
}  // namespace hydro
