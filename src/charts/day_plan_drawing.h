#pragma once

#include <vector>

#include "charts/series.h"
#include "compute/day/day_schedule.h"

namespace hydro {

// What the day plan's chart draws, over the hours of the day (x: hours from
// the start of the first interval; each interval a step of its length).
struct DayPlanDrawing {
  int units = 0;
  int intervals = 0;
  double hours = 0;  // where the last interval ends
  double greatestPower = 0;
  double greatestFlow = 0;
  // The power planned and the total flow, as steps.
  std::vector<ChartPoint> power;
  std::vector<ChartPoint> totalFlow;
  // stackTop[u - 1]: the loads of units 1 ... u summed, as steps; unit u's
  // band lies between stackTop[u - 2] (the axis for unit 1) and stackTop[u - 1].
  std::vector<std::vector<ChartPoint>> stackTop;
  // A running spell of a unit: its lane is u (lanes 1 ... N from the bottom);
  // the bar stands on lane - 0.4 and its height up to 0.8 says the load
  // against the greatest load of the day (top: the steps of that height).
  struct Spell {
    int unit = 0;
    int first = 0;  // intervals, from 0
    int last = 0;
    std::vector<ChartPoint> bottom;
    std::vector<ChartPoint> top;
  };
  std::vector<Spell> spells;
  double greatestLoad = 0;
};

// The drawing of a planned day; the profile gives the interval length.
DayPlanDrawing DrawDayPlan(const DayResult& result, const DayProfile& profile);

}  // namespace hydro
