/*
 * Collects a sheet's cells as a flat list of entries and builds the SheetValues grid only in
 * Build. All text is kept end to end in one string, and each entry points into it by offset and
 * length. Add is the one gate: it drops negative coordinates, throws past the sheet limits and
 * grows the counts. FillDown and RepeatRow copy entries through Add, so copies obey the same
 * limits.
 */
#include "workbook/read/value_collector.h"

#include <algorithm>

#include "workbook/read/reader_errors.h"
#include "workbook/workbook_limits.h"

namespace hydro {

void ValueCollector::Add(Entry e) {
  if (e.row < 0 || e.col < 0) return;
  if (e.row >= kMaxSheetRows || e.col >= kMaxSheetCols)
    throw SheetTooLarge(fileName_, e.row, e.col);
  // Counts are one past the highest index seen, so a value at row 9 makes rowCount_ at least 10.
  rowCount_ = std::max(rowCount_, e.row + 1);
  colCount_ = std::max(colCount_, e.col + 1);
  entries_.push_back(e);
}

void ValueCollector::Number(int row, int col, double number) {
  Add({row, col, CellKind::kNumber, number, 0, 0});
}

void ValueCollector::Boolean(int row, int col, bool value) {
  Add({row, col, CellKind::kBoolean, value ? 1.0 : 0.0, 0, 0});
}

void ValueCollector::Text(int row, int col, CellKind kind, std::string_view text) {
  const std::size_t offset = texts_.size();
  texts_.append(text);
  Add({row, col, kind, 0, offset, text.size()});
}

void ValueCollector::FillDown(int row, int col, int count) {
  // The source cell is almost always among the last ones set.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->row != row || it->col != col) continue;
    // The search runs newest first, so the latest value at the cell is the one repeated; a cell
    // with no value repeats nothing. The entry is copied out because Add may reallocate entries_.
    const Entry source = *it;
    for (int r = row + 1; r <= row + count; ++r) {
      // A text copy reuses the offset and length, so its bytes are not stored again.
      Entry copy = source;
      copy.row = r;
      Add(copy);
    }
    return;
  }
}

void ValueCollector::RepeatRow(int row, int count) {
  if (row >= rowCount_) return;  // no value in that row
  // The row's entries go into a separate vector because Add appends to entries_ during the copy;
  // row 2 with values in columns 0 and 3 and count 2 fills columns 0 and 3 of rows 3 and 4.
  std::vector<Entry> source;
  for (const Entry& e : entries_)
    if (e.row == row) source.push_back(e);
  if (source.empty()) return;
  for (int r = row + 1; r <= row + count; ++r) {
    for (Entry copy : source) {
      copy.row = r;
      Add(copy);
    }
  }
}

SheetValues ValueCollector::Build() const {
  SheetValues values(rowCount_, colCount_);
  for (const Entry& e : entries_) {
    switch (e.kind) {
      case CellKind::kNumber:
        values.SetNumber(e.row, e.col, e.number);
        break;
      case CellKind::kBoolean:
        values.SetBoolean(e.row, e.col, e.number != 0);
        break;
      case CellKind::kEmpty:
        break;
      // Every kind other than number, boolean and empty is text, read back from texts_.
      default:
        values.SetText(e.row, e.col, e.kind,
                       std::string_view(texts_).substr(e.textOffset, e.textLength));
    }
  }
  return values;
}

}  // namespace hydro
