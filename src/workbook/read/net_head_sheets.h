#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compute/net_head/net_head_inputs.h"
#include "workbook/sheet_values.h"

namespace hydro {

// What gives the units of a station file their net head: its sheets
// "Верхний бьеф", "Нижний бьеф", "Водоводы" and "Потери водоводов"
// (station_layout.h). Nothing when the file has none of them. A damaged
// cell throws EWorkbookError naming the file, the sheet and the cell; the
// inputs' own refusals (a unit on two penstocks, a curve out of range ...)
// come when they are used (CheckNetHeadInputs).
std::optional<NetHeadInputs> NetHeadFromSheets(const std::vector<NamedSheet>& sheets,
                                               const std::string& fileName);

}  // namespace hydro
