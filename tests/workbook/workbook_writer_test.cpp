/*
 * Checks WorkbookWriter::Put and Store. The cells put are written to .xls or .xlsx, chosen by the
 * name's ending, and read back by readers independent of the writer to compare against expected
 * numbers and texts. Texts that parse as numbers with a decimal comma become numeric cells, and
 * other texts stay text. The last Put at a position wins, and an empty text removes the cell.
 * Store reports success or a reason in StoreResult, and a failed store must leave any existing
 * file and the directory unchanged.
 */
#include "workbook/write/workbook_writer.h"

#include <freexl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>

#include "tables/errors.h"
#include "workbook/fixture_files.h"
#include "workbook/independent_readers.h"

namespace hydro {
namespace {

using testing::Num;
using testing::ReadFile;
using testing::ScratchDir;
using testing::StoredCells;
using testing::Str;

using testing::FilesIn;
using testing::ReadBackByName;

class WriterRoundTrip : public ::testing::TestWithParam<const char*> {
 protected:
  ScratchDir dir_;
  std::string Path() const { return dir_.Path(std::string("book") + GetParam()); }
};

TEST_P(WriterRoundTrip, NumberTextsBecomeNumbersAndOtherTextsStayText) {
  WorkbookWriter w;
  // The leading space, the backslash and the Cyrillic text must come through unchanged.
  w.Put(0, 1, " Расход воды Q(м3/с) в зависимости от мощности агрегатов (ГЭС) P(МВт\\кВт)");
  w.Put(1, 0, "Номер агрегата");
  w.Put(1, 1, "12,5");
  w.Put(1, 2, "-0,25");
  w.Put(1, 3, "1E15");
  w.Put(2, 0, "1");
  w.Put(2, 1, "0,1");
  w.Put(2, 2, "12.5");   // a point is no decimal separator: text
  w.Put(2, 3, "1E400");  // beyond a double: kept as text
  w.Put(3, 0, "");       // no cell
  w.Put(3, 3, "КПД");
  const StoreResult r = w.Store(Path());
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(r.reason, "");
  // (3, 0) is missing because the empty text put there makes no cell.
  const StoredCells expected = {
      {{0, 1}, Str(" Расход воды Q(м3/с) в зависимости от мощности агрегатов (ГЭС) P(МВт\\кВт)")},
      {{1, 0}, Str("Номер агрегата")},
      {{1, 1}, Num(12.5)},
      {{1, 2}, Num(-0.25)},
      {{1, 3}, Num(1e15)},
      {{2, 0}, Num(1)},
      {{2, 1}, Num(0.1)},
      {{2, 2}, Str("12.5")},
      {{2, 3}, Str("1E400")},
      {{3, 3}, Str("КПД")},
  };
  EXPECT_EQ(ReadBackByName(Path()), expected);
}

TEST_P(WriterRoundTrip, TheLastTextPutAtACellHolds) {
  WorkbookWriter w;
  w.Put(1, 1, "первый");
  w.Put(0, 0, "5");
  w.Put(1, 1, "второй");
  w.Put(0, 0, "");  // empties A1 again
  w.Put(2, 0, "7");
  ASSERT_TRUE(w.Store(Path()).ok);
  // A1 is absent because putting an empty text after "5" removed it.
  const StoredCells expected = {{{1, 1}, Str("второй")}, {{2, 0}, Num(7)}};
  EXPECT_EQ(ReadBackByName(Path()), expected);
}

// Many distinct and long texts: the .xls string table runs over many
// continuation records, texts split across them. (FreeXL misreads a text that
// spans more than two records, so the long text here stays within 4,000
// UTF-16 units.)
TEST_P(WriterRoundTrip, ManyAndLongTextsSurvive) {
  WorkbookWriter w;
  StoredCells expected;
  for (int r = 0; r < 3000; ++r) {
    // Each row's text is distinct. The emoji lies outside the Basic Multilingual Plane, so it is
    // stored as two UTF-16 units.
    const std::string text = "Агрегат №" + std::to_string(r + 1) + " 😀";
    w.Put(r, 0, text);
    expected[{r, 0}] = Str(text);
    w.Put(r, 1, "Агрегат №1 😀");  // repeated text
    expected[{r, 1}] = Str("Агрегат №1 😀");
  }
  std::string longText;
  // Each repetition is 1 + 2 + 1 = 4 UTF-16 units, so the text is 4,000 units long.
  for (int i = 0; i < 1000; ++i) longText += "Щ😀z";
  w.Put(3000, 2, longText);
  expected[{3000, 2}] = Str(longText);
  ASSERT_TRUE(w.Store(Path()).ok);
  EXPECT_EQ(ReadBackByName(Path()), expected);
}

TEST_P(WriterRoundTrip, StoringReplacesAnExistingFileAndLeavesNothingElse) {
  // The old content must be replaced entirely, not merged with the new.
  testing::WriteFile(Path(), "old content");
  WorkbookWriter w;
  w.Put(0, 0, "1");
  ASSERT_TRUE(w.Store(Path()).ok);
  EXPECT_EQ(ReadBackByName(Path()), (StoredCells{{{0, 0}, Num(1)}}));
  // Only the stored file remains in the directory, with no temporary files.
  EXPECT_EQ(FilesIn(dir_.Dir()), std::vector<std::string>{std::string("book") + GetParam()});
}

TEST_P(WriterRoundTrip, AnEmptyWorkbookIsStored) {
  WorkbookWriter w;
  ASSERT_TRUE(w.Store(Path()).ok);
  // With no cells put, Store still writes a file, and it reads back with no cells.
  EXPECT_TRUE(ReadBackByName(Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, WriterRoundTrip, ::testing::Values(".xlsx", ".xls"),
                         [](const auto& info) { return std::string(info.param + 1); });

TEST(WorkbookWriterTest, TheNameEndingChoosesTheFormat) {
  ScratchDir dir;
  const std::string ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  struct Case {
    const char* name;
    bool xls;
  };
  // Only a final .xls, in any letter case, selects the OLE2 format. Endings .xlsx and .xlsm,
  // .xls.txt and no ending at all give a file starting with PK\x03\x04.
  for (const Case c :
       {Case{"a.xls", true}, Case{"b.XLS", true}, Case{"c.Xls", true}, Case{"d.xlsx", false},
        Case{"e", false}, Case{"f.xls.txt", false}, Case{"g.xlsm", false}}) {
    WorkbookWriter w;
    w.Put(0, 0, "1");
    ASSERT_TRUE(w.Store(dir.Path(c.name)).ok) << c.name;
    const std::string head = ReadFile(dir.Path(c.name)).substr(0, 8);
    EXPECT_EQ(head == ole2, c.xls) << c.name;
    EXPECT_EQ(head.starts_with("PK\x03\x04"), !c.xls) << c.name;
  }
}

TEST(WorkbookWriterTest, CellsBeyondTheSheetSizeFailTheStoreAndWriteNothing) {
  ScratchDir dir;
  struct Case {
    const char* name;
    int row;
    int col;
    const char* limit;
  };
  // Each case puts a row or column one past its format's limit. The message counts one-based, so
  // row index 65536 reports 65537 rows, and the Russian noun forms agree with the number.
  const Case cases[] = {
      {"rows.xls", 65536, 0,
       "65536 строк и 256 столбцов, а данные занимают 65537 строк и 1 столбец"},
      {"cols.xls", 1, 256, "65536 строк и 256 столбцов, а данные занимают 2 строки и 257 столбцов"},
      {"rows.xlsx", 1048580, 2,
       "1048576 строк и 16384 столбцов, а данные занимают 1048581 строку и 3 столбца"},
      {"cols.xlsx", 11, 16384,
       "1048576 строк и 16384 столбцов, а данные занимают 12 строк и 16385 столбцов"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.Path(c.name);
    // The old content must survive the refused store.
    testing::WriteFile(path, "old");
    WorkbookWriter w;
    w.Put(0, 0, "1");
    w.Put(c.row, c.col, "2");
    const StoreResult r = w.Store(path);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.reason.find("«" + path + "»"), std::string::npos) << r.reason;
    EXPECT_NE(r.reason.find(c.limit), std::string::npos) << r.reason;
    EXPECT_EQ(ReadFile(path), "old") << c.name;
  }
  // Only the four files written beforehand remain, with no new or temporary files.
  EXPECT_EQ(FilesIn(dir.Dir()).size(), 4u);
}

TEST(WorkbookWriterTest, TheLastCellOfEachFormatIsStored) {
  ScratchDir dir;
  {
    WorkbookWriter w;
    // Indices 65535 and 255 are the last .xls row and column.
    w.Put(65535, 255, "Последняя");
    ASSERT_TRUE(w.Store(dir.Path("last.xls")).ok);
    const StoredCells expected = {{{65535, 255}, Str("Последняя")}};
    EXPECT_EQ(testing::ReadBackXls(dir.Path("last.xls")), expected);
  }
  {
    WorkbookWriter w;
    w.Put(1048575, 16383, "5");
    ASSERT_TRUE(w.Store(dir.Path("last.xlsx")).ok);
    namespace ss = orcus::spreadsheet;
    // The orcus document is sized to the full .xlsx grid so the last cell fits. Its data range
    // must end exactly at that cell.
    ss::document doc{ss::range_size_t{1048576, 16384}};
    ss::import_factory factory{doc};
    orcus::orcus_xlsx filter(&factory);
    filter.read_file(dir.Path("last.xlsx"));
    const ixion::abs_address_t last(0, 1048575, 16383);
    EXPECT_EQ(doc.get_sheet(0)->get_data_range().last, last);
    EXPECT_EQ(doc.get_model_context().get_numeric_value(last), 5.0);
  }
}

TEST(WorkbookWriterTest, AFailedStoreGivesItsReason) {
  ScratchDir dir;
  const std::string missing = dir.Path("нет такой папки/book.xlsx");
  std::filesystem::create_directory(dir.Path("folder.xls"));
  struct Case {
    std::string name;
    std::string why;
  };
  // The cases are a missing parent directory, an existing directory at the name, and an empty
  // name. The whole reason is matched, including the prefix and the final period.
  const Case cases[] = {
      {missing, "папка «" + dir.Path("нет такой папки") + "» не существует"},
      {dir.Path("folder.xls"), "под этим именем уже есть папка"},
      {"", "не указано имя файла"},
  };
  for (const Case& c : cases) {
    WorkbookWriter w;
    w.Put(0, 0, "1");
    const StoreResult r = w.Store(c.name);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "Не удалось сохранить файл «" + c.name + "»: " + c.why + ".");
  }
  // The temporary file of the refused rename is gone.
  EXPECT_EQ(FilesIn(dir.Dir()), std::vector<std::string>{"folder.xls"});
}

TEST(WorkbookWriterTest, TooLongATextFailsTheStore) {
  ScratchDir dir;
  WorkbookWriter w;
  // The text is 32,768 characters long. The reason gives the position one-based, so row 1, column
  // 2 is reported as row 2, column 3.
  w.Put(1, 2, std::string(32768, 'x'));
  const StoreResult r = w.Store(dir.Path("long.xlsx"));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.reason.find("строке 2, столбце 3"), std::string::npos) << r.reason;
  EXPECT_FALSE(std::filesystem::exists(dir.Path("long.xlsx")));
}

TEST(WorkbookWriterTest, PositionsCountFromZero) {
  WorkbookWriter w;
  // Negative positions throw at Put itself.
  EXPECT_THROW(w.Put(-1, 0, "x"), EWorkbookError);
  EXPECT_THROW(w.Put(0, -1, "x"), EWorkbookError);
  EXPECT_NO_THROW(w.Put(0, 0, "x"));
}

}  // namespace
}  // namespace hydro
