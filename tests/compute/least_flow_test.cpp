// The least flow against plain searches: every combination of the units'
// allowed loads on small stations, and a dynamic programme over all loads on
// a large smooth one; the backward pass's distribution against both.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "compute/pass/backward_pass.h"
#include "compute/pass/forward_pass.h"
#include "compute/pass/stage_tables.h"
#include "compute/station/allowed_loads.h"
#include "support/station.h"
#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

using testing::StationInput;
using testing::StationTables;

// A unit as the plain search sees it: load 0 at no flow (unless it must run),
// and the loads it may take with their flows (first column of a power).
struct PlainUnit {
  std::vector<std::pair<long double, long double>> loads;  // (power, flow), 0 first
};

double Number(const std::string& text) {
  return static_cast<double>(ParseNumber(text));
}

std::vector<PlainUnit> PlainUnits(const StationInput& in) {
  std::vector<PlainUnit> units;
  const int N = static_cast<int>(in.flows.size());
  for (int u = 0; u < N; ++u) {
    const int row = in.mode == 0 ? 0 : u;
    const double pmin = Number(in.pmin[row]);
    const double pmax = Number(in.pmax[row]);
    const UnitRestriction none;
    const UnitRestriction& r =
        u < static_cast<int>(in.restrictions.size()) ? in.restrictions[u] : none;
    PlainUnit unit;
    if (!r.mustRun) unit.loads.push_back({0, 0});
    std::map<double, bool> seen;
    for (std::size_t j = 0; j < in.points.size(); ++j) {
      const double p = Number(in.points[j]);
      if (in.flows[u][j].empty() || seen[p]) continue;
      bool allowed = !r.inRepair && p > 0 && p >= pmin && p <= pmax;
      for (const ForbiddenZone& z : r.zones) allowed = allowed && !(p > z.from && p < z.to);
      if (!allowed) continue;
      seen[p] = true;
      unit.loads.push_back({p, Number(in.flows[u][j])});
    }
    units.push_back(unit);
  }
  return units;
}

// The least total flow of units 1..n at every total power any combination
// of their allowed loads reaches.
std::map<long double, long double> LeastByCombination(const std::vector<PlainUnit>& units, int n) {
  std::map<long double, long double> least;
  std::vector<std::size_t> pick(n, 0);
  for (int u = 0; u < n; ++u)
    if (units[u].loads.empty()) return least;  // a unit that must run and has no load
  for (;;) {
    long double power = 0;
    long double flow = 0;
    for (int u = 0; u < n; ++u) {
      power += units[u].loads[pick[u]].first;
      flow += units[u].loads[pick[u]].second;
    }
    auto [it, added] = least.try_emplace(power, flow);
    if (!added && flow < it->second) it->second = flow;
    int u = 0;
    while (u < n && ++pick[u] == units[u].loads.size()) pick[u++] = 0;
    if (u == n) break;
  }
  return least;
}

// Random small stations whose points and limits lie on the step's grid, so
// that every sum of loads is a level: Pmin, zones, repair marks, no-load
// flows at 0, empty flow cells, and flows in quarters (sums exact, many ties).
StationInput SmallStation(std::mt19937_64& rng) {
  auto Int = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  StationInput in;
  const int N = Int(2, 5);
  in.h = std::vector<int>{1, 2, 5, 10}[Int(0, 3)];
  in.mode = Int(0, 4) == 0 ? 0 : 1;
  const int points = Int(3, 7);
  for (int k = 0; k < points; ++k) in.points.push_back(std::to_string(k * in.h));
  for (int u = 0; u < N; ++u) {
    std::vector<std::string> row;
    for (int k = 0; k < points; ++k) {
      if (k > 0 && Int(0, 9) == 0) {
        row.push_back("");  // no flow at that point
      } else {
        row.push_back(NumberText((k * Int(2, 6) + Int(1, 8)) / 4.0L));
      }
    }
    in.flows.push_back(row);
    const int top = Int(1, points - 1);
    const int bottom = Int(0, 2) == 0 ? Int(1, top) : 0;
    in.pmin.push_back(std::to_string(bottom * in.h));
    in.pmax.push_back(std::to_string(top * in.h));
    in.heads.push_back(std::to_string(Int(20, 90)));
    UnitRestriction r;
    r.inRepair = Int(0, 9) == 0;
    for (int z = Int(0, 2); z > 0; --z) {
      const int from = Int(0, points - 2);
      r.zones.push_back(
          {static_cast<double>(from * in.h), static_cast<double>((from + Int(1, 2)) * in.h)});
    }
    in.restrictions.push_back(r);
  }
  return in;
}

