/*
 * Checks how ParseCsvSheet turns CSV text into a sheet of numbers. It works out the field
 * separator and the decimal mark from the text itself, and trims the result to the rectangle that
 * holds numbers. Bad fields are refused with the file name, line and field. Each result is
 * compared through Cells, which renders every cell with ValueText, so the grid's shape shows the
 * rectangle the parser kept.
 */
#include "workbook/read/csv_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expect_error.h"
#include "tables/errors.h"
#include "workbook/fixture_files.h"
#include "workbook/read/workbook_reader.h"

namespace hydro {
namespace {

using testing::ExpectError;
using Grid = std::vector<std::vector<std::string>>;

// Each cell as the load would type it: a number's NumberText, empty as "".
Grid Cells(const SheetValues& values) {
  // The grid is sized from the counts the parser reports and every position is filled, empty ones
  // as "", so any extra row or column shows up as a mismatch.
  Grid grid(values.RowCount(), std::vector<std::string>(values.ColCount()));
  for (int r = 0; r < values.RowCount(); ++r)
    for (int c = 0; c < values.ColCount(); ++c) grid[r][c] = ValueText(values.At(r, c));
  return grid;
}

// Every spelling must yield the same two-by-three grid. The cases cover a quoted "20,5" under
// comma separators, blanks around fields, trailing empty lines, a UTF-8 byte-order mark and a lone
// \r ending a line, and also "+7,25" and "9e0", which read as 7,25 and 9.
TEST(CsvSheet, TellsTheSeparatorAndTheDecimalMarkFromTheText) {
  const Grid expected = {{"0", "10", "20,5"}, {"5", "7,25", "9"}};
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"semicolons, decimal comma", "0;10;20,5\n5;7,25;9\n"},
      {"semicolons, decimal point", "0;10;20.5\r\n5;7.25;9\r\n"},
      {"commas, decimal point", "0,10,20.5\n5,7.25,9"},
      {"commas, quoted decimal comma", "0,10,\"20,5\"\n5,\"7,25\",9\n"},
      {"tabs, blanks around", " 0\t10 \t20,5\n5\t7,25\t9\n\n\n"},
      {"UTF-8 mark, old Mac lines",
       "\xEF\xBB\xBF"
       "0;10;20,5\r5;+7,25;9e0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cells(ParseCsvSheet(c.text, "t.csv")), expected) << c.name;
}

// "1;;3;;" keeps only three fields, because the last number on any line is in field 3. The empty
// middle line stays as a row of empties because a later line has a number. The final ";;;" has
// none and is dropped.
TEST(CsvSheet, TheRectangleEndsAtTheLastNumberAndKeepsEmptyFields) {
  // Trailing separators and an empty line in the middle, as spreadsheet
  // programs export a table with gaps.
  EXPECT_EQ(Cells(ParseCsvSheet("1;;3;;\n\n;5;;\n;;;", "t.csv")),
            (Grid{{"1", "", "3"}, {"", "", ""}, {"", "5", ""}}));
}

// Lines and fields are counted from 1. "1e999" is refused, so a value too large for a double is
// not kept as infinity. Input of blanks alone gives the message without a position.
TEST(CsvSheet, RefusesWhatIsNoTableOfNumbersNamingTheField) {
  ExpectError<EWorkbookError>([] { ParseCsvSheet("0;10\n5;abc\n", "st.csv"); },
                              "В файле «st.csv», строка 2, поле 2: «abc» — не число");
  ExpectError<EWorkbookError>([] { ParseCsvSheet("P,Q\n0,5\n", "st.csv"); },
                              "В файле «st.csv», строка 1, поле 1: «P» — не число");
  // A thousands separator is no decimal mark.
  ExpectError<EWorkbookError>([] { ParseCsvSheet("1.000,5;2\n", "st.csv"); },
                              "В файле «st.csv», строка 1, поле 1: «1.000,5» — не число");
  ExpectError<EWorkbookError>([] { ParseCsvSheet("1e999;2\n", "st.csv"); },
                              "В файле «st.csv», строка 1, поле 1: «1e999» — не число");
  ExpectError<EWorkbookError>([] { ParseCsvSheet("\n ; \n", "st.csv"); },
                              "В файле «st.csv» нет ни одного числа");
  // kMaxSheetCols separators put the "1" in field kMaxSheetCols + 1, one past the limit, and that
  // field is the one named.
  const std::string wide = std::string(kMaxSheetCols, ';') + "1\n";
  ExpectError<EWorkbookError>(
      [&] { ParseCsvSheet(wide, "st.csv"); },
      "В файле «st.csv», строка 1, поле " + std::to_string(kMaxSheetCols + 1) +
          ": таблица слишком велика, загружается не больше 202 строк и 20002 полей в строке");
}

// ReadCsvSheet tells a missing path apart from a folder. The last two checks show that IsCsvName
// ignores letter case and looks only at the final extension.
TEST(CsvSheet, ReadsAFileAndRefusesMissingFilesAndFolders) {
  testing::ScratchDir dir;
  testing::WriteFile(dir.Path("s.csv"), "0;10\n5;6\n");
  EXPECT_EQ(Cells(ReadCsvSheet(dir.Path("s.csv"))), (Grid{{"0", "10"}, {"5", "6"}}));
  ExpectError<EWorkbookError>([&] { ReadCsvSheet(dir.Path("none.csv")); },
                              "Файл «" + dir.Path("none.csv") + "» не найден");
  ExpectError<EWorkbookError>(
      [&] { ReadCsvSheet(dir.Dir()); },
      "Не удалось прочитать файл «" + dir.Dir() + "»: это папка, а не файл");
  EXPECT_TRUE(IsCsvName("a.CSV"));
  EXPECT_FALSE(IsCsvName("a.csv.xlsx"));
}

}  // namespace
}  // namespace hydro
