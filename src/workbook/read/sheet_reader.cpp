/*
 * Wraps one named sheet with typed reads that throw an EWorkbookError naming the refusal start,
 * the sheet and the cell whenever a value does not fit. At and Text treat cells outside the sheet
 * as empty, and the number readers build on them. NothingBeyond checks that nothing lies outside
 * an expected area.
 */
#include "workbook/read/sheet_reader.h"

#include <algorithm>
#include <cmath>

#include "tables/errors.h"
#include "tables/number_text.h"
#include "workbook/cell_address.h"

namespace hydro {

SheetReader::SheetReader(const std::string& fileName, const NamedSheet& sheet)
    : SheetReader("Файл станции «" + fileName + "» не подходит", sheet, 0) {}

void SheetReader::Refuse(int row, int col, const std::string& why) const {
  throw EWorkbookError(refusal_ + ": лист «" + sheet_.name + "», ячейка " + CellName(row, col) +
                       ": " + why);
}

void SheetReader::RefuseSheet(const std::string& why) const {
  throw EWorkbookError(refusal_ + ": лист «" + sheet_.name + "»: " + why);
}

CellValue SheetReader::At(int row, int col) const {
  if (row >= Rows() || col >= Cols()) return {};
  return sheet_.values.At(row, col);
}

std::string SheetReader::Text(int row, int col) const {
  const CellValue v = At(row, col);
  if (v.kind == CellKind::kEmpty) return {};
  if (v.kind == CellKind::kError)
    Refuse(row, col, "значение ошибки " + std::string(v.text) + " вместо " + "данных");
  std::string text = ValueText(v);
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  return text.substr(start);
}

std::optional<double> SheetReader::OptionalNumber(int row, int col, const std::string& what) const {
  const CellValue v = At(row, col);
  if (v.kind == CellKind::kNumber) return v.number;
  std::string text = Text(row, col);
  if (text.empty()) return std::nullopt;
  // A point becomes a comma, so both decimal marks reach TryParseNumber the same way: «1.5» and
  // «1,5» both give 1.5.
  std::replace(text.begin(), text.end(), '.', ',');
  long double value = 0;
  // Only text cells are parsed, so a truth value or any other kind is refused, as is a magnitude
  // above 1e300. The message re-reads the cell so the user sees the text as written.
  if (v.kind != CellKind::kText || !TryParseNumber(text, value) || !std::isfinite(value) ||
      std::fabs(value) > 1.0e300L)
    Refuse(row, col, what + " — не число («" + Text(row, col) + "»)");
  return static_cast<double>(value);
}

double SheetReader::RequiredNumber(int row, int col, const std::string& what) const {
  const std::optional<double> value = OptionalNumber(row, col, what);
  if (!value) Refuse(row, col, "не указано: " + what);
  return *value;
}

int SheetReader::WholeNumber(int row, int col, const std::string& what, int least,
                             int greatest) const {
  const double value = RequiredNumber(row, col, what);
  // floor catches a fraction: 2.5 is refused, and 3 passes for a range of 1 to 100.
  if (value != std::floor(value) || value < least || value > greatest)
    Refuse(row, col,
           what + " — " + NumberText(static_cast<long double>(value)) +
               ", а нужно целое число от " + std::to_string(least) + " до " +
               std::to_string(greatest));
  return static_cast<int>(value);
}

void SheetReader::NothingBeyond(int rows, int cols, const std::string& why) const {
  // Scans the whole sheet in row order and refuses the first non-empty cell at a row >= rows or a
  // column >= cols.
  for (int r = 0; r < Rows(); ++r)
    for (int c = 0; c < Cols(); ++c)
      if ((r >= rows || c >= cols) && !Empty(r, c)) Refuse(r, c, why);
}

}  // namespace hydro
