#include "tables/text_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/expect_error.h"
#include "support/table_compare.h"
#include "tables/errors.h"
#include "tables/number_text.h"
#include "tables/owner.h"

namespace hydro {
namespace {

using testing::ExpectError;

TEST(TextTable, DefaultsOfANewTable) {
  TextTable t;
  EXPECT_EQ(t.ColCount(), 5);
  EXPECT_EQ(t.RowCount(), 5);
  EXPECT_EQ(t.FixedCols(), 1);
  EXPECT_EQ(t.FixedRows(), 1);
  EXPECT_FALSE(t.display.Editable);
  EXPECT_EQ(t.Cell(3, 3), "");
}

TEST(TextTable, CountRules) {
  TextTable t;
  t.SetFixedRows(2);
  t.SetRowCount(2);  // the headings are lowered to fit
  EXPECT_EQ(t.RowCount(), 2);
  EXPECT_EQ(t.FixedRows(), 1);
  ExpectError<EInvalidGridOperation>([&] { t.SetFixedRows(2); },
                                     "Fixed row count must be less than row count");
  ExpectError<EInvalidGridOperation>([&] { t.SetFixedCols(5); },
                                     "Fixed column count must be less than column count");
  ExpectError<EInvalidGridOperation>([&] { t.SetFixedRows(-1); }, "Grid index out of range");
  ExpectError<EInvalidGridOperation>([&] { t.SetFixedCols(-1); }, "Grid index out of range");

  t.SetRowCount(0);  // a count of 0 or less is taken as 1
  EXPECT_EQ(t.RowCount(), 1);
  EXPECT_EQ(t.FixedRows(), 0);
  t.SetColCount(-3);
  EXPECT_EQ(t.ColCount(), 1);
  EXPECT_EQ(t.FixedCols(), 0);
  t.SetFixedRows(0);  // unchanged value: nothing happens, no error
  ExpectError<EInvalidGridOperation>([&] { t.SetFixedCols(1); },
                                     "Fixed column count must be less than column count");
}

TEST(TextTable, CellStoreIsIndependentOfTheCounts) {
  TextTable t;
  t.SetRowCount(3);
  t.SetCell(1, 10, "beyond");
  EXPECT_EQ(t.Cell(1, 10), "beyond");
  t.SetRowCount(11);
  EXPECT_EQ(t.Cell(1, 10), "beyond");

  t.SetCell(4, 2, "kept");
  t.SetColCount(2);
  EXPECT_EQ(t.Cell(4, 2), "kept");  // out of view, not lost
  t.SetColCount(5);
  EXPECT_EQ(t.Cell(4, 2), "kept");

  t.SetCell(7000, 0, "far column");  // the store grows sideways
  EXPECT_EQ(t.Cell(7000, 0), "far column");
  // The stored extent takes in every written cell.
  EXPECT_GT(t.StoredColumns(), 7000);
  EXPECT_GT(t.StoredRows(), 10);
  EXPECT_EQ(t.Cell(t.StoredColumns(), 0), "");
  EXPECT_EQ(t.Cell(1, 10), "beyond");
  EXPECT_EQ(t.Cell(4, 2), "kept");

  const std::string long_text(200, 'x');
  t.SetCell(0, 0, long_text);
  EXPECT_EQ(t.Cell(0, 0), long_text);
  t.SetCell(0, 0, "short again");
  EXPECT_EQ(t.Cell(0, 0), "short again");
  ExpectError<EInvalidGridOperation>([&] { t.SetCell(-1, 0, "x"); }, "Grid index out of range");
}

TEST(TextTable, ClearColumnStaysWithinRowsClearRowReachesBeyondColumns) {
  TextTable t;
  t.SetRowCount(2);
  t.SetColCount(2);
  t.SetCell(1, 0, "a");
  t.SetCell(1, 1, "b");
  t.SetCell(1, 5, "hidden row");
  t.SetCell(9, 1, "hidden column");
  t.ClearColumn(1);
  EXPECT_EQ(t.Cell(1, 0), "");
  EXPECT_EQ(t.Cell(1, 1), "");
  EXPECT_EQ(t.Cell(1, 5), "hidden row");  // beyond RowCount: untouched
  t.ClearRow(1);
  EXPECT_EQ(t.Cell(9, 1), "");
}

TEST(TextTable, LargeTablesKeepEveryCell) {
  TextTable wide;
  wide.SetColCount(10001);
  wide.SetRowCount(101);
  for (int r = 0; r < 101; ++r)
    for (int c = 0; c < 10001; c += 97) wide.SetCell(c, r, std::to_string(c * 1000 + r));
  EXPECT_EQ(wide.Cell(9991, 100), "9991100");
  EXPECT_EQ(wide.Cell(97, 3), "97003");

  TextTable tall;
  tall.SetColCount(4);
  tall.SetRowCount(100000);
  for (int r = 0; r < 100000; ++r) tall.SetCell(r % 4, r, "123456,789012345");
  EXPECT_EQ(tall.Cell(3, 99999), "123456,789012345");
  EXPECT_EQ(tall.Cell(2, 99999), "");
}

TEST(TextTable, RoomReservedChangesNoCell) {
  TextTable t;
  t.SetColCount(4);
  t.SetCell(2, 1, "kept");
  t.ReserveRows(1000);
  EXPECT_EQ(t.Cell(2, 1), "kept");
  for (int row = 0; row < 1000; ++row) EXPECT_EQ(t.Cell(0, row), "") << row;
  for (int row = 0; row < 1000; ++row) t.SetCell(row % 4, row, std::to_string(row));
  t.SetCell(9, 5, "wider");  // beyond the reserved columns
  EXPECT_EQ(t.Cell(2, 1), "kept");
  EXPECT_EQ(t.Cell(3, 999), "999");
  EXPECT_EQ(t.Cell(9, 5), "wider");
  EXPECT_EQ(t.Cell(1, 999), "");

  TextTable fresh;  // nothing stored yet
  fresh.ReserveRows(10);
  fresh.SetCell(4, 9, "last");
  EXPECT_EQ(fresh.Cell(4, 9), "last");
  EXPECT_EQ(fresh.Cell(0, 0), "");
}

TEST(TextTable, CellTextsAreStoredAndCopiedLikeStrings) {
  TextTable t;
  t.SetColCount(3);
  const CellText longText(std::string(40, 'x'));  // beyond the inline capacity
  t.SetCell(1, 1, CellText("12,5"));
  t.SetCell(2, 7, longText);    // outside the store so far
  t.SetCell(9, 0, CellText());  // an empty text stores nothing
  EXPECT_EQ(t.Cell(1, 1), "12,5");
  EXPECT_EQ(t.Cell(2, 7), std::string(40, 'x'));
  EXPECT_EQ(t.StoredText(2, 7).View(), t.Cell(2, 7));
  EXPECT_TRUE(t.StoredText(50, 50).Empty());
  EXPECT_EQ(t.StoredColumns(), 3);
  ExpectError<EInvalidGridOperation>([&] { t.SetCell(-1, 0, CellText("1")); },
                                     "Grid index out of range");
}

// A cell's number as TryCellNumber reads it (from the number where the row
// keeps one) is that of its text: both read or neither does, to the same value.
bool SameNumber(const TextTable& t, int col, int row, const std::string& text) {
  long double fromCell = -1, fromText = -1;
  const bool cellRead = t.TryCellNumber(col, row, fromCell);
  const bool textRead = TryParseNumber(text, fromText);
  return cellRead == textRead && (!cellRead || fromCell == fromText);
}

// Rows kept as numbers read as the texts written from those numbers (and
// their numbers as those texts read), from any thread; a write or a clearing
// in such a row leaves its other cells as they read, and the rows count among
// the cells stored.
TEST(TextTable, NumberRowsReadAsTheirTexts) {
  constexpr int kRows = 300;  // several chunks of kept texts
  auto numbers = std::make_unique<NumberRows>(
      kRows, std::vector<NumberForm>{NumberForm::General, NumberForm::Fixed, NumberForm::General});
  auto value = [](int row, int col) { return row * 1.37 - col * 1e-7 + (row % 7 == 0 ? 1e20 : 0); };
  for (int row = 0; row < kRows; ++row) {
    if (row == 5) continue;  // never filled: reads empty
    if (row == 9) {
      numbers->TextRow(row)[1] = "текст";
      continue;
    }
    const double values[] = {value(row, 0), value(row, 1), value(row, 2)};
    numbers->SetNumbers(row, values);
  }
  TextTable t;
  t.SetCell(0, 0, "head");
  t.AdoptNumberRows(2, std::move(numbers));
  EXPECT_EQ(t.StoredRows(), kRows + 2);
  EXPECT_EQ(t.StoredColumns(), 5);  // the cell store's, wider than the rows

  auto expected = [&](int col, int row) -> std::string {
    if (row < 2 || row - 2 >= kRows || col > 2 || row - 2 == 5)
      return row == 0 && col == 0 ? "head" : "";
    if (row - 2 == 9) return col == 1 ? "текст" : "";
    const double x = value(row - 2, col);
    return col == 1 ? FixedText(x) : NumberText(x);
  };
  std::vector<std::thread> readers;
  std::vector<int> wrong(2, 0);
  for (int k = 0; k < 2; ++k)
    readers.emplace_back([&, k] {
      for (int row = 0; row < kRows + 3; ++row)
        for (int col = 0; col < 4; ++col)
          wrong[k] += t.Cell(col, row) != expected(col, row) ||
                      t.StoredText(col, row).View() != expected(col, row) ||
                      !SameNumber(t, col, row, expected(col, row));
    });
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong, std::vector<int>({0, 0}));

