#pragma once

#include <string>
#include <string_view>

namespace hydro {

// The A1-style name of a cell, rows and columns from 1: CellName(3, 28) is "AB3".
std::string CellName(int row, int col);

// Reads "B7" or "$B$7" into row 6, column 1 (from 0); false for anything else.
bool ParseCellAddress(std::string_view address, int& row, int& col);

}  // namespace hydro
