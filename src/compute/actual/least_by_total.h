#pragma once

#include <optional>
#include <vector>

#include "compute/common/pass_control.h"
#include "compute/station/station.h"

namespace hydro {

// The least flow of the station for a total load and the units it runs.
struct LeastAtTotal {
  std::optional<double> flow;  // nothing where no allowed loads reach the total
  int running = 0;
};

// The least flows of many totals, each with the units in repair at its time:
// one pass of the engine for every distinct set of such units (with the
// station's own), and the levels the totals need walked once by the backward
// pass. A total that is a reached level takes that level's distribution; any
// other takes the least flows of the nearest reached levels below and above
// it (every unit stopped is the level 0) read off the straight line between
// them, and the units run at the nearer one; above the greatest reached level
// there is none. repairSet[i] indexes `repairSets` for totals[i]; a set's
// entry u - 1 stops unit u.
std::vector<LeastAtTotal> LeastFlowsByTotal(const Station& station,
                                            const std::vector<std::vector<bool>>& repairSets,
                                            const std::vector<int>& repairSet,
                                            const std::vector<double>& totals,
                                            PassControl* control = nullptr);

}  // namespace hydro