  t.SetCell(1, 12, "x");  // row 10 of the block
  t.SetCell(3, 12, "beyond");
  EXPECT_EQ(t.Cell(0, 12), expected(0, 12));
  EXPECT_EQ(t.Cell(1, 12), "x");
  EXPECT_EQ(t.Cell(3, 12), "beyond");
  t.ClearRow(13);
  EXPECT_EQ(t.Cell(0, 13), "");
  t.SetRowCount(20);
  t.ClearColumn(2);  // within the rows counted
  EXPECT_EQ(t.Cell(2, 14), "");
  EXPECT_EQ(t.Cell(2, 30), expected(2, 30));
  EXPECT_EQ(t.Cell(0, 14), expected(0, 14));
}

// WholeNumbers gives exactly the cells whose number, in General form, reads
// as a whole number below 1e15 in size, with the value TryCellNumber reads;
// any other cell (Fixed form, a text, an empty row, a row outside the block)
// is left to TryCellNumber.
TEST(TextTable, WholeNumbersAreThoseThatReadWhole) {
  const double kValues[] = {0, -0.0, 42, -7, 999999999999999, 1e15, 2.5, 1e20, NAN, 3, -1e14};
  constexpr int kRows = std::size(kValues);
  auto numbers = std::make_unique<NumberRows>(
      kRows + 2, std::vector<NumberForm>{NumberForm::General, NumberForm::Fixed});
  for (int row = 0; row < kRows; ++row) {
    const double pair[] = {kValues[row], kValues[row]};
    numbers->SetNumbers(row, pair);
  }
  numbers->TextRow(kRows)[0] = "5";  // a text, though a whole number
  TextTable t;
  t.AdoptNumberRows(1, std::move(numbers));
  t.SetCell(0, kRows + 3, "6");  // below the block

  const int cols[] = {0, 1};
  std::vector<double> values(2 * kRows);
  std::unique_ptr<bool[]> whole(new bool[2 * kRows]);
  t.WholeNumbers(1, kRows, cols, 2, values.data(), whole.get());
  for (int r = 0; r < kRows; ++r) {
    long double read = 0;
    const bool readWhole =
        t.TryCellNumber(0, r + 1, read) && std::fabs(read) < 1e15L && read == std::trunc(read);
    EXPECT_EQ(whole[2 * r], readWhole) << kValues[r];
    if (whole[2 * r]) {
      EXPECT_EQ(values[2 * r], read) << kValues[r];
      if (read == 0) EXPECT_FALSE(std::signbit(values[2 * r])) << "\"0\" reads as +0";
    }
    EXPECT_FALSE(whole[2 * r + 1]) << "Fixed form";
  }
  EXPECT_EQ(std::count(whole.get(), whole.get() + 2 * kRows, true), 7);

  bool other[4] = {true, true, true, true};
  double otherValues[4];
  t.WholeNumbers(kRows + 1, 2, cols, 2, otherValues, other);  // a text row, an empty row
  EXPECT_EQ(std::count(other, other + 4, true), 0);
  t.WholeNumbers(kRows + 2, 2, cols, 2, otherValues, other);  // runs out of the block
  EXPECT_EQ(std::count(other, other + 4, true), 0);
}

TEST(Owner, NamesAreUniqueAndFoundIgnoringLatinCase) {
  Owner owner;
  TextTable& a = owner.CreateTable();
  owner.SetName(a, "STG1");
  TextTable& b = owner.CreateTable();
  ExpectError<EComponentError>([&] { owner.SetName(b, "stg1"); },
                               "A component named stg1 already exists");
  owner.SetName(b, "STG2");
  owner.SetName(a, "STG1");  // its own name again is fine
  EXPECT_EQ(owner.FindComponent("stg1"), &a);
  EXPECT_EQ(owner.FindComponent("Stg2"), &b);
  EXPECT_EQ(owner.FindComponent("STG3"), nullptr);
  EXPECT_EQ(owner.FindComponent("STG"), nullptr);

  owner.Free(owner.FindComponent("STG1"));
  owner.Free(owner.FindComponent("STG1"));  // nothing found, nothing freed
  EXPECT_EQ(owner.FindComponent("STG1"), nullptr);
  ASSERT_EQ(owner.Components().size(), 1u);
  TextTable& c = owner.CreateTable();
  owner.SetName(c, "STG1");  // the name is free again
  EXPECT_EQ(owner.FindComponent("stg1"), &c);
}

TEST(Owner, CyrillicCaseIsNotIgnored) {
  Owner owner;
  TextTable& t = owner.CreateTable();
  owner.SetName(t, "Таблица");
  EXPECT_EQ(owner.FindComponent("таблица"), nullptr);
  EXPECT_EQ(owner.FindComponent("Таблица"), &t);
}

}  // namespace
}  // namespace hydro
