#pragma once

#include "compute/day/day_plan_parts.h"
#include "compute/day/day_schedule.h"

namespace hydro {

// The plan of a station too large for the exact planner: not exact, with its
// own lower bound on the water of every feasible plan. `day` holds the
// powers as checked (rounded when asked) and the station's running sets;
// the comparisons are added by PlanDay. `setDays`, when given, gets each
// running set of the plan over the whole day: its least split in every
// interval where its units are free and their Pmax holds the power and the
// reserve (flowSum NaN where it cannot carry the power).
DayResult PlanLargeDay(const Station& station, const DayProfile& profile,
                       const DayPlanOptions& options, const DayContext& day,
                       std::vector<DayPlan>* setDays = nullptr);

}  // namespace hydro
