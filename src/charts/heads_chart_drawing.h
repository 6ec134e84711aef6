#pragma once

#include <vector>

#include "charts/series.h"
#include "compute/chart/heads_chart.h"

namespace hydro {

// What the picture of the operating chart over heads draws: power across,
// head up; the number of units running as coloured regions, the station's
// efficiency as lines of equal value.
struct HeadsChartDrawing {
  double leastPower = 0;
  double greatestPower = 0;
  double leastHead = 0;
  double greatestHead = 0;
  // A run of levels at one head where the same number of units runs: a
  // rectangle reaching half way to the neighbouring levels and heads (to the
  // level or head itself at the chart's edges).
  struct Region {
    double fromPower = 0;
    double toPower = 0;
    double fromHead = 0;
    double toHead = 0;
    int running = 0;
  };
  std::vector<Region> regions;
  std::vector<int> runningCounts;  // those that occur, rising
  // A line of equal efficiency (per cent) as segments from (power, head) to
  // (power, head), traced between the chart's levels and heads; a cell of the
  // grid with a level not reached at one of its corners has none.
  struct Contour {
    double efficiency = 0;
    std::vector<std::pair<ChartPoint, ChartPoint>> segments;
  };
  std::vector<Contour> contours;
};

// The efficiencies the lines are drawn at: multiples of a round step (0,5,
// 1, 2, 5 or 10 per cent), about eight of them, from the lower quarter of
// the chart's efficiencies to the highest.
std::vector<double> ContourEfficiencies(const HeadsChart& chart);

HeadsChartDrawing DrawHeadsChart(const HeadsChart& chart);

}  // namespace hydro
