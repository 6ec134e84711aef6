/*
 * Keeps a worksheet's values as a row-major grid of fixed-size slots. Every text is appended to
 * one shared buffer, and its slot points into that buffer by offset and length.
 */
#include "workbook/sheet_values.h"

#include <algorithm>
#include <cassert>

namespace hydro {

SheetValues::SheetValues(int rowCount, int colCount)
    : rowCount_(std::max(rowCount, 1)), colCount_(std::max(colCount, 1)) {
  Slot empty;
  empty.number = 0;
  empty.textLength = 0;
  empty.kind = CellKind::kEmpty;
  slots_.assign(static_cast<std::size_t>(rowCount_) * static_cast<std::size_t>(colCount_), empty);
}

std::size_t SheetValues::Index(int row, int col) const {
  // The layout is row-major: with 3 columns, (2, 1) maps to slot 2·3 + 1 = 7. The range is checked
  // only by the assert.
  assert(row >= 0 && row < rowCount_ && col >= 0 && col < colCount_);
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) +
         static_cast<std::size_t>(col);
}

CellValue SheetValues::At(int row, int col) const {
  const Slot& s = slots_[Index(row, col)];
  CellValue v;
  v.kind = s.kind;
  // The slot's kind decides which union member is live: number for numbers and booleans,
  // textOffset for the three text kinds.
  switch (s.kind) {
    case CellKind::kNumber:
    case CellKind::kBoolean:
      v.number = s.number;
      break;
    case CellKind::kText:
    case CellKind::kOther:
    case CellKind::kError:
      v.text = std::string_view(texts_).substr(s.textOffset, s.textLength);
      break;
    case CellKind::kEmpty:
      break;
  }
  return v;
}

void SheetValues::SetNumber(int row, int col, double number) {
  Slot& s = slots_[Index(row, col)];
  s.kind = CellKind::kNumber;
  s.number = number;
}

void SheetValues::SetBoolean(int row, int col, bool value) {
  Slot& s = slots_[Index(row, col)];
  s.kind = CellKind::kBoolean;
  s.number = value ? 1 : 0;
}

void SheetValues::SetText(int row, int col, CellKind kind, std::string_view text) {
  Slot& s = slots_[Index(row, col)];
  s.kind = kind;
  s.textOffset = texts_.size();
  s.textLength = static_cast<std::uint32_t>(text.size());
  texts_.append(text);
}

}  // namespace hydro
