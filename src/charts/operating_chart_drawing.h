#pragma once

#include <vector>

#include "charts/series.h"
#include "compute/chart/operating_chart.h"
#include "compute/common/pass_control.h"

namespace hydro {

// What the operating chart's plot draws, every level taken into account and
// thinned to the plot's pixel columns (ThinForScreen), so that a station of
// 100 000 levels draws its whole range in a few thousand points a line.
struct OperatingChartDrawing {
  int units = 0;
  double leastPower = 0;
  double greatestPower = 0;
  double greatestFlow = 0;  // of every flow line drawn
  // stackTop[u - 1]: the sum of the loads of units 1 ... u over the total
  // power; unit u's band lies between stackTop[u - 2] (the axis for unit 1)
  // and stackTop[u - 1].
  std::vector<std::vector<ChartPoint>> stackTop;
  std::vector<ChartPoint> totalFlow;
  // The flows of the two equal loadings, in runs broken where a level has none.
  std::vector<std::vector<ChartPoint>> allUnitsFlow;
  std::vector<std::vector<ChartPoint>> fewestFlow;
  // A forbidden zone (from, to) of a unit, drawn inside the unit's band as the
  // loads from..to measured from the band's lower edge: lower = edge +
  // min(load, from), upper = edge + min(load, to). Where the unit runs above
  // the zone the strip shows whole; where it runs below, the strip has no
  // height; a load inside the zone would end the band within the strip.
  struct ZoneStrip {
    int unit = 0;
    ForbiddenZone zone;
    std::vector<ChartPoint> lower;
    std::vector<ChartPoint> upper;
  };
  std::vector<ZoneStrip> zones;
};

// The chart's levels in ascending power (the same power in level order).
std::vector<std::size_t> LevelsByPower(const OperatingChart& chart);

// The drawing of the chart for a plot `columns` pixels wide. A `control`, when
// given, is asked once a unit (stage u of N); where it says stop, this throws
// PassCancelled().
OperatingChartDrawing DrawOperatingChart(const OperatingChart& chart, int columns,
                                         PassControl* control = nullptr);

}  // namespace hydro
