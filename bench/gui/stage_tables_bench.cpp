#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <cmath>
#include <memory>
#include <string>

#include "app/form1.h"
#include "app/gui/form1_view.h"
#include "app/gui/grid_view.h"
#include "charts/gui/chart_bitmap.h"
#include "compute/pass/stage_tables.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

class SilentDialogs : public Dialogs {
 public:
  bool Confirm(const std::string&) override { return false; }
  Answer AskYesNoCancel(const std::string&) override { return Answer::Cancel; }
  void Information(const std::string&, const std::string&) override {}
  void ErrorReport(const std::string&, const std::string&) override {}
  std::optional<FileChoice> ChooseFile(FileDialog) override { return std::nullopt; }
  void SetBusyCursor(bool) override {}
};

class StillClock : public Clock {
 public:
  std::string ShortDate() override { return "01.02.2024"; }
  std::string LongTime() override { return "10:20:30"; }
};

constexpr int kUnits = 32;
constexpr int kPmax = 700;  // step 1: stage n has 700 n levels, 368,900 rows in all

// The stage tables of 32 units as the forward pass leaves them: placed side
// by side in the scroll box, every cell filled with number text.
void CreateLargeStageTables(Owner& owner) {
  ForwardArrays arrays;
  TextTable SG_2;
  for (int n = 2; n <= kUnits; ++n) {
    const int levels = kPmax * n;
    for (massiv* a : {&arrays.StagePower, &arrays.StageLoad, &arrays.StageKPD})
      a->SetLength(levels);
    for (int i = 1; i <= levels; ++i) {
      const double power = levels + 1 - i;
      arrays.StagePower[i - 1] = power;
      arrays.StageLoad[i - 1] = (i * 7) % kPmax;
      arrays.StageKPD[i - 1] = 80 + (i % 1000) * 0.013;
      SG_2.SetCell(1, i + 1, NumberText(power * 1.37 + n * 0.01));
    }
    CreateStageTable(owner, n, levels, arrays, SG_2);
  }
}

// The main window on the offscreen screen, holding the stage tables of a
// large station, built once for all the benchmarks.
struct LargeStation {
  LargeStation() {
    form.Start();
    window.show();
    window.Dispatch([this] { CreateLargeStageTables(form.owner); });
    QCoreApplication::processEvents();
  }

  QScrollArea& ScrollBox() { return *window.findChild<QScrollArea*>(QStringLiteral("ScrollBox")); }
  QWidget& ResultsPage() { return *window.Pages()->widget(TabSheet3); }

  SilentDialogs dialogs;
  StillClock clock;
  ChartPictureWriter pictures;
  TForm1 form{dialogs, clock, pictures};
  Form1View window{form, pictures};
};

LargeStation& Station() {
  static LargeStation* station = new LargeStation;
  return *station;
}

// The end of a forward pass: the tables of the earlier pass go, the new ones
// come, and the window shows them.
void BM_LargeStationForwardPassEndRefresh(benchmark::State& state) {
  LargeStation& s = Station();
  for (auto _ : state) {
    state.PauseTiming();
    RemoveStageTables(s.form.owner, kUnits);
    CreateLargeStageTables(s.form.owner);
    state.ResumeTiming();
    s.window.Refresh();
  }
}
BENCHMARK(BM_LargeStationForwardPassEndRefresh)->Unit(benchmark::kMillisecond)->Iterations(3);

// Clicking the tab "Результаты расчетов" from the first page, until it is painted.
void BM_LargeStationShowResultsPage(benchmark::State& state) {
  LargeStation& s = Station();
  for (auto _ : state) {
    state.PauseTiming();
    s.window.Pages()->setCurrentIndex(TabSheet1);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    s.window.Pages()->setCurrentIndex(TabSheet3);
    s.ResultsPage().repaint();
  }
}
BENCHMARK(BM_LargeStationShowResultsPage)->Unit(benchmark::kMillisecond)->Iterations(10);

// Scrolling sideways through the stage tables and down within those shown,
// one step and one repaint at a time.
void BM_LargeStationScroll(benchmark::State& state) {
  LargeStation& s = Station();
  s.window.Pages()->setCurrentIndex(TabSheet3);
  QCoreApplication::processEvents();
  QScrollBar* sideways = s.ScrollBox().horizontalScrollBar();
  int step = 0;
  for (auto _ : state) {
    sideways->setValue((step * 440) % (sideways->maximum() + 1));
    for (GridView* stage : s.ScrollBox().widget()->findChildren<GridView*>()) {
      if (!stage->visibleRegion().isEmpty())
        stage->verticalScrollBar()->setValue(step * 997 % stage->verticalScrollBar()->maximum());
    }
    s.ResultsPage().repaint();
    ++step;
  }
}
BENCHMARK(BM_LargeStationScroll)->Unit(benchmark::kMillisecond)->Iterations(30);

// What every clock tick costs while the large tables are there.
void BM_LargeStationClockTick(benchmark::State& state) {
  LargeStation& s = Station();
  for (auto _ : state) s.window.Dispatch([&s] { s.form.TimerTimer(); });
}
BENCHMARK(BM_LargeStationClockTick)->Unit(benchmark::kMicrosecond);

// "Вычислить" on the largest station (100 units, Pmax 1000, step 1) in the
// window: how long the window stays busy, the pass and the update of its 99
// stage tables together.
void BM_LargestStationForwardPassInWindow(benchmark::State& state) {
  constexpr int kBigUnits = 100;
  constexpr int kBigPmax = 1000;
  SilentDialogs dialogs;
  StillClock clock;
  ChartPictureWriter pictures;
  TForm1 form{dialogs, clock, pictures};
  Form1View window{form, pictures};
  form.Start();
  window.show();
  form.SetSpinText(Spin::seNA, std::to_string(kBigUnits));
  form.SetSpinText(Spin::seKRV, std::to_string(kBigPmax + 1));
  form.SetSpinText(Spin::seSHVC, "1");
  form.ChooseLimitsMode(0);
  form.EditCell(InputTable::SG_O, 1, 1, "0");
  form.EditCell(InputTable::SG_O, 2, 1, std::to_string(kBigPmax));
  form.EditCell(InputTable::SG_Nap, 1, 1, "80");
  for (int p = 0; p <= kBigPmax; ++p) {
    form.EditCell(InputTable::SG_1, p + 1, 0, std::to_string(p));
    for (int u = 1; u <= kBigUnits; ++u) {
      const double q = 5.0 + u * 0.1 + p * (0.9 + 0.001 * u) + p * p * 0.0004;
      form.EditCell(InputTable::SG_1, p + 1, u, NumberText(std::round(q * 100) / 100));
    }
  }
  window.Refresh();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    window.Dispatch([&form] { form.Click(Button::Button1); });
    QCoreApplication::processEvents();
  }
  state.counters["stage_tables"] = static_cast<double>(form.owner.Components().size() - 7);
}
BENCHMARK(BM_LargestStationForwardPassInWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace hydro
