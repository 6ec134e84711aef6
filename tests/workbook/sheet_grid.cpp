/*
 * Gives workbook tests two ways to handle sheets: build one from rows of texts, and turn a read
 * sheet into a grid of kind-tagged strings that compare cell by cell. `Sheet` types each text with
 * the same number parser the program uses. `Describe` feeds `Cells`. `ReadError` turns a refused
 * read into a message string, so a test can compare it with the expected wording.
 */
#include "workbook/sheet_grid.h"

#include <algorithm>

#include "tables/errors.h"
#include "tables/number_text.h"
#include "workbook/read/workbook_reader.h"

namespace hydro::testing {

// The column count is the widest row, and both sizes are at least 1, so an empty `Rows` still
// gives a 1×1 sheet with one empty cell. Texts that parse as numbers are narrowed from long double
// to double; an empty text leaves its cell empty.
NamedSheet Sheet(std::string name, const Rows& rows) {
  int cols = 1;
  for (const auto& row : rows) cols = std::max(cols, static_cast<int>(row.size()));
  NamedSheet sheet{std::move(name), SheetValues(std::max<int>(1, rows.size()), cols)};
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
      long double value = 0;
      const std::string& text = rows[r][c];
      if (text.empty()) continue;
      if (TryParseNumber(text, value)) {
        sheet.values.SetNumber(r, c, static_cast<double>(value));
      } else {
        sheet.values.SetText(r, c, CellKind::kText, text);
      }
    }
  }
  return sheet;
}

std::string Describe(const CellValue& v) {
  switch (v.kind) {
    case CellKind::kEmpty:
      return "";
    case CellKind::kNumber:
      return "n:" + ValueText(v);
    case CellKind::kText:
      return "t:" + std::string(v.text);
    case CellKind::kBoolean:
      return "b:" + ValueText(v);
    case CellKind::kError:
      return "e:" + std::string(v.text);
    case CellKind::kOther:
      return "o:" + std::string(v.text);
  }
  // Reached only for a kind outside the listed enumerators.
  return "?";
}

Grid Cells(const SheetValues& values) {
  Grid grid(values.RowCount(), std::vector<std::string>(values.ColCount()));
  for (int r = 0; r < values.RowCount(); ++r)
    for (int c = 0; c < values.ColCount(); ++c) grid[r][c] = Describe(values.At(r, c));
  return grid;
}

// Returns "" when the read succeeds. Only EWorkbookError is caught; any other exception still
// propagates.
std::string ReadError(const std::string& path) {
  try {
    ReadFirstSheet(path);
  } catch (const EWorkbookError& e) {
    return e.what();
  }
  return "";
}

}  // namespace hydro::testing
