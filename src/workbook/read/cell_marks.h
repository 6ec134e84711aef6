#pragma once

#include <vector>

#include "workbook/workbook_limits.h"

namespace hydro {

// The cells of the load's rectangle that have had a value, one bit each: a
// sheet that gives one cell a value twice is damaged or a bomb (a few bytes
// of a package can repeat one cell millions of times).
class CellMarks {
 public:
  CellMarks() : marks_(static_cast<std::size_t>(kMaxSheetRows) * kMaxSheetCols) {}
  // False when the cell had a value before; a cell beyond the
  // rectangle is no concern here (the load refuses its value).
  bool Mark(int row, int col) {
    if (row < 0 || col < 0 || row >= kMaxSheetRows || col >= kMaxSheetCols) return true;
    const std::size_t at = static_cast<std::size_t>(row) * kMaxSheetCols + col;
    if (marks_[at]) return false;
    marks_[at] = true;
    return true;
  }

 private:
  std::vector<bool> marks_;
};

}  // namespace hydro
