#include "workbook/sheet_grid.h"

#include "tables/errors.h"
#include "workbook/read/workbook_reader.h"

namespace hydro::testing {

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
  return "?";
}

Grid Cells(const SheetValues& values) {
  Grid grid(values.RowCount(), std::vector<std::string>(values.ColCount()));
  for (int r = 0; r < values.RowCount(); ++r)
    for (int c = 0; c < values.ColCount(); ++c) grid[r][c] = Describe(values.At(r, c));
  return grid;
}

std::string ReadError(const std::string& path) {
  try {
    ReadFirstSheet(path);
  } catch (const EWorkbookError& e) {
    return e.what();
  }
  return "";
}

}  // namespace hydro::testing
