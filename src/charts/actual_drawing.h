#pragma once

#include <vector>

#include "charts/series.h"
#include "compute/actual/actual_analysis.h"

namespace hydro {

// What the picture of a log's analysis draws over the hours of the period
// (x: hours from the first record; each counted record a step of the log's
// step). A break in the log (a gap, a record not counted) breaks the lines:
// each piece is a series of its own.
struct ActualDrawing {
  double hours = 0;  // where the last record's step ends
  double greatestFlow = 0;
  int units = 0;
  std::vector<std::vector<ChartPoint>> flow;      // by the characteristics
  std::vector<std::vector<ChartPoint>> least;     // the least for the same total
  std::vector<std::vector<ChartPoint>> measured;  // where logged
  std::vector<std::vector<ChartPoint>> running;   // units running in the log
  std::vector<std::vector<ChartPoint>> leastRunning;
};

ActualDrawing DrawActual(const ActualAnalysis& analysis);

}  // namespace hydro
