#pragma once

#include "compute/station/station.h"

namespace hydro {

class TForm1;

// The window's inputs as the station, read as the passes read them: the
// counts and the step of the spin edits, the limits mode, the power points
// (row 0 of SG_1, columns 1 ... M) and each unit's flows (an empty cell: no
// flow at that point), the limits of SG_O and the heads of SG_Nap (row 1 for
// every unit with the limits "одинаковые", row u with "разные", none with no
// mode chosen). A cell that is no number throws EConvertError naming the
// table, its row and column. Without units no power point is kept.
Station StationFromWindow(const TForm1& form);

// Enters the station into the window as a user would type it, in the order
// the handlers expect: the unit count (from 0), the point count (from 0), the
// step, the limits mode, then the cells of SG_1, SG_O and SG_Nap, each table
// left as the user leaves it. The station must fit the controls' ranges and
// have no power points without units (StationFromSheets sees to both).
void StationToWindow(TForm1& form, const Station& station);

}  // namespace hydro
