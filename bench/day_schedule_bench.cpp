// The exact day's plan of an 8-unit station over 96 quarter-hours: the
// running sets' passes and the programme over the intervals.
#include <benchmark/benchmark.h>

#include <cmath>

#include "compute/day/day_schedule.h"

namespace hydro::bench {
namespace {

// `units` units of limits pmin..pmax on points 0, step, ... pmax, with
// convex flows that differ a little from unit to unit.
hydro::Station DayStation(int units, int pmax, int step, int minimumTime) {
  hydro::Station station;
  station.step = step;
  station.limitsMode = 1;
  for (int p = 0; p <= pmax; p += step) station.powerPoints.push_back(p);
  for (int u = 1; u <= units; ++u) {
    StationUnit unit;
    for (double p : station.powerPoints)
      unit.flow.emplace_back(
          std::round((8.0 + u + p * (0.9 + 0.02 * u) + p * p * (0.0004 + 0.0001 * (u % 3))) * 100) /
          100);
    unit.pmin = pmax / 5;
    unit.pmax = pmax;
    unit.head = 60 + u;
    unit.startCost = 3000;
    unit.minRunning = minimumTime;
    unit.minStopped = minimumTime;
    station.units.push_back(unit);
  }
  return station;
}

// A day of quarter-hours: a night trough and peaks in the morning and evening.
DayProfile DailyProfile(double top, int step, int intervals) {
  DayProfile profile;
  profile.minutes = 24 * 60 / intervals;
  for (int t = 0; t < intervals; ++t) {
    const double hour = 24.0 * t / intervals;
    const double shape = 0.35 + 0.45 * std::exp(-std::pow((hour - 9) / 2.5, 2)) +
                         0.55 * std::exp(-std::pow((hour - 19) / 2.5, 2)) +
                         0.1 * std::sin(hour / 24 * 6.283);
    profile.power.push_back(std::round(std::min(shape, 0.95) * top / step) * step);
  }
  profile.reserve.assign(static_cast<std::size_t>(intervals), top * 0.05);
  return profile;
}

void BM_ExactDay(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  const hydro::Station station = DayStation(units, 200, 1, static_cast<int>(state.range(1)));
  const DayProfile profile = DailyProfile(units * 200.0, 1, 96);
  double water = 0;
  for (auto _ : state) {
    const DayResult result = PlanDay(station, profile);
    water = result.plan.Water();
    benchmark::DoNotOptimize(water);
  }
  state.counters["water_m3"] = water;
}
// Units, and the minimum times running and stopped (intervals).
BENCHMARK(BM_ExactDay)
    ->Args({4, 4})
    ->Args({8, 1})
    ->Args({8, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace hydro::bench
