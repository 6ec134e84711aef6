#include "compute/pass/pruned_split.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hydro {
namespace {

// Runs of at most this many slots are summed rather than bounded.
constexpr int kSummedRun = 2 * RunBounds::kShortestRun;

// Each bound below is made with a few double operations, each off by at most
// 2^-53 of its result; taking 2^-45 of the sizes involved off the bound keeps
// it at most the exact value.
constexpr double kSlack = 0x1p-45;

// A lower bound of the exact sums b[m] + a[m] over the slots lo..hi (of the
// bridged sequences, which are at most the real ones), from
// three facts about the run: its least b and least a; its steps, summed from
// the first slot (the totals can fall by no more than the least steps allow);
// and its steps summed back from the last slot.
double LowerBound(const LevelSlots& s, int lo, int hi) {
  const RunBounds::Span b = s.bRuns->Over(s.bFirst + lo, s.bFirst + hi);
  const RunBounds::Span a = s.aRuns->Over(s.aFirst + lo, s.aFirst + hi);
  const double length = hi - lo;
  const double leastSum = static_cast<double>(b.least) + a.least;
  const double leastStep = static_cast<double>(b.leastStep) + a.leastStep;
  const double greatestStep = static_cast<double>(b.greatestStep) + a.greatestStep;
  const double first = s.bBound[lo] + s.aBound[lo];
  const double last = s.bBound[hi] + s.aBound[hi];
  const double fall = length * std::min(0.0, leastStep);
  const double rise = length * std::max(0.0, greatestStep);
  const double byLeast = leastSum - std::fabs(leastSum) * kSlack;
  const double fromFirst = (first + fall) - (std::fabs(first) - fall) * kSlack;
  const double fromLast = (last - rise) - (std::fabs(last) + rise) * kSlack;
  return std::max({byLeast, fromFirst, fromLast});
}

double NextUp(double x) {
  return std::nextafter(x, std::numeric_limits<double>::infinity());
}

class Search {
 public:
  Search(const LevelSlots& slots, double ceiling) : s_(slots), best_(ceiling) {}

  void Sum(int lo, int hi) {
    const LeastSplit found = FindLeastSplit(s_.b + lo, s_.a + lo, hi - lo + 1, best_);
    summed_ += hi - lo + 1;
    if (found.slot < 0) return;
    const int slot = lo + found.slot;
    if (found.total < best_ || slot > slot_) {
      best_ = found.total;
      slot_ = slot;
    }
  }

  // Every slot of lo..hi, none summed yet.
  void Visit(int lo, int hi) {
    struct Run {
      int lo, hi;
    };
    // The ends of the runs waiting, kept apart: a run stored as two ints and
    // read back as one pair stalls the load until the stores are done.
    int los[128];
    int his[128];
    int depth = 0;
    auto push = [&](int first, int last) {
      los[depth] = first;
      his[depth] = last;
      ++depth;
    };
    push(lo, hi);
    while (depth > 0) {
      --depth;
      const Run run{los[depth], his[depth]};
      if (run.hi - run.lo + 1 <= kSummedRun) {
        Sum(run.lo, run.hi);
        continue;
      }
      // A run after the best slot must reach below the best, or to it; one
      // before it must reach below it. Rounding to the nearest is monotone,
      // so a bound of the exact sums bounds the rounded totals too.
      const double bound = LowerBound(s_, run.lo, run.hi);
      ++bounded_;
      if (run.lo > slot_ ? bound >= NextUp(best_) : bound >= best_) continue;
      const int middle = run.lo + (run.hi - run.lo) / 2;
      // The half nearer to the best slot is searched first.
      if (middle < slot_) {
        push(run.lo, middle);
        push(middle + 1, run.hi);
      } else {
        push(middle + 1, run.hi);
        push(run.lo, middle);
      }
    }
  }

  PrunedSplit Result() const { return {{slot_, best_}, summed_, bounded_}; }

 private:
  const LevelSlots& s_;
  double best_;
  int slot_ = -1;  // -1: none yet, the best is the ceiling
  int summed_ = 0;
  int bounded_ = 0;
};

}  // namespace

PrunedSplit FindLeastSplitPruned(const LevelSlots& slots, double ceiling, int near) {
  const int count = slots.count;
  Search search(slots, ceiling);
  if (count <= 2 * kSummedRun) {
    if (count > 0) search.Sum(0, count - 1);
    return search.Result();
  }
  const int first = std::clamp(near - kSummedRun / 2, 0, count - kSummedRun);
  const int last = first + kSummedRun - 1;
  search.Sum(first, last);
  if (first > 0) search.Visit(0, first - 1);
  if (last < count - 1) search.Visit(last + 1, count - 1);
  return search.Result();
}

}  // namespace hydro
