// A log of actual operation against the least flow: the tool's own optimum
// saves nothing, equal loading costs what the operating chart says, every
// record's least flow is the least over every combination of allowed loads,
// the period's totals, and the refusals.
#include "compute/actual/actual_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "compute/chart/operating_chart.h"
#include "compute/pass/station_pass.h"
#include "support/expect_error.h"
#include "tables/errors.h"

namespace hydro {
namespace {

using testing::ExpectError;

// Stations not alike: power points every g kW, units of different sizes with
// limits on and off the points (Pmax on the step), flows convex, flat in stretches or random (to
// quarters, so sums are exact), sometimes a forbidden zone.
Station RandomStation(std::mt19937_64& rng, int units) {
  auto Int = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Station station;
  station.step = std::vector<int>{1, 5, 10}[Int(0, 2)];
  station.limitsMode = 1;
  const int g = 10;
  const int points = Int(4, 8);
  for (int k = 0; k < points; ++k) station.powerPoints.push_back(k * g);
  for (int u = 0; u < units; ++u) {
    StationUnit unit;
    const int kind = Int(0, 2);  // convex, flat, random
    double q = Int(4, 20) / 4.0;
    for (int k = 0; k < points; ++k) {
      if (kind == 0) q = (Int(4, 20) + k * Int(8, 12) + k * k * Int(0, 3)) / 4.0;
      if (kind == 1 && Int(0, 2) == 0) q += Int(1, 40) / 4.0;
      if (kind == 2) q = Int(4, 400) / 4.0;
      unit.flow.emplace_back(q);
    }
    const int top = Int(2, points - 1);
    // Sometimes off the points, on the step (each stage's levels count down
    // from its units' Pmax summed by the step).
    const int h = station.step;
    unit.pmax = top * g - (h < g && Int(0, 2) == 0 ? h * Int(1, (g - 1) / h) : 0);
    unit.pmin = Int(0, 2) == 0 ? Int(1, std::min(2 * g, static_cast<int>(unit.pmax) - 1)) : 0;
    unit.head = Int(40, 90);
    if (Int(0, 4) == 0) unit.restriction.zones.push_back({double(g), double(2 * g)});
    station.units.push_back(unit);
  }
  return station;
}

// Records every 5 minutes of the given loads; NaN loads stay empty cells.
ActualLog LogOf(const std::vector<std::vector<double>>& loads,
                const std::vector<std::vector<bool>>& repair = {}) {
  ActualLog log;
  log.source = "Журнал «test»";
  log.timeColumn = "A («Время»)";
  const int N = loads.empty() ? 0 : static_cast<int>(loads[0].size());
  for (int u = 1; u <= N; ++u) log.loadColumns.push_back("P" + std::to_string(u));
  log.flowColumns.assign(N, "");
  for (std::size_t r = 0; r < loads.size(); ++r) {
    log.rows.push_back(static_cast<int>(r) + 2);
    log.seconds.push_back(static_cast<std::int64_t>(r) * 300);
    log.times.push_back("t" + std::to_string(r));
    for (int u = 0; u < N; ++u) {
      log.load.push_back(loads[r][u]);
      log.repair.push_back(!repair.empty() && repair[r][u]);
    }
  }
  return log;
}

TEST(ActualOperation, TheToolsOwnOptimumSavesNothing) {
  std::mt19937_64 rng(37);
  int records = 0;
  for (int s = 0; s < 40; ++s) {
    const Station station = RandomStation(rng, 2 + s % 4);
    const StationPass pass(station);
    const TextTable& SG_2 = pass.Table("SG_2");
    std::vector<std::vector<double>> loads;
    for (int row = 2; row < SG_2.RowCount(); ++row) {
      if (SG_2.Cell(1, row) == "—") continue;
      const Distribution d = pass.Distribute(SG_2.Cell(0, row));
      loads.emplace_back(d.load.Values());
    }
    if (loads.size() < 2) continue;
    const ActualAnalysis a = AnalyseActual(station, LogOf(loads));
    for (const ActualRecord& record : a.records) {
      ASSERT_TRUE(record.least) << "station " << s << " row " << record.row;
      EXPECT_EQ(record.flow, *record.least) << "station " << s << " row " << record.row;
      ++records;
    }
    EXPECT_EQ(a.saved, 0) << "station " << s;
    EXPECT_EQ(a.water, a.leastWater) << "station " << s;
  }
  EXPECT_GT(records, 200);
}

TEST(ActualOperation, AllUnitsEquallyLoadedCostWhatTheOperatingChartSays) {
  std::mt19937_64 rng(2037);
  int compared = 0;
  for (int s = 0; s < 40; ++s) {
    Station station = RandomStation(rng, 2 + s % 4);
    for (StationUnit& unit : station.units) unit.restriction.zones.clear();
    const StationPass pass(station);
    const BackwardPassSettings settings = pass.DistributionSettings();
    const OperatingChart chart =
        BuildOperatingChart(settings, {pass.Tables(), pass.Table("SG_O"), pass.Table("SG_1"),
                                       pass.Table("SG_2"), pass.Table("SG_Nap")});
    std::vector<std::vector<double>> loads;
    std::vector<std::size_t> levels;
    for (std::size_t i = 0; i < chart.Levels(); ++i) {
      if (!chart.equalFlow[i]) continue;
      loads.emplace_back(station.UnitCount(), chart.power[i] / station.UnitCount());
      levels.push_back(i);
    }
    if (loads.size() < 2) continue;
    const ActualAnalysis a = AnalyseActual(station, LogOf(loads));
    for (std::size_t k = 0; k < levels.size(); ++k) {
      const ActualRecord& record = a.records[k];
      EXPECT_EQ(record.flow, *chart.equalFlow[levels[k]]) << "station " << s << " record " << k;
      EXPECT_EQ(record.least, chart.flowSum[levels[k]]) << "station " << s << " record " << k;
      ++compared;
    }
  }
  EXPECT_GT(compared, 100);
}

// The least flow of the units at an exact total over every combination of
// their allowed loads (repair marks stop a unit); nothing when none sums to it.
std::optional<double> LeastByCombination(const Station& station, const std::vector<bool>& repair,
                                         double total) {
  std::vector<std::vector<std::pair<double, double>>> options;
  for (std::size_t u = 0; u < station.units.size(); ++u) {
    const StationUnit& unit = station.units[u];
    options.push_back({{0, 0}});
    if (repair[u]) continue;
    for (std::size_t k = 0; k < station.powerPoints.size(); ++k) {
      const double p = station.powerPoints[k];
      if (p <= 0 || p < unit.pmin || p > unit.pmax || !unit.flow[k]) continue;
      if (InForbiddenZone(unit.restriction.zones, p)) continue;
      options.back().push_back({p, *unit.flow[k]});
    }
  }
  double best = std::numeric_limits<double>::infinity();
  std::function<void(std::size_t, double, double)> walk = [&](std::size_t u, double p, double q) {
    if (u == options.size()) {
      if (p == total) best = std::min(best, q);
      return;
    }
    for (const auto& [load, flow] : options[u]) walk(u + 1, p + load, q + flow);
  };
  walk(0, 0, 0);
  return std::isinf(best) ? std::nullopt : std::optional<double>(best);
}

// The least flow at any total: a reached level's own, else the straight line
// between the nearest reached levels around it (the grid SumPmax, SumPmax - h,
// ... above 0, and 0 with every unit stopped).
std::optional<double> LeastAt(const Station& station, const std::vector<bool>& repair,
                              double total) {
  double sumPmax = 0;
  for (const StationUnit& unit : station.units) sumPmax += unit.pmax;
  std::vector<std::pair<double, double>> reached;  // (level, least), from the greatest down
  for (double level = sumPmax; level > 0; level -= station.step)
    if (const auto least = LeastByCombination(station, repair, level))
      reached.push_back({level, *least});
  reached.push_back({0, 0});
  for (std::size_t i = 0; i < reached.size(); ++i) {
    if (reached[i].first == total) return reached[i].second;
    if (reached[i].first > total) continue;
    if (i == 0) return std::nullopt;
    const auto [high, highFlow] = reached[i - 1];
    const auto [low, lowFlow] = reached[i];
    return lowFlow + (highFlow - lowFlow) * (total - low) / (high - low);
  }
  return std::nullopt;
}

TEST(ActualOperation, LeastFlowOfEveryRecordIsTheLeastOverEveryCombination) {
  std::mt19937_64 rng(737);
  auto Int = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int onLevels = 0, between = 0, unreached = 0;
  for (int s = 0; s < 60; ++s) {
    const Station station = RandomStation(rng, 2 + s % 3);
    const int N = station.UnitCount();
    std::vector<std::vector<double>> loads;
    std::vector<std::vector<bool>> repair;
    for (int r = 0; r < 30; ++r) {
      loads.emplace_back(N, 0.0);
      repair.emplace_back(N, false);
      for (int u = 0; u < N; ++u) {
        const StationUnit& unit = station.units[u];
        const int kind = Int(0, 9);
        if (kind == 0) repair[r][u] = true;
        if (kind >= 1 && kind <= 5)  // a power point within Pmax
          loads[r][u] = Int(0, static_cast<int>(unit.pmax) / 10) * 10.0;
        if (kind >= 6) loads[r][u] = Int(1, static_cast<int>(unit.pmax));  // anywhere
      }
    }
    const ActualAnalysis a = AnalyseActual(station, LogOf(loads, repair));
    for (int r = 0; r < 30; ++r) {
      const ActualRecord& record = a.records[r];
      const std::optional<double> expected = LeastAt(station, repair[r], record.power);
      const std::string where = "station " + std::to_string(s) + " record " + std::to_string(r);
      std::string shown = " h " + std::to_string(station.step);
      for (int u = 0; u < N; ++u) {
        const StationUnit& unit = station.units[u];
        shown += " | unit " + std::to_string(u + 1) + (repair[r][u] ? " repair" : "") + " pmin " +
                 std::to_string(unit.pmin) + " pmax " + std::to_string(unit.pmax) + " zones " +
                 std::to_string(unit.restriction.zones.size()) + " flows";
        for (const auto& q : unit.flow) shown += " " + std::to_string(*q);
      }
      ASSERT_EQ(record.least.has_value(), expected.has_value())
          << where << ": total " << record.power << ", least " << expected.value_or(-1) << shown;
      if (!expected) {
        ++unreached;
        continue;
      }
      EXPECT_NEAR(*record.least, *expected, 1e-9 * (1 + *expected)) << where;
      (LeastByCombination(station, repair[r], record.power) ? onLevels : between) += 1;
    }
  }
  EXPECT_GT(onLevels, 300);
  EXPECT_GT(between, 100);
  EXPECT_GT(unreached, 5);
}

// Two units, points 0 ... 30 every 10, flows rising, Pmax 30 and 20, a zone
// on unit 2 from 5 to 15, Pmin 5 on unit 1.
Station TwoUnits() {
  Station station;
  station.step = 10;
  station.limitsMode = 1;
  station.powerPoints = {0, 10, 20, 30};
  StationUnit one;
  one.flow = {2.0, 10.0, 21.0, 33.0};
  one.pmin = 5;
  one.pmax = 30;
  one.head = 50;
  StationUnit two;
  two.flow = {3.0, 11.0, 20.0, 31.0};
  two.pmax = 20;
  two.head = 50;
  two.restriction.zones = {{5, 15}};
  station.units = {one, two};
  return station;
}

TEST(ActualOperation, PeriodTotalsGapsRepeatsStartsAndWorstHours) {
  const Station station = TwoUnits();
  // Records 5 minutes apart, one repeated, one with a unit not logged, a gap
  // of two records; unit 2 starts twice, unit 1 once.
  const double x = std::nan("");
  ActualLog log =
      LogOf({{10, 0}, {10, 10}, {10, 10}, {20, 0}, {x, 10}, {20, 10}, {30, 20}, {0, 20}});
  log.seconds = {0, 300, 300, 600, 900, 1800, 3600, 3900};
  const ActualAnalysis a = AnalyseActual(station, log);
  EXPECT_EQ(a.stepSeconds, 300);
  EXPECT_EQ(a.Duplicates(), 1);
  EXPECT_EQ(a.Incomplete(), 1);
  EXPECT_EQ(a.counted, 6);
  ASSERT_EQ(a.gaps.size(), 2u);
  EXPECT_EQ(a.gaps[0].row, 7);
  EXPECT_EQ(a.gaps[0].missing, 2);
  EXPECT_EQ(a.gaps[1].missing, 5);
  // Unit 2 at 10 lies in its zone; unit 1 at 10 is no fault (Pmin 5).
  ASSERT_EQ(a.outside.size(), 2u);
  for (const LoadOutside& o : a.outside) EXPECT_EQ(o.unit, 2) << o.why;
  EXPECT_EQ(a.outside[0].why, "в запретной зоне 5…15");
  // Starts: unit 2 at rows 3 and 7 (after stopping at row 5), unit 1 never
  // stops before its last record: none.
  EXPECT_EQ(a.starts, 2);
  // The water of the counted records, each 300 s, as the flows sum.
  double water = 0, least = 0, compared = 0;
  for (const ActualRecord& r : a.records) {
    if (r.kind != ActualRecord::Kind::kCounted) continue;
    water += r.flow * 300;
    if (r.least) {
      least += *r.least * 300;
      compared += r.flow * 300;
    }
  }
  EXPECT_DOUBLE_EQ(a.water, water);
  EXPECT_DOUBLE_EQ(a.leastWater, least);
  EXPECT_DOUBLE_EQ(a.saved, compared - least);
  EXPECT_GT(a.saved, 0);
  ASSERT_TRUE(a.savedPercent);
  EXPECT_DOUBLE_EQ(*a.savedPercent, (compared - least) / compared * 100);
  // Record (10, 10): 10 + 11 = 21 against the least at 20, which no
  // stop-and-load combination beats.
  EXPECT_EQ(a.records[1].flow, 21);
  EXPECT_EQ(a.records[1].least, LeastByCombination(station, {false, false}, 20));
  // The worst hour first; the hours by their first record.
  ASSERT_FALSE(a.worstHours.empty());
  for (std::size_t i = 1; i < a.worstHours.size(); ++i)
    EXPECT_GE(a.worstHours[i - 1].excess, a.worstHours[i].excess);
}

TEST(ActualOperation, RefusesALogThatDoesNotFitTheStation) {
  struct Case {
    const char* name;
    std::function<void(Station&, ActualLog&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"a unit the station has not",
       [](Station&, ActualLog& log) {
         log.loadColumns.push_back("D («Агрегат 3»)");
         log.flowColumns.emplace_back();
         std::vector<double> load;
         for (std::size_t r = 0; r < log.Records(); ++r) {
           load.insert(load.end(), {log.load[r * 2], log.load[r * 2 + 1], 0.0});
         }
         log.load = load;
         log.repair.assign(load.size(), 0);
       },
       "Журнал «test», столбец D («Агрегат 3»): это нагрузка агрегата 3, а на станции 2 "
       "агрегатов"},
      {"a unit missing", [](Station&, ActualLog& log) { log.loadColumns[1].clear(); },
       "Журнал «test»: нет столбца нагрузки агрегата 2 (на станции 2 агрегатов)"},
      {"time going back", [](Station&, ActualLog& log) { log.seconds[2] = 100; },
       "Журнал «test», строка 4, столбец A («Время»): время «t2» раньше времени строки 3 («t1»)"},
      {"above Pmax", [](Station&, ActualLog& log) { log.load[3] = 25; },
       "Журнал «test», строка 3, столбец P2: нагрузка 25 кВт выше Pmax агрегата 2 (20 кВт)"},
      {"negative", [](Station&, ActualLog& log) { log.load[0] = -1; },
       "Журнал «test», строка 2, столбец P1: нагрузка агрегата 1 должна быть числом не меньше "
       "нуля"},
      {"off the characteristic",
       [](Station& station, ActualLog& log) {
         station.units[0].pmax = 35;
         log.load[0] = 32;
       },
       "Журнал «test», строка 2, столбец P1: характеристика агрегата 1 не даёт расхода при "
       "нагрузке 32 кВт"},
      {"loaded in repair",
       [](Station& station, ActualLog&) { station.units[1].restriction.inRepair = true; },
       "Журнал «test», строка 2, столбец P2: агрегат 2 в ремонте по данным станции, а журнал "
       "даёт ему 10 кВт; снимите отметку ремонта или впишите «ремонт»"},
      {"negative measured flow",
       [](Station&, ActualLog& log) {
         log.stationFlowColumn = "F («Расход ГЭС»)";
         log.stationFlow.assign(log.Records(), 30.0);
         log.stationFlow[1] = -2;
       },
       "Журнал «test», строка 3, столбец F («Расход ГЭС»): измеренный расход должен быть "
       "числом не меньше нуля"},
      {"one unit",
       [](Station& station, ActualLog& log) {
         station.units.pop_back();
         log.loadColumns.pop_back();
       },
       "Анализ работы сравнивает распределения нагрузки: нужно не меньше двух агрегатов, а на "
       "станции 1"},
      {"no step", [](Station&, ActualLog& log) { log.seconds.assign(log.Records(), 0); },
       "Журнал «test»: в журнале нет двух записей в разное время: шаг записи не виден"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Station station = TwoUnits();
    ActualLog log = LogOf({{10, 10}, {20, 10}, {30, 0}});
    c.change(station, log);
    ExpectError<EInvalidInput>([&] { AnalyseActual(station, log); }, c.message);
  }
}

}  // namespace
}  // namespace hydro
