#pragma once

#include <string>
#include <vector>

#include "workbook/sheet_values.h"

namespace hydro::testing {

// The values of a sheet as "kind:text" ("n:12,5", "t:Расход", "b:True",
// "e:#N/A", "o:01.03.2023"), the empty cell as "".
using Grid = std::vector<std::vector<std::string>>;
std::string Describe(const CellValue& v);
Grid Cells(const SheetValues& values);

// A sheet from texts: a number text becomes a number, "" an empty cell.
using Rows = std::vector<std::vector<std::string>>;
NamedSheet Sheet(std::string name, const Rows& rows);

// The message of the error that reading the file raises, or "" when none.
std::string ReadError(const std::string& path);

}  // namespace hydro::testing
