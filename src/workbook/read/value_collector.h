#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/cell_value.h"
#include "workbook/sheet_values.h"

namespace hydro {

// Gathers a worksheet's values as a reader meets them, in any order; a later value at a cell
// replaces the earlier one. A value beyond the load's bounds stops the read at once
// (EWorkbookError).
class ValueCollector {
 public:
  explicit ValueCollector(std::string fileName) : fileName_(std::move(fileName)) {}

  void Number(int row, int col, double number);
  void Boolean(int row, int col, bool value);
  void Text(int row, int col, CellKind kind, std::string_view text);
  // Repeats the value at (row, col) in the count cells below it.
  void FillDown(int row, int col, int count);
  // Repeats every value of the row in the count rows below it.
  void RepeatRow(int row, int count);

  const std::string& FileName() const { return fileName_; }
  SheetValues Build() const;

 private:
  struct Entry {
    int row;
    int col;
    CellKind kind;
    double number;
    std::size_t textOffset;
    std::size_t textLength;
  };
  void Add(Entry e);

  std::string fileName_;
  std::vector<Entry> entries_;
  std::string texts_;
  int rowCount_ = 0;  // from A1 to the last value; 0 while there is none
  int colCount_ = 0;
};

}  // namespace hydro
