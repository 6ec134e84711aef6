/*
 * Builds gtest assertion results that stop at the first difference and say where it lies, so a
 * loop over many cells reports one cell instead of flooding the output. Tables are compared either
 * as a block of expected texts or whole, down to stored cells beyond the counts. The forward
 * pass's arrays are compared bit for bit. The two text readers turn a row or column range into a
 * vector for a single EXPECT_EQ.
 */
#include "support/table_compare.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace hydro::testing {

::testing::AssertionResult CellsAre(const TextTable& table, int col0, int row0,
                                    const Rows& expected) {
  // Rows may differ in length, and each row is checked only as far as it goes. A short row leaves
  // the cells to its right unchecked.
  for (std::size_t r = 0; r < expected.size(); ++r) {
    for (std::size_t c = 0; c < expected[r].size(); ++c) {
      const int col = col0 + static_cast<int>(c);
      const int row = row0 + static_cast<int>(r);
      const std::string actual(table.Cell(col, row));
      if (actual != expected[r][c]) {
        return ::testing::AssertionFailure()
               << table.Name() << " cell (col " << col << ", row " << row << "): expected \""
               << expected[r][c] << "\", got \"" << actual << "\"";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameTable(const TextTable& expected, const TextTable& actual) {
  // Every failure starts with the expected table's name and what differs.
  auto differs = [&](const char* what) {
    return ::testing::AssertionFailure() << "table " << expected.Name() << ": " << what;
  };
  // Names are checked first. Only a name mismatch shows both values; the counts report just which
  // count differs.
  if (expected.Name() != actual.Name())
    return differs("name") << " (\"" << expected.Name() << "\" vs \"" << actual.Name() << "\")";
  if (expected.ColCount() != actual.ColCount()) return differs("ColCount");
  if (expected.RowCount() != actual.RowCount()) return differs("RowCount");
  if (expected.FixedCols() != actual.FixedCols()) return differs("FixedCols");
  if (expected.FixedRows() != actual.FixedRows()) return differs("FixedRows");
  const TableDisplay& a = expected.display;
  const TableDisplay& b = actual.display;
  if (a.Left != b.Left || a.Top != b.Top || a.Width != b.Width || a.Height != b.Height ||
      a.DefaultColWidth != b.DefaultColWidth || a.DefaultRowHeight != b.DefaultRowHeight ||
      a.Editable != b.Editable || a.Parent != b.Parent)
    return differs("display settings");
  // Cells are walked over the larger stored extent of the two tables, not over the counts. Text
  // lying outside the counts still counts as a difference.
  const int cols = std::max(expected.StoredColumns(), actual.StoredColumns());
  const int rows = std::max(expected.StoredRows(), actual.StoredRows());
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      // Rows are the outer loop and columns the inner one, so the first difference reported is the
      // first in row order.
      if (expected.Cell(col, row) != actual.Cell(col, row)) {
        return differs("cell") << " (col " << col << ", row " << row << "): expected \""
                               << expected.Cell(col, row) << "\", got \"" << actual.Cell(col, row)
                               << "\"";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::string> ColumnTexts(const TextTable& table, int col, int from, int to) {
  std::vector<std::string> texts;
  // The bounds are inclusive: from 1 to 3 gives three texts, and from greater than to gives an
  // empty vector.
  for (int r = from; r <= to; ++r) texts.emplace_back(table.Cell(col, r));
  return texts;
}

std::vector<std::string> RowTexts(const TextTable& table, int row, int from, int to) {
  std::vector<std::string> texts;
  for (int c = from; c <= to; ++c) texts.emplace_back(table.Cell(c, row));
  return texts;
}

namespace {

::testing::AssertionResult SameArray(const char* name, const massiv& expected,
                                     const massiv& actual) {
  if (expected.Length() != actual.Length())
    return ::testing::AssertionFailure()
           << name << ": length " << actual.Length() << ", expected " << expected.Length();
  for (std::size_t k = 0; k < expected.Length(); ++k) {
    // Comparing bit patterns instead of values makes 0 and -0 differ, and lets a NaN equal the
    // same NaN, which == would not.
    if (std::bit_cast<std::uint64_t>(expected[k]) != std::bit_cast<std::uint64_t>(actual[k]))
      return ::testing::AssertionFailure()
             << name << "[" << k << "] = " << actual[k] << ", expected " << expected[k];
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult SameArrays(const ForwardArrays& expected, const ForwardArrays& actual) {
  // UnitFlow holds one array per row. Its lengths are checked first, so the row loop can index
  // both sides.
  if (expected.UnitFlow.Length() != actual.UnitFlow.Length())
    return ::testing::AssertionFailure() << "UnitFlow rows differ";
  for (std::size_t i = 0; i < expected.UnitFlow.Length(); ++i) {
    auto same = SameArray("UnitFlow row", expected.UnitFlow[i], actual.UnitFlow[i]);
    if (!same) return same;
  }
  // Pointers to members let one loop compare the remaining arrays under their names, in this
  // order.
  const std::pair<const char*, const massiv ForwardArrays::*> arrays[] = {
      {"PowerPoint", &ForwardArrays::PowerPoint}, {"StagePower", &ForwardArrays::StagePower},
      {"StageFlow", &ForwardArrays::StageFlow},   {"StageLoad", &ForwardArrays::StageLoad},
      {"StageKPD", &ForwardArrays::StageKPD},     {"SplitFlow", &ForwardArrays::SplitFlow}};
  for (const auto& [name, member] : arrays) {
    auto same = SameArray(name, expected.*member, actual.*member);
    if (!same) return same;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace hydro::testing
