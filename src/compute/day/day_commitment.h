#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "compute/day/day_relaxation.h"

namespace hydro {

// Which units run in which interval, made feasible and improved on the
// estimate of SetEstimate: every interval's running set can carry its power
// (least loads to greatest) and its reserve, and every unit keeps its minimum
// times and repairs.
class DayCommitment {
 public:
  // The estimates of (interval, running set) already made, to share between
  // commitments of one day.
  using Estimates = std::unordered_map<std::uint64_t, double>;

  // `runs`: interval-major, t * N + (u - 1); each unit's row must keep its
  // rules (as the relaxation's do).
  DayCommitment(const DayModel& model, std::vector<char> runs, Estimates* estimates = nullptr);

  // Adds and removes running spells until every interval fits. Returns false
  // when it cannot; `failed` is then the first interval that does not fit.
  bool Repair(int* failed = nullptr);
  // Moves that lower the estimate (a spell dropped, a gap filled, an end
  // moved, a spell handed to another unit) until none does, or `rounds` times.
  void Improve(int rounds = 20);

  // Interval t's present running set is not to be used (the engine does
  // not carry the power with it).
  void Ban(int t);
  // Called between units while improving: may throw to stop.
  std::function<void()> tick;

  // Rounds that swap units cost N^2 per spell; they are skipped on large
  // stations unless asked for.
  bool swaps = true;

  const std::vector<char>& Runs() const { return runs_; }
  // The estimated water: flows by SetEstimate plus the start costs.
  double Water() const;
  bool Fits(int t) const;
  int Starts(int u) const;  // unit u from 0

 private:
  bool RowKeepsRules(int u) const;
  // Sets unit u's state over [from, to] to `on` when that keeps its rules and
  // the changed intervals fit, and takes it when it lowers the water by more
  // than `gain` (a gain of -infinity takes any feasible change). Returns
  // whether taken.
  bool TryChange(int u, int from, int to, bool on, double gain);
  double Estimate(int t) const;
  // The cost of a change of state of unit u over [from, to] (0 where it
  // breaks a rule or an interval no longer fits, then `feasible` is false).
  double ChangeCost(int u, int from, int to, bool on, bool* feasible);
  bool SwapSpell(int u, int from, int to);

  const DayModel& model_;
  int T_;
  int N_;
  std::vector<char> runs_;
  std::vector<double> estimate_;                        // per interval, m3/s
  std::vector<std::vector<std::vector<char>>> banned_;  // per interval
  Estimates* estimates_;
};

}  // namespace hydro
