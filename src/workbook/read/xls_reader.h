#pragma once

#include <string>

#include "workbook/sheet_values.h"

namespace hydro {

// The sheet's name and the workbook's count of worksheets, as ReadXls finds them.
struct XlsSheetFacts {
  std::string name;
  int worksheetCount = 0;
};

// Reads the worksheet of that index (0: the first) of an Excel 97-2003
// (.xls) file at path; throws EWorkbookError naming fileName.
SheetValues ReadXls(const std::string& path, const std::string& fileName, int sheet = 0,
                    XlsSheetFacts* facts = nullptr);

}  // namespace hydro
