#pragma once

#include <cstdint>

#include "compute/pass/least_split.h"
#include "compute/pass/run_bounds.h"

namespace hydro {

// The slots 0..count-1 of one level: slot m sums b[m] and a[m]. The runs are
// bounded over bBound and aBound, entries bFirst + m of the sequence that
// `bRuns` bounds and aFirst + m of the one `aRuns` bounds: finite sequences at
// most b and a (an entry +infinity, a split that cannot be, is bridged there).
struct LevelSlots {
  const double* b = nullptr;
  const double* a = nullptr;
  const double* bBound = nullptr;
  const double* aBound = nullptr;
  const RunBounds* bRuns = nullptr;
  std::int64_t bFirst = 0;
  const RunBounds* aRuns = nullptr;
  std::int64_t aFirst = 0;
  int count = 0;
};

struct PrunedSplit {
  LeastSplit least;
  int summed = 0;   // slots whose totals were made
  int bounded = 0;  // runs of slots whose bounds were made
};

// The same answer as FindLeastSplit(b, a, count, ceiling): the least total at
// most `ceiling` and the last slot holding it. Starts from the slots around
// `near` and passes over every run of slots whose lower bound shows that no
// total in it can be less than the best found, or equal to it in a later slot.
PrunedSplit FindLeastSplitPruned(const LevelSlots& slots, double ceiling, int near);

}  // namespace hydro
