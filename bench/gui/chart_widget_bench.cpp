/*
 * Times repainting a shown chart of 32 series of 22,000 points and taking its picture.
 * FillLargeChart refills the chart outside the timed part of each iteration, so only the repaint
 * and the picture are measured. main picks the offscreen platform unless one is set, and makes the
 * QApplication before any benchmark builds its widget.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <memory>
#include <string>

#include "charts/characteristic_family.h"
#include "charts/chart.h"
#include "charts/gui/chart_widget.h"

namespace hydro {
namespace {

void FillLargeChart(Chart& chart) {
  // Clearing first keeps each refill at exactly 32 series rather than adding to the last
  // iteration's.
  chart.ClearSeries();
  for (int s = 0; s < 32; ++s) {
    auto series = std::make_unique<Series>();
    // Points are added from the highest x down.
    for (int i = 22000; i > 0; --i)
      series->AddXY(i * 0.5, i * 0.05 * (1 + s * 0.03) + std::sin(i * 0.01) * 5);
    series->SetLineWidth(2);
    series->SetTitle(SeriesTitle(s + 1));
    chart.Attach(std::move(series));
  }
}

// 32 series of 22,000 points: repainting the shown chart and taking its picture,
// as the main window's drawing and its picture command do.
void BM_LargeChartRepaintAndPicture(benchmark::State& state) {
  Chart chart{FamilyTitles(Family::Flow)};
  ChartWidget widget(chart, ChartLook{13, true, QFont()});
  // The widget counts as shown and paints, yet no window appears on screen.
  widget.setAttribute(Qt::WA_DontShowOnScreen);
  widget.resize(638, 539);
  widget.show();
  for (auto _ : state) {
    state.PauseTiming();
    FillLargeChart(chart);
    state.ResumeTiming();
    chart.Repaint();
    const QImage picture = widget.Picture();
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_LargeChartRepaintAndPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace hydro

int main(int argc, char** argv) {
  // Only an unset or empty QT_QPA_PLATFORM is replaced, so a platform given by the user stands.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
