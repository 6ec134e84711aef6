/*
 * Types the small station in the order a user would: only seNA is left explicitly, while each
 * table gets LeaveTable after its cells.
 */
#include "support/small_station.h"

namespace hydro::testing {

void EnterSmallStation(TForm1& f) {
  f.SetSpinText(Spin::seNA, "2");
  f.LeaveSpin(Spin::seNA);
  f.SetSpinText(Spin::seKRV, "3");
  f.SetSpinText(Spin::seSHVC, "10");
  f.ChooseLimitsMode(0);
  f.EditCell(InputTable::SG_O, 1, 1, "0");
  f.EditCell(InputTable::SG_O, 2, 1, "20");
  f.LeaveTable(InputTable::SG_O);
  f.EditCell(InputTable::SG_Nap, 1, 1, "100");
  f.LeaveTable(InputTable::SG_Nap);
  // Row 0 holds the power points; rows 1 and 2 hold the flows of units 1 and 2.
  const char* rows[3][3] = {{"0", "10", "20"}, {"5", "10", "20"}, {"5", "12", "16"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) f.EditCell(InputTable::SG_1, c + 1, r, rows[r][c]);
  f.LeaveTable(InputTable::SG_1);
}

}  // namespace hydro::testing
