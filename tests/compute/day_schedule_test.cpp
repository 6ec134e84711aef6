// The day's plan against plain searches: the hour-by-hour backward pass where
// starts cost nothing, every sequence of running sets on small days, the
// minimum times and reserve in every interval, and the refusals.
#include "compute/day/day_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "compute/day/day_plan_parts.h"
#include "compute/day/running_sets.h"
#include "compute/station/allowed_loads.h"
#include "support/expect_error.h"
#include "tables/errors.h"

namespace hydro {
namespace {

using testing::ExpectError;

// A station of `units` units, power points 0, h, ... 6h, flows convex in
// power (to 0.01), Pmax and Pmin on the grid, limits per unit.
Station RandomStation(std::mt19937_64& rng, int units) {
  // Int draws from the closed range [lo, hi], both ends included. It shares the one engine, so the
  // order of draws fixes every station for a given seed.
  auto Int = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Station station;
  station.step = 10;
  station.limitsMode = 1;
  // Seven power points, 0 to 60 in steps of 10, so each unit's flow row below gets seven entries.
  for (int k = 0; k <= 6; ++k) station.powerPoints.push_back(k * 10.0);
  for (int u = 0; u < units; ++u) {
    StationUnit unit;
    // Here a is 2 to 6, b is 0.6 to 1.4 and c is 0 to 0.004, so a + b·p + c·p² is convex in p
    // before rounding to hundredths. For example, a = 3, b = 1, c = 0.002 at p = 20 gives 3 + 20 +
    // 0.8 = 23.8.
    const double a = Int(20, 60) / 10.0, b = Int(60, 140) / 100.0, c = Int(0, 40) / 10000.0;
    for (double p : station.powerPoints)
      unit.flow.emplace_back(std::round((a + b * p + c * p * p) * 100) / 100);
    // Pmax is 30 to 60 on the grid. Pmin is 10 or 20 on about one draw in three and 0 otherwise.
    unit.pmax = Int(3, 6) * 10.0;
    unit.pmin = Int(0, 2) == 0 ? Int(1, 2) * 10.0 : 0;
    unit.head = 50;
    station.units.push_back(unit);
  }
  return station;
}

double SumPmax(const Station& station) {
  double sum = 0;
  for (const StationUnit& unit : station.units) sum += unit.pmax;
  return sum;
}

// Powers on the grid of 10 from 0 to the station's SumPmax.
std::vector<double> RandomPowers(std::mt19937_64& rng, const Station& station, int intervals) {
  // The level index runs from 0 to SumPmax/10 inclusive. For example, SumPmax 120 allows the 13
  // powers 0, 10 ... 120.
  std::uniform_int_distribution<int> level(0, static_cast<int>(SumPmax(station) / 10));
  std::vector<double> powers;
  for (int t = 0; t < intervals; ++t) powers.push_back(level(rng) * 10.0);
  return powers;
}

// The least flow of exactly `set` running at `power`, over every combination
// of the set's allowed loads; +infinity when none sums to it.
double LeastFlowByCombination(const Station& station, unsigned set, double power) {
  const int N = station.UnitCount();
  std::vector<std::vector<UnitLoad>> loads;
  for (int u = 1; u <= N; ++u)
    if ((set >> (u - 1)) & 1) loads.push_back(AllowedLoads(station, u));
  double best = std::numeric_limits<double>::infinity();
  // A set with no units carries only zero power, at zero flow.
  if (loads.empty()) return power == 0 ? 0 : best;
  // Walks the Cartesian product of the members' allowed loads, one unit per depth. The final sums
  // are compared exactly with the asked power.
  std::function<void(std::size_t, double, double)> walk = [&](std::size_t k, double p, double q) {
    if (k == loads.size()) {
      if (p == power) best = std::min(best, q);
      return;
    }
    for (const UnitLoad& load : loads[k]) walk(k + 1, p + load.power, q + load.flow);
  };
  walk(0, 0, 0);
  return best;
}

// Units are numbered from 1. A missing or empty row means the unit is never in repair.
bool Repaired(const DayProfile& profile, int u, int t) {
  return u - 1 < static_cast<int>(profile.repair.size()) && !profile.repair[u - 1].empty() &&
         profile.repair[u - 1][t];
}

// The least water over every sequence of running sets that keeps the repair
// windows, the reserve and the minimum times; +infinity when none does.
double LeastWaterBySequences(const Station& station, const DayProfile& profile) {
  const int N = station.UnitCount();
  const int T = profile.Intervals();
  // Bit u-1 of a set stands for unit u. With N units there are 2^N sets, the empty one included.
  const unsigned sets = 1u << N;
  std::vector<std::vector<double>> flow(T, std::vector<double>(sets));
  for (int t = 0; t < T; ++t) {
    for (unsigned set = 0; set < sets; ++set) {
      double offered = 0;
      bool ok = true;
      for (int u = 1; u <= N; ++u) {
        if (!((set >> (u - 1)) & 1)) continue;
        ok = ok && !Repaired(profile, u, t);
        // The front allowed load is what a running unit counts as offering towards the reserve.
        offered += AllowedLoads(station, u).front().power;
      }
      const double reserve = profile.reserve.empty() ? 0 : profile.reserve[t];
      ok = ok && offered - profile.power[t] >= reserve;
      // An infinite flow marks a set as unusable in that interval, whether through repair, reserve
      // or having no combination that sums to the power.
      flow[t][set] = ok ? LeastFlowByCombination(station, set, profile.power[t])
                        : std::numeric_limits<double>::infinity();
    }
  }
  // The running state before the day is packed into the same bit layout as a set.
  unsigned before = 0;
  for (int u = 0; u < N && u < static_cast<int>(profile.runningBefore.size()); ++u)
    if (profile.runningBefore[u]) before |= 1u << u;
  double best = std::numeric_limits<double>::infinity();
  std::vector<unsigned> pick(T, 0);
  // An odometer over pick: every sequence of T sets, read as a base-2^N number. For 3 units and 6
  // intervals that is 8^6 = 262144 sequences.
  for (;;) {
    double water = 0;
    bool ok = true;
    for (int t = 0; t < T && ok; ++t) {
      water += flow[t][pick[t]] * profile.minutes * 60;
      // Once an infinite flow enters the sum, the sequence is dropped without checking its later
      // intervals.
      ok = std::isfinite(water);
      for (int u = 0; u < N && ok; ++u) {
        const bool runs = (pick[t] >> u) & 1;
        const bool ran = ((t == 0 ? before : pick[t - 1]) >> u) & 1;
        // Only changes of state are checked. A spell still running at the day's end is never
        // measured, so it may end short.
        if (runs == ran) continue;
        if (runs) water += station.units[u].startCost;
        // The spell that ended here must have lasted its minimum (a spell
        // from before the day counts as long enough).
        int length = 0;
        int s = t - 1;
        while (s >= 0 && (((pick[s] >> u) & 1) == ran)) --s, ++length;
        const int need = ran ? station.units[u].minRunning : station.units[u].minStopped;
        const bool fromBefore = s < 0 && (((before >> u) & 1) != 0) == ran;
        if (!fromBefore && length < need) ok = false;
      }
    }
    if (ok) best = std::min(best, water);
    // Adds one to the last digit and carries leftwards. A carry past interval 0 means every
    // sequence has been seen.
    int t = T - 1;
    while (t >= 0 && ++pick[t] == sets) pick[t--] = 0;
    if (t < 0) break;
  }
  return best;
}

// Whether the plan keeps every unit's minimum times and the reserve, and
// stops the units in repair.
void ExpectKept(const Station& station, const DayProfile& profile, const DayResult& result) {
  const DayPlan& plan = result.plan;
  const int N = station.UnitCount();
  const int T = profile.Intervals();
  for (int t = 0; t < T; ++t) {
    double offered = 0;
    double load = 0;
    for (int u = 1; u <= N; ++u) {
      load += plan.Load(t, u);
      if (!plan.Runs(t, u)) continue;
      EXPECT_FALSE(Repaired(profile, u, t)) << "unit " << u << " interval " << t;
      // The unit's front allowed load is what it offers towards the reserve, matching
      // LeastWaterBySequences.
      offered += AllowedLoads(station, u).front().power;
    }
    // The loads must sum to result.power, the levels actually planned, which may differ from the
    // asked powers when rounding is on.
    EXPECT_EQ(load, result.power[t]) << "interval " << t;
    if (!profile.reserve.empty()) {
      EXPECT_GE(offered - result.power[t], profile.reserve[t]) << "interval " << t;
    }
  }
  for (int u = 1; u <= N; ++u) {
    bool state =
        u - 1 < static_cast<int>(profile.runningBefore.size()) && profile.runningBefore[u - 1];
    // A spell already running at the day's start is not measured, since since stays -1 until the
    // first change.
    int since = -1;  // the interval the present spell began, -1 before the day
    // The loop runs one step past the last interval to close the final spell. The t < T test then
    // leaves that last spell unchecked.
    for (int t = 0; t <= T; ++t) {
      if (t < T && plan.Runs(t, u) == state) continue;
      const int need = state ? station.units[u - 1].minRunning : station.units[u - 1].minStopped;
      if (since >= 0 && t < T) {
        EXPECT_GE(t - since, need) << "unit " << u << " spell from " << since;
      }
      if (t == T) break;
      state = !state;
      since = t;
    }
  }
}

// The least flow of every running set at every level against every
// combination of the set's allowed loads, the passes made side by side.
TEST(RunningSets, LeastFlowIsTheLeastOverTheSetsLoads) {
  std::mt19937_64 rng(3);
  for (int n = 0; n < 3; ++n) {
    Station station = RandomStation(rng, 4);
    station.units[1].restriction.zones = {{20, 40}};
    // RunningSets is built here with WorkSharing{2, true}, and Prepare below receives every
    // non-empty set at once.
    const RunningSets sets(station, WorkSharing{2, true});
    std::vector<UnitSet> all;
    // All 15 non-empty sets of four units. Set s is stored at all[s-1], with bit k meaning unit
    // k+1.
    for (unsigned set = 1; set < 16; ++set)
      all.push_back({(set & 1) != 0, (set & 2) != 0, (set & 4) != 0, (set & 8) != 0});
    sets.Prepare(all);
    // The station's levels are expected to number SumPmax/10.
    ASSERT_EQ(sets.Levels().size(), static_cast<std::size_t>(SumPmax(station) / 10));
    for (unsigned set = 1; set < 16; ++set) {
      for (double power : sets.Levels()) {
        const double least = LeastFlowByCombination(station, set, power);
        const std::optional<double> flow = sets.LeastFlow(all[set - 1], power);
        if (!std::isfinite(least)) {
          EXPECT_FALSE(flow.has_value()) << set << " at " << power;
          continue;
        }
        ASSERT_TRUE(flow.has_value()) << set << " at " << power;
        EXPECT_NEAR(*flow, least, 1e-9 * least) << set << " at " << power;
        const Distribution d = sets.Distribute(all[set - 1], power);
        // Distribute gives a positive load to each member of the set and none to the others.
        for (int u = 1; u <= 4; ++u) EXPECT_EQ(d.load[u - 1] > 0, ((set >> (u - 1)) & 1) != 0);
        EXPECT_NEAR(d.flowSum, least, 1e-9 * least);
      }
    }
  }
}

// No start costs, minimum times, reserve or repair are set, so the day plan should match the
// hour-by-hour pass interval by interval.
TEST(DayPlan, WithoutStartCostsOrMinimumTimesEqualsTheHourByHourPass) {
  std::mt19937_64 rng(24);
  for (int day = 0; day < 6; ++day) {
    const Station station = RandomStation(rng, 3 + day % 3);
    DayProfile profile;
    profile.power = RandomPowers(rng, station, 12);
    const DayResult result = PlanDay(station, profile);
    EXPECT_TRUE(result.exact);
    const DayPlan& plan = result.plan;
    const DayPlan& alone = result.hourByHour;
    for (int t = 0; t < profile.Intervals(); ++t)
      EXPECT_NEAR(plan.flowSum[t], alone.flowSum[t], 1e-9 * alone.flowSum[t] + 1e-12)
          << "day " << day << " interval " << t;
    EXPECT_NEAR(plan.Water(), alone.Water(), 1e-9 * alone.Water());
    // With no start costs set, the plan spends no water on starts.
    EXPECT_EQ(plan.startWater, 0);
  }
}

// With starts dearer than any water the flows take, the plan makes the
// fewest starts any feasible plan makes; where every unit runs before the day
// and all of them can carry every interval, it starts none.
TEST(DayPlan, HugeStartCostsMakeTheFewestStarts) {
  std::mt19937_64 rng(7);
  for (int day = 0; day < 6; ++day) {
    Station station = RandomStation(rng, 3);
    // At 1e12 per start, floor(water / 1e12) counts the starts as long as the flow water stays
    // below 1e12.
    for (StationUnit& unit : station.units) unit.startCost = 1e12;
    DayProfile profile;
    profile.power = RandomPowers(rng, station, 6);
    if (day % 2 == 1) {
      profile.runningBefore.assign(3, true);
      for (double& power : profile.power) {
        while (!std::isfinite(LeastFlowByCombination(station, 7, power))) power += 10;
      }
    }
    const DayResult result = PlanDay(station, profile);
    const double least = LeastWaterBySequences(station, profile);
    EXPECT_EQ(std::floor(result.plan.Water() / 1e12), std::floor(least / 1e12)) << "day " << day;
    if (day % 2 == 1) {
      // All three units ran before the day and can carry every interval, so the fewest starts is
      // none.
      EXPECT_EQ(result.plan.starts, 0) << "day " << day;
    }
  }
}

// 3 units and 6 intervals: the plan's water is the least over all 8^6
// sequences of running sets; where none is feasible, the day is refused.
TEST(DayPlan, IsTheLeastOverEverySequenceOfRunningSets) {
  std::mt19937_64 rng(2024);
  int planned = 0;
  int refused = 0;
  for (int day = 0; day < 12; ++day) {
    auto Int = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Station station = RandomStation(rng, 3);
    for (StationUnit& unit : station.units) {
      unit.startCost = Int(0, 3) * 5000.0;
      unit.minRunning = Int(1, 3);
      unit.minStopped = Int(1, 3);
    }
    DayProfile profile;
    // Alternating 60- and 15-minute intervals changes the weight of flow water against the fixed
    // start costs.
    profile.minutes = day % 2 == 0 ? 60 : 15;
    profile.power = RandomPowers(rng, station, 6);
    if (day % 3 == 0) {
      profile.reserve.assign(6, 0);
      for (double& r : profile.reserve) r = Int(0, 2) * 10.0;
    }
    if (day % 4 == 1) profile.runningBefore = {true, false, Int(0, 1) == 1};
    // Empty rows mean no repair. Unit 2 is in repair at intervals 2 and 3.
    if (day % 4 == 2) profile.repair = {{}, {false, false, true, true, false, false}, {}};
    const double least = LeastWaterBySequences(station, profile);
    if (!std::isfinite(least)) {
      EXPECT_THROW(PlanDay(station, profile), EDayPlanError) << "day " << day;
      ++refused;
      continue;
    }
    DayPlanOptions options;
    // The sharing option alternates between days, and the plan's water must equal the brute-force
    // least under both.
    options.sharing = day % 2 == 0 ? WorkSharing{1, false} : WorkSharing{2, true};
    const DayResult result = PlanDay(station, profile, options);
    EXPECT_NEAR(result.plan.Water(), least, 1e-9 * least) << "day " << day;
    ExpectKept(station, profile, result);
    ++planned;
  }
  // Both counts guard that the draws really exercise the planned and the refused branches.
  EXPECT_GE(planned, 6);
  EXPECT_GE(refused, 1);
}

TEST(DayPlan, KeepsMinimumTimesReserveAndRepairInEveryInterval) {
  std::mt19937_64 rng(96);
  int planned = 0;
  for (int day = 0; day < 8; ++day) {
    auto Int = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Station station = RandomStation(rng, 5);
    for (StationUnit& unit : station.units) {
      unit.startCost = Int(0, 2) * 2000.0;
      unit.minRunning = Int(1, 4);
      unit.minStopped = Int(1, 4);
    }
    DayProfile profile;
    // The shape below peaks near 0.95·top, and top is SumPmax - 40. This leaves room above every
    // interval's power, although the reserve of 20 may still refuse a day.
    const double top = SumPmax(station) - 40;
    for (int t = 0; t < 24; ++t)  // a night trough and two peaks
      profile.power.push_back(
          std::round((0.5 + 0.25 * std::sin(t / 3.8) + 0.2 * std::sin(t / 1.9)) * top / 10) * 10);
    profile.reserve.assign(24, 20);
    // Rows are given for the first two units only. The first row is empty, and unit 2 is in repair
    // at intervals 8 to 11.
    profile.repair = {{}, std::vector<bool>(24, false)};
    for (int t = 8; t < 12; ++t) profile.repair[1][t] = true;
    // Refused days are skipped, but at least 5 of the 8 must be planned.
    try {
      const DayResult result = PlanDay(station, profile);
      ExpectKept(station, profile, result);
      ++planned;
    } catch (const EDayPlanError&) {
    }
  }
  EXPECT_GE(planned, 5);
}

// Two units: 10 ... 30 each, step 10; levels 60, 50 ... 10.
Station TwoUnits() {
  Station station;
  station.step = 10;
  station.limitsMode = 1;
  station.powerPoints = {0, 10, 20, 30};
  for (int u = 0; u < 2; ++u) {
    StationUnit unit;
    // Unit 2's flow is one above unit 1's at every positive load. For example, at 20 they take 10
    // and 11.
    unit.flow = {2, 6 + u, 10 + u, 15 + u};
    unit.pmin = 10;
    unit.pmax = 30;
    unit.head = 50;
    station.units.push_back(unit);
  }
  return station;
}

// Each case changes the two-unit day {20, 30}, and its labels are rebuilt afterwards. Intervals in
// the messages are counted from 1 and shown with their labels.
TEST(DayPlan, Refusals) {
  struct Case {
    const char* name;
    std::function<void(Station&, DayProfile&)> change;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"not a level",
       [](Station&, DayProfile& p) {
         // 25 falls between the levels 20 and 30.
         p.power = {20, 25};
       },
       "Интервал 2 (01:00): мощность 25 не является уровнем эквивалентной характеристики "
       "станции; ближайшие уровни: 20 и 30"},
      {"above every level", [](Station&, DayProfile& p) { p.power = {70}; },
       "Интервал 1 (00:00): мощность 70 не является уровнем эквивалентной характеристики "
       "станции; ближайший уровень: 60"},
      {"reserve",
       [](Station&, DayProfile& p) {
         // At 50 both units must run, offering 30 + 30 = 60. That leaves 10, short of the reserve
         // of 20.
         p.power = {20, 50}, p.reserve = {0, 20};
       },
       "Интервал 2 (01:00): резерв 20 недостижим: при мощности 50 работающие агрегаты дают не "
       "более 10"},
      {"every unit in repair",
       [](Station&, DayProfile& p) {
         p.power = {20, 20}, p.repair = {{false, true}, {false, true}};
       },
       "Интервал 2 (01:00): все агрегаты в ремонте"},
      {"no set carries it",
       [](Station&, DayProfile& p) {
         // With unit 1 in repair in interval 2, unit 2 alone carries at most 30, so 40 cannot be
         // met.
         p.power = {20, 40}, p.repair = {{false, true}, {}};
       },
       "Интервал 2 (01:00): мощность 40 не дает ни одно сочетание работающих агрегатов "
       "(допустимые нагрузки, запретные зоны, ремонт)"},
      {"minimum time",
       [](Station& s, DayProfile& p) {
         s.units[0].minStopped = 3;
         // Unit 2 is in repair all day. Unit 1 must stop for the one interval at 0 and then
         // restart, which minStopped 3 forbids.
         p.power = {30, 0, 30}, p.repair = {{}, {true, true, true}};
       },
       "Интервал 3 (02:00): мощность 30 нельзя нести, соблюдая минимальное время работы и "
       "простоя агрегатов"},
      {"minimum time below 1", [](Station& s, DayProfile&) { s.units[1].minRunning = 0; },
       "Агрегат 2: минимальное время работы 0 меньше одного интервала"},
      {"rows of another length", [](Station&, DayProfile& p) { p.reserve = {10}; },
       "Резерв задан для 1 интервалов, а в графике их 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Station station = TwoUnits();
    DayProfile profile;
    profile.power = {20, 30};
    c.change(station, profile);
    // The labels are built after the change, so their count follows the interval count the case
    // sets. Each label is the interval number with a leading zero below 10, then ":00".
    profile.labels.clear();
    for (int t = 0; t < profile.Intervals(); ++t)
      profile.labels.push_back((t < 10 ? "0" : "") + std::to_string(t) + ":00");
    ExpectError<EDayPlanError>([&] { PlanDay(station, profile); }, c.message);
  }
}

TEST(DayPlan, RoundsToTheNearestLevelAndListsWhatItChanged) {
  DayProfile profile;
  // 24 and 25 go to 20, and 26 goes to 30. 30 is already a level, and 64 lies above the top level
  // 60. Only the four changed intervals appear in rounded, each with its asked power and its
  // level.
  profile.power = {24, 25, 26, 30, 64};
  DayPlanOptions options;
  options.roundToLevels = true;
  const DayResult result = PlanDay(TwoUnits(), profile, options);
  EXPECT_EQ(result.power, (std::vector<double>{20, 20, 30, 30, 60}));
  ASSERT_EQ(result.rounded.size(), 4u);
  const std::vector<std::pair<int, double>> changed = {{0, 20}, {1, 20}, {2, 30}, {4, 60}};
  for (std::size_t k = 0; k < changed.size(); ++k) {
    EXPECT_EQ(result.rounded[k].interval, changed[k].first);
    EXPECT_EQ(result.rounded[k].asked, profile.power[changed[k].first]);
    EXPECT_EQ(result.rounded[k].level, changed[k].second);
  }
}

// Two units whose stops and starts are counted as the plan's: with a start
// cost the plan keeps a unit running where the hour-by-hour pass restarts it.
TEST(DayPlan, CountsStartsAndComparesWithTheOtherWays) {
  Station station = TwoUnits();
  for (StationUnit& unit : station.units) unit.startCost = 1e6;
  DayProfile profile;
  // 40 needs both units, since each carries at most 30. No unit runs before the day, so keeping
  // both running costs two starts. The hour-by-hour pass instead stops unit 2 at each 20 and
  // restarts it at the second 40, making three starts.
  profile.power = {20, 40, 20, 40};
  const DayResult result = PlanDay(station, profile);
  EXPECT_EQ(result.plan.starts, 2);  // both units start once and run all day
  EXPECT_EQ(result.plan.Running(2), 2);
  EXPECT_EQ(result.hourByHour.starts, 3);  // unit 2 stops at 20 and starts again
  EXPECT_EQ(result.hourByHour.startWater, 3e6);
  EXPECT_LT(result.plan.Water(), result.hourByHour.Water());
  ASSERT_TRUE(result.equalLoading.has_value());
  // Equal loading splits the first interval's 20 as 10 + 10 and keeps both units on all day. The
  // fewest-units way runs one unit at 20 and so restarts the second.
  EXPECT_EQ(result.equalLoading->Load(0, 1), 10);
  EXPECT_EQ(result.equalLoading->starts, 2);
  ASSERT_TRUE(result.fewestUnits.has_value());
  EXPECT_EQ(result.fewestUnits->Running(0), 1);
  EXPECT_EQ(result.fewestUnits->starts, 3);
}

// The ways the plan is compared with say the first rule of the day they do
// not keep; the plan itself keeps every one.
TEST(DayPlan, TheComparisonsSayWhichRuleTheyDoNotKeep) {
  const struct {
    int minStopped;
    double reserve;
    std::string hourByHour;  // what the hour-by-hour optimum does not keep
  } cases[] = {
      {1, 0, ""},
      {2, 0, "минимальное время простоя агрегата 2 — интервал 4 (03:00)"},
      {1, 15, "резерв — интервал 1 (00:00)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hourByHour);
    Station station = TwoUnits();
    for (StationUnit& unit : station.units) unit.minStopped = c.minStopped;
    DayProfile profile;
    profile.power = {20, 40, 20, 40};
    profile.labels = {"00:00", "01:00", "02:00", "03:00"};
    profile.reserve.assign(4, c.reserve);
    const DayResult result = PlanDay(station, profile);
    EXPECT_EQ(result.hourByHour.unkept, c.hourByHour);
    const RunningSets sets(station);
    const DayContext day{result.power, {}, sets};
    // Checked against the plan's own levels, the plan keeps every rule, so UnkeptRule returns an
    // empty text.
    EXPECT_EQ(UnkeptRule(station, profile, day, result.plan), "");
  }
}

// Says stop at its n-th question.
class StopAt : public PassControl {
 public:
  explicit StopAt(int n) : left_(n) {}
  bool Continue(int stage, int stages, long long, long long) override {
    ++asked;
    EXPECT_LE(stage, stages);
    // Answers continue n-1 times and stop on the n-th call.
    return --left_ > 0;
  }
  int asked = 0;

 private:
  int left_;
};

TEST(DayPlan, StopsWhereItsControlSaysStop) {
  DayProfile profile;
  profile.power = {20, 30, 40};
  for (int n : {1, 2, 4}) {
    StopAt control(n);
    DayPlanOptions options;
    options.control = &control;
    EXPECT_THROW(PlanDay(TwoUnits(), profile, options), ECancelled) << n;
    // asked equal to n shows the planner asks no further question after being told to stop.
    EXPECT_EQ(control.asked, n);
  }
  // A budget of 1000 questions is more than this three-interval day asks, so it is never told to
  // stop.
  StopAt never(1000);
  DayPlanOptions options;
  options.control = &never;
  EXPECT_NO_THROW(PlanDay(TwoUnits(), profile, options));
}

}  // namespace
}  // namespace hydro
