#pragma once

#include <cstdint>

#include "compute/pass/forward_pass.h"
#include "compute/pass/forward_steps.h"

namespace hydro {

// How long a pass would keep the window busy on the 2-core machine it is
// tuned on, estimated from the limits and the step before the pass begins.
//
// Every level costs its texts, cells and commit (kLevelNanoseconds). The
// splits of a level cost what their search costs: a level of few loads, or
// one whose loads are not exact multiples of the step, sums every split; a
// level of many exact loads passes over runs of them by their bounds, and
// its search then costs a few bounded runs for each halving of its loads
// (where the flows rise with power, as measured flows do). Stages are
// counted up to the first one the level bounds refuse, where the pass stops.
struct PassWork {
  std::int64_t levels = 0;  // all stages' levels counted
  double seconds = 0;
};
PassWork EstimatePassWork(const ForwardPassSettings& settings, const UnitLimits& limits);

// The longest a pass may keep the window busy, in seconds.
inline constexpr double kLongestPassSeconds = 30;

// Throws ETooManyLevels, with the message that tells the user to raise the
// step, when the estimate of the pass exceeds kLongestPassSeconds.
void RefuseLongPass(const ForwardPassSettings& settings, const UnitLimits& limits);

}  // namespace hydro
