// The least flow at net head against a plain search made here: every
// combination of the units' loads, each with its flows and heads solved by
// plain iteration, on small random stations with a tailwater curve and
// penstocks; and, without losses on a flat tailwater, today's pass at that head.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "compute/chart/upstream_chart.h"
#include "compute/net_head/net_head_levels.h"
#include "compute/pass/station_pass.h"
#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// One random station with its head sheets, tailwater curve, penstocks and upstream level;
// RandomCase fills it, and the plain search and the tests read it without changing it, except
// where a test edits its own copy.
struct Case {
  Station station;
  std::vector<HeadSheet> sheets;
  NetHeadInputs inputs;
  double upstream = 0;
};

// Random small stations unlike one another: 2 to 5 units of different sizes,
// limits off the points' grid, non-convex and flat flows, zones, repair and
// must-run marks; three sheets whose flows fall with head (unevenly); a
// rising, bent tailwater curve; one or two penstocks (k or a loss table),
// some units on none.
Case RandomCase(std::mt19937_64& rng) {
  // Both ends are included, so Int(0, 4) != 0 holds four times in five.
  auto Int = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto Real = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  Case c;
  const int N = Int(2, 5);
  const int step = std::vector<int>{5, 10}[Int(0, 1)];
  const int points = Int(3, 6);
  Station& s = c.station;
  s.step = step;
  s.limitsMode = 1;
  // Points every second step from zero: step 5 with 4 points gives 0, 10, 20, 30.
  for (int k = 0; k < points; ++k) s.powerPoints.push_back(k * 2 * step);
  const double heads[] = {30, 37, 45, 52, 60};
  // Five sheets at 30 to 60 m, each over the same power points; the unit loop below appends one
  // flow row per unit to every sheet.
  for (double head : heads) c.sheets.push_back({MetresText(head), head, s.powerPoints, {}});
  std::vector<double> greatest(N, 0);  // a unit's greatest flow on any sheet
  for (int u = 0; u < N; ++u) {
    const double size = Real(0.5, 2.0);
    std::vector<double> base;
    double q = Real(1, 4);
    for (int k = 0; k < points; ++k) {
      // Four times in five the flow rises by up to three times the unit's size; otherwise it stays
      // flat, giving equal flows at neighbouring points.
      if (k > 0 && Int(0, 4) != 0) q += size * Real(0.0, 3.0);  // flat now and then
      base.push_back(std::round(q * 100) / 100);
    }
    for (std::size_t h = 0; h < c.sheets.size(); ++h) {
      std::vector<std::optional<double>> flows;
      for (int k = 0; k < points; ++k) {
        // The factor (45 / head)^1.2 makes flows fall with head: about 1.63 at 30 m and 0.71 at 60
        // m, then ±15% noise, rounded to 0.001.
        const double flow =
            std::round(base[k] * std::pow(45 / heads[h], 1.2) * Real(0.85, 1.15) * 1000) / 1000;
        flows.push_back(flow);
        // The most a unit takes on any sheet sizes its penstock's losses and the tailwater curve
        // below.
        greatest[u] = std::max(greatest[u], flow);
      }
      c.sheets[h].flows.push_back(flows);
    }
    StationUnit unit;
    // The last point is 2·step·(points − 1), so Pmax never exceeds it; odd multiples of step fall
    // between points.
    unit.pmax = step * Int(1, 2 * (points - 1));  // off the points' grid now and then
    // Pmin is zero two times in three, otherwise 0, step or 2·step, capped at Pmax.
    unit.pmin = Int(0, 2) == 0 ? std::min(unit.pmax, step * Int(0, 2) + 0.0) : 0;
    unit.restriction.inRepair = Int(0, 11) == 0;
    // Only a unit not in repair can be must-run, so no unit is both.
    unit.restriction.mustRun = !unit.restriction.inRepair && Int(0, 7) == 0;
    if (Int(0, 3) == 0)
      unit.restriction.zones.push_back({2.0 * step, 4.0 * step + Int(0, 1) * step});
    unit.head = 50;
    s.units.push_back(unit);
  }
  // Shuffled 1-based unit numbers; penstocks take them in turn, so no unit sits on two penstocks
  // and units left over are on none.
  std::vector<int> order(N);
  for (int u = 0; u < N; ++u) order[u] = u + 1;
  std::shuffle(order.begin(), order.end(), rng);
  // Losses of up to 6 m at a penstock's greatest flow, a tailwater rising up
  // to 10 m over the station's: heads stay within the family.
  const int penstocks = Int(1, 2);
  // Stops once every unit is placed, even if fewer penstocks than drawn were filled.
  for (int p = 0, next = 0; p < penstocks && next < N; ++p) {
    Penstock penstock;
    // The first penstock is always "В1", which a refusal message below relies on.
    penstock.name = "В" + std::to_string(p + 1);
    double most = 0;
    for (int n = Int(1, 3); n > 0 && next < N; --n) {
      most += greatest[order[next] - 1];
      penstock.units.push_back(order[next++]);
    }
    // Chosen so that k·most² is 0.3 to 1 times 6 m at the penstock's greatest combined flow.
    const double k = Real(0.3, 1.0) * 6 / (most * most);
    if (Int(0, 2) == 0) {
      // Table points every quarter of the greatest flow, from zero to just past it, each loss
      // jittered by ±20%.
      for (double flow = 0; flow < most * 1.25; flow += most / 4)
        penstock.lossTable.points.push_back({flow, k * flow * flow * Real(0.8, 1.2)});
    } else {
      penstock.k = k;
    }
    c.inputs.penstocks.push_back(penstock);
  }
  double total = 0;
  for (double flow : greatest) total += flow;
  // The curve starts at 20 m and gets a point every 25 flow units past the station's greatest
  // total, each rising at most 10·25/total.
  double level = 20;
  for (double flow = 0; flow < total + 25; flow += 25) {
    c.inputs.tailwater.points.push_back({flow, level});
    level += Real(0.0, 1.0) * 10 * 25 / total;
  }
  // Between 77 and 79.5 m, over a tailwater that starts at 20 m.
  c.upstream = 20 + Real(57, 59.5);
  return c;
}

