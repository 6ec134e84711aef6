#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench_station.h"
#include "compute/day/day_schedule.h"

namespace hydro::bench {

// A day of quarter hours as a grid operator asks it of a station of `units`
// units of Pmax `pmax`: a night trough near a third of the capacity, a
// morning peak and a higher evening peak, a dip between them; every power a
// whole kW (a level of a station of step 1), a spinning reserve of 5 % of the
// power.
inline DayProfile DailyProfile(int units, int pmax, int intervals = 96) {
  // The share of the capacity at each hour 0 ... 24.
  static const double kShare[25] = {0.52, 0.46, 0.41, 0.37, 0.35, 0.35, 0.38, 0.47, 0.62,
                                    0.74, 0.79, 0.80, 0.76, 0.70, 0.66, 0.65, 0.68, 0.75,
                                    0.83, 0.88, 0.88, 0.84, 0.74, 0.63, 0.54};
  DayProfile profile;
  profile.minutes = 24 * 60 / intervals;
  const double capacity = static_cast<double>(units) * pmax;
  for (int t = 0; t < intervals; ++t) {
    const double hour = 24.0 * t / intervals;
    const int h = static_cast<int>(hour);
    const double share = kShare[h] + (kShare[h + 1] - kShare[h]) * (hour - h);
    // A small even ripple, as schedules have.
    const double ripple = 0.006 * std::sin(1.7 * t) * std::cos(0.3 * t);
    const double power = std::round(capacity * (share + ripple));
    profile.power.push_back(power);
    profile.reserve.push_back(std::round(0.05 * power));
    const int minutes = t * profile.minutes;
    const int hh = minutes / 60;
    const int mm = minutes % 60;
    profile.labels.push_back((hh < 10 ? "0" : "") + std::to_string(hh) + ":" +
                             (mm < 10 ? "0" : "") + std::to_string(mm));
  }
  // The units a night already running needs, the cheapest first.
  const double first = profile.power[0] + profile.reserve[0];
  profile.runningBefore.assign(static_cast<std::size_t>(units), false);
  for (int u = 0; u < units && u * pmax < first; ++u) profile.runningBefore[u] = true;
  return profile;
}

// The station of TypedStation with what the day's schedule adds: start costs
// of about a quarter hour of a loaded unit's water, minimum running times of
// one to two hours and minimum stops of half an hour to an hour.
inline hydro::Station DayStation(int units, int pmax) {
  hydro::Station station = TypedStation(units, pmax);
  for (int u = 1; u <= units; ++u) {
    StationUnit& unit = station.units[u - 1];
    unit.startCost = 20000 + 2500 * (u % 5);
    unit.minRunning = 4 + u % 5;
    unit.minStopped = 2 + u % 3;
  }
  return station;
}

}  // namespace hydro::bench
