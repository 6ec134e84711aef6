/*
 * Fills text tables by hand for tests. HandStageTable names a new table STGk and gives it four
 * columns and two fixed heading rows. It writes the powers down column 0 and the loads down column
 * 2, both from row 2, through WriteColumn.
 */
#include "support/hand_tables.h"

#include <algorithm>

namespace hydro::testing {

TextTable& HandStageTable(Owner& owner, int k, const std::vector<std::string>& powers,
                          const std::vector<std::string>& loads) {
  TextTable& table = owner.CreateTable();
  owner.SetName(table, "STG" + std::to_string(k));
  // The row count follows the longer list, so neither is cut; with 3 powers and 2 loads the table
  // has 5 rows, and one load cell stays unwritten.
  const int levels = static_cast<int>(std::max(powers.size(), loads.size()));
  table.SetColCount(4);
  table.SetRowCount(levels + 2);
  table.SetFixedCols(0);
  table.SetFixedRows(2);
  WriteColumn(table, 0, 2, powers);
  WriteColumn(table, 2, 2, loads);
  return table;
}

void WriteRow(TextTable& table, int row, int col0, const std::vector<std::string>& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i)
    table.SetCell(col0 + static_cast<int>(i), row, texts[i]);
}

void WriteColumn(TextTable& table, int col, int row0, const std::vector<std::string>& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i)
    table.SetCell(col, row0 + static_cast<int>(i), texts[i]);
}

std::vector<std::string> Descending(int from, int to, int step) {
  std::vector<std::string> texts;
  // Counts down while v is at least to: Descending(10, 0, 5) gives 10, 5, 0, and a from below to
  // gives an empty list.
  for (int v = from; v >= to; v -= step) texts.push_back(std::to_string(v));
  return texts;
}

}  // namespace hydro::testing
