// The drawing of the chart over heads: a region a run of levels with the same
// count of units, reaching half way to its neighbours; lines of equal
// efficiency exactly where a plane of efficiency takes their value, none
// through a level that is not reached.
#include "charts/heads_chart_drawing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hydro {
namespace {

// Levels 0, 10, ... 100 at heads 80, 82, 84; the efficiency a plane in power
// and head; the count of units rises at 40 and at 80, at 84 m already at 70.
HeadsChart Plane() {
  HeadsChart chart;
  chart.heads = {80, 82, 84};
  for (int p = 0; p <= 100; p += 10) {
    chart.power.push_back(p);
    chart.powerText.push_back(std::to_string(p));
  }
  for (double head : chart.heads) {
    std::vector<std::optional<double>> flow, efficiency;
    std::vector<std::optional<int>> running;
    for (double p : chart.power) {
      flow.push_back(p);
      efficiency.push_back(50 + p * 0.3 + (head - 80) * 2);
      running.push_back(p < 40 ? 1 : p < (head == 84 ? 70 : 80) ? 2 : 3);
    }
    chart.flow.push_back(flow);
    chart.efficiency.push_back(efficiency);
    chart.running.push_back(running);
  }
  return chart;
}

TEST(HeadsChartDrawing, RegionsAreRunsOfOneCountReachingHalfWay) {
  HeadsChart chart = Plane();
  chart.running[1][5].reset();  // 50 not reached at 82 m
  chart.efficiency[1][5].reset();
  const HeadsChartDrawing d = DrawHeadsChart(chart);
  EXPECT_EQ(d.runningCounts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(d.leastPower, 0);
  EXPECT_EQ(d.greatestPower, 100);
  using Region = HeadsChartDrawing::Region;
  const auto same = [](const Region& a, const Region& b) {
    return a.fromPower == b.fromPower && a.toPower == b.toPower && a.fromHead == b.fromHead &&
           a.toHead == b.toHead && a.running == b.running;
  };
  const std::vector<Region> want = {
      {0, 35, 80, 81, 1},  {35, 75, 80, 81, 2},  {75, 100, 80, 81, 3}, {0, 35, 81, 83, 1},
      {35, 45, 81, 83, 2}, {55, 75, 81, 83, 2},  {75, 100, 81, 83, 3}, {0, 35, 83, 84, 1},
      {35, 65, 83, 84, 2}, {65, 100, 83, 84, 3},
  };
  ASSERT_EQ(d.regions.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_TRUE(same(d.regions[i], want[i]))
        << i << ": " << d.regions[i].fromPower << ".." << d.regions[i].toPower << " × "
        << d.regions[i].fromHead << ".." << d.regions[i].toHead << " " << d.regions[i].running;

  // No line passes through the cells around the level not reached.
  for (const auto& contour : d.contours)
    for (const auto& [a, b] : contour.segments)
      for (const ChartPoint& p : {a, b})
        EXPECT_FALSE(p.x > 40 && p.x < 60 && p.y < 84 && p.y > 80) << p.x << ", " << p.y;
}

TEST(HeadsChartDrawing, LinesOfEqualEfficiencyLieWhereThePlaneTakesTheirValue) {
  const HeadsChart chart = Plane();
  const std::vector<double> levels = ContourEfficiencies(chart);
  // From the lower quarter of the 33 values (61) to the top (88): a round
  // step of 5, at most eight lines.
  EXPECT_EQ(levels, (std::vector<double>{65, 70, 75, 80, 85}));
  const HeadsChartDrawing d = DrawHeadsChart(chart);
  ASSERT_EQ(d.contours.size(), levels.size());
  for (const auto& contour : d.contours) {
    EXPECT_FALSE(contour.segments.empty());
    for (const auto& [a, b] : contour.segments) {
      for (const ChartPoint& p : {a, b}) {
        EXPECT_NEAR(50 + p.x * 0.3 + (p.y - 80) * 2, contour.efficiency, 1e-9);
        EXPECT_GE(p.y, 80);
        EXPECT_LE(p.y, 84);
      }
    }
  }
}

}  // namespace
}  // namespace hydro
