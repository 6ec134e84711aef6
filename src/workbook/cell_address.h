#pragma once

#include <string>
#include <string_view>

namespace hydro {

// Rows and columns are counted from 0 everywhere in workbook/; only the names
// a user reads ("AB3") count them from 1.

// The A1-style name of a cell: CellName(2, 27) is "AB3".
std::string CellName(int row, int col);

// Reads "B7" or "$B$7" into row 6, column 1; false for anything else.
bool ParseCellAddress(std::string_view address, int& row, int& col);

}  // namespace hydro
