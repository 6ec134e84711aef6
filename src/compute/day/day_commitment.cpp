/*
 * Keeps a unit-commitment grid, indexed interval-major as t * N_ + u with u counted from 0,
 * together with per-interval water estimates that are kept in step with it. Estimate prices one
 * interval's running set by SetEstimate, refuses sets that do not fit or were banned, and can
 * store prices in a shared map. ChangeCost prices a change over a span by flipping cells and then
 * restoring them; TryChange applies a change that pays and refreshes estimate_. Repair makes each
 * interval fit in turn, and Improve then drops, trims, extends, fills and swaps spells until a
 * round gains nothing.
 */
#include "compute/day/day_commitment.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hydro {

namespace {

// The spells of one state in a row: [first, last] pairs.
std::vector<std::pair<int, int>> Spells(const std::vector<char>& row, bool on) {
  std::vector<std::pair<int, int>> spells;
  const int T = static_cast<int>(row.size());
  // Each maximal spell is found once because t jumps to its end: row 1,1,0,1 gives (0,1) and (3,3)
  // for running and (2,2) for stopped, and any nonzero cell counts as running.
  for (int t = 0; t < T; ++t) {
    if ((row[t] != 0) != on) continue;
    int end = t;
    while (end + 1 < T && (row[end + 1] != 0) == on) ++end;
    spells.emplace_back(t, end);
    t = end;
  }
  return spells;
}

}  // namespace

DayCommitment::DayCommitment(const DayModel& model, std::vector<char> runs, Estimates* estimates)
    : model_(model),
      T_(model.intervals),
      N_(model.UnitCount()),
      runs_(std::move(runs)),
      estimates_(estimates) {
  estimate_.resize(static_cast<std::size_t>(T_));
  for (int t = 0; t < T_; ++t) estimate_[t] = Estimate(t);
}

void DayCommitment::Ban(int t) {
  // banned_ is sized only on the first ban, which is why Estimate checks it for empty before
  // indexing; the interval is marked unplanned at once, without being priced again.
  if (banned_.empty()) banned_.resize(static_cast<std::size_t>(T_));
  const auto row = runs_.begin() + static_cast<std::ptrdiff_t>(t) * N_;
  banned_[t].emplace_back(row, row + N_);
  estimate_[t] = kNoPlan;
}

double DayCommitment::Estimate(int t) const {
  if (!Fits(t)) return kNoPlan;
  // Bans are checked before the shared map is consulted, because the map's key holds only the
  // interval and the set, not the bans.
  if (!banned_.empty()) {
    const auto row = runs_.begin() + static_cast<std::ptrdiff_t>(t) * N_;
    for (const std::vector<char>& set : banned_[t])
      if (std::equal(set.begin(), set.end(), row)) return kNoPlan;
  }
  const char* row = &runs_[static_cast<std::size_t>(t) * N_];
  if (!estimates_) return SetEstimate(model_, row, model_.power[t]);
  // The set packed 64 units a word, each word mixed in (splitmix64).
  auto mix = [](std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
  };
  // The key starts from the interval and folds in the set 64 units per word: with 70 units, units
  // 0 to 63 fill the first word and units 64 to 69 the low bits of the second.
  std::uint64_t key = mix(static_cast<std::uint64_t>(t));
  for (int first = 0; first < N_; first += 64) {
    std::uint64_t word = 0;
    for (int u = first; u < N_ && u < first + 64; ++u)
      if (row[u]) word |= std::uint64_t{1} << (u - first);
    key = mix(key ^ word);
  }
  const auto found = estimates_->find(key);
  if (found != estimates_->end()) return found->second;
  const double estimate = SetEstimate(model_, row, model_.power[t]);
  estimates_->emplace(key, estimate);
  return estimate;
}

bool DayCommitment::Fits(int t) const {
  double least = 0;
  double most = 0;
  const char* row = &runs_[static_cast<std::size_t>(t) * N_];
  for (int u = 0; u < N_; ++u) {
    if (!row[u]) continue;
    const DayUnit& unit = model_.units[u];
    if (!unit.available[t]) return false;
    least += unit.pmin;
    most += unit.pmax;
  }
  // The slack scales with the need and is at least 1e-9; a need of 500 allows 5e-7. Least loads
  // are held against power[t], and greatest loads against needed[t].
  const double slack = 1e-9 * std::max(1.0, model_.needed[t]);
  return least <= model_.power[t] + slack && most >= model_.needed[t] - slack;
}

int DayCommitment::Starts(int u) const {
  int starts = 0;
  // Counts off-to-on steps starting from the state before the day: row 1,1,0,1 gives 1 start when
  // runningBefore is set and 2 when it is not.
  bool running = model_.units[u].runningBefore;
  for (int t = 0; t < T_; ++t) {
    const bool now = runs_[static_cast<std::size_t>(t) * N_ + u] != 0;
    if (now && !running) ++starts;
    running = now;
  }
  return starts;
}

