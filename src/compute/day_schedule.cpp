/*
 * Small helpers of the day types: bounds-checked repair lookups, readable interval names, counts
 * of running units and the plan's relative gap, while PlanDay always throws.
 */
#include "compute/day_schedule.h"

#include "tables/errors.h"

namespace hydro {

bool DayProfile::InRepairWindow(int u, int t) const {
  // Units count from 1, so a unit or interval outside the repair rows reads as not in repair.
  if (u < 1 || u > static_cast<int>(repair.size())) return false;
  const std::vector<bool>& row = repair[u - 1];
  return t >= 0 && t < static_cast<int>(row.size()) && row[t];
}

std::string DayProfile::IntervalName(int t) const {
  std::string name = "интервал " + std::to_string(t + 1);
  if (t >= 0 && t < static_cast<int>(labels.size()) && !labels[t].empty())
    name += " (" + labels[t] + ")";
  return name;
}

int DayPlan::Running(int t) const {
  int running = 0;
  for (int u = 1; u <= units; ++u) running += Runs(t, u) ? 1 : 0;
  return running;
}

double DayResult::Gap() const {
  const double water = plan.Water();
  // With water 100 and lowerBound 95 the gap is 0.05, and a plan using no water gets 0.
  return water > 0 ? (water - lowerBound) / water : 0;
}

DayResult PlanDay(const Station&, const DayProfile&, const DayPlanOptions&) {
  throw EDayPlanError("Суточный график пока не планируется");
}

}  // namespace hydro
