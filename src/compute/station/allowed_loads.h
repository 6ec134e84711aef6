#pragma once

#include <cmath>
#include <vector>

#include "compute/station/station.h"

namespace hydro {

// How a level no allowed loads reach is shown: in column 1 (flow), 2 (load)
// and 3 (efficiency) of SG_2 and the stage tables, and so in the workbooks,
// the charts (no point) and the batch tool.
inline constexpr const char* kUnreachable = "—";

// What a unit may take. Every unit may stop (load 0, no water); beyond that
// it takes the power points where it has a flow, within Pmin ... Pmax and
// outside its forbidden zones (a zone's ends are allowed). A unit in repair
// only stops.
struct UnitLoad {
  double power = 0;  // above 0
  double flow = 0;   // the flow of the first column of that power with a flow
  int column = 0;    // that column, from 1
};

// The restriction of unit u (from 1) in a list that may be shorter.
const UnitRestriction& RestrictionOf(const std::vector<UnitRestriction>& restrictions, int u);

// Whether a power point with a flow is an allowed load above 0.
inline bool IsAllowedLoad(double power, double pmin, double pmax,
                          const UnitRestriction& restriction) {
  return !restriction.inRepair && power > 0 && power >= pmin && power <= pmax &&
         !InForbiddenZone(restriction.zones, power);
}

// The allowed loads above 0 of a unit whose flow at points[k] is flows[k]
// (NaN where it has none), from the greatest down, each power once.
std::vector<UnitLoad> AllowedLoads(const std::vector<double>& points, const double* flows,
                                   double pmin, double pmax, const UnitRestriction& restriction);

// The same for unit u (from 1) of the station.
std::vector<UnitLoad> AllowedLoads(const Station& station, int u);

}  // namespace hydro
