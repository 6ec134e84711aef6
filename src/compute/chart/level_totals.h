#pragma once

#include <cstddef>
#include <vector>

#include "compute/pass/fast_backward_pass.h"

namespace hydro {

// What a walk of FastBackwardPass gives of many powers, without the units'
// loads and flows: for the operating chart's running counts.
class LevelTotals {
 public:
  struct Totals {
    double flowSum = 0;
    int running = 0;           // units loaded
    long double headFlow = 0;  // with heads: sum of heads[u - 1] * Q[u - 1] in unit order
  };

  // Whether the walk's searches are all Whole(), which these totals need.
  static bool Applies(const FastBackwardPass& walk);
  // For a walk they apply to. `heads` (one a unit), when given, must outlive
  // these totals; `walk` too.
  LevelTotals(const FastBackwardPass& walk, const double* heads);
  // Power P[i]'s totals into totals[i], and into done[i] what the walk's
  // Distribute would have returned.
  void Find(const double* P, std::size_t count, Totals* totals, bool* done) const;

 private:
  // The totals of units 1 ... u from a rest; running < 0 where the walk fails.
  struct Prefix {
    double flowSum = 0;
    int running = -1;
    long double headFlow = 0;
  };
  Prefix Add(const Prefix& before, int u, double load) const;
  Prefix From(int u, double rest) const;
  void MakeStage(int u);

  const FastBackwardPass& walk_;
  const double* heads_;
  // The totals of units 1 ... u at each row of stage u's search (u from 2 to
  // N - 1): flowSums_[u][k], running_[u][k] (below 0 where the walk fails)
  // and, with heads, headFlows_[u][k]. atZero_[u]: at a rest of 0, no row and
  // the most frequent other.
  std::vector<std::vector<double>> flowSums_;
  std::vector<std::vector<int>> running_;
  std::vector<std::vector<long double>> headFlows_;
  std::vector<Prefix> atZero_;
};

}  // namespace hydro
