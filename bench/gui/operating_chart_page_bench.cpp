// The page "Режимная карта" on B3 (100 units, Pmax 1000, step 1: 100 000
// levels of 100 units) beside the batch tool's operating chart of the same
// station. Run one benchmark per process for its own peak memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/form1.h"
#include "app/gui/form1_view.h"
#include "app/gui/operating_chart_view.h"
#include "charts/gui/chart_bitmap.h"
#include "charts/gui/operating_chart_picture.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

class NoDialogs : public Dialogs {
 public:
  bool Confirm(const std::string&) override { return false; }
  void Information(const std::string&, const std::string&) override {}
  void ErrorReport(const std::string&, const std::string&) override {}
  std::optional<FileChoice> ChooseFile(FileDialog) override { return std::nullopt; }
  Answer AskYesNoCancel(const std::string&) override { return Answer::No; }
  void SetBusyCursor(bool) override {}
};

class NoClock : public Clock {
 public:
  std::string ShortDate() override { return {}; }
  std::string LongTime() override { return {}; }
};

constexpr int kUnits = 100;
constexpr int kPmax = 1000;

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// B3 typed into the window and computed ("Вычислить"), the window shown.
struct B3InTheWindow {
  NoDialogs dialogs;
  NoClock clock;
  ChartPictureWriter pictures;
  TForm1 form{dialogs, clock, pictures};
  Form1View window{form, pictures};

  B3InTheWindow() {
    form.Start();
    window.show();
    form.SetSpinText(Spin::seNA, std::to_string(kUnits));
    form.SetSpinText(Spin::seKRV, std::to_string(kPmax + 1));
    form.SetSpinText(Spin::seSHVC, "1");
    form.ChooseLimitsMode(0);
    form.EditCell(InputTable::SG_O, 1, 1, "0");
    form.EditCell(InputTable::SG_O, 2, 1, std::to_string(kPmax));
    form.EditCell(InputTable::SG_Nap, 1, 1, "80");
    for (int p = 0; p <= kPmax; ++p) {
      form.EditCell(InputTable::SG_1, p + 1, 0, std::to_string(p));
      for (int u = 1; u <= kUnits; ++u) {
        const double q = 5.0 + u * 0.1 + p * (0.9 + 0.001 * u) + p * p * 0.0004;
        form.EditCell(InputTable::SG_1, p + 1, u, NumberText(std::round(q * 100) / 100));
      }
    }
    window.Dispatch([this] { form.Click(Button::Button1); });
    window.Pages()->setCurrentIndex(TabSheet6);
    QCoreApplication::processEvents();
  }
};

// With HYDRO_SCREENSHOTS set to a folder, the screen as it shows after a
// step (the whole screen, so that a tip shows too), for a developer to look at.
void Screenshot(const char* name) {
  const QString folder = qEnvironmentVariable("HYDRO_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 400) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  QScreen* screen = QApplication::primaryScreen();
  screen->grabWindow(0).save(QDir(folder).filePath(QString::fromLatin1(name) + ".png"));
}

void ScreenshotsOfThePage(B3InTheWindow& b3) {
  if (qEnvironmentVariableIsEmpty("HYDRO_SCREENSHOTS")) return;
  OperatingChartView& page = *b3.window.OperatingChartPageView();
  Screenshot("b3_operating_chart");
  // The pointer over the chart at about 60 000 of 100 000.
  OperatingChartPlotView& plot = *page.Plot();
  QChart* chart = plot.chart();
  const QPointF at = chart->mapToPosition(QPointF(60000, 30000), chart->series().front());
  const QPoint inView = plot.mapFromScene(chart->mapToScene(at));
  QToolTip::showText(plot.mapToGlobal(inView), plot.TipAt(inView), &plot);
  Screenshot("b3_operating_chart_tip");
  QToolTip::hideText();
  QTableView& table = *page.Table();
  table.scrollTo(table.model()->index(54321, 150));
  Screenshot("b3_operating_chart_table_scrolled");
}

// "Построить" on the page: every level distributed, the drawing thinned, the
// table and the chart brought up and painted.
void BM_B3OperatingChartInTheWindow(benchmark::State& state) {
  B3InTheWindow b3;
  OperatingChartView& page = *b3.window.OperatingChartPageView();
  for (auto _ : state) {
    b3.window.Dispatch([&b3] { b3.form.OperatingChartBuildClick(); });
    page.repaint();
  }
  state.counters["levels"] = static_cast<double>(b3.form.operatingChart.Chart()->Levels());
  std::size_t points = 0;
  for (const auto& line : b3.form.operatingChart.Drawing().stackTop) points += line.size();
  state.counters["points_drawn"] = static_cast<double>(points);
  state.counters["peak_MiB"] = PeakMiB();
  ScreenshotsOfThePage(b3);
}
BENCHMARK(BM_B3OperatingChartInTheWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// Scrolling the table of 100 000 rows: a jump and a repaint at a time.
void BM_B3OperatingChartTableScroll(benchmark::State& state) {
  B3InTheWindow b3;
  b3.window.Dispatch([&b3] { b3.form.OperatingChartBuildClick(); });
  QTableView& table = *b3.window.OperatingChartPageView()->Table();
  QCoreApplication::processEvents();
  int step = 0;
  for (auto _ : state) {
    table.verticalScrollBar()->setValue(step * 7919 % (table.verticalScrollBar()->maximum() + 1));
    table.horizontalScrollBar()->setValue(step * 997 %
                                          (table.horizontalScrollBar()->maximum() + 1));
    table.viewport()->repaint();
    ++step;
  }
}
BENCHMARK(BM_B3OperatingChartTableScroll)->Unit(benchmark::kMillisecond)->Iterations(50);

// The batch tool's operating chart of the same station: the chart, then its
// picture (BuildOperatingChart and SaveOperatingChartPicture, as
// --operating-chart with --picture runs them; its workbook of 21 million cells
// is left out).
void BM_B3OperatingChartBatchPicture(benchmark::State& state) {
  B3InTheWindow b3;
  TForm1& f = b3.form;
  const BackwardPassSettings settings{
      f.seNA.Value(), f.seKRV.Value(), f.seSHVC.Value(), f.rbKO, {}, {}};
  std::string dir = (std::filesystem::temp_directory_path() / "b3-chart-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no scratch folder");
    return;
  }
  for (auto _ : state) {
    const OperatingChart chart =
        BuildOperatingChart(settings, {f.owner, f.SG_O, f.SG_1, f.SG_2, f.SG_Nap});
    SaveOperatingChartPicture(chart, dir + "/chart.png");
  }
  std::filesystem::remove_all(dir);
  state.counters["peak_MiB"] = PeakMiB();
}
BENCHMARK(BM_B3OperatingChartBatchPicture)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
}  // namespace hydro
