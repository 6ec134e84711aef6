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

#include "compute/head_family.h"
#include "compute/heads_chart.h"
#include "compute/operating_chart.h"
#include "compute/station_pass.h"

namespace hydro {
namespace {

constexpr int kUnits = 32;
constexpr int kPmax = 700;

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// B2's smooth flows (bench_station.h) at 85 m, more water at a lower head and
// less at a higher one (Q ∝ 1/H at one efficiency), rounded to 0.01.
HeadFamily B2Family() {
  std::vector<HeadSheet> sheets;
  for (double head : {78.0, 85.0, 92.0}) {
    HeadSheet sheet{HeadText(head), head, {}, {}};
    for (int p = 0; p <= kPmax; ++p) sheet.powerPoints.push_back(p);
    for (int u = 1; u <= kUnits; ++u) {
      std::vector<std::optional<double>> flows;
      for (int p = 0; p <= kPmax; ++p) {
        const double q = 5.0 + u + p * (0.9 + 0.02 * u) +
                         static_cast<double>(p) * p * (0.0004 + 0.0001 * (u % 3));
        flows.push_back(std::round(q * 85 / head * 100) / 100);
      }
      sheet.flows.push_back(flows);
    }
    sheets.push_back(sheet);
  }
  return HeadFamily(sheets);
}

Station B2Limits() {
  Station station;
  station.step = 1;
  station.limitsMode = 1;
  for (int u = 1; u <= kUnits; ++u) {
    StationUnit unit;
    unit.pmax = kPmax;
    unit.head = 85;
    station.units.push_back(unit);
  }
  return station;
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
  const HeadFamily family = B2Family();
  const Station limits = B2Limits();
  const Station at85 = family.AtHeads(limits);
  const std::vector<double> heads = HeadsOfRange({78, 92, 1});
  Times chart, oneThread, bothCores, oneHead;  // oneHead: a pass in one thread and its chart
  for (auto _ : state) {
    oneThread.Time([&] { benchmark::DoNotOptimize(StationPass(at85, WorkSharing{1, false})); });
    chart.Time([&] { benchmark::DoNotOptimize(BuildHeadsChart(limits, family, heads)); });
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
