// The day's plan of stations of 9 to 12 units that are not alike (random,
// non-convex and flat stretches, units of different sizes, limits off the
// step's grid, gaps in a curve, zones) against a search made here from the
// allowed loads alone: every running set's least flow by adding one unit at
// a time, then every sequence of sets that keeps the minimum times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "compute/day/day_schedule.h"
#include "compute/day/running_sets.h"
#include "compute/station/allowed_loads.h"
#include "tables/errors.h"

namespace hydro {
namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();

int Int(std::mt19937_64& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// Power points 0 ... 60 kW. Each unit's curve is of one of three kinds: a
// random walk (non-convex), a wave on a line (non-convex, falling in
// places), or flat stretches between rises; one unit has no flow at one
// point. Pmax 20 ... 60, with step 2 often odd (off the step's grid).
Station DiverseStation(std::mt19937_64& rng, int units, int step) {
  Station station;
  station.step = step;
  station.limitsMode = 1;
  for (int p = 0; p <= 60; ++p) station.powerPoints.push_back(p);
  for (int u = 0; u < units; ++u) {
    StationUnit unit;
    double flow = Int(rng, 5, 40) / 10.0;
    const double slope = Int(rng, 20, 90) / 100.0;
    const int kind = (u + Int(rng, 0, 2)) % 3;
    for (int p = 0; p <= 60; ++p) {
      if (kind == 0) flow += Int(rng, 5, 200) / 100.0 * slope;
      if (kind == 1) flow = 2 + slope * p + 1.5 * std::sin(p * 0.45 + u);
      if (kind == 2 && (p / 8) % 2 == 1) flow += 2 * slope;  // flat between rises
      unit.flow.emplace_back(std::round(flow * 1000) / 1000);
    }
    if (u == 1 && Int(rng, 0, 1) == 0) unit.flow[Int(rng, 3, 20)].reset();
    unit.pmax = Int(rng, 20, 60);
    if (step > 1 && Int(rng, 0, 1) == 0) unit.pmax -= static_cast<int>(unit.pmax) % step == 0;
    unit.pmin = Int(rng, 0, 2) == 0 ? Int(rng, 1, 15) : 0;
    if (u % 4 == 3) unit.restriction.zones = {{static_cast<double>(Int(rng, 16, 20)), 24}};
    unit.head = 50;
    station.units.push_back(unit);
  }
  return station;
}

struct Rules {
  bool startCosts = true;
  bool minimumTimes = true;
  bool reserve = true;
  bool repair = true;
};

void AddDayRules(std::mt19937_64& rng, Station& station, const Rules& rules) {
  for (StationUnit& unit : station.units) {
    unit.startCost = rules.startCosts ? Int(rng, 0, 4) * 2500.0 : 0;
    unit.minRunning = rules.minimumTimes ? Int(rng, 1, 2) : 1;
    unit.minStopped = rules.minimumTimes ? Int(rng, 1, 2) : 1;
  }
}

double SumPmax(const Station& station) {
  double sum = 0;
  for (const StationUnit& unit : station.units) sum += unit.pmax;
  return sum;
}

// Levels of the whole station (SumPmax less whole steps), between a tenth
// and two thirds of it.
DayProfile RandomDay(std::mt19937_64& rng, const Station& station, int intervals,
                     const Rules& rules) {
  const double sum = SumPmax(station);
  const int steps = static_cast<int>(sum / station.step);
  DayProfile profile;
  for (int t = 0; t < intervals; ++t) {
    profile.power.push_back(sum - station.step * Int(rng, steps / 3, steps * 9 / 10));
    if (rules.reserve) profile.reserve.push_back(Int(rng, 0, 2) == 0 ? Int(rng, 5, 60) : 0.0);
  }
  for (int u = 0; u < station.UnitCount(); ++u) profile.runningBefore.push_back(Int(rng, 0, 1));
  if (rules.repair) {
    profile.repair.resize(static_cast<std::size_t>(station.UnitCount()));
    profile.repair[Int(rng, 0, station.UnitCount() - 1)].assign(intervals, true);
    profile.repair[0].assign(intervals, false);
    profile.repair[0][Int(rng, 0, intervals - 1)] = true;
  }
  return profile;
}

bool Repaired(const DayProfile& profile, int u, int t) {
  return u < static_cast<int>(profile.repair.size()) && !profile.repair[u].empty() &&
         profile.repair[u][t];
}

// What the outside search finds: the least water, or the first interval no
// sequence reaches.
struct Least {
  double water = kNone;
  int unreached = -1;
};

Least LeastBySets(const Station& station, const DayProfile& profile) {
  const int N = station.UnitCount();
  const int T = profile.Intervals();
  const unsigned sets = 1u << N;
  const int top = static_cast<int>(SumPmax(station));
  // flows[set][p]: the least flow of exactly `set` running at p kW, each
  // set made from the set without its highest unit and that unit's loads.
  std::vector<std::vector<double>> flows(sets, std::vector<double>(top + 1, kNone));
  flows[0][0] = 0;
  std::vector<std::vector<UnitLoad>> loads;
  std::vector<double> pmax;
  for (int u = 1; u <= N; ++u) {
    loads.push_back(AllowedLoads(station, u));
    pmax.push_back(loads.back().empty() ? 0 : loads.back().front().power);
  }
  for (unsigned set = 1; set < sets; ++set) {
    int high = 31 - __builtin_clz(set);
    const std::vector<double>& rest = flows[set & ~(1u << high)];
    for (int p = 0; p <= top; ++p) {
      if (rest[p] == kNone) continue;
      for (const UnitLoad& load : loads[high]) {
        const int q = p + static_cast<int>(load.power);
        if (q <= top) flows[set][q] = std::min(flows[set][q], rest[p] + load.flow);
      }
    }
  }
  // States: the running set (bits 0-31) and, per unit, the intervals it has
  // held its state, 1 ... 3 (two bits a unit from bit 32): enough for
  // minimum times of 2.
  const auto Held = [](std::uint64_t state, int u) {
    return static_cast<int>((state >> (32 + 2 * u)) & 3);
  };
  unsigned before = 0;
  std::uint64_t start = 0;
  for (int u = 0; u < N; ++u) {
    if (profile.runningBefore[u]) before |= 1u << u;
    start |= std::uint64_t{3} << (32 + 2 * u);
  }
  std::unordered_map<std::uint64_t, double> states{{start | before, 0.0}};
  for (int t = 0; t < T; ++t) {
    std::unordered_map<std::uint64_t, double> next;
    const double reserve = profile.reserve.empty() ? 0 : profile.reserve[t];
    for (unsigned set = 0; set < sets; ++set) {
      const double flow = flows[set][static_cast<int>(profile.power[t])];
      if (flow == kNone) continue;
      double offered = 0;
      bool free = true;
      for (int u = 0; u < N; ++u) {
        if (!((set >> u) & 1)) continue;
        offered += pmax[u];
        free = free && !Repaired(profile, u, t);
      }
      if (!free || offered - profile.power[t] < reserve) continue;
      for (const auto& [state, water] : states) {
        const unsigned was = static_cast<unsigned>(state & 0xFFFFFFFFu);
        std::uint64_t key = set;
        double more = flow * profile.minutes * 60;
        bool kept = true;
        for (int u = 0; u < N && kept; ++u) {
          const bool ran = (was >> u) & 1, runs = (set >> u) & 1;
          int held = 1;
          if (ran == runs) {
            held = std::min(Held(state, u) + 1, 3);
          } else {
            const StationUnit& unit = station.units[u];
            kept = Held(state, u) >= (ran ? unit.minRunning : unit.minStopped);
            if (runs) more += unit.startCost;
          }
          key |= static_cast<std::uint64_t>(held) << (32 + 2 * u);
        }
        if (!kept) continue;
        auto [at, added] = next.try_emplace(key, water + more);
        if (!added) at->second = std::min(at->second, water + more);
      }
    }
    if (next.empty()) return {kNone, t};
    states = std::move(next);
  }
  Least least;
  for (const auto& entry : states) least.water = std::min(least.water, entry.second);
  return least;
}

// Every rule of the day checked on a plan from the station and profile alone.
void ExpectKeepsTheRules(const Station& station, const DayProfile& profile, const DayPlan& plan) {
  const int N = station.UnitCount();
  double water = 0;
  for (int t = 0; t < plan.Intervals(); ++t) {
    double loads = 0, offered = 0, flows = 0;
    for (int u = 1; u <= N; ++u) {
      if (!plan.Runs(t, u)) continue;
      EXPECT_FALSE(Repaired(profile, u - 1, t)) << "unit " << u << " in repair at " << t;
      const std::vector<UnitLoad> allowed = AllowedLoads(station, u);
      const auto load = std::find_if(allowed.begin(), allowed.end(),
                                     [&](const UnitLoad& a) { return a.power == plan.Load(t, u); });
      ASSERT_NE(load, allowed.end()) << "unit " << u << " at " << t << ": " << plan.Load(t, u);
      EXPECT_DOUBLE_EQ(plan.Flow(t, u), load->flow);
      loads += plan.Load(t, u);
      flows += plan.Flow(t, u);
      offered += allowed.front().power;
    }
    EXPECT_EQ(loads, profile.power[t]) << "interval " << t;
    EXPECT_NEAR(plan.flowSum[t], flows, 1e-9 * flows);
    if (!profile.reserve.empty()) EXPECT_GE(offered - loads, profile.reserve[t]) << t;
    water += flows * profile.minutes * 60;
  }
  for (int u = 1; u <= N; ++u) {
    bool state = profile.runningBefore[u - 1];
    int held = 1000;
    for (int t = 0; t < plan.Intervals(); ++t) {
      if (plan.Runs(t, u) == state) {
        ++held;
        continue;
      }
      const StationUnit& unit = station.units[u - 1];
      EXPECT_GE(held, state ? unit.minRunning : unit.minStopped) << "unit " << u << " at " << t;
      if (!state) water += unit.startCost;
      state = !state;
      held = 1;
    }
  }
  EXPECT_NEAR(plan.Water(), water, 1e-9 * water);
}

// Whichever of the comparisons keeps every rule takes no less water.
void ExpectNoWorseThanTheComparisons(const DayResult& result) {
  const double water = result.plan.Water() * (1 - 1e-12);
  if (result.hourByHour.unkept.empty()) EXPECT_LE(water, result.hourByHour.Water());
  for (const std::optional<DayPlan>& way : {result.equalLoading, result.fewestUnits})
    if (way && way->unkept.empty()) EXPECT_LE(water, way->Water());
}

int RefusedInterval(const EDayPlanError& error) {
  const std::string text = error.what();
  const std::string head = "Интервал ";
  if (text.rfind(head, 0) != 0) return -1;
  return std::stoi(text.substr(head.size())) - 1;
}

// Random days of 9 ... 12 units, planned exactly and by the large method:
// the exact plan takes the least water the outside search finds and is
// refused only where that search finds no plan, at the interval it stops;
// the large method's plan keeps every rule, lies between its bound and that
// least, is no worse than any comparison that keeps the rules, and refuses
// no feasible day.
TEST(DayAnyStation, AgreesWithTheSearchOverEveryRunningSet) {
  struct Case {
    int units;
    int intervals;
    int step;
  };
  const Case cases[] = {{9, 3, 1}, {9, 3, 2}, {10, 3, 1}, {10, 3, 2}, {11, 2, 1}, {12, 2, 2}};
  int planned = 0, refused = 0, offGrid = 0;
  for (const Case& c : cases) {
    for (unsigned draw = 0; draw < 3; ++draw) {
      std::mt19937_64 rng(c.units * 1000 + c.step * 100 + draw);
      Station station = DiverseStation(rng, c.units, c.step);
      AddDayRules(rng, station, {});
      DayProfile profile = RandomDay(rng, station, c.intervals, {});
      // Every third day asks at its end a reserve only every unit together
      // holds, and one unit is in repair all day: no plan meets it.
      if (draw == 2) profile.reserve.back() = SumPmax(station) - profile.power.back();
      SCOPED_TRACE(std::to_string(c.units) + " units, step " + std::to_string(c.step) + ", draw " +
                   std::to_string(draw));
      for (const StationUnit& unit : station.units)
        offGrid += static_cast<int>(unit.pmax) % c.step != 0;
      const Least least = LeastBySets(station, profile);
      for (const bool large : {false, true}) {
        DayPlanOptions options;
        options.largeMethod = large;
        if (least.water == kNone) {
          try {
            PlanDay(station, profile, options);
            ADD_FAILURE() << "planned a day no sequence of running sets meets";
          } catch (const EDayPlanError& error) {
            EXPECT_EQ(RefusedInterval(error), least.unreached) << error.what();
          }
          refused += large ? 0 : 1;
          continue;
        }
        const DayResult result = PlanDay(station, profile, options);
        ExpectKeepsTheRules(station, profile, result.plan);
        ExpectNoWorseThanTheComparisons(result);
        EXPECT_LE(result.lowerBound, least.water * (1 + 1e-12));
        EXPECT_LE(result.lowerBound, result.plan.Water() * (1 + 1e-12));
        if (result.exact) {
          EXPECT_NEAR(result.plan.Water(), least.water, 1e-9 * least.water);
        } else {
          EXPECT_GE(result.plan.Water(), least.water * (1 - 1e-12));
        }
        EXPECT_EQ(result.exact, !large);
        planned += large ? 0 : 1;
      }
    }
  }
  EXPECT_GE(planned, 9);
  EXPECT_GE(refused, 1);
  EXPECT_GE(offGrid, 10);
}

// With starts free, minimum times of one interval and no reserve, the plan
// of a day is each interval's own least: the hour-by-hour optimum, limits
// off the step's grid or not.
TEST(DayAnyStation, WithoutStartCostsThePlanIsTheHourByHourOptimum) {
  const struct {
    int units;
    int step;
    bool large;
  } cases[] = {{9, 1, true}, {10, 2, true}, {12, 1, true}, {12, 2, false}};
  const Rules none{false, false, false, true};
  for (const auto& c : cases) {
    std::mt19937_64 rng(c.units * 7 + c.step);
    Station station = DiverseStation(rng, c.units, c.step);
    AddDayRules(rng, station, none);
    const DayProfile profile = RandomDay(rng, station, 24, none);
    DayPlanOptions options;
    options.largeMethod = c.large;
    const DayResult result = PlanDay(station, profile, options);
    SCOPED_TRACE(std::to_string(c.units) + " units, step " + std::to_string(c.step));
    ExpectKeepsTheRules(station, profile, result.plan);
    const double alone = result.hourByHour.Water();
    EXPECT_NEAR(result.plan.Water(), alone, 1e-9 * alone);
    EXPECT_NEAR(result.lowerBound, alone, 1e-9 * alone);
  }
}

}  // namespace
}  // namespace hydro

