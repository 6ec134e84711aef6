#include "compute/pass/pass_work.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "tables/float_ops.h"

namespace hydro {
namespace {

// Elapsed nanoseconds on two cores, measured on the benchmark stations.
constexpr double kLevelNanoseconds = 250;        // texts, cells, commit
constexpr double kSummedSplitNanoseconds = 0.6;  // vector sums of exact loads
constexpr double kWalkedSplitNanoseconds = 20;   // loads that are no exact multiples
constexpr double kBoundedRunNanoseconds = 25;    // one run bounded, per halving
constexpr std::int64_t kSummedLoads = 32;        // levels of at most so many loads sum them all
constexpr std::int64_t kCountedLevels = 4096;    // levels looked at per stage

constexpr long double kExactWhole = 0x1p52L;  // loads found by formula, as the search does

}  // namespace

PassWork EstimatePassWork(const ForwardPassSettings& settings, const UnitLimits& limits) {
  PassWork work;
  const int h = settings.h;
  long double sum = 0;
  for (int n = 2; n <= settings.N; ++n) {
    if (n == 2) sum = limits.Pmax[0];
    sum = static_cast<double>(sum + limits.Pmax[n - 1]);
    const long double levels = std::nearbyint(sum / h);
    // The level bounds stop the pass at this stage, or it has no levels.
    if (!(levels >= 1 && levels <= kMaxStageLevels) || work.levels + levels > kMaxPassLevels) break;
    const auto r = static_cast<std::int64_t>(levels);
    const long double pmax = limits.Pmax[n - 1];
    if (!(pmax / h <= kMaxStageLevels)) break;
    const std::int64_t loads = pmax >= 0 ? static_cast<std::int64_t>(pmax / h) + 1 : 0;
    const long double spare = std::floor((sum - pmax) / h);
    const bool exact = IsWholeBelow(sum, kExactWhole) && IsWholeBelow(pmax, kExactWhole);
    work.levels += r;
    double nanoseconds = static_cast<double>(r) * kLevelNanoseconds;
    // The loads of a level change by at most one from level to level, so
    // every stride-th level stands for the stride around it.
    const std::int64_t stride = std::max<std::int64_t>(1, r / kCountedLevels);
    for (std::int64_t i = 1 + stride / 2; i <= r; i += stride) {
      const std::int64_t first =
          spare >= 0 ? std::max<std::int64_t>(
                           1, i - static_cast<std::int64_t>(std::min<long double>(spare, r)))
                     : i + 1;
      const std::int64_t count = std::min(i, loads) - first + 1;
      if (count <= 0) continue;
      double search = 0;
      if (!exact) {
        search = static_cast<double>(count) * kWalkedSplitNanoseconds;
      } else if (count <= kSummedLoads) {
        search = static_cast<double>(count) * kSummedSplitNanoseconds;
      } else {
        const int halvings = std::bit_width(static_cast<std::uint64_t>(count));
        search = kBoundedRunNanoseconds * (halvings + 4);
      }
      nanoseconds += search * static_cast<double>(stride);
    }
    work.seconds += nanoseconds * 1e-9;
  }
  return work;
}

void RefuseLongPass(const ForwardPassSettings& settings, const UnitLimits& limits) {
  const PassWork work = EstimatePassWork(settings, limits);
  if (work.seconds <= kLongestPassSeconds) return;
  // The work grows about as the square of the levels (levels times loads),
  // so a step that cuts the levels to this many makes the pass fit.
  const auto fitting = static_cast<std::int64_t>(static_cast<double>(work.levels) *
                                                 std::sqrt(kLongestPassSeconds / work.seconds));
  TooManyLevels(work.levels, std::max<std::int64_t>(fitting, 1));
}

}  // namespace hydro
