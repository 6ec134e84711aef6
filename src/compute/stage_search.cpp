#include "compute/stage_search.h"

#include <algorithm>
#include <cmath>

#include "compute/pruned_split.h"
#include "compute/starting_best.h"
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

// The step before the first one at which the level ends or leaves units
// 1..n-1 a power of at least 0; the steps up to it are passed over as
// invalid (D < 0). C falls and D rises with the step, so the steps are
// halved rather than walked.
std::int64_t StepsPassedOver(const LevelSearch& s, double T) {
  auto reached = [&](std::int64_t t) {
    double C = 0;
    double D = 0;
    SplitAt(s, T, t, C, D);
    return C < 0 || D > s.plan.dmax || D >= 0;
  };
  if (reached(1)) return 0;
  std::int64_t before = 1;  // not reached
  std::int64_t at = 2;
  while (!reached(at)) {
    before = at;
    at *= 2;
  }
  while (at - before > 1) {
    const std::int64_t middle = before + (at - before) / 2;
    (reached(middle) ? at : before) = middle;
  }
  return before;
}

}  // namespace

std::size_t StageSearch::Memory::Bytes() const {
  return (A.capacity() + fallingA.capacity() + B.capacity()) * sizeof(double) +
         (unsureA.capacity() + unsureB.capacity()) * sizeof(int) + bRuns.Bytes() + aRuns.Bytes();
}

StageSearch::StageSearch(const LevelSearch& search, const StageLookup& lookup, Memory& memory,
                         const WorkSharing& sharing)
    : search_(search),
      lookup_(lookup),
      A_(memory.A),
      fallingA_(memory.fallingA),
      B_(memory.B),
      unsureA_(memory.unsureA),
      unsureB_(memory.unsureB),
      bRuns_(memory.bRuns),
      aRuns_(memory.aRuns),
      stagesMissed_(memory.stagesMissed) {
  const StagePlan& plan = search.plan;
  const double pmax = search.pmax;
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
  const std::int64_t spare = scaledSum - scaledPmax;  // SumPmax - Pmax_n
  spareSteps_ = spare >= 0 ? spare / scaledStep : -1;
  loadSteps_ = scaledPmax >= 0 ? scaledPmax / scaledStep + 1 : 0;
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
                  unsureA_[e + 1] = lookup.Flow(0, D, A_[e]) ? 0 : 1;
                }
              });
  for (std::int64_t e = 0; e < eCount; ++e) {
    if (unsureA_[e + 1] == 0) largestA = std::max(largestA, std::fabs(A_[e]));
    unsureA_[e + 1] += unsureA_[e];
  }
  B_.assign(static_cast<std::size_t>(tCount) + 1, 0);
  unsureB_.assign(static_cast<std::size_t>(tCount) + 2, 0);
  for (std::int64_t t = 1; t <= tCount; ++t) {
    const double C = StoreDouble(pmax - static_cast<long double>((t - 1) * h));
    const bool sure = lookup.Flow(1, C, B_[t]);
    unsureB_[t + 1] = unsureB_[t] + (sure ? 0 : 1);
    if (sure) largestB = std::max(largestB, std::fabs(B_[t]));
  }
  // Totals that could overflow are left to the walk, which checks each one.
  if (largestA + largestB > 1e307) byFormula_ = false;
  fallingA_.assign(A_.rbegin(), A_.rend());

  // Levels of many splits pass over runs of them that cannot hold the least.
  const std::int64_t longestRun = std::min<std::int64_t>(plan.slots, tCount);
  const bool worthTrying = stagesMissed_ % kStagesBeforeTryingAgain == 0;
  pruning_ = byFormula_ && longestRun > kPlainSplits && worthTrying;
  if (pruning_) {
    bRuns_.Build(B_.data(), static_cast<std::int64_t>(B_.size()), longestRun, sharing);
    aRuns_.Build(fallingA_.data(), static_cast<std::int64_t>(fallingA_.size()), longestRun,
                 sharing);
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
  const double loads =
      std::clamp(search_.pmax / search_.h + 1, 1.0, static_cast<double>(search_.plan.slots));
  if (pruning_) return 400 + std::min(loads, 300.0) * 1.5;
  return 400 + loads * (byFormula_ ? 1.5 : 40);
}

