#pragma once

#include <string>
#include <vector>

#include "workbook/sheet_values.h"
#include "workbook/workbook_limits.h"

namespace hydro {

// Reads the first worksheet of a workbook: the rectangle from A1 to the last
// cell holding a value. The format is told by the content, not by the name: an
// OLE2 file is read as Excel 97-2003 (.xls), a zip package as .xlsx or
// OpenDocument (.ods); anything else is refused. A formula cell gives the
// result saved with it. Throws EWorkbookError, naming the file, for a file
// that is missing, unreadable, damaged, encrypted or no workbook, for a sheet
// with a value beyond kMaxSheetRows x kMaxSheetCols, and for a formula whose
// saved result is missing or cannot be read.
SheetValues ReadFirstSheet(const std::string& fileName);

// Reads every worksheet of a workbook, in order, each as ReadFirstSheet reads
// the first and under the same bounds; refuses a workbook of more than
// kMaxWorkbookSheets sheets. An error in a later sheet names that sheet.
std::vector<NamedSheet> ReadAllSheets(const std::string& fileName);

}  // namespace hydro
