#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/cell_address.h"
#include "workbook/cell_value.h"

namespace hydro {

// The values of a worksheet's rectangle from A1 to the last cell of its used
// range (the last row and the last column holding a value), rows and columns
// counted from 0.
class SheetValues {
 public:
  // An all-empty rectangle of rowCount x colCount cells (at least 1 x 1).
  SheetValues(int rowCount, int colCount);

  int RowCount() const { return rowCount_; }
  int ColCount() const { return colCount_; }

  // The used range is the single cell A1, an empty sheet included: a
  // spreadsheet program hands such a range out as one value, not as a table.
  bool IsSingleCell() const { return rowCount_ == 1 && colCount_ == 1; }

  // The value at (row, col), 0 <= row < RowCount(), 0 <= col < ColCount(). Its
  // text lives as long as this object.
  CellValue At(int row, int col) const;

  void SetNumber(int row, int col, double number);
  void SetBoolean(int row, int col, bool value);
  void SetText(int row, int col, CellKind kind, std::string_view text);  // kText, kOther, kError

 private:
  struct Slot {
    union {
      double number;
      std::uint64_t textOffset;
    };
    std::uint32_t textLength;
    CellKind kind;
  };
  std::size_t Index(int row, int col) const;

  int rowCount_;
  int colCount_;
  std::vector<Slot> slots_;
  std::string texts_;
};

// A worksheet's name and values.
struct NamedSheet {
  std::string name;
  SheetValues values{1, 1};
};

}  // namespace hydro