void StageSearch::Evaluate(int i, LevelOutcome& out, Hint& hint) const {
  out.splits = 0;
  out.firstStep = 0;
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
  const int count = static_cast<int>(std::min<std::int64_t>(tEnd - tLo + 1, search_.plan.slots));
  const std::int64_t tHi = tLo + count - 1;
  const std::int64_t eLo = i - tHi;
  const std::int64_t eHi = i - tLo;
  if (unsureB_[tHi + 1] != unsureB_[tLo] || unsureA_[eHi + 1] != unsureA_[eLo]) {
    out.needsStepwiseSearch = true;
    return;
  }
  out.splits = count;
  out.firstStep = tLo;

  // Along the slots t rises and e falls.
  const auto aFirst = static_cast<std::int64_t>(A_.size()) - 1 - eHi;
  const double* b = B_.data() + tLo;
  const double* a = fallingA_.data() + aFirst;
  LeastSplit least;
  if (pruning_ && hint.plainLevels == 0 && count > kPlainSplits) {
    const LevelSlots slots{b, a, &bRuns_, tLo, &aRuns_, aFirst, count};
    const int near =
        hint.lastStep > 0
            ? static_cast<int>(std::clamp<std::int64_t>(hint.lastStep - tLo, 0, count - 1))
            : count / 2;
    const PrunedSplit pruned = FindLeastSplitPruned(slots, kStartingBest, near);
    least = pruned.least;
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
    least = FindLeastSplit(b, a, count, kStartingBest);
    if (hint.plainLevels > 0) --hint.plainLevels;
  }
  if (least.slot < 0) return;
  hint.lastStep = tLo + least.slot;
  const int bestSlot = least.slot;
  const double best = least.total;
  const std::int64_t t = tLo + bestSlot;
  const double C = StoreDouble(search_.pmax - static_cast<long double>((t - 1) * search_.h));
  const bool tied = bestSlot >= 1 && TotalAt(t - 1, i - t + 1) == best && C != 0;
  out.best = best;
  Finish(C, tied, out);
}

void StageSearch::SearchByWalk(LevelOutcome& out) const {
  std::int64_t t = StepsPassedOver(search_, out.T);
  double best = kStartingBest;
  double previous = 0;
  double bestC = 0;
  bool tied = false;
  bool accepted = false;
  for (int j = 1; j <= search_.plan.slots; ++j) {
    double C = 0;
    double D = 0;
    if (!NextSplit(search_, out.T, t, C, D)) break;
    double A = 0;
    double B = 0;
    if (!lookup_.Flow(0, D, A) || !lookup_.Flow(1, C, B)) {
      out.needsStepwiseSearch = true;
      return;
    }
    const double total = StoreDouble(static_cast<long double>(B) + A);
    if (total <= best) {
      best = total;
      bestC = C;
      tied = j >= 2 && total == previous && C != 0;
      accepted = true;
    }
    previous = total;
    out.splits = j;
  }
  if (!accepted) return;
  out.best = best;
  Finish(bestC, tied, out);
}

void StageSearch::Finish(double C, bool tied, LevelOutcome& out) const {
  // Every accepted best is at least the last one; while that is positive the
  // efficiency of an earlier best is smaller in size and cannot fail where
  // the last one does not. Other levels go split by split.
  if (!(out.best > 0) || search_.head == 0) {
    out.needsStepwiseSearch = true;
    return;
  }
  out.load = tied ? StoreDouble(static_cast<long double>(C) + search_.h) : C;
  out.kpd = StoreDouble(Efficiency(out.T, search_.head, out.best));
  out.acceptedBest = true;
  long double flow = 0;
  out.flowParsed = NumberTextValue(out.best, flow);
  out.flowRead = static_cast<double>(flow);
}

void StageSearch::WriteSplitFlows(int i, const LevelOutcome& out, int from, int to,
                                  massiv& SplitFlow) const {
  if (byFormula_) {
    for (int j = from; j <= to; ++j) {
      const std::int64_t t = out.firstStep + j - 1;
      SplitFlow[j - 1] = TotalAt(t, i - t);
    }
    return;
  }
  std::int64_t t = StepsPassedOver(search_, out.T);
  for (int j = 1; j <= to; ++j) {
    double C = 0;
    double D = 0;
    NextSplit(search_, out.T, t, C, D);
    if (j < from) continue;
    double A = 0;
    double B = 0;
    lookup_.Flow(0, D, A);
    lookup_.Flow(1, C, B);
    SplitFlow[j - 1] = StoreDouble(static_cast<long double>(B) + A);
  }
}

}  // namespace hydro
