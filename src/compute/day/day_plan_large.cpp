#include "compute/day/day_plan_large.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "compute/day/day_commitment.h"
#include "compute/day/day_relaxation.h"
#include "compute/pass/fast_backward_pass.h"
#include "compute/pass/stage_tables.h"
#include "compute/pass/station_pass.h"
#include "compute/station/allowed_loads.h"
#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {

namespace {

// The method's progress as the caller hears it: stage 1 of 2 the relaxation
// and the search over running sets, stage 2 the passes of the engine. It
// never goes back (a second round of passes goes on from where it stands).
class DayProgress {
 public:
  explicit DayProgress(PassControl* control) : control_(control) {}
  // Returns false where the caller says stop.
  bool Tell(int stage, double fraction) {
    if (!control_) return true;
    const double at = std::max(reached_, stage - 1 + std::clamp(fraction, 0.0, 1.0));
    reached_ = at;
    const int now = std::min(2, static_cast<int>(at) + 1);
    const auto done = static_cast<long long>(std::llround((at - (now - 1)) * kSteps));
    return control_->Continue(now, 2, done, kSteps);
  }
  void Report(int stage, double fraction) {
    if (!Tell(stage, fraction)) throw PassCancelled();
  }

 private:
  static constexpr long long kSteps = 1000;
  PassControl* control_;
  double reached_ = 0;
};

// What one pass of the engine says to the caller: a share of stage 2.
class PassShare : public PassControl {
 public:
  PassShare(DayProgress& progress, double from, double to)
      : progress_(progress), from_(from), to_(to) {}
  bool Continue(int stage, int stages, long long levelsDone, long long levels) override {
    double inner = 0;
    if (stages > 0) {
      const double part =
          levels > 0 ? static_cast<double>(levelsDone) / static_cast<double>(levels) : 0.0;
      inner = (stage - 1 + part) / stages;
    }
    return progress_.Tell(2, from_ + (to_ - from_) * inner);
  }

 private:
  DayProgress& progress_;
  double from_;
  double to_;
};

// The first prices: in each interval the break-even price of the last unit
// that a list by full-load flow per kW needs for the power and the reserve.
std::vector<double> FirstPrices(const DayModel& model) {
  const int N = model.UnitCount();
  std::vector<int> order;
  for (int u = 0; u < N; ++u)
    if (model.units[u].CanRun()) order.push_back(u);
  auto perKw = [&](int u) { return model.units[u].hullFlow.back() / model.units[u].pmax; };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return perKw(a) < perKw(b); });
  std::vector<double> lambda(static_cast<std::size_t>(model.intervals), 0);
  for (int t = 0; t < model.intervals; ++t) {
    double capacity = 0;
    double price = order.empty() ? 0 : perKw(order.back());
    for (const int u : order) {
      if (!model.units[u].available[t]) continue;
      capacity += model.units[u].pmax;
      price = perKw(u);
      if (capacity >= model.needed[t]) break;
    }
    lambda[t] = price * model.seconds;
  }
  return lambda;
}

// The best feasible commitment found and the best bound.
struct Search {
  double bound = -kNoPlan;
  double water = kNoPlan;  // estimated
  std::vector<char> runs;
  int failed = -1;  // the first interval no repair could meet
  DayCommitment::Estimates estimates;
};

// Makes a commitment feasible and improves it; keeps it when it is the best.
void Consider(const DayModel& model, std::vector<char> runs, int rounds, Search& search,
              const std::function<void()>& tick) {
  DayCommitment commitment(model, std::move(runs), &search.estimates);
  commitment.swaps = false;
  commitment.tick = tick;
  int failed = -1;
  if (!commitment.Repair(&failed)) {
    if (search.failed < 0 || failed > search.failed) search.failed = failed;
    return;
  }
  commitment.Improve(rounds);
  const double water = commitment.Water();
  if (water < search.water) {
    search.water = water;
    search.runs = commitment.Runs();
  }
}

