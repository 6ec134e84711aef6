#include "compute/pass/pruned_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "compute/pass/run_bounds.h"

namespace hydro {
namespace {

// Sequences of the shapes a level meets: smooth convex curves with measuring
// noise, flat runs of equal totals, flows without order, totals crowded
// around the midpoints between neighbouring doubles, values far apart in
// size, negative ones, and entries beyond the double range.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Level {
  std::vector<double> b;
  std::vector<double> a;
};

Level MakeLevel(std::mt19937_64& random, int count) {
  std::uniform_real_distribution<double> unit(0, 1);
  Level level{std::vector<double>(count), std::vector<double>(count)};
  const int shape = static_cast<int>(random() % 7);
  const double centre = count * unit(random);
  const double curve = 0.0001 + 0.01 * unit(random);
  for (int m = 0; m < count; ++m) {
    double b = 0;
    double a = 0;
    switch (shape) {
      case 0:  // convex, rounded to hundredths: ties and noise in the steps
      case 1: {
        b = std::round((500 - 2.0 * m + curve * m * m) * 100) / 100;
        a = std::round((300 + 2.0 * m + curve * (m - centre) * (m - centre)) * 100) / 100;
        break;
      }
      case 2:  // small whole numbers: many equal totals
        b = static_cast<double>(random() % 3);
        a = static_cast<double>(random() % 3);
        break;
      case 3:  // no order at all
        b = 1000 * unit(random);
        a = 1000 * unit(random);
        break;
      case 4: {  // totals next to the midpoint between two doubles
        a = 1000 + (random() % 2);
        const double v = 1000.05 + (random() % 3);
        const long double ulp = std::nextafter(v, 1e300) - v;
        b = static_cast<double>((v + ulp / 2 - a) + ulp * (unit(random) - 0.5) / 1024);
        break;
      }
      case 5:  // a flat valley, equal totals over many slots
        b = 100 - std::min<double>(m, centre);
        a = std::min<double>(m, centre);
        break;
      default:  // sizes far apart, signs mixed
        b = (random() % 2 ? 1e12 : 1e-3) * (unit(random) - 0.2);
        a = std::ldexp(unit(random), static_cast<int>(random() % 60) - 20);
    }
    level.b[m] = b;
    level.a[m] = a;
  }
  if (random() % 8 == 0) level.a[random() % count] = 2e14;  // above the ceiling
  return level;
}

TEST(FindLeastSplitPruned, GivesTheSlotAndTotalOfTheFullSearch) {
  std::mt19937_64 random(14);
  int passedOver = 0;
  int levels = 0;
  for (int round = 0; round < 3000; ++round) {
    const int count = 1 + static_cast<int>(random() % 700);
    const Level level = MakeLevel(random, count);
    // The level's slots sit inside longer sequences, as a stage's do, next to
    // entries that bound nothing (flows of lookups only the scan answers).
    const int bFirst = static_cast<int>(random() % 50);
    const int aFirst = static_cast<int>(random() % 50);
    std::vector<double> bAll(bFirst + count + 7, 1.0);
    std::vector<double> aAll(aFirst + count + 3, -1.0);
    if (bFirst > 0 && random() % 4 == 0) bAll[bFirst - 1] = kInfinity;
    if (random() % 4 == 0) aAll[aFirst + count] = -kInfinity;
    std::copy(level.b.begin(), level.b.end(), bAll.begin() + bFirst);
    std::copy(level.a.begin(), level.a.end(), aAll.begin() + aFirst);
    RunBounds bRuns;
    RunBounds aRuns;
    bRuns.Build(bAll.data(), static_cast<std::int64_t>(bAll.size()), count);
    aRuns.Build(aAll.data(), static_cast<std::int64_t>(aAll.size()), count);

    const double ceiling = round % 5 == 0 ? 700.0 : 1e14;
    const LeastSplit expected = FindLeastSplit(level.b.data(), level.a.data(), count, ceiling);
    const LevelSlots slots{bAll.data() + bFirst,
                           aAll.data() + aFirst,
                           bAll.data() + bFirst,
                           aAll.data() + aFirst,
                           &bRuns,
                           bFirst,
                           &aRuns,
                           aFirst,
                           count};
    const int near = static_cast<int>(random() % count);
    const PrunedSplit actual = FindLeastSplitPruned(slots, ceiling, near);
    ASSERT_EQ(actual.least.slot, expected.slot) << "round " << round;
    if (expected.slot >= 0) {
      ASSERT_EQ(actual.least.total, expected.total) << "round " << round;
    }
    ++levels;
    if (actual.summed < count) ++passedOver;
  }
  // The smooth shapes let most levels pass over splits: the pruning was tried.
  EXPECT_GT(passedOver, levels / 5);
}

// The bounds hold for the exact values: a run's least entry and steps are
// never above (or, the greatest step, below) the real ones.
TEST(RunBounds, BoundEveryRun) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::vector<double> x(300);
  for (double& v : x) v = std::ldexp(unit(random), static_cast<int>(random() % 80) - 40);
  RunBounds runs;
  runs.Build(x.data(), static_cast<std::int64_t>(x.size()), 200);
  for (int round = 0; round < 2000; ++round) {
    const int length = RunBounds::kShortestRun + static_cast<int>(random() % 185);
    const int lo = static_cast<int>(random() % (x.size() - length + 1));
    const int hi = lo + length - 1;
    const RunBounds::Span span = runs.Over(lo, hi);
    for (int k = lo; k <= hi; ++k) {
      ASSERT_LE(span.least, x[k]);
      if (k < hi) {
        const long double step = static_cast<long double>(x[k + 1]) - x[k];
        ASSERT_LE(span.leastStep, step);
        ASSERT_GE(span.greatestStep, step);
      }
    }
  }
}

// A long sequence is built in two pieces on two threads, each with its own
// copy of the windows past its end: every run reads as when built whole.
TEST(RunBounds, PiecesGiveTheWindowsOfOneBuild) {
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> unit(0, 1000);
  struct Sequence {
    std::int64_t n;
    std::int64_t longestRun;
  };
  // The last: windows longer than the second piece, whose upper levels are
  // all in the first.
  for (const auto [n, longestRun] : {Sequence{40000, 1000}, Sequence{65537, 1000},
                                     Sequence{100003, 1000}, Sequence{40000, 40000}}) {
    std::vector<double> x(static_cast<std::size_t>(n));
    for (double& v : x) v = unit(random);
    x[static_cast<std::size_t>(n / 2)] = std::numeric_limits<double>::infinity();
    RunBounds whole;
    RunBounds pieces;
    whole.Build(x.data(), n, longestRun, WorkSharing{1, false});
    pieces.Build(x.data(), n, longestRun, WorkSharing{2, true});
    for (int round = 0; round < 20000; ++round) {
      const std::int64_t length =
          RunBounds::kShortestRun + static_cast<std::int64_t>(random() % (1000 - 7));
      // Runs near the middle cross from one piece into the other.
      const std::int64_t lo = round % 2 == 0
                                  ? static_cast<std::int64_t>(random() % (n - length + 1))
                                  : n / 2 - static_cast<std::int64_t>(random() % length);
      const RunBounds::Span a = whole.Over(lo, lo + length - 1);
      const RunBounds::Span b = pieces.Over(lo, lo + length - 1);
      ASSERT_EQ(a.least, b.least) << n << " " << lo << " " << length;
      ASSERT_EQ(a.leastStep, b.leastStep);
      ASSERT_EQ(a.greatestStep, b.greatestStep);
    }
  }
}

}  // namespace
}  // namespace hydro
