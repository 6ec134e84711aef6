/*
 * Turns a HeadsChart grid into shapes to draw. Across are power levels r, up are heads h, and each
 * cell holds an optional number of units running and an optional efficiency at running[h][r] and
 * efficiency[h][r]. DrawHeadsChart builds cell edges with Edges and joins equal counts along each
 * head row into rectangles. For each level from ContourEfficiencies it traces segments by marching
 * squares over the grid, with Crossing placing each point along a cell edge.
 */
#include "charts/heads_chart_drawing.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace hydro {
namespace {

// The most intervals between low and high that a step may give; the first round step within it is
// chosen.
constexpr int kContours = 8;

// The edges of the cells around each of `values` (rising): half way to the
// neighbours, the value itself at the ends; one value gets half a `lone`
// either side.
std::vector<double> Edges(const std::vector<double>& values, double lone) {
  std::vector<double> edges;
  if (values.empty()) return edges;
  // Values 10, 20, 40 give edges 10, 15, 30, 40. A lone value of 100 with lone 1 gives 99.5,
  // 100.5.
  if (values.size() == 1) return {values[0] - lone / 2, values[0] + lone / 2};
  edges.push_back(values.front());
  for (std::size_t i = 1; i < values.size(); ++i) edges.push_back((values[i - 1] + values[i]) / 2);
  edges.push_back(values.back());
  return edges;
}

// Where the line of `level` crosses the edge from a to b.
ChartPoint Crossing(ChartPoint a, double va, ChartPoint b, double vb, double level) {
  // t is the fraction of the way from a to b: va 80, vb 90 and level 82 give t 0.2. Equal values
  // give the midpoint.
  const double t = va == vb ? 0.5 : (level - va) / (vb - va);
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

}  // namespace

std::vector<double> ContourEfficiencies(const HeadsChart& chart) {
  std::vector<double> all;
  for (const auto& column : chart.efficiency)
    for (const std::optional<double>& e : column)
      if (e) all.push_back(*e);
  if (all.size() < 2) return {};
  std::sort(all.begin(), all.end());
  // The lowest quarter of the sorted efficiencies is left below the first line.
  const double low = all[all.size() / 4];
  const double high = all.back();
  if (!(high > low)) return {};
  double step = 10;
  // With low 70 and high 92, the spans of 44, 22 and 11 steps are too many, so the step is 5. The
  // levels are then 75, 80, 85 and 90: 70 is not above low, and 95 is not below high. If no step
  // fits, the step stays 10.
  for (double s : {0.5, 1.0, 2.0, 5.0, 10.0}) {
    if ((high - low) / s <= kContours) {
      step = s;
      break;
    }
  }
  std::vector<double> levels;
  for (double e = std::ceil(low / step) * step; e < high; e += step)
    if (e > low) levels.push_back(e);
  return levels;
}

HeadsChartDrawing DrawHeadsChart(const HeadsChart& chart) {
  HeadsChartDrawing d;
  if (chart.heads.empty() || chart.power.empty()) return d;
  d.leastPower = chart.power.front();
  d.greatestPower = chart.power.back();
  d.leastHead = chart.heads.front();
  d.greatestHead = chart.heads.back();
  const std::vector<double> powerEdges =
      Edges(chart.power, std::max(1.0, (d.greatestPower - d.leastPower) / 100));
  const std::vector<double> headEdges = Edges(chart.heads, 1);
  // A single head would give a zero-height range, so the picture's head range widens to that
  // head's cell.
  if (chart.heads.size() == 1) {
    d.leastHead = headEdges.front();
    d.greatestHead = headEdges.back();
  }
  std::set<int> counts;
  for (std::size_t h = 0; h < chart.heads.size(); ++h) {
    const auto& running = chart.running[h];
    std::size_t r = 0;
    // Cells with no count are skipped. A run grows while the next cell holds the same count, so
    // the row [none, 2, 2, 3] yields power edges 1 to 3 with 2 and 3 to 4 with 3.
    while (r < running.size()) {
      if (!running[r]) {
        ++r;
        continue;
      }
      std::size_t end = r + 1;
      while (end < running.size() && running[end] == running[r]) ++end;
      d.regions.push_back(
          {powerEdges[r], powerEdges[end], headEdges[h], headEdges[h + 1], *running[r]});
      counts.insert(*running[r]);
      r = end;
    }
  }
  // The set leaves the counts unique and rising.
  d.runningCounts.assign(counts.begin(), counts.end());

  // Marching squares over the grid of levels and heads.
  for (double level : ContourEfficiencies(chart)) {
    HeadsChartDrawing::Contour contour{level, {}};
    for (std::size_t h = 0; h + 1 < chart.heads.size(); ++h) {
      for (std::size_t r = 0; r + 1 < chart.power.size(); ++r) {
        // The corners go round the cell: low power at low head, high power at low head, high power
        // at high head, then low power at high head. Edge e joins corner e to corner e+1.
        const std::optional<double> v[4] = {chart.efficiency[h][r], chart.efficiency[h][r + 1],
                                            chart.efficiency[h + 1][r + 1],
                                            chart.efficiency[h + 1][r]};
        if (!v[0] || !v[1] || !v[2] || !v[3]) continue;
        const ChartPoint p[4] = {{chart.power[r], chart.heads[h]},
                                 {chart.power[r + 1], chart.heads[h]},
                                 {chart.power[r + 1], chart.heads[h + 1]},
                                 {chart.power[r], chart.heads[h + 1]}};
        // The crossings of the four edges, in order round the cell.
        std::vector<ChartPoint> crossings;
        for (int e = 0; e < 4; ++e) {
          const double a = *v[e];
          const double b = *v[(e + 1) % 4];
          // A corner lying exactly at the level counts as above it. Going round the cell, the
          // crossings always come as 0, 2 or 4.
          if ((a < level) != (b < level))
            crossings.push_back(Crossing(p[e], a, p[(e + 1) % 4], b, level));
        }
        if (crossings.size() == 2) {
          contour.segments.push_back({crossings[0], crossings[1]});
        } else if (crossings.size() == 4) {
          // A saddle: the cell's mean joins corners 0 and 2 through the
          // middle (the lines cut off corners 1 and 3) or 1 and 3.
          const double mean = (*v[0] + *v[1] + *v[2] + *v[3]) / 4;
          // With four crossings, crossings[e] lies on edge e. If the mean is on corner 0's side,
          // the segments cut off corners 1 and 3. Otherwise they cut off corners 0 and 2.
          if ((mean < level) == (*v[0] < level)) {
            contour.segments.push_back({crossings[0], crossings[1]});
            contour.segments.push_back({crossings[2], crossings[3]});
          } else {
            contour.segments.push_back({crossings[3], crossings[0]});
            contour.segments.push_back({crossings[1], crossings[2]});
          }
        }
      }
    }
    // A level that crosses no complete cell is dropped from the contours.
    if (!contour.segments.empty()) d.contours.push_back(std::move(contour));
  }
  return d;
}

}  // namespace hydro