// Subgradient steps on the prices, the step set by how far the value stands
// below the best plan's estimate; every so often the relaxation's own
// commitment is repaired into a plan.
void Relax(const DayModel& model, const WorkSharing& sharing, DayProgress& progress,
           Search& search) {
  const int T = model.intervals;
  const DayRelaxation relaxation(model);
  std::vector<double> lambda = FirstPrices(model);
  std::vector<double> mu(static_cast<std::size_t>(T), 0);
  const int iterations = 1500;
  const int every = 100;
  double factor = 1.0;
  int stale = 0;
  for (int k = 0; k < iterations; ++k) {
    const double done = 0.9 * k / iterations;
    if (k % 10 == 0) progress.Report(1, done);
    const DayRelaxation::Point point = relaxation.Evaluate(lambda, mu, sharing);
    if (point.value > search.bound) {
      search.bound = point.value;
      stale = 0;
    } else if (++stale >= 30) {
      factor *= 0.5;
      stale = 0;
    }
    if (k % every == 0 || k + 1 == iterations)
      Consider(model, point.runs, 2, search, [&] { progress.Report(1, done); });
    if (search.water < kNoPlan && search.water - search.bound <= 2e-5 * std::abs(search.water))
      break;
    if (factor < 1e-4) break;
    double norm = 0;
    for (int t = 0; t < T; ++t) {
      norm += point.gradLambda[t] * point.gradLambda[t];
      if (mu[t] > 0 || point.gradMu[t] > 0) norm += point.gradMu[t] * point.gradMu[t];
    }
    if (norm <= 0) break;  // the relaxation's plan meets every interval
    const double target = search.water < kNoPlan
                              ? search.water
                              : point.value + 0.05 * std::max(1.0, std::abs(point.value));
    const double step = factor * (target - point.value) / norm;
    for (int t = 0; t < T; ++t) {
      lambda[t] += step * point.gradLambda[t];
      mu[t] = std::max(0.0, mu[t] + step * point.gradMu[t]);
    }
  }
}

// A chain of running sets, each holding the one before: one pass over its
// greatest set, the units in the order they join, gives in stage k the
// least flows of its first k units.
struct Chain {
  std::vector<int> sets;  // indices of the distinct sets, smallest first
};

bool Holds(const std::vector<char>& big, const std::vector<char>& small) {
  for (std::size_t u = 0; u < big.size(); ++u)
    if (small[u] && !big[u]) return false;
  return true;
}

