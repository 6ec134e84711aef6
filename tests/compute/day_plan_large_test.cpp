// The large-station method of the day's schedule: its plans keep every rule,
// never beat the exact planner, and its lower bound never passes the least
// water; the unit's own day under prices is the least over every sequence.
#include "compute/day/day_plan_large.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../../bench/bench_day.h"
#include "compute/day/day_relaxation.h"
#include "compute/day/running_sets.h"
#include "compute/station/allowed_loads.h"
#include "tables/errors.h"

namespace hydro {
namespace {

// Stations of a few units with rough (not convex) flows, power points
// 0 ... 24, start costs, minimum times and, with `zones`, a zone on every
// other unit. With step 2 the limits may be odd: the levels of some sets then
// lie off the whole station's grid.
Station RandomStation(std::mt19937& random, int units, bool zones, int step) {
  Station station;
  station.step = step;
  station.limitsMode = 1;
  for (int p = 0; p <= 24; ++p) station.powerPoints.push_back(p);
  for (int u = 1; u <= units; ++u) {
    StationUnit unit;
    const double base = 2 + random() % 5;
    const double rise = 0.8 + (random() % 40) / 100.0;
    for (int p = 0; p <= 24; ++p)
      unit.flow.emplace_back(base + rise * p + 0.004 * p * p + (random() % 60) / 100.0);
    unit.pmin = random() % 4;
    unit.pmax = 12 + random() % 13;
    unit.head = 60;
    unit.startCost = (random() % 4) * 1500.0;
    unit.minRunning = 1 + static_cast<int>(random() % 3);
    unit.minStopped = 1 + static_cast<int>(random() % 3);
    if (zones && u % 2 == 0) unit.restriction.zones = {{5, 8}};
    station.units.push_back(unit);
  }
  return station;
}

// Ten-minute intervals asking between a fifth and two thirds of the
// station's power, some with a reserve; a unit in repair for two intervals.
DayProfile RandomProfile(std::mt19937& random, const Station& station, int intervals) {
  double capacity = 0;
  for (const StationUnit& unit : station.units) capacity += unit.pmax;
  DayProfile profile;
  profile.minutes = 10;
  for (int t = 0; t < intervals; ++t) {
    const double share = 0.2 + (random() % 47) / 100.0;
    const double below = std::round(capacity * (1 - share) / station.step) * station.step;
    profile.power.push_back(capacity - below);  // a level of the station
    profile.reserve.push_back(random() % 3 == 0 ? static_cast<double>(random() % 8) : 0.0);
  }
  for (int u = 0; u < station.UnitCount(); ++u) profile.runningBefore.push_back(random() % 2 == 0);
  profile.repair.resize(static_cast<std::size_t>(station.UnitCount()));
  profile.repair[0].assign(static_cast<std::size_t>(intervals), false);
  profile.repair[0][2] = profile.repair[0][3] = true;
  return profile;
}

double GreatestLoad(const Station& station, int u) {
  const std::vector<UnitLoad> loads = AllowedLoads(station, u);
  return loads.empty() ? 0 : loads.front().power;
}

// Whether a unit's states (1 running) keep its minimum times, a state held
// before the day counting as held long enough and the day's end cutting a
// spell short without fault.
bool KeepsMinimumTimes(const StationUnit& unit, bool before, const std::vector<int>& states) {
  const int T = static_cast<int>(states.size());
  for (int t = 0; t < T;) {
    int end = t;
    while (end + 1 < T && states[end + 1] == states[t]) ++end;
    const bool continued = t == 0 && (states[t] != 0) == before;
    const int need = states[t] ? unit.minRunning : unit.minStopped;
    if (!continued && end + 1 < T && end - t + 1 < need) return false;
    t = end + 1;
  }
  return true;
}

// Checks every rule of the day on a plan, from the station and profile alone.
void ExpectKeepsTheRules(const Station& station, const DayProfile& profile,
                         const std::vector<double>& power, const DayPlan& plan) {
  const int N = station.UnitCount();
  const int T = static_cast<int>(power.size());
  ASSERT_EQ(plan.units, N);
  ASSERT_EQ(plan.Intervals(), T);
  double flowWater = 0;
  double startWater = 0;
  int starts = 0;
  for (int t = 0; t < T; ++t) {
    double loads = 0;
    double flows = 0;
    double running = 0;
    for (int u = 1; u <= N; ++u) {
      const double load = plan.Load(t, u);
      loads += load;
      flows += plan.Flow(t, u);
      if (load == 0) {
        EXPECT_EQ(plan.Flow(t, u), 0) << "interval " << t << ", unit " << u;
        continue;
      }
      EXPECT_FALSE(profile.InRepairWindow(u, t)) << "interval " << t << ", unit " << u;
      bool allowed = false;
      for (const UnitLoad& option : AllowedLoads(station, u)) {
        if (option.power != load) continue;
        allowed = true;
        EXPECT_NEAR(plan.Flow(t, u), option.flow, 1e-9) << "interval " << t << ", unit " << u;
      }
      EXPECT_TRUE(allowed) << "interval " << t << ", unit " << u << ", load " << load;
      running += GreatestLoad(station, u);
    }
    EXPECT_EQ(loads, power[t]) << "interval " << t;
    EXPECT_NEAR(plan.flowSum[t], flows, 1e-6) << "interval " << t;
    const double reserve = t < static_cast<int>(profile.reserve.size()) ? profile.reserve[t] : 0;
    EXPECT_GE(running - power[t], reserve) << "interval " << t;
    flowWater += plan.flowSum[t] * profile.minutes * 60;
  }
  for (int u = 1; u <= N; ++u) {
    const bool before =
        u <= static_cast<int>(profile.runningBefore.size()) && profile.runningBefore[u - 1];
    std::vector<int> states;
    bool was = before;
    for (int t = 0; t < T; ++t) {
      states.push_back(plan.Runs(t, u) ? 1 : 0);
      if (plan.Runs(t, u) && !was) {
        ++starts;
        startWater += station.units[u - 1].startCost;
      }
      was = plan.Runs(t, u);
    }
    EXPECT_TRUE(KeepsMinimumTimes(station.units[u - 1], before, states)) << "unit " << u;
  }
  EXPECT_EQ(plan.starts, starts);
  EXPECT_NEAR(plan.Water(), flowWater + startWater, 1e-6 * std::max(1.0, flowWater));
}

DayResult PlanLarge(const Station& station, const DayProfile& profile,
                    const DayPlanOptions& options = {}) {
  const RunningSets sets(station, options.sharing);
  std::vector<RoundedPower> rounded;
  const std::vector<double> power = LevelPowers(sets, profile, false, rounded);
  return PlanLargeDay(station, profile, options, DayContext{power, rounded, sets});
}

TEST(DayPlanLarge, KeepsTheRulesAndStaysBetweenItsBoundAndTheExactPlan) {
  struct Case {
    unsigned seed;
    int units;
    int intervals;
    bool zones;
    int step;
  };
  const Case cases[] = {{1, 3, 8, false, 1},  {2, 4, 10, false, 1}, {3, 5, 8, true, 1},
                        {4, 6, 12, false, 1}, {5, 4, 12, true, 1},  {6, 7, 8, false, 1},
                        {7, 5, 10, false, 2}, {8, 8, 6, false, 1},  {9, 6, 8, true, 2}};
  int planned = 0;
  for (const Case& c : cases) {
    for (unsigned attempt = 0; attempt < 4; ++attempt) {
      std::mt19937 random(c.seed * 101 + attempt);
      const Station station = RandomStation(random, c.units, c.zones, c.step);
      const DayProfile profile = RandomProfile(random, station, c.intervals);
      DayResult exact;
      try {
        exact = PlanDay(station, profile);
      } catch (const EDayPlanError&) {
        continue;  // the day cannot be met: another draw
      }
      ASSERT_TRUE(exact.exact);
      SCOPED_TRACE("seed " + std::to_string(c.seed) + ", draw " + std::to_string(attempt));
      const DayResult large = PlanLarge(station, profile);
      EXPECT_FALSE(large.exact);
      ExpectKeepsTheRules(station, profile, large.power, large.plan);
      const double least = exact.plan.Water();
      // With step 2 a set's own grid of levels may hold a power the whole
      // station's grid (the exact planner's) gives it no split for.
      if (c.step == 1) EXPECT_GE(large.plan.Water(), least * (1 - 1e-12));
      EXPECT_LE(large.lowerBound, least * (1 + 1e-12) + 1e-6);
      EXPECT_LE(large.lowerBound, large.plan.Water() * (1 + 1e-12) + 1e-6);
      ++planned;
      break;
    }
  }
  EXPECT_GE(planned, 7);
}

TEST(DayPlanLarge, KeepsTheRulesOnALargerStationWithRepairsAndReserve) {
  Station station = bench::DayStation(12, 300);
  DayProfile profile = bench::DailyProfile(12, 300, 48);
  profile.repair.assign(12, std::vector<bool>(48, false));
  for (int t = 10; t < 20; ++t) profile.repair[0][t] = true;  // the cheapest unit
  for (int t = 0; t < 14; ++t) profile.repair[5][t] = true;
  station.units[3].restriction.zones = {{100, 175}};
  const DayResult result = PlanDay(station, profile);
  EXPECT_FALSE(result.exact);
  ExpectKeepsTheRules(station, profile, result.power, result.plan);
  EXPECT_LE(result.lowerBound, result.plan.Water());
  EXPECT_LE(result.Gap(), 0.005);

  // With a unit in repair at the evening peak, the other eleven cannot hold
  // its reserve: the day is refused there.
  for (int t = 30; t < 48; ++t) profile.repair[5][t] = true;
  try {
    PlanDay(station, profile);
    ADD_FAILURE() << "planned a day whose reserve cannot be held";
  } catch (const EDayPlanError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Интервал 39 (19:00): резерв 159 недостижим: при мощности 3176 работающие "
              "агрегаты дают не более 124");
  }
}

class CountingControl : public PassControl {
 public:
  explicit CountingControl(int stopAt) : stopAt_(stopAt) {}
  bool Continue(int stage, int stages, long long done, long long levels) override {
    ++calls;
    const double at = stage - 1 + (levels > 0 ? static_cast<double>(done) / levels : 0.0);
    EXPECT_GE(at, last);  // progress never goes back
    EXPECT_EQ(stages, 2);
    last = at;
    return calls != stopAt_;
  }
  int calls = 0;
  double last = 0;

