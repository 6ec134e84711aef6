#pragma once

#include "tables/arrays.h"

namespace hydro {

// The working arrays of the forward pass. They live as long as the program
// and keep their contents between passes: a stage resizes them and reads
// entries that an earlier stage or an earlier pass left there.
struct ForwardArrays {
  matrix UnitFlow;    // N rows of M: flow of unit i at point j
  massiv PowerPoint;  // M power points
  massiv StagePower;  // r levels of the current stage: total power
  massiv StageFlow;   // least total flow of units 1..n at the level (NaN: unreachable)
  massiv StageLoad;   // load of unit n in the chosen split
  massiv StageKPD;    // efficiency at the level, in per cent
  massiv SplitFlow;   // sized as the stage; the search keeps no totals of single splits
};

}  // namespace hydro
