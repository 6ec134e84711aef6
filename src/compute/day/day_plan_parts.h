#pragma once

#include <string>
#include <vector>

#include "compute/day/day_schedule.h"
#include "compute/day/running_sets.h"

namespace hydro {

// The pieces of the day's plan that every method shares: the checks of the
// profile, the levels, the plan's water, the refusals and the comparisons.

// What every method plans from.
struct DayContext {
  std::vector<double> power;          // per interval, checked (rounded when asked)
  std::vector<RoundedPower> rounded;  // what rounding changed
  const RunningSets& sets;            // the station's running sets
};

// Refuses (EDayPlanError) a profile whose shape does not fit the station: no
// interval, an interval length not above 0, rows of another length, a
// minimum time below 1.
void CheckProfile(const Station& station, const DayProfile& profile);

// Whether unit u (from 1) is in repair in interval t: its own mark or the window.
bool InRepair(const Station& station, const DayProfile& profile, int u, int t);

// The powers as levels of the station's last stage (or 0). A power that is
// none is refused naming the interval and the nearest levels, or with
// `round` goes to the nearest level (the lower one on a tie), listed in
// `rounded`.
std::vector<double> LevelPowers(const RunningSets& sets, const DayProfile& profile, bool round,
                                std::vector<RoundedPower>& rounded);

// "Интервал 3 (02:00): <why>" as EDayPlanError.
[[noreturn]] void RefuseInterval(const DayProfile& profile, int t, const std::string& why);

// Why none of `candidates` (running sets) on its own meets interval t (every
// unit in repair, a power no allowed set carries, a reserve no set that
// carries it holds), or empty when one does.
std::string IntervalFault(const Station& station, const DayProfile& profile, const DayContext& day,
                          int t, const std::vector<UnitSet>& candidates);

// The running sets that meet interval t on their own: no unit in repair, the
// power carried, the reserve held.
bool MeetsInterval(const Station& station, const DayProfile& profile, const DayContext& day, int t,
                   const UnitSet& set);

// Counts a plan's water and starts from its loads and flows (flowSum per
// interval must be there): a start is a unit stopped in t - 1 (or before the
// day) and running in t.
void CountWater(const Station& station, const DayProfile& profile, DayPlan& plan);

// The row of a stage table (or SG_2) whose level is `power`, its levels h
// apart; 0 where none is.
int LevelRow(const TextTable& stage, double power, double h);

// A plan of T intervals with every unit stopped.
DayPlan EmptyPlan(int N, int T);

// Interval t of the plan: each unit's load and flow and their sum.
void PutDistribution(const Distribution& d, int t, DayPlan& plan);

// The first rule of the day a plan does not keep, in words: the reserve of
// an interval, or a unit's minimum running or stopped time (a state held
// before the day counts as held long enough; the day's end cuts a spell short
// without fault). Empty where it keeps them all.
std::string UnkeptRule(const Station& station, const DayProfile& profile, const DayContext& day,
                       const DayPlan& plan);

// The comparisons on the same powers: hour by hour (the backward pass over
// the station with the units in repair then marked, at the step the running
// sets' passes take; an interval it cannot carry is its unkept rule
// "мощность — интервал …"), all available units
// equally loaded and the fewest units equally loaded (nothing when an
// interval cannot be carried that way), each with the rule it does not keep.
void AddComparisons(const Station& station, const DayProfile& profile, const DayContext& day,
                    const WorkSharing& sharing, DayResult& result);

}  // namespace hydro
