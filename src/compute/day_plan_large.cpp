/*
 * Plans no large day: PlanLargeDay ignores its arguments and always throws EDayPlanError.
 */
#include "compute/day_plan_large.h"

#include "tables/errors.h"

namespace hydro {

DayResult PlanLargeDay(const Station&, const DayProfile&, const DayPlanOptions&,
                       const DayContext&) {
  throw EDayPlanError("Станции более 8 агрегатов пока не планируются");
}

}  // namespace hydro
