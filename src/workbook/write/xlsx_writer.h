#pragma once

#include <string>
#include <vector>

#include "workbook/sheet_cells.h"
#include "workbook/write/store_control.h"

namespace hydro {

// Writes the sheets, in order, as an .xlsx workbook at path (an existing file
// is overwritten); throws StoreFailure. The cells must be finished and fit the
// format. A `control` is told of the cells written and may stop the writing
// (StoreCancelled).
void WriteXlsx(const std::vector<NamedSheetCells>& sheets, const std::string& path,
               StoreControl* control = nullptr);

}  // namespace hydro