double DayCommitment::Water() const {
  double water = 0;
  for (int t = 0; t < T_; ++t) water += estimate_[t] * model_.seconds;
  for (int u = 0; u < N_; ++u) water += Starts(u) * model_.units[u].startCost;
  return water;
}

bool DayCommitment::RowKeepsRules(int u) const {
  std::vector<char> row(static_cast<std::size_t>(T_));
  for (int t = 0; t < T_; ++t) row[t] = runs_[static_cast<std::size_t>(t) * N_ + u];
  return KeepsUnitRules(model_.units[u], row.data(), T_);
}

double DayCommitment::ChangeCost(int u, int from, int to, bool on, bool* feasible) {
  const DayUnit& unit = model_.units[u];
  const int startsBefore = Starts(u);
  std::vector<int> changed;
  // Only cells that actually change are flipped and remembered, so the loop at the end sets
  // exactly those back to !on, leaving runs_ as it was.
  for (int t = from; t <= to; ++t) {
    char& cell = runs_[static_cast<std::size_t>(t) * N_ + u];
    if ((cell != 0) == on) continue;
    cell = on ? 1 : 0;
    changed.push_back(t);
  }
  double cost = 0;
  *feasible = !changed.empty() && RowKeepsRules(u);
  for (std::size_t i = 0; *feasible && i < changed.size(); ++i) {
    const int t = changed[i];
    const double after = Estimate(t);
    // An interval that fits must still fit after the change, so no change ever unfits a planned
    // interval; this keeps the intervals Repair has already fixed fitted while it works on later
    // ones.
    if (after == kNoPlan && estimate_[t] != kNoPlan) {
      *feasible = false;
    } else if (after != kNoPlan && estimate_[t] != kNoPlan) {
      cost += (after - estimate_[t]) * model_.seconds;
    } else if (after != kNoPlan) {
      cost += after * model_.seconds;  // an interval made to fit: its water
    } else {
      // An interval that did not fit and still does not: charged more than
      // any set's water there (a stop more than a start), so that changes
      // that make it fit come first, and of the others cheaper units.
      double most = 0;
      for (const DayUnit& other : model_.units) most += other.CanRun() ? other.hullFlow.back() : 0;
      // With the runnable units' greatest flows summing to 300 and this unit's at 50, a start
      // costs 350 * seconds and a stop costs 650 * seconds.
      cost += ((on ? 1 : 2) * most + unit.hullFlow.back()) * model_.seconds;
    }
  }
  if (*feasible) cost += (Starts(u) - startsBefore) * unit.startCost;
  for (const int t : changed) runs_[static_cast<std::size_t>(t) * N_ + u] = on ? 0 : 1;
  return cost;
}

bool DayCommitment::TryChange(int u, int from, int to, bool on, double gain) {
  // Clamping lets Improve ask for the interval just outside the day: a request for -1 to -1
  // becomes 0 to -1 and is refused.
  from = std::max(from, 0);
  to = std::min(to, T_ - 1);
  if (from > to) return false;
  bool feasible = false;
  const double cost = ChangeCost(u, from, to, on, &feasible);
  // The cost must be below -gain: a positive gain demands a drop larger than itself, while
  // Repair's -kNoPlan accepts any feasible cost under kNoPlan.
  if (!feasible || !(cost < -gain)) return false;
  for (int t = from; t <= to; ++t) runs_[static_cast<std::size_t>(t) * N_ + u] = on ? 1 : 0;
  for (int t = from; t <= to; ++t) estimate_[t] = Estimate(t);
  return true;
}

bool DayCommitment::Repair(int* failed) {
  // An interval that does not fit: start (too little running power) or stop
  // (too much least load, or a set the engine does not carry) the unit whose
  // spell costs least.
  for (int t = 0; t < T_; ++t) {
    for (int guard = 0; estimate_[t] == kNoPlan && guard <= 2 * N_; ++guard) {
      double least = 0;
      double most = 0;
      for (int u = 0; u < N_; ++u) {
        if (!runs_[static_cast<std::size_t>(t) * N_ + u]) continue;
        least += model_.units[u].pmin;
        most += model_.units[u].pmax;
      }
      // When the set lacks power only stopped units may start, and when its least load is too high
      // only running units may stop; when neither holds (a banned set, or one the engine refuses)
      // any unit may change.
      const bool lacking = most < model_.needed[t];
      const bool heavy = least > model_.power[t];
      int best = -1;
      int bestFrom = 0;
      int bestTo = 0;
      bool bestOn = false;
      double bestCost = kNoPlan;
      for (int u = 0; u < N_; ++u) {
        const DayUnit& unit = model_.units[u];
        const bool running = runs_[static_cast<std::size_t>(t) * N_ + u] != 0;
        if ((running && lacking) || (!running && heavy) || (!running && !unit.available[t]))
          continue;
        // The spell of the present state around t, and windows within it that
        // may keep the rules: as short as the minimum time, or the whole spell.
        int first = t;
        int last = t;
        while (first > 0 && (runs_[static_cast<std::size_t>(first - 1) * N_ + u] != 0) == running)
          --first;
        while (last + 1 < T_ &&
               (runs_[static_cast<std::size_t>(last + 1) * N_ + u] != 0) == running)
          ++last;
        const int hold = running ? unit.minStopped : unit.minRunning;
        // Each unit gets nine windows: with t 5, a spell from 2 to 9 and a hold of 3, the starts
        // are {5, 2, 3} and the ends {5, 9, 7}, each start paired with each end.
        const int froms[] = {t, first, std::max(first, t - hold + 1)};
        const int tos[] = {t, last, std::min(last, t + hold - 1)};
        for (const int from : froms) {
          for (const int to : tos) {
            bool feasible = false;
            double cost = ChangeCost(u, from, to, !running, &feasible);
            if (feasible && cost < bestCost) {
              bestCost = cost;
              best = u;
              bestFrom = from;
              bestTo = to;
              bestOn = !running;
            }
          }
        }
      }
      if (best < 0) break;
      TryChange(best, bestFrom, bestTo, bestOn, -kNoPlan);
    }
    if (estimate_[t] == kNoPlan) {
      if (failed) *failed = t;
      return false;
    }
  }
  return true;
}