// The flows and heads of one combination by plain iteration, and its total.
double PlainConsistentFlow(const Case& c, const std::vector<double>& load) {
  const int N = c.station.UnitCount();
  // Every head starts at the upstream level less the tailwater at zero flow, before any loss.
  std::vector<double> head(N, c.upstream - c.inputs.tailwater.At(0)), flow(N, 0);
  // Fixed-point iteration: flows from heads, then heads from the total and the penstock flows, 500
  // times; the flows of the last round, taken at the heads of the round before, are returned.
  for (int round = 0; round < 500; ++round) {
    double total = 0;
    std::vector<double> byPenstock(c.inputs.penstocks.size(), 0);
    for (int u = 0; u < N; ++u) {
      flow[u] = 0;
      if (load[u] == 0) continue;
      int lower = 0;
      // Picks the pair of sheets around the head, capped at the last pair: 41 m gives 37 and 45
      // with w = 0.5; below 30 m or above 60 m the end pair is extrapolated.
      while (lower + 2 < static_cast<int>(c.sheets.size()) && c.sheets[lower + 1].head < head[u])
        ++lower;
      // Loads come only from the power points, so the search finds the column of the load.
      const std::size_t j =
          std::find(c.station.powerPoints.begin(), c.station.powerPoints.end(), load[u]) -
          c.station.powerPoints.begin();
      const double a = *c.sheets[lower].flows[u][j], b = *c.sheets[lower + 1].flows[u][j];
      const double w =
          (head[u] - c.sheets[lower].head) / (c.sheets[lower + 1].head - c.sheets[lower].head);
      flow[u] = a + w * (b - a);
      total += flow[u];
      // Units are matched to penstocks by their 1-based numbers.
      for (std::size_t p = 0; p < c.inputs.penstocks.size(); ++p)
        for (int member : c.inputs.penstocks[p].units)
          if (member == u + 1) byPenstock[p] += flow[u];
    }
    for (int u = 0; u < N; ++u) {
      // The tailwater is taken at the station's total flow, the same for all units; each
      // penstock's loss then lowers only its own units' heads.
      head[u] = c.upstream - c.inputs.tailwater.At(total);
      for (std::size_t p = 0; p < c.inputs.penstocks.size(); ++p)
        for (int member : c.inputs.penstocks[p].units)
          if (member == u + 1) head[u] -= c.inputs.penstocks[p].Loss(byPenstock[p]);
    }
    if (round == 499) return total;
  }
  return 0;
}