 private:
  int stopAt_;
};

TEST(DayPlanLarge, ReportsProgressAndStopsWhereItIsToldTo) {
  const Station station = bench::DayStation(10, 40);
  const DayProfile profile = bench::DailyProfile(10, 40, 24);
  CountingControl all(-1);
  DayPlanOptions options;
  options.control = &all;
  PlanLarge(station, profile, options);
  EXPECT_EQ(all.last, 2.0);  // done
  ASSERT_GT(all.calls, 4);
  for (const int stopAt : {1, all.calls / 2, all.calls - 1}) {
    CountingControl stop(stopAt);
    options.control = &stop;
    EXPECT_THROW(PlanLarge(station, profile, options), ECancelled) << stopAt;
    EXPECT_EQ(stop.calls, stopAt);
  }
}

// Every sequence of states of one unit over seven intervals, against the
// relaxation's dynamic programme.
TEST(DayPlanLarge, UnitDayIsTheLeastOverEverySequence) {
  std::mt19937 random(24);
  const int T = 7;
  for (int draw = 0; draw < 40; ++draw) {
    DayUnit unit;
    unit.hullLoad = {10};
    unit.hullFlow = {1};
    unit.pmin = unit.pmax = 10;
    unit.startCost = random() % 3 * 4.0;
    unit.minRunning = 1 + static_cast<int>(random() % 4);
    unit.minStopped = 1 + static_cast<int>(random() % 4);
    unit.runningBefore = random() % 2 == 0;
    unit.available.assign(T, 1);
    if (draw % 3 == 0) unit.available[random() % T] = 0;
    StationUnit rules;
    rules.minRunning = unit.minRunning;
    rules.minStopped = unit.minStopped;
    std::vector<double> cost(T);
    for (double& c : cost) c = static_cast<double>(random() % 21) - 12;

    double least = kNoPlan;
    for (int mask = 0; mask < (1 << T); ++mask) {
      std::vector<int> states(T);
      double sum = 0;
      bool was = unit.runningBefore;
      bool allowed = true;
      for (int t = 0; t < T; ++t) {
        states[t] = (mask >> t) & 1;
        if (states[t] && !unit.available[t]) allowed = false;
        if (states[t]) sum += cost[t] + (was ? 0 : unit.startCost);
        was = states[t] != 0;
      }
      if (allowed && KeepsMinimumTimes(rules, unit.runningBefore, states))
        least = std::min(least, sum);
    }
    std::vector<char> runs(T);
    const double got = BestUnitDay(unit, cost.data(), T, runs.data());
    EXPECT_EQ(got, least) << "draw " << draw;
    std::vector<int> states(runs.begin(), runs.end());
    EXPECT_TRUE(KeepsMinimumTimes(rules, unit.runningBefore, states)) << "draw " << draw;
    EXPECT_EQ(KeepsUnitRules(unit, runs.data(), T), true) << "draw " << draw;
  }
}

}  // namespace
}  // namespace hydro

namespace hydro {
namespace {

// The vertex searched from any hint is the one the plain search finds: rises
// with repeats, slopes below, between, on and above them.
TEST(DayPlanLarge, VertexFromAnyHintIsTheVertexAtTheSlope) {
  for (const std::vector<double>& rises :
       std::vector<std::vector<double>>{{}, {1}, {1, 2, 2, 2, 3, 5, 8, 13, 21}, {-3, -1, 0, 0.5}}) {
    DayUnit unit;
    unit.hullRise = rises;
    const int n = static_cast<int>(rises.size());
    for (double slope = -4; slope <= 22; slope += 0.25) {
      for (int hint = -1; hint <= n + 1; ++hint)
        ASSERT_EQ(unit.VertexNear(slope, hint), unit.VertexAt(slope))
            << "slope " << slope << ", hint " << hint << ", " << n << " rises";
    }
  }
}

}  // namespace
}  // namespace hydro
