#include "compute/pass/least_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace hydro {
namespace {

// The search split by split, as the level search does it.
LeastSplit Stepwise(const std::vector<double>& b, const std::vector<double>& a, double ceiling) {
  LeastSplit found;
  found.total = ceiling;
  for (std::size_t m = 0; m < b.size(); ++m) {
    const double total = SplitTotal(b[m], a[m]);
    if (total <= found.total) {
      found.total = total;
      found.slot = static_cast<int>(m);
    }
  }
  return found;
}

// Totals that crowd around the midpoints between a few neighbouring
// doubles, just above, just below and on them, where the extended sum often
// rounds to another double than the double sum; some equal, some negative,
// some above the ceiling.
TEST(FindLeastSplit, AgreesWithTheStepwiseSearch) {
  std::mt19937_64 random(31);
  std::uniform_real_distribution<double> unit(0, 1);
  constexpr double kUp = std::numeric_limits<double>::infinity();
  int doubleRoundings = 0;
  for (int round = 0; round < 20000; ++round) {
    const int count = static_cast<int>(random() % 40);
    const double a0 = 1000 + 9000 * unit(random);
    std::vector<double> a(count);
    std::vector<double> b(count);
    for (int m = 0; m < count; ++m) {
      a[m] = random() % 4 == 0 ? a0 + 1 : a0;
      double v = a0 + 0.05;
      for (int k = static_cast<int>(random() % 4); k > 0; --k) v = std::nextafter(v, kUp);
      const long double ulp = std::nextafter(v, kUp) - v;
      const long double midpoint = v + ulp / 2;
      const long double window = ulp / 4096;  // half an extended step
      long double offset = 0;
      switch (random() % 5) {
        case 0:
          break;  // on the midpoint
        case 1:
          offset = window * unit(random);
          break;
        case 2:
          offset = -window * unit(random);
          break;
        default:
          offset = ulp * (unit(random) - 0.5);
      }
      b[m] = static_cast<double>((midpoint - a[m]) + offset);
      if (random() % 8 == 0) std::swap(a[m], b[m]);
      if (random() % 16 == 0) {
        a[m] = -a[m];
        b[m] = -b[m];
      }
      if (m > 0 && random() % 8 == 0) {
        a[m] = a[m - 1];
        b[m] = b[m - 1];
      }
      if (SplitTotal(b[m], a[m]) != b[m] + a[m]) ++doubleRoundings;
    }
    const double ceiling = round % 5 == 0 ? a0 + 0.05 : 1e14;
    const LeastSplit expected = Stepwise(b, a, ceiling);
    const LeastSplit actual = FindLeastSplit(b.data(), a.data(), count, ceiling);
    ASSERT_EQ(actual.slot, expected.slot) << "round " << round;
    if (expected.slot >= 0) {
      ASSERT_EQ(actual.total, expected.total) << "round " << round;
    }
  }
  EXPECT_GT(doubleRoundings, 10000);  // the case that matters was there, often
}

}  // namespace
}  // namespace hydro