namespace hydro {
namespace {

// Every combination of the set's allowed loads, one unit after another.
double LeastOverEveryCombination(const Station& station, unsigned set, double power) {
  std::vector<std::vector<UnitLoad>> loads;
  for (int u = 1; u <= station.UnitCount(); ++u)
    if ((set >> (u - 1)) & 1) loads.push_back(AllowedLoads(station, u));
  double best = kNone;
  std::vector<std::size_t> pick(loads.size(), 0);
  for (;;) {
    double p = 0, q = 0;
    for (std::size_t k = 0; k < loads.size(); ++k) {
      if (loads[k].empty()) return kNone;
      p += loads[k][pick[k]].power;
      q += loads[k][pick[k]].flow;
    }
    if (std::fabs(p - power) < 1e-9) best = std::min(best, q);
    std::size_t k = 0;
    while (k < loads.size() && ++pick[k] == loads[k].size()) pick[k++] = 0;
    if (k == loads.size()) return best;
  }
}

// A running set's least flow at every level is the least over every
// combination of its loads, whatever the step and the limits: limits off
// the step's grid (the engine at a finer step) and points with fractions of
// a kW (the loads combined directly).
TEST(DayAnyStation, RunningSetsAreExactOffTheStepsGrid) {
  for (const double fraction : {1.0, 0.5}) {
    std::mt19937_64 rng(static_cast<unsigned>(fraction * 10));
    Station station = DiverseStation(rng, 4, 2);
    // Thirteen points a unit, 5 kW (or 2.5) apart.
    station.powerPoints.clear();
    for (int k = 0; k <= 12; ++k) station.powerPoints.push_back(5 * k * fraction);
    for (StationUnit& unit : station.units) unit.flow.resize(13);
    station.units[0].pmax = 23;  // odd: off the grid of step 2
    const RunningSets sets(station);
    int compared = 0;
    for (unsigned set = 1; set < 16; ++set) {
      const UnitSet units{(set & 1) != 0, (set & 2) != 0, (set & 4) != 0, (set & 8) != 0};
      for (const double power : sets.Levels()) {
        const double least = LeastOverEveryCombination(station, set, power);
        const std::optional<double> flow = sets.LeastFlow(units, power);
        ASSERT_EQ(flow.has_value(), least != kNone) << set << " at " << power;
        if (!flow) continue;
        EXPECT_NEAR(*flow, least, 1e-9 * least) << set << " at " << power;
        const Distribution d = sets.Distribute(units, power);
        double sum = 0;
        for (int u = 1; u <= 4; ++u) {
          EXPECT_EQ(d.load[u - 1] > 0, ((set >> (u - 1)) & 1) != 0);
          sum += d.load[u - 1];
        }
        EXPECT_NEAR(sum, power, 1e-9);
        EXPECT_NEAR(d.flowSum, least, 1e-9 * least);
        ++compared;
      }
    }
    EXPECT_GT(compared, 40) << fraction;
  }
}

}  // namespace
}  // namespace hydro
