#include "compute/pass/stage_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "compute/pass/pruned_split.h"
#include "compute/pass/starting_best.h"
#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

constexpr double kExactWhole = 4503599627370496.0;  // 2^52
constexpr int kFinestScale = 30;                    // powers down to 2^-30
// Levels of at most this many splits sum them all.
constexpr int kPlainSplits = 32;
// After a level whose splits could mostly not be passed over, the levels
// searched next on the same thread sum all theirs, this many of them.
constexpr int kPlainLevelsAfterMiss = 64;
// What making the bounds of one run of splits costs, in splits summed.
constexpr int kBoundCost = 100;
// After a stage whose levels mostly missed, so many stages sum all splits.
constexpr int kStagesBeforeTryingAgain = 8;

bool IsWhole(double x) {
  return IsWholeBelow(x, kExactWhole);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The least total a split may have and still be taken: any finite one.
constexpr double kCeiling = std::numeric_limits<double>::max();

// A copy of x with every +infinity replaced by a finite value (on the straight
// line between the finite neighbours, or the one neighbour at an end): a
// sequence at most x whose steps stay as smooth as x's, so that the bounds
// of its runs pass over as many splits as they would without the gaps.
void Bridge(const std::vector<double>& x, std::size_t from, std::vector<double>& bridged) {
  bridged = x;
  const std::size_t n = x.size();
  std::size_t before = n;  // the last finite entry so far, n: none
  for (std::size_t k = from; k <= n; ++k) {
    if (k < n && x[k] == kInfinity) continue;
    const std::size_t gapStart = before == n ? from : before + 1;
    for (std::size_t g = gapStart; g < k; ++g) {
      if (before == n && k == n) {
        bridged[g] = 0;
      } else if (before == n) {
        bridged[g] = x[k];
      } else if (k == n) {
        bridged[g] = x[before];
      } else {
        const double part = static_cast<double>(g - before) / static_cast<double>(k - before);
        bridged[g] = std::min(x[before] + (x[k] - x[before]) * part, std::max(x[before], x[k]));
      }
    }
    before = k;
  }
}

}  // namespace

std::size_t StageSearch::Memory::Bytes() const {
  return (A.capacity() + fallingA.capacity() + B.capacity() + boundA.capacity() +
          boundB.capacity()) *
             sizeof(double) +
         (unsureA.capacity() + unsureB.capacity()) * sizeof(int) + bRuns.Bytes() + aRuns.Bytes();
}

