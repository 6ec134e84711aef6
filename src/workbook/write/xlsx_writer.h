#pragma once

#include <string>

#include "workbook/sheet_cells.h"
#include "workbook/write/store_control.h"

namespace hydro {

// Writes the cells as a one-sheet .xlsx workbook at path (an existing file is
// overwritten); throws StoreFailure. The cells must be finished and fit the
// format. A `control` is told of the cells written and may stop the writing
// (StoreCancelled).
void WriteXlsx(const SheetCells& cells, const std::string& path, StoreControl* control = nullptr);

}  // namespace hydro
