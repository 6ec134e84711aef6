#pragma once

#include <cstdint>
#include <vector>

#include "compute/common/pass_control.h"
#include "compute/day/day_plan_parts.h"

namespace hydro {

// The day planned over a family of ways to run each interval: a dynamic
// programme over the intervals whose states are a running set with, per unit,
// how many intervals it has held its state (counted up to the minimum time
// that state asks, where it may change). Over every set that meets each
// interval it is the exact plan; over a smaller family it is the least plan
// made of the family's choices, so never worse than any plan whose choices
// the family holds.

// One way of running interval t: a running set, its flow there, and where
// the loads come from.
struct SetChoice {
  std::uint64_t set = 0;          // bit u - 1 for unit u
  double flow = 0;                // m3/s
  const DayPlan* from = nullptr;  // the plan whose interval t it is, or null: the
                                  // set's least split (RunningSets::Distribute)
};

using SetChoices = std::vector<std::vector<SetChoice>>;  // per interval

// Up to this many units the sets fit the family's masks.
inline constexpr int kFamilyUnits = 64;

// Every running set that meets each interval (no unit in repair, the power
// carried, the reserve held), with its least flow; the sets' passes are made
// side by side, `control` hearing of them as stage 1 of 2.
SetChoices EveryChoice(const Station& station, const DayProfile& profile, const DayContext& day,
                       PassControl* control);

// Why no plan meets interval t when none of `choices` can be continued
// there: the interval's own fault over every running set (while they can be
// counted) or the minimum times.
[[noreturn]] void RefuseAt(const Station& station, const DayProfile& profile, const DayContext& day,
                           int t);

// The least plan over the choices: the index of the choice taken in each
// interval. Where no sequence of choices keeps the minimum times, refuses
// (RefuseAt, at the first interval no state reaches) with `refuse`, or else
// returns nothing. Throws when a minimum time is longer than the programme
// counts. `control` hears of the intervals as stage 2 of 2.
std::vector<int> PlanOverChoices(const Station& station, const DayProfile& profile,
                                 const DayContext& day, const SetChoices& choices,
                                 PassControl* control, bool refuse);

// The plan that takes choices[t][picked[t]] in each interval.
DayPlan PlanOfChoices(const Station& station, const DayProfile& profile, const DayContext& day,
                      const SetChoices& choices, const std::vector<int>& picked);

}  // namespace hydro
