#pragma once

#include "compute/net_head/net_head_inputs.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {

// The sheets of a station file that give the units their net head
// (station_layout.h): the upstream level where it is known, the tailwater
// curve, the penstocks and their loss tables.
void PutNetHeadSheets(WorkbookWriter& book, const NetHeadInputs& inputs);

}  // namespace hydro
