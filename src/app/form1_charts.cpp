#include "app/form1.h"
#include "app/pass_progress.h"
#include "charts/characteristic_drawing.h"

namespace hydro {
namespace {

// Unit 1's zones and repair mark, the shading of its characteristic.
UnitRestriction FirstUnit(const std::vector<UnitRestriction>& restrictions) {
  return restrictions.empty() ? UnitRestriction{} : restrictions.front();
}

}  // namespace

std::string ChartsDrawnText(int done, int total) {
  return "Агрегатов на графиках: " + std::to_string(done) + " из " + std::to_string(total);
}

void TForm1::Button4Click() {
  RequireCurrentResults();
  ViewCleared(View::Charts);  // a drawing stopped part way is of no pass
  {
    // A large station takes seconds: the progress window shows, with "Отмена".
    ProgressScope scope(progress, kChartsTitle);
    DrawMainCharts(Chart1, Chart2, colorDraw, seNA.Value(), SG_1, owner, FirstUnit(Restrictions()),
                   [this](int done, int total) {
                     return progress.Report(ChartsDrawnText(done, total),
                                            static_cast<double>(done) / total);
                   });
  }
  ViewMade(View::Charts);
  buttons.ChartsDrawn();
  ShowPage(TabSheet4);
  buttons.ChartsShown();
}

void TForm1::Button9Click() {
  RequireCurrentView(View::Charts);
  SaveMainChartImages(dialogs, pictures, Chart1, Chart2);
}

void TForm1::Button10Click() {
  WidenMainChartAxes(Chart1, Chart2);
  buttons.AxesWidened();
}

// A window stopped part way by a bad cell shows part of a chart: no stamp.
void TForm1::Button11Click() {
  RequireCurrentResults();
  ViewCleared(View::FlowWindow);
  FORM2.Open(seNA.Value(), seSHVC.Value(), SG_1, owner, FirstUnit(Restrictions()));
  ViewMade(View::FlowWindow);
}

void TForm1::Button12Click() {
  RequireCurrentResults();
  ViewCleared(View::WorkingWindow);
  FORM3.Open(seNA.Value(), seSHVC.Value(), SG_1, owner, FirstUnit(Restrictions()));
  ViewMade(View::WorkingWindow);
}

}  // namespace hydro