StageSearch::StageSearch(const LevelSearch& search, const StageLookup& lookup, Memory& memory,
                         const WorkSharing& sharing)
    : search_(search),
      lookup_(lookup),
      A_(memory.A),
      fallingA_(memory.fallingA),
      B_(memory.B),
      boundA_(memory.boundA),
      boundB_(memory.boundB),
      unsureA_(memory.unsureA),
      unsureB_(memory.unsureB),
      bRuns_(memory.bRuns),
      aRuns_(memory.aRuns),
      stagesMissed_(memory.stagesMissed) {
  const StagePlan& plan = search.plan;
  const double pmax = search.plan.pmax;
  const double sum = plan.sumPmax;
  const int h = search.h;
  // With SumPmax and Pmax_n whole multiples of 2^-k below 2^52 in those units
  // (whole numbers, halves, quarters ...), every T, C and D is exact, C + D ==
  // T always holds, and D > Dmax exactly when t > i.
  int k = 0;
  while (k <= kFinestScale && !(IsWhole(std::ldexp(sum, k)) && IsWhole(std::ldexp(pmax, k)))) ++k;
  byFormula_ = k <= kFinestScale && plan.dmax == static_cast<long double>(sum) - pmax;
  if (!byFormula_) return;

  const auto scaledSum = static_cast<std::int64_t>(std::ldexp(sum, k));
  const auto scaledPmax = static_cast<std::int64_t>(std::ldexp(pmax, k));
  const std::int64_t scaledStep = static_cast<std::int64_t>(h) << k;
  // Load 0 and every allowed load must lie on the grid of unit n's loads.
  if (scaledPmax < 0 || scaledPmax % scaledStep != 0) {
    byFormula_ = false;
    return;
  }
  for (const UnitLoad& load : search.loads) {
    const double scaled = std::ldexp(load.power, k);
    if (!IsWhole(scaled) || (scaledPmax - static_cast<std::int64_t>(scaled)) % scaledStep != 0) {
      byFormula_ = false;
      return;
    }
  }
  const std::int64_t spare = scaledSum - scaledPmax;  // SumPmax - Pmax_n
  spareSteps_ = spare >= 0 ? spare / scaledStep : -1;
  loadSteps_ = scaledPmax / scaledStep + 1;
  const std::int64_t r = plan.levels;
  const std::int64_t eCount = spareSteps_ >= 0 ? std::min(spareSteps_, r - 1) + 1 : 0;
  const std::int64_t tCount = std::min(loadSteps_, r);

  double largestA = 0;
  double largestB = 0;
  A_.assign(static_cast<std::size_t>(eCount), 0);
  unsureA_.assign(static_cast<std::size_t>(eCount) + 1, 0);
  // The lookups side by side (a stage may have millions), then their counts.
  constexpr std::int64_t kLeastLookupsApart = 16384;
  ParallelFor(eCount, sharing.Grain(kLeastLookupsApart), sharing,
              [&](std::int64_t first, std::int64_t last) {
                for (std::int64_t e = first; e < last; ++e) {
                  const double D = std::ldexp(static_cast<double>(spare - e * scaledStep), -k);
                  double& a = A_[e];
                  StageLookup::Found found = StageLookup::Found::kFlow;
                  a = 0;  // units 1..n-1 stopped
                  if (D != 0) found = lookup.Find(0, D, a);
                  if (found == StageLookup::Found::kNone) a = kInfinity;
                  if (D == 0 && !search.restMayStop) a = kInfinity;
                  unsureA_[e + 1] = found == StageLookup::Found::kUnsure ? 1 : 0;
                }
              });
  for (std::int64_t e = 0; e < eCount; ++e) {
    if (unsureA_[e + 1] == 0 && A_[e] != kInfinity) largestA = std::max(largestA, std::fabs(A_[e]));
    unsureA_[e + 1] += unsureA_[e];
  }
  B_.assign(static_cast<std::size_t>(tCount) + 1, 0);
  unsureB_.assign(static_cast<std::size_t>(tCount) + 2, 0);
  for (std::int64_t t = 1; t <= tCount; ++t) {
    const double C = StoreDouble(pmax - static_cast<long double>((t - 1) * h));
    StageLookup::Found found = StageLookup::Found::kFlow;
    B_[t] = 0;  // unit n stopped
    if (C != 0) found = lookup.Find(1, C, B_[t]);
    if (found == StageLookup::Found::kNone) B_[t] = kInfinity;
    if (C == 0 && !search.unitMayStop) B_[t] = kInfinity;
    const bool sure = found != StageLookup::Found::kUnsure;
    unsureB_[t + 1] = unsureB_[t] + (sure ? 0 : 1);
    if (sure && B_[t] != kInfinity) largestB = std::max(largestB, std::fabs(B_[t]));
  }
  // Totals that could overflow are left to the walk, which checks each one.
  if (largestA + largestB > 1e307) byFormula_ = false;
  fallingA_.assign(A_.rbegin(), A_.rend());

  // Levels of many splits pass over runs of them that cannot hold the least.
  const std::int64_t longestRun = tCount;
  const bool worthTrying = stagesMissed_ % kStagesBeforeTryingAgain == 0;
  pruning_ = byFormula_ && longestRun > kPlainSplits && worthTrying;
  if (pruning_) {
    Bridge(B_, 1, boundB_);
    Bridge(fallingA_, 0, boundA_);
    bRuns_.Build(boundB_.data(), static_cast<std::int64_t>(boundB_.size()), longestRun, sharing);
    aRuns_.Build(boundA_.data(), static_cast<std::int64_t>(boundA_.size()), longestRun, sharing);
  }
}

StageSearch::~StageSearch() {
  if (!pruning_) {
    if (stagesMissed_ > 0) ++stagesMissed_;
    return;
  }
  stagesMissed_ = missed_ > passedOver_ ? 1 : 0;
}

double StageSearch::LevelCost() const {
  const double loads = std::clamp(search_.plan.pmax / search_.h + 1, 1.0,
                                  static_cast<double>(std::max(search_.plan.levels, 1)));
  if (pruning_) return 400 + std::min(loads, 300.0) * 1.5;
  return 400 + loads * (byFormula_ ? 1.5 : 40);
}

void StageSearch::Evaluate(int i, LevelOutcome& out, Hint& hint) const {
  out.needsStepwiseSearch = false;
  out.acceptedBest = false;
  out.best = out.load = out.kpd = 0;
  out.T = LevelPower(search_, i);
  try {
    if (byFormula_) {
      SearchByFormula(i, out, hint);
    } else {
      SearchByWalk(out);
    }
  } catch (const Exception&) {
    out.needsStepwiseSearch = true;
  }
}