// The least consistent flow of every total power any combination reaches.
std::map<double, double> PlainLeast(const Case& c) {
  const int N = c.station.UnitCount();
  std::vector<std::vector<double>> choices(N);
  for (int u = 0; u < N; ++u) {
    const StationUnit& unit = c.station.units[u];
    // A must-run unit gets no zero choice, so it runs in every combination.
    if (!unit.restriction.mustRun) choices[u].push_back(0);
    for (double p : c.station.powerPoints) {
      // Only positive points within the limits, outside repair and not strictly inside a zone; a
      // zone's ends stay allowed.
      bool allowed = !unit.restriction.inRepair && p > 0 && p >= unit.pmin && p <= unit.pmax;
      for (const ForbiddenZone& z : unit.restriction.zones)
        allowed = allowed && !(p > z.from && p < z.to);
      if (allowed) choices[u].push_back(p);
    }
    // A unit with no choice at all, such as a must-run unit with Pmax = step and no positive point
    // up to it, leaves no combination.
    if (choices[u].empty()) return {};
  }
  std::map<double, double> least;
  // Mixed-radix counter: at[u] indexes unit u's choices, and all combinations are visited, their
  // number being the product of the choice counts.
  std::vector<std::size_t> at(N, 0);
  for (;;) {
    std::vector<double> load(N);
    double power = 0;
    // Stores the load, then adds it to the power.
    for (int u = 0; u < N; ++u) power += load[u] = choices[u][at[u]];
    if (power > 0) {
      const double flow = PlainConsistentFlow(c, load);
      // Keeps the least flow found for each total power; a zero total is never stored.
      auto [it, added] = least.try_emplace(power, flow);
      if (!added) it->second = std::min(it->second, flow);
    }
    int u = 0;
    while (u < N && ++at[u] == choices[u].size()) at[u++] = 0;
    if (u == N) break;
  }
  return least;
}

TEST(NetHead, EveryLevelMatchesThePlainSearch) {
  std::mt19937_64 rng(20261217);
  int compared = 0;
  for (int trial = 0; trial < 150; ++trial) {
    const Case c = RandomCase(rng);
    const HeadFamily family(c.sheets);
    const NetHeadModel model(c.station, family, c.inputs, c.upstream);
    const std::map<double, double> plain = PlainLeast(c);
    for (const double tolerance : {0.0, 0.001}) {
      SCOPED_TRACE("trial " + std::to_string(trial) + ", tolerance " + std::to_string(tolerance));
      NetHeadOptions options;
      options.tolerance = tolerance;
      const NetHeadLevels levels = LeastFlowsAtNetHead(model, options);
      // Counts the plain powers that lie a whole number of steps below the sum of Pmax, the grid
      // the levels are expected on.
      std::size_t onGrid = 0;
      for (const auto& [power, flow] : plain) {
        double sumPmax = 0;
        for (const StationUnit& unit : c.station.units) sumPmax += unit.pmax;
        onGrid += std::fmod(sumPmax - power, c.station.step) == 0;
      }
      ASSERT_EQ(levels.levels.size(), onGrid);
      for (const NetHeadLevel& level : levels.levels) {
        ASSERT_TRUE(plain.count(level.power)) << level.powerText;
        EXPECT_TRUE(level.settled);
        EXPECT_NEAR(level.split.totalFlow, plain.at(level.power), 1e-6 * plain.at(level.power))
            << "level " << level.powerText;
        // What the level shows is its own: the flows at the heads they give.
        EXPECT_NEAR(PlainConsistentFlow(c, level.split.load), level.split.totalFlow,
                    1e-9 * level.split.totalFlow);
        ++compared;
      }
      // One power alone, as a distribution asks for it, is that level.
      if (levels.levels.empty()) continue;
      // The index varies with the trial, so different levels are asked alone.
      const NetHeadLevel& some = levels.levels[trial % levels.levels.size()];
      const NetHeadLevel one = LeastFlowAtNetHead(model, some.powerText, options);
      EXPECT_NEAR(one.split.totalFlow, plain.at(some.power), 1e-6 * plain.at(some.power));
      EXPECT_EQ(one.split.load.size(), c.station.units.size());
    }
  }
  EXPECT_GT(compared, 1000);
}

