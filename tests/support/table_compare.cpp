#include "support/table_compare.h"

namespace hydro::testing {

::testing::AssertionResult CellsAre(const TextTable& table, int col0, int row0,
                                    const Rows& expected) {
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

std::vector<std::string> ColumnTexts(const TextTable& table, int col, int from, int to) {
  std::vector<std::string> texts;
  for (int r = from; r <= to; ++r) texts.emplace_back(table.Cell(col, r));
  return texts;
}

std::vector<std::string> RowTexts(const TextTable& table, int row, int from, int to) {
  std::vector<std::string> texts;
  for (int c = from; c <= to; ++c) texts.emplace_back(table.Cell(c, row));
  return texts;
}

}  // namespace hydro::testing
