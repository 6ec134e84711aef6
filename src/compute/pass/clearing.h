#pragma once

#include "tables/owner.h"
#include "tables/text_table.h"

namespace hydro {

// Data cells of SG_3: every row but the headings, every column but the unit
// numbers; the row counts stay.
void ClearDistribution(TextTable& SG_3);

// What a forward pass produced, the characteristics apart: SG_2 from row 2 and
// the stage tables 1 ... N - 1 of the present N.
void ClearForwardResults(int N, Owner& owner, TextTable& SG_2);

// Everything a forward and a backward pass produced, and the characteristics:
// SG_1 but its column 0, SG_2 from row 2, the stage tables 1 ... N - 1 of the
// present N, and the data cells of SG_3. No count changes.
void ClearAllResults(int N, Owner& owner, TextTable& SG_1, TextTable& SG_2, TextTable& SG_3);

}  // namespace hydro
