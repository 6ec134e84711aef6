#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compute/common/parallel_for.h"
#include "compute/common/pass_control.h"
#include "compute/station/station.h"

namespace hydro {

// The day's schedule: a station's power asked interval by interval, planned
// over the whole day at once for the least water, start costs included.

// One day's input; interval t from 0.
struct DayProfile {
  int minutes = 60;                       // length of every interval
  std::vector<std::string> labels;        // time labels, one per interval, or empty
  std::vector<double> power;              // station power asked, kW
  std::vector<double> reserve;            // spinning reserve, kW, or empty (none)
  std::vector<bool> runningBefore;        // per unit (u - 1), or empty: all stopped
  std::vector<std::vector<bool>> repair;  // [u - 1][t]: in repair then; empty rows: never

  int Intervals() const { return static_cast<int>(power.size()); }
  // Unit u (from 1) is in repair in interval t (its mark or its window).
  bool InRepairWindow(int u, int t) const;
  // "интервал 3 (02:00)": the interval's number from 1 and its label, if any.
  std::string IntervalName(int t) const;
};

struct DayPlanOptions {
  bool roundToLevels = false;  // round every power to the nearest level
  // Plan by the large method even where every running set can be counted
  // out (the exact plan is still made where that method finds none).
  bool largeMethod = false;
  WorkSharing sharing;
  PassControl* control = nullptr;  // progress; PassCancelled() where it says stop
};

// A power that rounding to the levels changed.
struct RoundedPower {
  int interval = 0;
  double asked = 0;
  double level = 0;
};

// A load for every unit in every interval.
struct DayPlan {
  int units = 0;
  std::vector<double> load, flow;  // interval-major: t * units + (u - 1); 0 stopped
  std::vector<double> flowSum;     // per interval, m3/s
  double flowWater = 0;            // sum of flowSum * minutes * 60, m3
  double startWater = 0;           // start costs, m3
  int starts = 0;
  // For a way of running the day it is compared with: the first rule of the
  // day it does not keep, in words ("резерв — интервал 1 (00:00)"); empty
  // where it keeps the reserve and every minimum time.
  std::string unkept;

  int Intervals() const { return static_cast<int>(flowSum.size()); }
  double Water() const { return flowWater + startWater; }
  bool Runs(int t, int u) const { return load[static_cast<std::size_t>(t) * units + (u - 1)] > 0; }
  int Running(int t) const;
  double Load(int t, int u) const { return load[static_cast<std::size_t>(t) * units + (u - 1)]; }
  double Flow(int t, int u) const { return flow[static_cast<std::size_t>(t) * units + (u - 1)]; }
};

struct DayResult {
  std::vector<double> power;          // per interval, as planned (after rounding)
  std::vector<RoundedPower> rounded;  // what rounding changed
  DayPlan plan;
  bool exact = false;                   // the least water over every feasible plan
  double lowerBound = 0;                // no feasible plan takes less water (= plan when exact)
  double Gap() const;                   // (plan water - bound) / plan water; 0 when no water
  DayPlan hourByHour;                   // each interval distributed on its own
  std::optional<DayPlan> equalLoading;  // all available units equally loaded
  std::optional<DayPlan> fewestUnits;   // the fewest units equally loaded
};

// Up to this many units the plan is exact. Up to kExactUnitsMost it is
// exact too where the station's running sets can be counted out within
// kExactWork (2^N sets x levels x allowed loads); beyond, the large method
// plans it with a lower bound.
inline constexpr int kExactUnits = 8;
inline constexpr int kExactUnitsMost = 12;
inline constexpr double kExactWork = 4e9;

// Plans the day. Throws EDayPlanError (a power that is no level, a day that
// cannot be met: the first interval and why), what the passes throw for the
// station's faults, and PassCancelled() where options.control says stop;
// nothing half-made is returned.
DayResult PlanDay(const Station& station, const DayProfile& profile,
                  const DayPlanOptions& options = {});

}  // namespace hydro
