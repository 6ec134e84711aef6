// The operating chart of a station after its forward pass: the backward pass
// at every level of the last stage, with the equal-loading flow beside it.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_station.h"
#include "compute/chart/operating_chart.h"
#include "workbook/write/operating_chart_workbook.h"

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
    ->Args({100, 1000})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The operating chart's workbook (.xlsx): the headings and one row a level,
// each unit's load and flow and the station's figures. "peak_MiB" is the
// process's peak resident size so far: run this benchmark alone for its own.
void BM_OperatingChartWorkbook(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  const int pmax = static_cast<int>(state.range(1));
  auto station = std::make_unique<bench::Station>(units, pmax);
  ForwardPassTables tables = station->Tables();
  ForwardPass(station->settings, tables, station->arrays);
  const ForwardPassSettings& s = station->settings;
  const BackwardPassSettings settings{s.N, s.M, s.h, s.mode, {}};
  const OperatingChart chart = BuildOperatingChart(
      settings, {station->owner, *station->SG_O, *station->SG_1, *station->SG_2, *station->SG_Nap});
  std::string dir =
      (std::filesystem::temp_directory_path() / "operating-chart-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::string path = dir + "/chart.xlsx";
  for (auto _ : state) {
    const StoreResult stored = SaveOperatingChart(chart, path);
    if (!stored.ok) state.SkipWithError(stored.reason.c_str());
  }
  state.counters["cells"] = static_cast<double>(chart.Levels() + 1) *
                            static_cast<double>(OperatingChartHeadings(units).size());
  state.counters["file_MiB"] =
      static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OperatingChartWorkbook)
    ->Args({32, 700})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
}  // namespace hydro