// Without losses on a flat tailwater the heads are the same for every split:
// each level is today's distribution at that head, loads and flows alike.
TEST(NetHead, WithoutLossesItIsTodaysSplitAtThatHead) {
  std::mt19937_64 rng(35);
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    Case c = RandomCase(rng);
    // A flat tailwater and, on the next line, zero coefficients with empty tables remove every
    // loss, so each head is the upstream level less 21.5.
    for (auto& point : c.inputs.tailwater.points) point.second = 21.5;
    for (Penstock& penstock : c.inputs.penstocks) penstock.k = 0, penstock.lossTable.points.clear();
    const HeadFamily family(c.sheets);
    const NetHeadModel model(c.station, family, c.inputs, c.upstream);
    Station atHead = c.station;
    // The station at that single head, for StationPass to distribute exactly as the model should.
    for (StationUnit& unit : atHead.units) unit.head = c.upstream - 21.5;
    const StationPass today(family.AtHeads(atHead));
    for (const NetHeadLevel& level : LeastFlowsAtNetHead(model).levels) {
      const Distribution d = today.Distribute(level.powerText);
      for (int u = 0; u < c.station.UnitCount(); ++u) {
        // Loads, flows and heads must be equal exactly, not merely near.
        EXPECT_EQ(level.split.load[u], d.load[u]) << level.powerText << ", unit " << u + 1;
        EXPECT_EQ(level.split.flow[u], d.flow[u]) << level.powerText << ", unit " << u + 1;
        EXPECT_EQ(level.split.head[u], c.upstream - 21.5);
      }
      EXPECT_EQ(level.split.totalFlow, d.flowSum) << level.powerText;
      EXPECT_EQ(level.split.tailwaterLevel, 21.5);
    }
  }
}

// The chart over upstream levels: each column is that level's least flows at
// net head, whatever the threads; a level out of range is refused first.
TEST(NetHead, ChartOverUpstreamLevelsIsEachLevelsSolution) {
  std::mt19937_64 rng(1535);
  for (int trial = 0; trial < 6; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const Case c = RandomCase(rng);
    const HeadFamily family(c.sheets);
    // Upstream levels from one metre below the case's floored level to half a metre above it, in
    // 0.5 m steps.
    const std::vector<double> levels =
        UpstreamLevelsOfRange({std::floor(c.upstream) - 1, std::floor(c.upstream) + 0.5, 0.5});
    NetHeadOptions one, two;
    one.sharing.threads = 1;
    two.sharing.threads = 2;
    const UpstreamChart chart = BuildUpstreamChart(c.station, family, c.inputs, levels, one);
    const UpstreamChart shared = BuildUpstreamChart(c.station, family, c.inputs, levels, two);
    // One thread and two must give identical flows.
    EXPECT_EQ(chart.cells.flow, shared.cells.flow);
    ASSERT_EQ(chart.cells.heads, levels);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const NetHeadModel model(c.station, family, c.inputs, levels[i]);
      const NetHeadLevels direct = LeastFlowsAtNetHead(model);
      ASSERT_EQ(direct.levels.size(), chart.cells.power.size());
      for (std::size_t r = 0; r < direct.levels.size(); ++r) {
        const NetHeadSplit& split = direct.levels[r].split;
        EXPECT_EQ(chart.cells.powerText[r], direct.levels[r].powerText);
        EXPECT_EQ(chart.cells.flow[i][r], split.totalFlow);
        EXPECT_EQ(chart.tailwater[i][r], split.tailwaterLevel);
        // Units running are those with a positive load.
        EXPECT_EQ(chart.cells.running[i][r], std::count_if(split.load.begin(), split.load.end(),
                                                           [](double x) { return x > 0; }));
        ASSERT_TRUE(chart.cells.efficiency[i][r]);
        EXPECT_GT(*chart.cells.efficiency[i][r], 0);
      }
    }
    // A level 40 m above the case lies past the family, and the chart refuses it with ERangeError.
    EXPECT_THROW(BuildUpstreamChart(c.station, family, c.inputs, {c.upstream + 40}), ERangeError);
  }
}