// What a unit of the station may take above 0: points with a flow within its
// limits, outside its zones (their ends allowed), the first column of a power,
// nothing in repair.
TEST(AllowedLoads, OfAUnitOfTheStation) {
  Station station;
  station.powerPoints = {0, 10, 20, 30, 30, 40, 50, 60};
  StationUnit unit;
  unit.flow = {5, 7, std::nullopt, 12, 11, 15, 19, 24};
  unit.pmin = 10;
  unit.pmax = 50;
  unit.restriction.zones = {{35, 50}};
  station.units = {unit};
  std::vector<std::pair<double, double>> loads;
  for (const UnitLoad& load : AllowedLoads(station, 1)) loads.push_back({load.power, load.flow});
  // 0 is the stopped unit, 20 has no flow, 40 lies inside the zone, 50 is its
  // end, 60 is above Pmax; of the two columns of 30 the first gives the flow.
  EXPECT_EQ(loads, (std::vector<std::pair<double, double>>{{50, 19}, {30, 12}, {10, 7}}));
  EXPECT_EQ(AllowedLoads(station, 1)[1].column, 4);

  station.units[0].restriction.inRepair = true;
  EXPECT_TRUE(AllowedLoads(station, 1).empty());
}

// Units that must run, marked apart from the stations' own draws: every
// combination then leaves load 0 out for them.
void MarkMustRun(std::mt19937_64& rng, StationInput& in) {
  for (UnitRestriction& r : in.restrictions) r.mustRun = rng() % 4 == 0;
}

TEST(LeastFlow, EqualsTheLeastOverEveryCombinationOfAllowedLoads) {
  std::mt19937_64 rng(2126);
  std::mt19937_64 mustRunRng(7);
  int reachedLevels = 0;
  int unreachableLevels = 0;
  int mustRunStations = 0;
  for (int station = 0; station < 300; ++station) {
    StationInput in = SmallStation(rng);
    MarkMustRun(mustRunRng, in);
    for (const UnitRestriction& r : in.restrictions) mustRunStations += r.mustRun ? 1 : 0;
    const std::vector<PlainUnit> units = PlainUnits(in);
    const int N = static_cast<int>(in.flows.size());
    for (const bool fast : {false, true}) {
      StationTables s;
      s.Fill(in);
      auto tables = s.Tables();
      if (fast) {
        ForwardPass(s.Settings(), tables, s.arrays);
      } else {
        ForwardPassLiteral(s.Settings(), tables, s.arrays);
      }
      for (int n = 2; n <= N; ++n) {
        const auto least = LeastByCombination(units, n);
        const auto lower = LeastByCombination(units, n - 1);
        const TextTable& stage = RequireStageTable(s.owner, n - 1);
        for (int row = 2; row < stage.RowCount(); ++row) {
          const long double T = ParseNumber(stage.Cell(0, row));
          const auto best = least.find(T);
          const std::string flow(stage.Cell(1, row));
          const std::string where = "station " + std::to_string(station) + " stage " +
                                    std::to_string(n) + " level " + NumberText(T);
          if (best == least.end()) {
            EXPECT_EQ(flow, "—") << where;
            EXPECT_EQ(stage.Cell(2, row), "—") << where;
            ++unreachableLevels;
            continue;
          }
          ++reachedLevels;
          ASSERT_EQ(ParseNumber(flow), best->second) << where;
          // The load of unit n is one of a least split, and the last such.
          const long double C = ParseNumber(stage.Cell(2, row));
          bool recordedIsLeast = false;
          for (const auto& [power, q] : units[n - 1].loads) {
            const auto rest = lower.find(T - power);
            if (rest == lower.end() || q + rest->second != best->second) continue;
            if (power == C) recordedIsLeast = true;
            EXPECT_GE(power, C) << where << ": a later split of the same total";
          }
          EXPECT_TRUE(recordedIsLeast) << where << ": load " << NumberText(C);
        }
      }
      if (N < 2 || fast) continue;
      // The distribution of every level sums to the level and its least flow.
      for (int row = 2; row < s.SG_2.RowCount(); ++row) {
        const std::string level(s.SG_2.Cell(0, row));
        BackwardPassSettings settings{
            N, static_cast<int>(in.points.size()), in.h, in.mode, level, in.restrictions};
        const BackwardPassTables backward{s.owner, s.SG_O, s.SG_1, s.SG_2};
        if (s.SG_2.Cell(1, row) == "—") {
          EXPECT_THROW(DistributeLoad(settings, backward), EPowerNotALevel) << level;
          continue;
        }
        const Distribution d = DistributeLoad(settings, backward);
        long double loads = 0;
        for (int u = 0; u < N; ++u) {
          loads += d.load[u];
          const auto& options = units[u].loads;
          bool allowed = false;
          for (const auto& [power, q] : options)
            if (power == d.load[u] && q == d.flow[u]) allowed = true;
          EXPECT_TRUE(allowed) << "station " << station << " level " << level << " unit " << u + 1;
        }
        EXPECT_EQ(loads, ParseNumber(level)) << "station " << station << " level " << level;
        EXPECT_EQ(NumberText(d.flowSum), s.SG_2.Cell(1, row))
            << "station " << station << " level " << level;
      }
      // Power 0 stops every unit: refused where one must run.
      BackwardPassSettings zero{
          N, static_cast<int>(in.points.size()), in.h, in.mode, "0", in.restrictions};
      bool mustRun = false;
      for (const UnitRestriction& r : in.restrictions) mustRun = mustRun || r.mustRun;
      if (mustRun) {
        EXPECT_THROW(DistributeLoad(zero, {s.owner, s.SG_O, s.SG_1, s.SG_2}), EPowerNotALevel);
      } else {
        EXPECT_EQ(DistributeLoad(zero, {s.owner, s.SG_O, s.SG_1, s.SG_2}).flowSum, 0);
      }
    }
  }
  // The stations must reach and miss levels, or the comparison proves little.
  EXPECT_GT(reachedLevels, 1000);
  EXPECT_GT(unreachableLevels, 50);
  EXPECT_GT(mustRunStations, 100);
}

