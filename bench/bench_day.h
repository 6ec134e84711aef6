#pragma once

#include <algorithm>
#include <cmath>
#include <random>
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

// A station whose units are not alike: sizes of 120 to 450 kW, curves of
// three kinds on points 5 kW apart (a random walk and a wave on a line, both
// non-convex, and flat stretches between rises), a forbidden zone on every
// fifth unit, start costs of 10 to 40 minutes of a loaded unit's water,
// minimum times of one to `longest` intervals. Step 5; with `offGrid` every
// third unit's Pmax is 2 kW off that grid (points every kW then).
inline hydro::Station DiverseDayStation(int units, unsigned seed, int longest, bool offGrid) {
  std::mt19937_64 rng(seed);
  auto Int = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  hydro::Station station;
  station.step = 5;
  station.limitsMode = 1;
  const int spacing = offGrid ? 1 : 5;
  for (int p = 0; p <= 450; p += spacing) station.powerPoints.push_back(p);
  const int sizes[] = {120, 200, 300, 450};
  for (int u = 0; u < units; ++u) {
    StationUnit unit;
    const double size = sizes[Int(0, 3)];
    const double perKw = Int(90, 130) / 100.0;
    const int kind = Int(0, 2);
    double flow = size * Int(5, 15) / 100.0;
    for (double p : station.powerPoints) {
      if (kind == 0) flow += spacing * perKw * Int(40, 160) / 100.0;
      if (kind == 1) flow = size * 0.1 + perKw * p + 0.04 * size * std::sin(p / size * 9.0 + u);
      if (kind == 2 && static_cast<int>(p / (size / 6)) % 2 == 1) flow += 2 * spacing * perKw;
      unit.flow.emplace_back(std::round(flow * 100) / 100);
    }
    unit.pmax = size + (offGrid && u % 3 == 0 ? 2 : 0);
    unit.pmin = Int(0, 1) == 0 ? std::round(size * 0.2 / 5) * 5 : 0;
    if (u % 5 == 4) unit.restriction.zones = {{std::round(size * 0.4), std::round(size * 0.55)}};
    unit.head = 60;
    unit.startCost = (size * perKw) * 60 * Int(10, 40);
    unit.minRunning = Int(1, longest);
    unit.minStopped = Int(1, longest);
    station.units.push_back(unit);
  }
  return station;
}

// A working day for any station: the shares of DailyProfile's day of its
// SumPmax, on the station's levels, a reserve of 5 %, nothing running before.
inline DayProfile DiverseDayProfile(const hydro::Station& station, int intervals) {
  double capacity = 0;
  for (const StationUnit& unit : station.units) capacity += unit.pmax;
  DayProfile shape = DailyProfile(1, 1000, intervals);
  DayProfile profile;
  profile.minutes = shape.minutes;
  profile.labels = shape.labels;
  for (double share : shape.power) {
    const double below = std::round(capacity * (1 - share / 1000) / station.step) * station.step;
    profile.power.push_back(capacity - below);
    profile.reserve.push_back(std::round(0.05 * (capacity - below)));
  }
  return profile;
}

}  // namespace hydro::bench
