// The operating chart of a station after its forward pass: the backward pass
// at every level of the last stage, with the equal-loading flow beside it.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_station.h"
#include "compute/operating_chart.h"

namespace hydro {
namespace {

void BM_OperatingChart(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  const int pmax = static_cast<int>(state.range(1));
  auto station = std::make_unique<bench::Station>(units, pmax);
  ForwardPassTables tables = station->Tables();
  ForwardPass(station->settings, tables, station->arrays);
  const ForwardPassSettings& s = station->settings;
  const BackwardPassSettings settings{s.N, s.M, s.h, s.mode, {}};
  const OperatingChartTables chartTables{station->owner, *station->SG_O, *station->SG_1,
                                         *station->SG_2, *station->SG_Nap};
  std::size_t levels = 0;
  for (auto _ : state) {
    const OperatingChart chart = BuildOperatingChart(settings, chartTables);
    levels = chart.Levels();
    benchmark::DoNotOptimize(chart.flowSum.data());
  }
  state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_OperatingChart)
    ->Args({4, 100})
    ->Args({32, 700})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace hydro