// The fewest chains that cover the sets (Dilworth: a path cover of the
// inclusion order, by matching each set to the next larger one).
std::vector<Chain> CoverByChains(const std::vector<std::vector<char>>& sets) {
  const int n = static_cast<int>(sets.size());
  std::vector<int> size(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    size[i] = static_cast<int>(std::count(sets[i].begin(), sets[i].end(), 1));
  std::vector<std::vector<int>> above(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (size[j] > size[i] && Holds(sets[j], sets[i])) above[i].push_back(j);
  std::vector<int> next(static_cast<std::size_t>(n), -1);
  std::vector<int> prev(static_cast<std::size_t>(n), -1);
  for (int i = 0; i < n; ++i) {
    std::vector<char> seen(static_cast<std::size_t>(n), 0);
    // Kuhn's augmenting path from i.
    std::function<bool(int)> augment = [&](int a) {
      for (const int b : above[a]) {
        if (seen[b]) continue;
        seen[b] = 1;
        if (prev[b] < 0 || augment(prev[b])) {
          prev[b] = a;
          next[a] = b;
          return true;
        }
      }
      return false;
    };
    augment(i);
  }
  std::vector<Chain> chains;
  for (int i = 0; i < n; ++i) {
    if (prev[i] >= 0) continue;
    Chain chain;
    for (int j = i; j >= 0; j = next[j]) chain.sets.push_back(j);
    chains.push_back(std::move(chain));
  }
  return chains;
}

// The engine's least flow and split of each interval's running set; and
// each of those sets over the whole day, in every interval where it may run.
struct SetSplits {
  std::vector<double> flow;         // per interval: the least flow, NaN where not carried
  std::vector<Distribution> split;  // per interval: loads and flows in unit order
  std::vector<DayPlan> days;        // per set: its split in every interval, flowSum NaN
                                    // where it does not carry the power
};

// Unit u (from 0) alone at `power`: its own allowed load, or nothing.
bool SingleUnit(const Station& station, int u, double power, Distribution& split) {
  for (const UnitLoad& load : AllowedLoads(station, u + 1)) {
    if (load.power != power) continue;
    split.load[u] = power;
    split.flow[u] = load.flow;
    split.flowSum = load.flow;
    return true;
  }
  return false;
}

// Each set's split in each of its wanted intervals, by one pass of the
// engine over every chain of nested sets.
void SplitByChains(const Station& station, const DayContext& day, const DayModel& model,
                   const std::vector<std::vector<char>>& sets,
                   const std::vector<std::vector<int>>& wanted, const WorkSharing& sharing,
                   DayProgress& progress, std::vector<DayPlan>& days) {
  const int N = model.UnitCount();
  const std::vector<Chain> chains = CoverByChains(sets);
  for (std::size_t c = 0; c < chains.size(); ++c) {
    const Chain& chain = chains[c];
    std::vector<int> order;  // the chain's units in the order they join
    std::vector<char> taken(static_cast<std::size_t>(N), 0);
    for (const int i : chain.sets) {
      for (int u = 0; u < N; ++u) {
        if (sets[i][u] && !taken[u]) {
          taken[u] = 1;
          order.push_back(u);
        }
      }
    }
    Station joined = station;
    joined.units.clear();
    for (const int u : order) {
      joined.units.push_back(station.units[u]);
      joined.units.back().restriction.mustRun = true;
    }
    PassShare part(progress, static_cast<double>(c) / chains.size(),
                   static_cast<double>(c + 1) / chains.size());
    const StationPass pass(joined, sharing, &part);
    // The sets of the chain walk the same stage tables: each is read once.
    LevelSearches searches;
    for (const int i : chain.sets) {
      const int k = static_cast<int>(std::count(sets[i].begin(), sets[i].end(), 1));
      const std::vector<int>& at = wanted[i];
      if (k == 1) {
        for (const int t : at) {
          Distribution split;
          split.load.SetLength(N);
          split.flow.SetLength(N);
          if (SingleUnit(station, order[0], model.power[t], split))
            PutDistribution(split, t, days[i]);
        }
        continue;
      }
      const TextTable& stage = pass.Table(StageTableName(k - 1));
      BackwardPassSettings settings = pass.DistributionSettings();
      settings.N = k;
      settings.restrictions.resize(static_cast<std::size_t>(k));
      const BackwardPassTables full = pass.DistributionTables();
      const BackwardPassTables tables{full.owner, full.SG_O, full.SG_1, stage};
      const BackwardWalk walk(settings, tables, &searches);
      std::vector<char> offGrid(at.size(), 0);
      ParallelFor(static_cast<std::int64_t>(at.size()), sharing.Grain(4), sharing,
                  [&](std::int64_t begin, std::int64_t end) {
                    for (std::int64_t j = begin; j < end; ++j) {
                      const int t = at[j];
                      const int row = LevelRow(stage, model.power[t], station.step);
                      offGrid[j] = row == 0 ? 1 : 0;
                      if (row == 0 || stage.Cell(1, row) == kUnreachable) continue;
                      const Distribution got = walk.Distribute(NumberText(model.power[t]));
                      DayPlan& all = days[i];
                      const std::size_t first = static_cast<std::size_t>(t) * N;
                      for (int n = 0; n < k; ++n) {
                        all.load[first + order[n]] = got.load[n];
                        all.flow[first + order[n]] = got.flow[n];
                      }
                      all.flowSum[t] = got.flowSum;
                    }
                  });
      // A power off the grid of the set's own stage (limits that are no
      // multiples of the step) is asked of the set's pass over the whole
      // station's grid.
      const UnitSet set(sets[i].begin(), sets[i].end());
      for (std::size_t j = 0; j < at.size(); ++j) {
        const int t = at[j];
        if (!offGrid[j] || !day.sets.LeastFlow(set, model.power[t])) continue;
        PutDistribution(day.sets.Distribute(set, model.power[t]), t, days[i]);
      }
    }
  }
}

SetSplits SplitSets(const Station& station, const DayContext& day, const DayModel& model,
                    const std::vector<char>& runs, const WorkSharing& sharing,
                    DayProgress& progress) {
  const int T = model.intervals;
  const int N = model.UnitCount();
  SetSplits result;
  result.flow.assign(static_cast<std::size_t>(T), std::nan(""));
  result.split.resize(static_cast<std::size_t>(T));
  std::map<std::vector<char>, int> index;
  std::vector<std::vector<char>> sets;
  std::vector<std::vector<int>> users;
  for (int t = 0; t < T; ++t) {
    Distribution& split = result.split[t];
    split.load.SetLength(N);
    split.flow.SetLength(N);
    std::vector<char> set(runs.begin() + static_cast<std::ptrdiff_t>(t) * N,
                          runs.begin() + static_cast<std::ptrdiff_t>(t + 1) * N);
    if (std::count(set.begin(), set.end(), 1) == 0) {
      if (model.power[t] == 0) result.flow[t] = 0;
      continue;
    }
    const auto [at, added] = index.emplace(set, static_cast<int>(sets.size()));
    if (added) {
      sets.push_back(set);
      users.emplace_back();
    }
    users[at->second].push_back(t);
  }
  // The intervals each set may run in: its units free, their Pmax enough.
  std::vector<std::vector<int>> wanted(sets.size());
  result.days.assign(sets.size(), EmptyPlan(N, T));
  for (std::size_t i = 0; i < sets.size(); ++i) {
    std::fill(result.days[i].flowSum.begin(), result.days[i].flowSum.end(), std::nan(""));
    for (int t = 0; t < T; ++t) {
      double offered = 0;
      bool free = model.power[t] > 0;
      for (int u = 0; u < N && free; ++u) {
        if (!sets[i][u]) continue;
        free = model.units[u].available[t] != 0;
        offered += model.units[u].pmax;
      }
      if (free && offered >= model.needed[t]) wanted[i].push_back(t);
    }
    for (const int t : users[i])
      if (!std::binary_search(wanted[i].begin(), wanted[i].end(), t)) wanted[i].push_back(t);
    std::sort(wanted[i].begin(), wanted[i].end());
  }
  if (!day.sets.OnTheStep()) {
    // Limits or loads off the step's grid: the sets' loads are combined directly.
    for (std::size_t i = 0; i < sets.size(); ++i) {
      const UnitSet set(sets[i].begin(), sets[i].end());
      for (const int t : wanted[i])
        if (day.sets.LeastFlow(set, model.power[t]))
          PutDistribution(day.sets.Distribute(set, model.power[t]), t, result.days[i]);
    }
  } else {
    SplitByChains(station, day, model, sets, wanted, sharing, progress, result.days);
  }
  for (std::size_t i = 0; i < sets.size(); ++i) {
    for (const int t : users[i]) {
      const DayPlan& all = result.days[i];
      if (std::isnan(all.flowSum[t])) continue;
      Distribution& split = result.split[t];
      for (int u = 1; u <= N; ++u) {
        split.load[u - 1] = all.Load(t, u);
        split.flow[u - 1] = all.Flow(t, u);
      }
      split.flowSum = result.flow[t] = all.flowSum[t];
    }
  }
  return result;
}

// Refuses the day at interval t: why no set meets it, judged by the set of
// every unit not in repair (the most running power there is), or else the
// minimum times.
[[noreturn]] void RefuseDay(const Station& station, const DayProfile& profile,
                            const DayContext& day, int t) {
  UnitSet available(static_cast<std::size_t>(station.UnitCount()), false);
  for (int u = 1; u <= station.UnitCount(); ++u)
    available[u - 1] = !InRepair(station, profile, u, t);
  std::string why = IntervalFault(station, profile, day, t, {available});
  if (why.empty())
    why = "мощность " + NumberText(day.power[t]) +
          " нельзя нести, соблюдая минимальное время работы и простоя агрегатов";
  RefuseInterval(profile, t, why);
}

}  // namespace

DayResult PlanLargeDay(const Station& station, const DayProfile& profile,
                       const DayPlanOptions& options, const DayContext& day,
                       std::vector<DayPlan>* setDays) {
  DayProgress progress(options.control);
  const DayModel model = MakeDayModel(station, profile, day.power);
  const int T = model.intervals;
  const int N = model.UnitCount();
  // An interval that even every available unit cannot meet is refused at once.
  for (int t = 0; t < T; ++t) {
    double most = 0;
    for (const DayUnit& unit : model.units) most += unit.available[t] ? unit.pmax : 0;
    if (most < model.needed[t]) RefuseDay(station, profile, day, t);
  }
  Search search;
  Relax(model, options.sharing, progress, search);
  if (search.runs.empty()) RefuseDay(station, profile, day, std::max(search.failed, 0));
  DayCommitment commitment(model, search.runs, &search.estimates);
  commitment.swaps = N <= 40;
  commitment.tick = [&] { progress.Report(1, 0.9); };
  commitment.Improve(20);
  progress.Report(1, 1.0);

  SetSplits splits;
  for (int attempt = 0;; ++attempt) {
    splits = SplitSets(station, day, model, commitment.Runs(), options.sharing, progress);
    std::vector<int> missed;
    for (int t = 0; t < T; ++t)
      if (std::isnan(splits.flow[t])) missed.push_back(t);
    if (missed.empty()) break;
    // The engine does not carry these sets at their powers (a forbidden zone
    // the hulls pass over): other sets are sought there.
    for (const int t : missed) commitment.Ban(t);
    int failed = -1;
    if (attempt >= 4 || !commitment.Repair(&failed))
      RefuseDay(station, profile, day, missed.front());
    commitment.Improve(2);
  }

  DayResult result;
  result.power = day.power;
  result.rounded = day.rounded;
  DayPlan& plan = result.plan;
  plan.units = N;
  plan.load.assign(static_cast<std::size_t>(T) * N, 0);
  plan.flow.assign(static_cast<std::size_t>(T) * N, 0);
  plan.flowSum.assign(static_cast<std::size_t>(T), 0);
  for (int t = 0; t < T; ++t) {
    for (int u = 0; u < N; ++u) {
      plan.load[static_cast<std::size_t>(t) * N + u] = splits.split[t].load[u];
      plan.flow[static_cast<std::size_t>(t) * N + u] = splits.split[t].flow[u];
    }
    plan.flowSum[t] = splits.split[t].flowSum;
  }
  CountWater(station, profile, plan);
  result.exact = false;
  result.lowerBound = search.bound;
  if (setDays) *setDays = std::move(splits.days);
  progress.Report(2, 1.0);
  return result;
}

}  // namespace hydro