void StageSearch::SearchByFormula(int i, LevelOutcome& out, Hint& hint) const {
  if (spareSteps_ < 0) return;  // D < 0 for every load: no split
  const std::int64_t tEnd = std::min<std::int64_t>(i, loadSteps_);
  const std::int64_t tLo = std::max<std::int64_t>(1, i - spareSteps_);
  if (tLo > tEnd) return;
  const int count = static_cast<int>(tEnd - tLo + 1);
  const std::int64_t tHi = tEnd;
  const std::int64_t eLo = i - tHi;
  const std::int64_t eHi = i - tLo;
  if (unsureB_[tHi + 1] != unsureB_[tLo] || unsureA_[eHi + 1] != unsureA_[eLo]) {
    out.needsStepwiseSearch = true;
    return;
  }

  // Along the slots t rises and e falls.
  const auto aFirst = static_cast<std::int64_t>(A_.size()) - 1 - eHi;
  const double* b = B_.data() + tLo;
  const double* a = fallingA_.data() + aFirst;
  LeastSplit least;
  if (pruning_ && hint.plainLevels == 0 && count > kPlainSplits) {
    // The last slot is where unit n stops (C = 0) or units 1..n-1 do (D =
    // 0): its flow drops from the run's, which would weaken the bounds of
    // every run holding it. It is summed apart, and wins ties as the later.
    const int runs = count - 1;
    const LevelSlots slots{
        b, a, boundB_.data() + tLo, boundA_.data() + aFirst, &bRuns_, tLo, &aRuns_, aFirst, runs};
    const int near =
        hint.lastStep > 0
            ? static_cast<int>(std::clamp<std::int64_t>(hint.lastStep - tLo, 0, runs - 1))
            : runs / 2;
    // The runs need only a total below the last slot's, which passes over
    // more of them where stopping is least (low levels).
    const double last = SplitTotal(b[runs], a[runs]);
    const bool lastTaken = last <= kCeiling;
    const double below = lastTaken ? std::nextafter(last, -kInfinity) : kCeiling;
    const PrunedSplit pruned = FindLeastSplitPruned(slots, below, near);
    least = pruned.least;
    if (least.slot < 0 && lastTaken) least = {runs, last};
    // Where passing over cost more than summing all would have (flows
    // without order), the next levels sum them all, and try again later.
    // A run's bounds cost about as much as summing kBoundCost splits.
    if (pruned.summed + kBoundCost * pruned.bounded > count) {
      hint.plainLevels = kPlainLevelsAfterMiss;
      ++hint.missed;
    } else {
      ++hint.passedOver;
    }
  } else {
    least = FindLeastSplit(b, a, count, kCeiling);
    if (hint.plainLevels > 0) --hint.plainLevels;
  }
  if (least.slot < 0) return;  // unreachable
  hint.lastStep = tLo + least.slot;
  const std::int64_t t = tLo + least.slot;
  out.best = least.total;
  // Load 0 is the unit stopped, written 0 whatever sign a Pmax of -0 gives it.
  Finish(StoreDouble(search_.plan.pmax - static_cast<long double>((t - 1) * search_.h)) + 0.0, out);
}

void StageSearch::SearchByWalk(LevelOutcome& out) const {
  const double T = out.T;
  const std::vector<UnitLoad>& loads = search_.loads;
  // The loads not above T, from the greatest down, while units 1..n-1 can
  // take the rest; then the unit stopped.
  auto first = std::partition_point(loads.begin(), loads.end(),
                                    [T](const UnitLoad& load) { return load.power > T; });
  const long double lowest = static_cast<long double>(T) - search_.plan.dmax;
  bool reached = false;
  double best = 0;
  double bestC = 0;
  auto consider = [&](double C, bool stopped) {
    double D = 0;
    if (!SplitRemainder(search_, T, C, D)) return true;
    double B = 0;
    if (!stopped) {
      const StageLookup::Found found = lookup_.Find(1, C, B);
      if (found == StageLookup::Found::kUnsure) return false;
      if (found == StageLookup::Found::kNone) return true;
    }
    double A = 0;
    if (D == 0 && !search_.restMayStop) return true;
    if (D != 0) {
      const StageLookup::Found found = lookup_.Find(0, D, A);
      if (found == StageLookup::Found::kUnsure) return false;
      if (found == StageLookup::Found::kNone) return true;
    }
    const double total = SplitSum(B, A);
    if (!reached || total <= best) {
      best = total;
      bestC = C;
      reached = true;
    }
    return true;
  };
  for (auto it = first; it != loads.end(); ++it) {
    // Below T - Dmax the rest is more than units 1..n-1 can take; a margin
    // keeps the rounding of D to the split's own test.
    if (static_cast<long double>(it->power) < lowest - 1 - std::fabs(lowest) * 1e-15L) break;
    if (!consider(it->power, false)) {
      out.needsStepwiseSearch = true;
      return;
    }
  }
  if (search_.unitMayStop && !consider(0, true)) {
    out.needsStepwiseSearch = true;
    return;
  }
  if (!reached) return;
  out.best = best;
  Finish(bestC, out);
}

void StageSearch::Finish(double C, LevelOutcome& out) const {
  // The efficiency of the best may fail: such a level goes split by split.
  if (!(out.best > 0) || search_.head == 0) {
    out.needsStepwiseSearch = true;
    return;
  }
  out.load = C;
  out.kpd = StoreDouble(Efficiency(out.T, search_.head, out.best));
  out.acceptedBest = true;
  long double flow = 0;
  out.flowParsed = NumberTextValue(out.best, flow);
  out.flowRead = static_cast<double>(flow);
}

}  // namespace hydro
