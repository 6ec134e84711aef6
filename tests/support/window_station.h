#pragma once

#include <gtest/gtest.h>

#include "app/form1.h"
#include "support/station.h"

namespace hydro::testing {

// Types a station into the window's first page as a user would: counts, mode,
// limits, heads and characteristics, the focus leaving each table.
void EnterStation(TForm1& f, const StationInput& input);

// Compares what the forward pass leaves in two windows: every table but the
// limits SG_O (stage tables included, every stored cell), every array entry
// unless told not to, and the available commands.
::testing::AssertionResult SamePassState(const TForm1& expected, const TForm1& actual,
                                         bool withArrays = true);

}  // namespace hydro::testing
