#pragma once

#include <string>
#include <vector>

#include "workbook/sheet_cells.h"

namespace hydro {

// Writes the sheets, in order, as an Excel 97-2003 workbook (BIFF8 records in
// the "Workbook" stream of an OLE2 compound file) at path, overwriting it;
// throws StoreFailure. The cells must be finished and fit the format.
void WriteXls(const std::vector<NamedSheetCells>& sheets, const std::string& path);

}  // namespace hydro
