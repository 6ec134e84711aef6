// The day's plan of stations whose units are not alike (bench_day.h:
// DiverseDayStation), 10, 16 and 32 units over 24 hours and 96 quarter
// hours, with start costs, minimum times and a 5 % reserve: the plan's
// water, its lower bound and the gap.
#include <benchmark/benchmark.h>

#include "bench_day.h"
#include "compute/day/day_schedule.h"

namespace hydro {
namespace {

// Arguments: units, intervals, seed, off the step's grid (0/1), the large
// method beside (0/1). The plan is made as the window makes it (exact where
// every running set can be counted); with the large method beside an exact
// plan, how far its plan and its bound lie from the least water.
void BM_DiverseDay(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  const int intervals = static_cast<int>(state.range(1));
  const Station station = bench::DiverseDayStation(units, static_cast<unsigned>(state.range(2)),
                                                   intervals == 24 ? 3 : 8, state.range(3) != 0);
  const DayProfile profile = bench::DiverseDayProfile(station, intervals);
  DayResult result;
  for (auto _ : state) result = PlanDay(station, profile);
  state.counters["water_m3"] = result.plan.Water();
  state.counters["bound_m3"] = result.lowerBound;
  state.counters["gap_pct"] = 100 * result.Gap();
  state.counters["exact"] = result.exact ? 1 : 0;
  if (state.range(4) != 0 && result.exact) {
    DayPlanOptions options;
    options.largeMethod = true;
    const DayResult large = PlanDay(station, profile, options);
    const double least = result.plan.Water();
    state.counters["large_gap_pct"] = 100 * large.Gap();
    state.counters["large_plan_over_least_pct"] = 100 * (large.plan.Water() / least - 1);
    state.counters["large_bound_under_least_pct"] = 100 * (1 - large.lowerBound / least);
  }
}
BENCHMARK(BM_DiverseDay)
    ->ArgsProduct({{10}, {24}, {1, 2, 3}, {0}, {1}})
    ->ArgsProduct({{10}, {96}, {1, 2, 3}, {0}, {0}})
    ->Args({10, 24, 4, 1, 1})
    ->Args({12, 24, 1, 0, 1})
    ->ArgsProduct({{16}, {24, 96}, {1, 2}, {0, 1}, {0}})
    ->ArgsProduct({{32}, {24, 96}, {1, 2}, {0}, {0}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace hydro
