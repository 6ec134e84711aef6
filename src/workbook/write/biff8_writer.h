#pragma once

#include <string>

#include "workbook/sheet_cells.h"

namespace hydro {

// Writes the cells as a one-sheet Excel 97-2003 workbook (BIFF8 records in the
// "Workbook" stream of an OLE2 compound file) at path, overwriting it; throws
// StoreFailure. The cells must be finished and fit the format.
void WriteXls(const SheetCells& cells, const std::string& path);

}  // namespace hydro
