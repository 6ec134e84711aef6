#pragma once

#include <optional>

#include "compute/pass/backward_pass.h"
#include "compute/station/station.h"

namespace hydro {

// The least total flow of a set of running units at a power, over every
// combination of their allowed loads (each unit of the set above 0) that
// sums to the power exactly, with the loads that take it.
//
// The engine's passes try each unit's loads from its Pmax down in steps of
// h and keep each stage's totals on the grid SumPmax - i * h; where a limit
// or an allowed load is no multiple of h, a combination whose partial sums
// leave those grids is never seen. Run at a step that divides every limit
// and load, the same passes see every combination (CommonStep); where no
// whole step does (loads with fractions of a kW), this search over the
// allowed loads themselves stands in (one entry per distinct partial sum).

// The greatest whole step that divides the station's step, every limit and
// every allowed load; 0 where a limit or load is no whole number of kW.
int CommonStep(const Station& station);

// Unit u runs when set[u - 1]; units outside the set take 0. Nothing when no
// combination sums to the power (the empty set carries only 0).
std::optional<Distribution> LeastCombination(const Station& station, const std::vector<bool>& set,
                                             double power);

}  // namespace hydro
