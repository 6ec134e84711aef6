#include "compute/chart/operating_chart.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "compute/pass/fast_backward_pass.h"
#include "compute/pass/forward_pass.h"
#include "compute/pass/stage_tables.h"
#include "support/station.h"
#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

using testing::StationInput;
using testing::StationTables;

OperatingChart Chart(StationTables& s, OperatingChartFigures figures = OperatingChartFigures::All) {
  const BackwardPassSettings settings{
      s.settings.N, s.settings.M, s.settings.h, s.settings.mode, {}};
  return BuildOperatingChart(settings, {s.owner, s.SG_O, s.SG_1, s.SG_2, s.SG_Nap}, nullptr,
                             figures);
}

// The chart that keeps only the running counts shows the full chart's levels,
// flow sums, efficiencies and units running.
::testing::AssertionResult RunningChartAgrees(StationTables& s, const OperatingChart& full) {
  const OperatingChart brief = Chart(s, OperatingChartFigures::Running);
  if (!brief.load.empty() || !brief.flow.empty())
    return ::testing::AssertionFailure() << "the units' loads are kept";
  if (brief.powerText != full.powerText || brief.power != full.power ||
      brief.flowSum != full.flowSum || brief.efficiency != full.efficiency)
    return ::testing::AssertionFailure() << "levels, flow sums or efficiencies differ";
  for (std::size_t i = 0; i < full.Levels(); ++i)
    if (brief.Running(i) != full.Running(i))
      return ::testing::AssertionFailure()
             << "level " << full.powerText[i] << ": " << brief.Running(i) << " running, not "
             << full.Running(i);
  return ::testing::AssertionSuccess();
}

Distribution Backward(StationTables& s, std::string_view power) {
  return DistributeLoad({s.settings.N, s.settings.M, s.settings.h, s.settings.mode, power},
                        {s.owner, s.SG_O, s.SG_1, s.SG_2});
}

struct Failure {
  std::string kind;
  std::string message;
};

// The chart agrees with the backward pass at every level: the same loads,
// flows and sums, or the error of the first level the backward pass refuses.
::testing::AssertionResult AgreesWithBackwardPass(StationTables& s) {
  std::optional<Failure> expected;
  // One unit: no stage table to walk, whatever SG_2 holds.
  if (s.settings.N == 1) {
    const EStageTableMissing refused = SingleUnitDistribution();
    expected = Failure{refused.Kind(), refused.what()};
  }
  std::vector<Distribution> levels;
  for (int row = 2; row < s.SG_2.RowCount() && !expected; ++row) {
    if (s.SG_2.Cell(1, row) == "—") continue;  // unreachable: no distribution, not charted
    try {
      levels.push_back(Backward(s, s.SG_2.Cell(0, row)));
    } catch (const Exception& e) {
      expected = Failure{e.Kind(), e.what()};
    }
  }
  OperatingChart chart;
  try {
    chart = Chart(s);
  } catch (const Exception& e) {
    if (!expected) return ::testing::AssertionFailure() << "chart failed: " << e.what();
    if (expected->kind != e.Kind() || expected->message != e.what())
      return ::testing::AssertionFailure()
             << "chart failed with " << e.Kind() << " " << e.what() << ", backward pass with "
             << expected->kind << " " << expected->message;
    return ::testing::AssertionSuccess();
  }
  if (expected)
    return ::testing::AssertionFailure()
           << "chart made, backward pass failed: " << expected->message;
  if (chart.Levels() != levels.size())
    return ::testing::AssertionFailure() << chart.Levels() << " levels, not " << levels.size();
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Distribution& d = levels[i];
    std::ostringstream where;
    where << "level " << chart.powerText[i];
    if (chart.flowSum[i] != d.flowSum)
      return ::testing::AssertionFailure()
             << where.str() << ": sum " << chart.flowSum[i] << " not " << d.flowSum;
    for (int u = 1; u <= chart.units; ++u)
      if (chart.Load(i, u) != d.load[u - 1] || chart.Flow(i, u) != d.flow[u - 1])
        return ::testing::AssertionFailure()
               << where.str() << ", unit " << u << ": " << chart.Load(i, u) << "/"
               << chart.Flow(i, u) << " not " << d.load[u - 1] << "/" << d.flow[u - 1];
  }
  return ::testing::AssertionSuccess();
}

