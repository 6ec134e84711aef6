// The operating chart over 15 heads of B2 (32 units, Pmax 700, step 1), from a
// family of three heads, against one B2 pass, measured side by side in one
// run: the heads are shared over both cores, each head's pass in one thread,
// so the chart should take at most 15 passes' time / 1.6. Both elapsed and
// processor times are reported; the one pass is measured in one thread (as
// each head's pass runs) and with both cores (as the window's pass runs).
// The Running figures are what the chart over heads keeps of each head's
// operating chart.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench_station.h"
#include "compute/chart/heads_chart.h"
#include "compute/chart/operating_chart.h"
#include "compute/pass/station_pass.h"
#include "compute/station/head_family.h"

namespace hydro {
namespace {

constexpr int kUnits = 32;
constexpr int kPmax = 700;

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// B2 (bench_station.h) with every unit at 85 m, its flows those at 85 m.
Station B2At85() {
  Station station = bench::TypedStation(kUnits, kPmax);
  for (StationUnit& unit : station.units) unit.head = 85;
  return station;
}

// B2's flows as those at 85 m, with more water at a lower head and less at a
// higher one (Q ∝ 1/H at one efficiency), rounded to 0.01.
HeadFamily B2Family(const Station& at85) {
  std::vector<HeadSheet> sheets;
  for (double head : {78.0, 85.0, 92.0}) {
    HeadSheet sheet{HeadText(head), head, at85.powerPoints, {}};
    for (const StationUnit& unit : at85.units) {
      std::vector<std::optional<double>> flows;
      for (const std::optional<double>& q : unit.flow)
        flows.push_back(std::round(*q * 85 / head * 100) / 100);
      sheet.flows.push_back(flows);
    }
    sheets.push_back(sheet);
  }
  return HeadFamily(sheets);
}

// A run's times, one an iteration: elapsed and processor.
struct Times {
  std::vector<double> elapsed, processor;

  template <typename Work>
  void Time(Work work) {
    const double wall = Seconds(CLOCK_MONOTONIC);
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    work();
    elapsed.push_back(Seconds(CLOCK_MONOTONIC) - wall);
    processor.push_back(Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu);
  }
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Least(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

// The chart and the passes take turns in every iteration, so that a machine
// shared with other work slows each alike; medians and least times are both
// reported.
void BM_HeadsChartOverOnePass(benchmark::State& state) {
  const Station at85 = B2At85();
  const HeadFamily family = B2Family(at85);
  const std::vector<double> heads = HeadsOfRange({78, 92, 1});
  Times chart, oneThread, bothCores, oneHead;  // oneHead: a pass in one thread and its chart
  for (auto _ : state) {
    oneThread.Time([&] { benchmark::DoNotOptimize(StationPass(at85, WorkSharing{1, false})); });
    chart.Time([&] {
      benchmark::DoNotOptimize(
          BuildHeadsChart(at85, family, heads) /* each head's flows from the family */);
    });
    bothCores.Time([&] { benchmark::DoNotOptimize(StationPass(at85)); });
    oneHead.Time([&] {
      const StationPass pass(at85, WorkSharing{1, false});
      benchmark::DoNotOptimize(
          BuildOperatingChart(pass.DistributionSettings(),
                              {pass.Tables(), pass.Table("SG_O"), pass.Table("SG_1"),
                               pass.Table("SG_2"), pass.Table("SG_Nap")},
                              nullptr, OperatingChartFigures::Running));
    });
    state.SetIterationTime(chart.elapsed.back());
  }
  const double count = static_cast<double>(heads.size());
  state.counters["chart_ms"] = Median(chart.elapsed) * 1e3;
  state.counters["chart_cpu_ms"] = Median(chart.processor) * 1e3;
  state.counters["pass_1t_ms"] = Median(oneThread.elapsed) * 1e3;
  state.counters["pass_2c_ms"] = Median(bothCores.elapsed) * 1e3;
  state.counters["head_1t_ms"] = Median(oneHead.elapsed) * 1e3;
  // 15 passes over the chart: the target is at least 1.6.
  state.counters["speedup"] = count * Median(oneThread.elapsed) / Median(chart.elapsed);
  state.counters["speedup_least"] = count * Least(oneThread.elapsed) / Least(chart.elapsed);
  state.counters["speedup_cpu"] = count * Median(oneThread.processor) / Median(chart.processor);
  state.counters["speedup_vs_2c"] = count * Median(bothCores.elapsed) / Median(chart.elapsed);
}
BENCHMARK(BM_HeadsChartOverOnePass)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hydro
