#pragma once

#include <string>
#include <vector>

#include "compute/common/parallel_for.h"
#include "compute/common/pass_control.h"
#include "compute/net_head/net_head_model.h"

namespace hydro {

// The least flow at net head: for a total power, the least total flow over
// every combination of allowed loads, each combination's flows taken at the
// net heads its own flows give.
//
// How: for a guessed total discharge the tailwater level is fixed; each
// penstock's units then make one characteristic (PenstockGroups), and one
// StationPass over those characteristics gives, for every level, the split
// least at that tailwater. A split that is least at a tailwater within the
// tolerance of the one its own discharge gives is the answer (a level's
// least consistent discharge is the fixed point of "the least discharge at
// the tailwater of a discharge"); a level not yet so settled asks for a pass
// at its split's own discharge, and one pass serves every level whose own
// tailwater lies near it. docs/net_head.md states what this guarantees.

struct NetHeadOptions {
  // Metres of tailwater level: a split least at a tailwater this close to
  // its own settles its level. 0 asks for a pass at each level's own
  // discharge (exact, one pass or more a level).
  double tolerance = 0.001;
  // Passes at most (0: as many as the levels need); a level left unsettled
  // keeps the least consistent split found and says so.
  int mostPasses = 0;
  WorkSharing sharing;
  PassControl* control = nullptr;  // asked between levels of each pass
};

struct NetHeadLevel {
  double power = 0;
  std::string powerText;  // as SG_2 shows the level
  NetHeadSplit split;     // its loads, flows, net heads and tailwater level
  bool settled = false;   // least to the tolerance
};

struct NetHeadLevels {
  std::vector<NetHeadLevel> levels;  // every reached level, by rising power
  int passes = 0;                    // engine passes run
};

// Every level of the station at the model's upstream level. Throws what a
// pass throws, PassCancelled() where the control says stop.
NetHeadLevels LeastFlowsAtNetHead(const NetHeadModel& model, const NetHeadOptions& options = {});

// One power, `powerText` read as eRM is (EPowerNotALevel and the rest as the
// backward pass refuses it).
NetHeadLevel LeastFlowAtNetHead(const NetHeadModel& model, const std::string& powerText,
                                const NetHeadOptions& options = {});

}  // namespace hydro