// What DistributeLoad gives, or its error as "kind: message".
template <typename Distribute>
std::string Outcome(Distribute distribute) {
  try {
    const Distribution d = distribute();
    std::ostringstream text;
    text << d.flowSum << ":";
    for (std::size_t u = 0; u < d.load.Length(); ++u) text << " " << d.load[u] << "/" << d.flow[u];
    return text.str();
  } catch (const Exception& e) {
    return std::string(e.Kind()) + ": " + e.what();
  }
}

// Nothing where the chart is made, else its error as "kind: message".
template <typename Make>
std::string ChartOutcome(Make make) {
  try {
    make();
    return "";
  } catch (const Exception& e) {
    return std::string(e.Kind()) + ": " + e.what();
  }
}

// The walk that reads the tables as far as it goes agrees with the backward
// pass for every level and a power that is none, asked in any order; so do
// the walks of the first k units (stage k - 1 read as SG_2) that share what
// they read, as the sets of a chain do.
::testing::AssertionResult WalksAgreeWithBackwardPass(StationTables& s, std::mt19937_64& rng) {
  std::vector<std::string> powers = {"7", "abc"};
  for (int row = 2; row < s.SG_2.RowCount(); ++row) powers.emplace_back(s.SG_2.Cell(0, row));
  LevelSearches shared;
  for (int k = s.settings.N; k >= 1; --k) {
    const TextTable* last = k == s.settings.N ? &s.SG_2 : FindStageTable(s.owner, k - 1);
    if (last == nullptr) break;
    const BackwardPassSettings settings{k, s.settings.M, s.settings.h, s.settings.mode, {}};
    const BackwardPassTables tables{s.owner, s.SG_O, s.SG_1, *last};
    const BackwardWalk walk(settings, tables, k == s.settings.N ? nullptr : &shared);
    std::shuffle(powers.begin(), powers.end(), rng);
    for (const std::string& power : powers) {
      BackwardPassSettings asked = settings;
      asked.powerText = power;
      const std::string expected = Outcome([&] { return DistributeLoad(asked, tables); });
      const std::string got = Outcome([&] { return walk.Distribute(power); });
      if (got != expected)
        return ::testing::AssertionFailure()
               << k << " units, power " << power << ": " << got << ", backward pass: " << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

void RunForward(StationTables& s) {
  ForwardPassTables tables = s.Tables();
  ForwardPass(s.settings, tables, s.arrays);
}

// Two units with Pmax 20, step 10, head 100, power points 0, 10, 20; flows
// unit 1: 5, 10, 20 and unit 2: 5, 12, 16. The backward pass gives at
//   40: loads 20, 20, flows 20 + 16 = 36
//   30: loads 10, 20, flows 10 + 16 = 26
//   20: unit 2 alone at 20 (the single-unit rule keeps it: 16 < 20), flow 16
//   10: unit 1 alone at 10 (10 < 12), flow 10
// Shared equally each unit takes P / 2:
//   40: 20 + 16 = 36;  30: 15 + 14 = 29 (half way between the points);
//   20: 10 + 12 = 22;  10: 7,5 + 8,5 = 16.
StationInput TwoUnits(const char* pmin = "0") {
  StationInput in;
  in.points = {"0", "10", "20"};
  in.flows = {{"5", "10", "20"}, {"5", "12", "16"}};
  in.pmin = {pmin};
  in.pmax = {"20"};
  in.heads = {"100"};
  in.h = 10;
  in.mode = 0;
  return in;
}

TEST(OperatingChart, SavesAgainstEqualLoadingOnTwoUnitsWorkedByHand) {
  StationTables s;
  s.Fill(TwoUnits());
  RunForward(s);
  const OperatingChart chart = Chart(s);
  ASSERT_EQ(chart.Levels(), 4u);
  const std::vector<std::string> powers = {"40", "30", "20", "10"};
  const std::vector<double> optimal = {36, 26, 16, 10};
  const std::vector<double> equal = {36, 29, 22, 16};
  const std::vector<double> savedPercent = {0, 300.0 / 29, 600.0 / 22, 600.0 / 16};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(powers[i]);
    EXPECT_EQ(chart.powerText[i], powers[i]);
    EXPECT_EQ(chart.flowSum[i], optimal[i]);
    ASSERT_TRUE(chart.equalFlow[i].has_value());
    EXPECT_DOUBLE_EQ(*chart.equalFlow[i], equal[i]);
    const auto saved = chart.Saved(i);
    ASSERT_TRUE(saved.has_value());
    EXPECT_DOUBLE_EQ(saved->flow, equal[i] - optimal[i]);
    EXPECT_NEAR(*saved->percent, savedPercent[i], 1e-12);
  }
  EXPECT_EQ(chart.Load(2, 1), 0);
  EXPECT_EQ(chart.Load(2, 2), 20);
  EXPECT_EQ(chart.Load(3, 1), 10);
  EXPECT_EQ(chart.Load(3, 2), 0);
  // Where the backward pass's flow is the least flow of the stage, the
  // station's efficiency is the one SG_2 shows.
  for (int i : {0, 1}) EXPECT_EQ(FixedText(*chart.efficiency[i]), s.SG_2.Cell(3, i + 2));
}

TEST(OperatingChart, AShareOutsideAUnitsLimitsHasNoEqualLoadingFlow) {
  StationTables s;
  s.Fill(TwoUnits("6"));  // the share 5 of the level 10 lies below Pmin
  RunForward(s);
  const OperatingChart chart = Chart(s);
  ASSERT_EQ(chart.Levels(), 4u);
  EXPECT_TRUE(chart.equalFlow[2].has_value());
  EXPECT_FALSE(chart.equalFlow[3].has_value());
  EXPECT_FALSE(chart.Saved(3).has_value());
  EXPECT_EQ(chart.flowSum[3], 10);  // the distribution itself is still there
}

TEST(OperatingChart, OneUnitIsRefusedAsTheBackwardPassRefusesIt) {
  StationTables s;
  StationInput in = TwoUnits();
  in.flows.pop_back();
  s.Fill(in);
  RunForward(s);
  std::string expected;
  try {
    Backward(s, "10");
  } catch (const EStageTableMissing& e) {
    expected = e.what();
  }
  ASSERT_FALSE(expected.empty());
  try {
    Chart(s);
    ADD_FAILURE() << "no error";
  } catch (const EStageTableMissing& e) {
    EXPECT_EQ(e.what(), expected);
  }
}

TEST(EqualLoading, InterpolatesBetweenPowerPointsInAnyColumnOrder) {
  // Points given out of order, 10 twice (its last column counts).
  const EqualLoading equal({20, 10, 0, 10}, {{20, 99, 5, 10}}, {0}, {20});
  EXPECT_EQ(equal.TotalFlow(10), 10);
  EXPECT_EQ(equal.TotalFlow(15), 15);
  EXPECT_EQ(equal.TotalFlow(2.5), 6.25);
  EXPECT_EQ(equal.TotalFlow(0), 5);
  EXPECT_FALSE(equal.TotalFlow(21).has_value());  // beyond Pmax
  const EqualLoading shortCurve({0, 10}, {{5, 10}}, {0}, {20});
  EXPECT_FALSE(shortCurve.TotalFlow(15).has_value());  // beyond the last point
  EXPECT_FALSE(EqualLoading({}, {}, {}, {}).TotalFlow(10).has_value());
  EXPECT_FALSE(SavedAgainstEqual(std::nullopt, {10}, {3}, 3).has_value());
  EXPECT_FALSE(SavedAgainstEqual(0.0, {0}, {0}, 0)->percent.has_value());
  // A unit loaded without a flow: the backward pass found no power point for it.
  EXPECT_FALSE(SavedAgainstEqual(20.0, {10, 5}, {3, 0}, 3).has_value());
  EXPECT_EQ(SavedAgainstEqual(20.0, {10, 0}, {15, 0}, 15)->flow, 5);
}

TEST(OperatingChart, AgreesWithTheBackwardPassOnSmoothStations) {
  for (const auto& [units, pmax, step, h] :
       std::vector<std::array<int, 4>>{{2, 100, 10, 10}, {4, 60, 5, 5}, {6, 30, 1, 1}}) {
    StationTables s;
    s.Fill(testing::SmoothStation(units, pmax, step, h));
    RunForward(s);
    EXPECT_TRUE(AgreesWithBackwardPass(s)) << units << " units";
    std::mt19937_64 rng(units);
    EXPECT_TRUE(WalksAgreeWithBackwardPass(s, rng)) << units << " units";
    EXPECT_TRUE(RunningChartAgrees(s, Chart(s))) << units << " units";
    EXPECT_EQ(Chart(s).Levels(), static_cast<std::size_t>(units * pmax / h));
  }
}

// Small stations with few distinct flows (many equal totals, single loaded
// units), power points repeated or out of order, limits off the grid, and
// tables changed after the pass as a user may change them.
TEST(OperatingChart, AgreesWithTheBackwardPassOnRandomStations) {
  std::mt19937_64 rng(7);
  auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; };
  auto integer = [&](int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng); };
  int charts = 0;
  int failures = 0;
  for (int k = 0; k < 400; ++k) {
    StationInput in;
    const int N = integer(1, 5);
    in.h = chance(0.5) ? 10 : integer(1, 12);
    in.mode = chance(0.2) ? 0 : 1;
    int largest = 0;
    for (int u = 0; u < (in.mode == 0 ? 1 : N); ++u) {
      const int steps = integer(1, 5);
      largest = std::max(largest, steps * in.h);
      in.pmin.push_back(std::to_string(integer(0, 1) * in.h));
      in.pmax.push_back(chance(0.05) ? std::to_string(steps * in.h) + ",5"
                                     : std::to_string(steps * in.h));
      in.heads.push_back(chance(0.03) ? "0" : std::to_string(integer(40, 120)));
    }
    for (int p = 0; p <= largest; p += in.h) in.points.push_back(std::to_string(p));
    if (chance(0.2)) in.points.push_back(in.points[integer(0, in.points.size() - 1)]);
    if (chance(0.2)) std::shuffle(in.points.begin(), in.points.end(), rng);
    for (int u = 0; u < N; ++u) {
      std::vector<std::string> row;
      for (std::size_t j = 0; j < in.points.size(); ++j)
        row.push_back(chance(0.5) ? std::to_string(integer(1, 4))
                                  : NumberText(integer(100, 9000) / 100.0L));
      in.flows.push_back(row);
    }
    StationTables s;
    s.Fill(in);
    try {
      RunForward(s);
    } catch (const Exception&) {
      // The chart still meets whatever the pass left.
    }
    if (chance(0.1) && s.SG_2.RowCount() > 3)
      s.SG_2.SetCell(0, integer(2, s.SG_2.RowCount() - 1), "abc");
    if (chance(0.1)) s.SG_O.SetCell(2, 1, std::to_string(largest + in.h));
    if (chance(0.05)) s.SG_1.SetCell(1, 1, "x");
    if (chance(0.05)) s.SG_1.SetCell(1, 0, "y");
    // A stage table's power or unit load changed: its levels no longer follow
    // the level formula, or a load no longer reads.
    TextTable* stage = s.owner.FindComponent("STG1");
    if (stage && stage->RowCount() > 3 && chance(0.15))
      stage->SetCell(chance(0.5) ? 0 : 2, integer(2, stage->RowCount() - 1),
                     chance(0.3) ? "q" : std::to_string(integer(0, 40)));
    if (chance(0.05)) s.owner.Free(s.owner.FindComponent("STG1"));
    const auto same = AgreesWithBackwardPass(s);
    ASSERT_TRUE(same) << "station " << k;
    const auto walks = WalksAgreeWithBackwardPass(s, rng);
    ASSERT_TRUE(walks) << "station " << k;
    // The chart that keeps only the running counts meets the same outcome.
    const std::string full = ChartOutcome([&] { return Chart(s); });
    const std::string brief =
        ChartOutcome([&] { return Chart(s, OperatingChartFigures::Running); });
    if (full.empty()) {
      ++charts;
      ASSERT_EQ(brief, "") << "station " << k;
      ASSERT_TRUE(RunningChartAgrees(s, Chart(s))) << "station " << k;
    } else {
      ++failures;
      ASSERT_EQ(brief, full) << "station " << k;
    }
  }
  // Both outcomes must be met, or the comparison proves little.
  EXPECT_GT(charts, 100);
  EXPECT_GT(failures, 10);
}

}  // namespace
}  // namespace hydro