bool DayCommitment::SwapSpell(int u, int from, int to) {
  // Unit u stops over [from, to] and another, stopped there, runs instead.
  const double gain = 1e-9 * std::max(1.0, std::abs(Water()));
  auto set = [&](int unit, bool on) {
    for (int t = from; t <= to; ++t) runs_[static_cast<std::size_t>(t) * N_ + unit] = on ? 1 : 0;
  };
  const int startsU = Starts(u);
  set(u, false);
  // Unit u's rules and start cost for the stop are judged once, and u's row is restored before any
  // candidate is tried.
  const bool uKeeps = RowKeepsRules(u);
  const double uStarts = (Starts(u) - startsU) * model_.units[u].startCost;
  set(u, true);
  if (!uKeeps) return false;
  int best = -1;
  // The threshold scales with the water, so water of 4e6 means only a swap saving more than 4e-3
  // is taken.
  double bestCost = -gain;
  std::vector<double> after(static_cast<std::size_t>(to - from + 1));
  for (int v = 0; v < N_; ++v) {
    if (v == u) continue;
    bool free = true;
    for (int t = from; t <= to && free; ++t)
      free = runs_[static_cast<std::size_t>(t) * N_ + v] == 0 && model_.units[v].available[t];
    if (!free) continue;
    const int startsV = Starts(v);
    set(u, false);
    set(v, true);
    double cost = uStarts + (Starts(v) - startsV) * model_.units[v].startCost;
    bool ok = RowKeepsRules(v);
    // Every interval of the span must still be priced; the cost adds the candidate's change in
    // start cost to each interval's change of flow times seconds.
    for (int t = from; t <= to && ok; ++t) {
      const double e = Estimate(t);
      ok = e != kNoPlan;
      cost += (e - estimate_[t]) * model_.seconds;
    }
    set(v, false);
    set(u, true);
    if (ok && cost < bestCost) {
      bestCost = cost;
      best = v;
    }
  }
  if (best < 0) return false;
  set(u, false);
  set(best, true);
  for (int t = from; t <= to; ++t) estimate_[t] = Estimate(t);
  return true;
}

void DayCommitment::Improve(int rounds) {
  for (int round = 0; round < rounds; ++round) {
    // The gain is recomputed each round from the current water.
    const double gain = 1e-9 * std::max(1.0, std::abs(Water()));
    bool better = false;
    for (int u = 0; u < N_; ++u) {
      // tick runs before each unit's moves and may throw, which leaves the grid with the moves
      // already taken.
      if (tick) tick();
      for (bool again = true; again;) {
        again = false;
        std::vector<char> row(static_cast<std::size_t>(T_));
        for (int t = 0; t < T_; ++t) row[t] = runs_[static_cast<std::size_t>(t) * N_ + u];
        // The row is a snapshot, so after any move is taken the loop starts again with a fresh
        // one; the first move that pays wins, in this order: drop the spell, drop its first
        // interval, drop its last, extend it before, extend it after, hand it to another unit.
        for (const auto& [from, to] : Spells(row, true)) {
          if (TryChange(u, from, to, false, gain) || TryChange(u, from, from, false, gain) ||
              TryChange(u, to, to, false, gain) || TryChange(u, from - 1, from - 1, true, gain) ||
              TryChange(u, to + 1, to + 1, true, gain) || (swaps && SwapSpell(u, from, to))) {
            again = true;
            break;
          }
        }
        if (again) {
          better = true;
          continue;
        }
        // Gaps are filled only whole, and only once no running spell of the unit can be improved.
        for (const auto& [from, to] : Spells(row, false)) {
          if (TryChange(u, from, to, true, gain)) {
            again = true;
            better = true;
            break;
          }
        }
      }
    }
    if (!better) break;
  }
}

}  // namespace hydro
