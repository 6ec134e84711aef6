#pragma once

#include "compute/day/day_plan_parts.h"
#include "compute/day/day_schedule.h"

namespace hydro {

// The plan of a station of more than kExactUnits units: not exact, with its
// own lower bound on the water of every feasible plan. `day` holds the
// powers as checked (rounded when asked) and the station's running sets;
// the comparisons are added by PlanDay.
DayResult PlanLargeDay(const Station& station, const DayProfile& profile,
                       const DayPlanOptions& options, const DayContext& day);

}  // namespace hydro