// 32 units of 701 points (step 1, limits 0 ... 700), convex flows with a
// no-load flow at 0: every level against a plain dynamic programme over all
// loads, and the distributions of some levels against the least flow.
TEST(LeastFlow, SmoothStationEqualsAPlainDynamicProgramme) {
  constexpr int kUnits = 32;
  constexpr int kPmax = 700;
  const StationInput in = testing::SmoothStation(kUnits, kPmax, 1, 1);
  StationTables s;
  s.Fill(in);
  auto tables = s.Tables();
  const ForwardPassResult result = ForwardPass(s.Settings(), tables, s.arrays);
  EXPECT_EQ(result.unreachableLevels, 0);
  ASSERT_EQ(result.levels, kUnits * kPmax);

  std::vector<std::vector<double>> q(kUnits, std::vector<double>(kPmax + 1));
  for (int u = 0; u < kUnits; ++u)
    for (int p = 0; p <= kPmax; ++p) q[u][p] = p == 0 ? 0 : Number(in.flows[u][p]);
  constexpr double kNone = std::numeric_limits<double>::infinity();
  std::vector<double> least(q[0]);  // units 1..n by total power
  for (int n = 2; n <= kUnits; ++n) {
    std::vector<double> next(static_cast<std::size_t>(n) * kPmax + 1, kNone);
    for (std::size_t T = 0; T < next.size(); ++T)
      for (int C = 0; C <= kPmax && C <= static_cast<int>(T); ++C)
        if (T - C < least.size()) next[T] = std::min(next[T], q[n - 1][C] + least[T - C]);
    least.swap(next);
  }
  int differing = 0;
  for (int i = 1; i <= result.levels; ++i) {
    const double T = s.arrays.StagePower[i - 1];
    const double expected = least[static_cast<std::size_t>(T)];
    if (std::fabs(s.arrays.StageFlow[i - 1] - expected) > 1e-7 * expected) ++differing;
  }
  EXPECT_EQ(differing, 0);

  for (const char* level : {"972", "1", "700", "701", "11200", "22399", "22400"}) {
    BackwardPassSettings settings{kUnits, kPmax + 1, 1, 1, level, {}};
    const Distribution d = DistributeLoad(settings, {s.owner, s.SG_O, s.SG_1, s.SG_2});
    EXPECT_NEAR(d.flowSum, least[static_cast<std::size_t>(Number(level))], 1e-7 * d.flowSum)
        << level;
  }
}

}  // namespace
}  // namespace hydro