namespace hydro {
namespace {

// Three units, power points 0, 10, 20, 30; flows rising 1 a kW from 2, 3, 4.
EqualLoading ThreeUnits(std::vector<double> pmin, std::vector<double> pmax,
                        std::vector<UnitRestriction> restrictions = {}) {
  return EqualLoading({0, 10, 20, 30}, {{2, 12, 22, 32}, {3, 13, 23, 33}, {4, 14, 24, 34}},
                      std::move(pmin), std::move(pmax), std::move(restrictions));
}

UnitRestriction Zone(double from, double to) {
  return {{{from, to}}, false};
}
UnitRestriction Repair() {
  return {{}, true};
}

TEST(EqualLoading, TheFewestUnitsAreTakenInNumberOrderUntilEachCanTakeItsShare) {
  const std::vector<double> pmin = {0, 0, 0}, pmax = {30, 30, 30};
  const struct {
    const char* what;
    EqualLoading loading;
    double power;
    int units;  // 0: none can carry it
    double flow;
  } cases[] = {
      {"one unit carries it", ThreeUnits(pmin, pmax), 10, 1, 12},
      {"up to its Pmax", ThreeUnits(pmin, pmax), 30, 1, 32},
      {"two at 20", ThreeUnits(pmin, pmax), 40, 2, 22 + 23},
      {"three at 25, between the points", ThreeUnits(pmin, pmax), 75, 3, 27 + 28 + 29},
      {"more than all can carry", ThreeUnits(pmin, pmax), 95, 0, 0},
      {"no power needs no unit", ThreeUnits(pmin, pmax), 0, 0, 0},
      // Unit 1 takes at most 15: 30 needs two at 15.
      {"a low Pmax of the first unit", ThreeUnits(pmin, {15, 30, 30}), 30, 2, 17 + 18},
      // Unit 2 needs at least 12: two units at 10 cannot, three at 6,67 cannot either.
      {"a Pmin above the share", ThreeUnits({0, 12, 0}, pmax), 20, 1, 22},
      {"a Pmin no count meets", ThreeUnits({0, 12, 0}, {15, 30, 30}), 20, 0, 0},
      // Unit 1 in repair: unit 2 alone.
      {"a unit in repair is skipped", ThreeUnits(pmin, pmax, {Repair()}), 10, 1, 13},
      // 20 lies inside unit 1's zone (15, 25): two units at 10.
      {"a share inside a zone", ThreeUnits(pmin, pmax, {Zone(15, 25)}), 20, 2, 12 + 13},
      {"a zone's end is allowed", ThreeUnits(pmin, pmax, {Zone(20, 25)}), 20, 1, 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<FewestUnitsLoading> fewest = c.loading.FewestUnits(c.power);
    if (c.units == 0 && c.power != 0) {
      EXPECT_FALSE(fewest.has_value());
      continue;
    }
    ASSERT_TRUE(fewest.has_value());
    EXPECT_EQ(fewest->units, c.units);
    EXPECT_DOUBLE_EQ(fewest->flow, c.flow);
  }
}

TEST(EqualLoading, AllUnitsHaveNoFlowWhenOneIsInRepairOrItsShareInAZone) {
  const std::vector<double> pmin = {0, 0, 0}, pmax = {30, 30, 30};
  EXPECT_EQ(ThreeUnits(pmin, pmax).TotalFlow(30), 12 + 13 + 14);
  EXPECT_FALSE(ThreeUnits(pmin, pmax, {{}, Repair()}).TotalFlow(30).has_value());
  EXPECT_FALSE(ThreeUnits(pmin, pmax, {{}, {}, Zone(5, 15)}).TotalFlow(30).has_value());
  EXPECT_EQ(ThreeUnits(pmin, pmax, {{}, {}, Zone(10, 15)}).TotalFlow(30), 12 + 13 + 14);
}

TEST(OperatingChart, CarriesBothBaselinesAndTheUnitsRunning) {
  StationTables s;
  s.Fill(TwoUnits());
  RunForward(s);
  const OperatingChart chart = Chart(s);
  ASSERT_EQ(chart.Levels(), 4u);
  // 40 and 30 need both units (Pmax 20); 20 and 10 one unit, unit 1 first:
  // at 20 it takes 20 (flow 20), at 10 it takes 10 (flow 10).
  const std::vector<int> units = {2, 2, 1, 1};
  const std::vector<double> fewestFlow = {36, 29, 20, 10};
  const std::vector<int> running = {2, 2, 1, 1};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(chart.powerText[i]);
    ASSERT_TRUE(chart.fewest[i].has_value());
    EXPECT_EQ(chart.fewest[i]->units, units[i]);
    EXPECT_DOUBLE_EQ(chart.fewest[i]->flow, fewestFlow[i]);
    EXPECT_DOUBLE_EQ(chart.SavedAgainstFewest(i)->flow, fewestFlow[i] - chart.flowSum[i]);
    EXPECT_EQ(chart.Running(i), running[i]);
  }
  // At 20 the optimum runs unit 2 (flow 16): 4 saved against unit 1 alone.
  EXPECT_DOUBLE_EQ(chart.SavedAgainstFewest(2)->flow, 4);
  EXPECT_DOUBLE_EQ(*chart.SavedAgainstFewest(2)->percent, 20);
}

}  // namespace
}  // namespace hydro
