#pragma once

#include "app/form1.h"

namespace hydro::testing {

// Typed into the window's first page as a user would (counts, mode, cells, and
// the focus leaving each table): two units with Pmax 20 (mode 0), step 10,
// head 100, power points 0, 10, 20, and the flows
//   unit 1: 5, 10, 20
//   unit 2: 5, 12, 16
// Worked by hand, stage 2 has the levels 40, 30, 20, 10 with least flows
// 36, 26, 21, 15 and loads of unit 2 of 20, 20, 20, 0.
void EnterSmallStation(TForm1& f);

}  // namespace hydro::testing
