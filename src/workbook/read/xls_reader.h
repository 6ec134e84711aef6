#pragma once

#include <string>

#include "workbook/sheet_values.h"

namespace hydro {

// Reads the first worksheet of an Excel 97-2003 (.xls) file at path; throws
// EWorkbookError naming fileName.
SheetValues ReadXls(const std::string& path, const std::string& fileName);

}  // namespace hydro
