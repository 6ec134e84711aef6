// The report of the 32-unit station's operating chart (32 units of 0 ... 700,
// step 1: 22 400 levels): the table over every level in parts and pages, and
// the chart, written as PDF. Beside it, the same chart's workbook, the other
// way the chart leaves the program. "pages" and "file_MiB" tell the size.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../bench_station.h"
#include "app/gui/report_painter.h"
#include "app/report/report_sections.h"
#include "compute/chart/operating_chart.h"
#include "workbook/write/operating_chart_workbook.h"

namespace hydro {
namespace {

OperatingChart ChartOf32Units() {
  auto station = std::make_unique<bench::Station>(32, 700, bench::Flows::Random);
  ForwardPassTables tables = station->Tables();
  ForwardPass(station->settings, tables, station->arrays);
  const ForwardPassSettings& s = station->settings;
  return BuildOperatingChart(
      {s.N, s.M, s.h, s.mode, {}},
      {station->owner, *station->SG_O, *station->SG_1, *station->SG_2, *station->SG_Nap});
}

struct Scratch {
  Scratch() {
    path = (std::filesystem::temp_directory_path() / "report-bench-XXXXXX").string();
    if (!mkdtemp(path.data())) path.clear();
  }
  ~Scratch() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
  std::string path;
};

void BM_OperatingChartReportPdf(benchmark::State& state) {
  const OperatingChart chart = ChartOf32Units();
  ReportSources sources;
  sources.version = "bench";
  sources.operatingChart = &chart;
  const Report report = MakeReport(sources);
  const Scratch scratch;
  const std::string file = scratch.path + "/report.pdf";
  int pages = 0;
  for (auto _ : state) pages = WriteReportPdf(report, file, NoProgressWindow());
  state.counters["levels"] = static_cast<double>(chart.Levels());
  state.counters["pages"] = pages;
  state.counters["file_MiB"] =
      static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OperatingChartReportPdf)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(2);

void BM_OperatingChartWorkbookBeside(benchmark::State& state) {
  const OperatingChart chart = ChartOf32Units();
  const Scratch scratch;
  const std::string file = scratch.path + "/chart.xlsx";
  for (auto _ : state) SaveOperatingChart(chart, file);
  state.counters["file_MiB"] =
      static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OperatingChartWorkbookBeside)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
}  // namespace hydro
