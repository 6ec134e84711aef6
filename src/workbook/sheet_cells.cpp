#include "workbook/sheet_cells.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// A number text is stored as a number cell only when a double keeps it: a
// value beyond the double range, or one that would vanish to zero, stays text.
bool AsDouble(std::string_view text, double& number) {
  long double value;
  if (!TryParseNumber(text, value)) return false;
  if (std::fabs(value) > std::numeric_limits<double>::max()) return false;
  number = static_cast<double>(value);
  return number != 0 || value == 0;
}

}  // namespace

void SheetCells::CheckAndOrder(int row, int col) {
  if (row < 0 || col < 0) {
    throw EWorkbookError("Неверный адрес ячейки листа: строка " + std::to_string(row + 1) +
                         ", столбец " + std::to_string(col + 1) +
                         " (строки и столбцы считаются с 1)");
  }
  if (!cells_.empty()) {
    const Entry& last = cells_.back();
    if (row < last.row || (row == last.row && col <= last.col)) ordered_ = false;
  }
  finished_ = false;
}

void SheetCells::PutNumber(int row, int col, double number) {
  CheckAndOrder(row, col);
  cells_.push_back(Entry{row, col, number, 0, 0, true});
}

void SheetCells::Put(int row, int col, std::string_view text) {
  CheckAndOrder(row, col);
  Entry e{row, col, 0, 0, 0, false};
  if (AsDouble(text, e.number)) {
    e.isNumber = true;
    cells_.push_back(e);
    return;
  }
  e.textOffset = texts_.size();
  // Files carry UTF-8: a malformed sequence is replaced rather than written broken.
  if (g_utf8_validate_len(text.data(), text.size(), nullptr)) {
    texts_.append(text);
  } else {
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    texts_.append(valid);
    g_free(valid);
  }
  const std::size_t length = texts_.size() - e.textOffset;
  if (length > std::numeric_limits<std::uint32_t>::max()) {
    throw EWorkbookError("Текст ячейки листа слишком длинный");
  }
  e.textLength = static_cast<std::uint32_t>(length);
  cells_.push_back(e);
}

void SheetCells::Finish() {
  if (finished_) return;
  finished_ = true;
  if (!ordered_) {
    std::stable_sort(cells_.begin(), cells_.end(), [](const Entry& a, const Entry& b) {
      return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    // Of the texts put at one position the last one holds.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      if (kept > 0 && cells_[kept - 1].row == cells_[i].row &&
          cells_[kept - 1].col == cells_[i].col) {
        cells_[kept - 1] = cells_[i];
      } else {
        cells_[kept++] = cells_[i];
      }
    }
    cells_.resize(kept);
    ordered_ = true;
  }
  std::erase_if(cells_, [](const Entry& e) { return !e.isNumber && e.textLength == 0; });
  rowCount_ = cells_.empty() ? 0 : cells_.back().row + 1;
  colCount_ = 0;
  for (const Entry& e : cells_) colCount_ = std::max<int>(colCount_, e.col + 1);
}

SheetCell SheetCells::At(std::size_t i) const {
  const Entry& e = cells_[i];
  SheetCell c;
  c.row = e.row;
  c.col = e.col;
  c.isNumber = e.isNumber;
  c.number = e.number;
  if (!e.isNumber) c.text = std::string_view(texts_).substr(e.textOffset, e.textLength);
  return c;
}

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (const char ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    if ((b & 0xC0) != 0x80) ++units;  // a lead byte starts a character
    if (b >= 0xF0) ++units;           // beyond the basic plane: a surrogate pair
  }
  return units;
}

}  // namespace hydro