// Each refusal names what is wrong, before anything runs.
TEST(NetHead, RefusesWhatCannotRun) {
  std::mt19937_64 rng(7);
  const Case base = RandomCase(rng);
  const HeadFamily family(base.sheets);
  struct Refusal {
    const char* what;
    std::function<void(Case&)> spoil;
    std::string message;
  };
  const int N = base.station.UnitCount();
  // Each entry spoils a copy of the base case in one way and gives a fragment that the error
  // message must contain.
  const Refusal refusals[] = {
      {"upstream level too high", [](Case& c) { c.upstream += 30; }, "вне семейства характеристик"},
      {"upstream level too low", [](Case& c) { c.upstream -= 40; }, "вне семейства характеристик"},
      {"tailwater curve too short",
       [](Case& c) {
         // Two points, the second at flow 1, so the station's flows fall past the curve's end.
         c.inputs.tailwater.points.resize(2);
         c.inputs.tailwater.points[1].first = 1;
       },
       "вне кривой нижнего бьефа"},
      {"tailwater curve of one point", [](Case& c) { c.inputs.tailwater.points.resize(1); },
       "Кривая нижнего бьефа: нужно не меньше двух точек"},
      {"discharge not rising",
       [](Case& c) { c.inputs.tailwater.points[1].first = c.inputs.tailwater.points[0].first; },
       "расход точки 2"},
      {"missing unit", [N](Case& c) { c.inputs.penstocks[0].units.push_back(N + 1); },
       "агрегата " + std::to_string(N + 1) + " нет на станции"},
      {"unit on two penstocks",
       [](Case& c) {
         // A second penstock claims the first penstock's first unit.
         c.inputs.penstocks.push_back({"Второй", {c.inputs.penstocks[0].units[0]}, 0, {}});
       },
       "уже на водоводе «В1»"},
      {"negative coefficient",
       [](Case& c) {
         // The table is emptied so the negative coefficient is what gets checked; the message
         // shows it with a decimal comma.
         c.inputs.penstocks[0].lossTable.points.clear(), c.inputs.penstocks[0].k = -0.01;
       },
       "Водовод «В1»: коэффициент потерь -0,01"},
      {"negative loss",
       [](Case& c) {
         c.inputs.penstocks[0].lossTable.points = {{0, 0}, {1e6, -1}};
       },
       "потеря напора -1 м"},
      {"loss table too short",
       [](Case& c) {
         // The table ends at flow 0.5, below the flows the penstock carries.
         c.inputs.penstocks[0].lossTable.points = {{0, 0}, {0.5, 0.1}};
       },
       "вне таблицы потерь"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    // A fresh copy each time, so one spoiling never carries into the next.
    Case c = base;
    refusal.spoil(c);
    try {
      // Building the model alone must throw; nothing is run.
      NetHeadModel model(c.station, family, c.inputs, c.upstream);
      ADD_FAILURE() << "not refused";
    } catch (const ERangeError& e) {
      EXPECT_NE(std::string(e.what()).find(refusal.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace hydro
