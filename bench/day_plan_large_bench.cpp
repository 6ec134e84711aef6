// The day's schedule of the large stations (B2: 32 units, Pmax 700; B3: 100
// units, Pmax 1000; step 1) over 96 quarter hours of a working day: night
// trough, morning and evening peaks, a 5 % reserve, start costs and minimum
// times. Each benchmark reports the plan's water, its own lower bound and the
// gap between them, the processor time (the machine may be shared), and how
// often the progress was told.
#include <benchmark/benchmark.h>
#include <time.h>

#include "bench_day.h"
#include "compute/day/day_plan_large.h"
#include "compute/day/day_schedule.h"
#include "compute/day/running_sets.h"

namespace hydro {
namespace {

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class CountedProgress : public PassControl {
 public:
  bool Continue(int, int, long long, long long) override {
    ++calls;
    return true;
  }
  long long calls = 0;
};

// `whole`: PlanDay as the window runs it (the checks and the comparisons
// besides the plan); otherwise the large-station method alone.
void RunDay(benchmark::State& state, bool whole) {
  const int units = static_cast<int>(state.range(0));
  const int pmax = static_cast<int>(state.range(1));
  const Station station = bench::DayStation(units, pmax);
  const DayProfile profile = bench::DailyProfile(units, pmax);
  CountedProgress progress;
  DayPlanOptions options;
  options.control = &progress;
  DayResult result;
  double cpu = 0;
  for (auto _ : state) {
    const double start = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    if (whole) {
      result = PlanDay(station, profile, options);
    } else {
      const RunningSets sets(station, options.sharing);
      std::vector<RoundedPower> rounded;
      const std::vector<double> power = LevelPowers(sets, profile, false, rounded);
      result = PlanLargeDay(station, profile, options, DayContext{power, rounded, sets});
    }
    cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - start;
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["water_m3"] = result.plan.Water();
  state.counters["bound_m3"] = result.lowerBound;
  state.counters["gap_pct"] = 100 * result.Gap();
  state.counters["starts"] = result.plan.starts;
  state.counters["cpu_s"] = cpu / runs;
  state.counters["progress_calls"] = static_cast<double>(progress.calls) / runs;
}

void BM_LargeDayMethod(benchmark::State& state) {
  RunDay(state, false);
}
BENCHMARK(BM_LargeDayMethod)
    ->Args({32, 700})
    ->Args({100, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void BM_LargeDaySchedule(benchmark::State& state) {
  RunDay(state, true);
}
BENCHMARK(BM_LargeDaySchedule)
    ->Args({32, 700})
    ->Args({100, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace hydro
