#pragma once

#include <string_view>

#include "tables/owner.h"
#include "tables/text_table.h"

namespace hydro {

// The stage tables stand side by side in the scroll box of the page
// "Результаты расчетов".
inline constexpr std::string_view kStageTableParent = "ScrollBox";

// Where and how the window shows the stage table STGk: in one row, 430 pixels
// wide with 10 between them, from 8 pixels in; not editable.
TableDisplay StageTablePlace(int k);

// Gives every stage table of `owner` its place; the forward pass creates them
// with their data and counts only.
void PlaceStageTables(Owner& owner);

}  // namespace hydro
