/*
 * Turns a planned day into lines for its chart, with hours on x. Each interval is a step of length
 * minutes / 60. It builds the power, the total flow and each unit's stacked running sum of loads,
 * and keeps their greatest values. It then turns each unit's runs of consecutive running intervals
 * into spells: bars in the unit's lane, with heights scaled to the day's greatest load.
 */
#include "charts/day_plan_drawing.h"

#include <algorithm>

namespace hydro {
namespace {

constexpr double kLaneHalf = 0.4;

// Adds the step of interval t at height y.
void Step(std::vector<ChartPoint>& line, double from, double to, double y) {
  line.push_back({from, y});
  line.push_back({to, y});
}

}  // namespace

DayPlanDrawing DrawDayPlan(const DayResult& result, const DayProfile& profile) {
  const DayPlan& plan = result.plan;
  DayPlanDrawing d;
  d.units = plan.units;
  d.intervals = plan.Intervals();
  const double hoursEach = profile.minutes / 60.0;
  // For example, 96 intervals of 15 minutes give 24 hours.
  d.hours = d.intervals * hoursEach;
  d.stackTop.resize(d.units);
  for (int t = 0; t < d.intervals; ++t) {
    const double from = t * hoursEach;
    const double to = from + hoursEach;
    Step(d.power, from, to, result.power[t]);
    Step(d.totalFlow, from, to, plan.flowSum[t]);
    d.greatestPower = std::max(d.greatestPower, result.power[t]);
    d.greatestFlow = std::max(d.greatestFlow, plan.flowSum[t]);
    double sum = 0;
    for (int u = 1; u <= d.units; ++u) {
      // The sum runs over units 1 ... u, so stackTop[u - 1] is the top of unit u's band in the
      // stack.
      sum += plan.Load(t, u);
      d.greatestLoad = std::max(d.greatestLoad, plan.Load(t, u));
      Step(d.stackTop[u - 1], from, to, sum);
    }
  }
  // The greatest load gets a bar of height 0.8: with a greatest load of 50, a load of 25 stands
  // 0.4 high. When no load is positive, the scale is 0 and the bars are flat.
  const double scale = d.greatestLoad > 0 ? 2 * kLaneHalf / d.greatestLoad : 0;
  for (int u = 1; u <= d.units; ++u) {
    for (int t = 0; t < d.intervals; ++t) {
      // A spell starts only at an interval where the unit runs and did not run in the one before.
      if (!plan.Runs(t, u) || (t > 0 && plan.Runs(t - 1, u))) continue;
      DayPlanDrawing::Spell spell;
      spell.unit = u;
      spell.first = t;
      int last = t;
      while (last + 1 < d.intervals && plan.Runs(last + 1, u)) ++last;
      spell.last = last;
      for (int k = t; k <= last; ++k) {
        Step(spell.bottom, k * hoursEach, (k + 1) * hoursEach, u - kLaneHalf);
        Step(spell.top, k * hoursEach, (k + 1) * hoursEach,
             u - kLaneHalf + plan.Load(k, u) * scale);
      }
      d.spells.push_back(std::move(spell));
    }
  }
  return d;
}

}  // namespace hydro
