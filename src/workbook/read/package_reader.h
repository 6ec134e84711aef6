#pragma once

#include <string>
#include <string_view>

#include "workbook/read/zip_package.h"
#include "workbook/sheet_values.h"

namespace hydro {

enum class PackageFormat { kXlsx, kOds };

// Reads the worksheet of that index (0: the first) of an .xlsx or .ods
// package whose bytes are content, already checked as package; throws
// EWorkbookError naming fileName.
SheetValues ReadPackage(std::string_view content, const ZipPackage& package, PackageFormat format,
                        const std::string& fileName, int sheet = 0);

}  // namespace hydro
