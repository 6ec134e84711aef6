// The least flow at net head on B2 (32 units, Pmax up to 700, step 1), 16
// penstocks of two units, a bent tailwater curve rising 3 m over the
// station's discharge, a family of four heads, against one B2 pass at a
// fixed head, measured side by side in one run: one power at net head (the
// target: at most 10 passes' time), and the chart over 15 upstream levels
// (at most 15 times the one power / 1.6, the columns shared over both cores).
// Smooth and random (non-convex) flows, each with a flat stretch on every
// fourth unit and units of different sizes. The chart runs each column on a
// budget of passes (docs/net_head.md says what that trades).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench_station.h"
#include "compute/chart/upstream_chart.h"
#include "compute/net_head/net_head_levels.h"
#include "compute/pass/station_pass.h"

namespace hydro {
namespace {

constexpr int kUnits = 32;
constexpr int kPmax = 700;
constexpr int kChartPasses = 2;  // a column's budget of passes

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename Work>
double Elapsed(Work work) {
  const double start = Seconds(CLOCK_MONOTONIC);
  work();
  return Seconds(CLOCK_MONOTONIC) - start;
}

struct B2AtNetHead {
  Station station;
  std::vector<HeadSheet> sheets;
  NetHeadInputs inputs;
};

B2AtNetHead Make(bench::Flows kind) {
  B2AtNetHead b2;
  b2.station = bench::TypedStation(kUnits, kPmax, kind);
  for (int u = 1; u <= kUnits; ++u) {
    StationUnit& unit = b2.station.units[u - 1];
    unit.pmax = kPmax - 25 * (u % 4);  // units of different sizes
    if (u % 4 == 0)                    // a flat stretch
      for (int p = 300; p <= 340; ++p) unit.flow[p] = unit.flow[300];
  }
  for (double head : {60.0, 70.0, 80.0, 90.0}) {
    HeadSheet sheet{HeadText(head), head, b2.station.powerPoints, {}};
    for (const StationUnit& unit : b2.station.units) {
      std::vector<std::optional<double>> flows;
      for (const std::optional<double>& q : unit.flow)
        flows.push_back(std::round(*q * std::pow(75 / head, 1.2) * 100) / 100);
      sheet.flows.push_back(flows);
    }
    b2.sheets.push_back(sheet);
  }
  const auto [least, greatest] = StationDischarges(HeadFamily(b2.sheets));
  for (int i = 0; i <= 20; ++i)
    b2.inputs.tailwater.points.push_back({greatest * i / 20, 20 + 3 * std::sqrt(i / 20.0)});
  const double unitMost = greatest / kUnits;
  for (int p = 0; p < kUnits / 2; ++p)
    b2.inputs.penstocks.push_back(
        {std::to_string(p + 1), {2 * p + 1, 2 * p + 2}, 2 / (4 * unitMost * unitMost), {}});
  return b2;
}

void BM_NetHeadOverFixedHeadPass(benchmark::State& state) {
  const B2AtNetHead b2 = Make(static_cast<bench::Flows>(state.range(0)));
  const HeadFamily family(b2.sheets);
  Station atHead = b2.station;
  for (StationUnit& unit : atHead.units) unit.head = 75;
  atHead = family.AtHeads(atHead);
  const std::vector<double> levels = UpstreamLevelsOfRange({96, 103, 0.5});
  std::vector<double> fixed, one, chart;
  int columnPasses = 0;
  for (auto _ : state) {
    fixed.push_back(Elapsed([&] { benchmark::DoNotOptimize(StationPass(atHead)); }));
    one.push_back(Elapsed([&] {
      const NetHeadModel model(b2.station, family, b2.inputs, 99);
      benchmark::DoNotOptimize(LeastFlowAtNetHead(model, "15000"));
    }));
    chart.push_back(Elapsed([&] {
      NetHeadOptions options;
      options.mostPasses = kChartPasses;
      columnPasses = BuildUpstreamChart(b2.station, family, b2.inputs, levels, options).passes;
    }));
    state.SetIterationTime(one.back());
  }
  state.counters["fixed_ms"] = Median(fixed) * 1e3;
  state.counters["net_head_ms"] = Median(one) * 1e3;
  state.counters["chart15_ms"] = Median(chart) * 1e3;
  state.counters["net_over_fixed"] = Median(one) / Median(fixed);      // target: at most 10
  state.counters["chart_speedup"] = 15 * Median(one) / Median(chart);  // target: at least 1.6
  state.counters["chart_passes"] = columnPasses;
}
BENCHMARK(BM_NetHeadOverFixedHeadPass)
    ->Arg(static_cast<int>(bench::Flows::Smooth))
    ->Arg(static_cast<int>(bench::Flows::Random))
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hydro
