#include "app/form1.h"
#include "charts/characteristic_drawing.h"

namespace hydro {
namespace {

// Unit 1's zones and repair mark, the shading of its characteristic.
UnitRestriction FirstUnit(const std::vector<UnitRestriction>& restrictions) {
  return restrictions.empty() ? UnitRestriction{} : restrictions.front();
}

}  // namespace

void TForm1::Button4Click() {
  DrawMainCharts(Chart1, Chart2, colorDraw, seNA.Value(), SG_1, owner, FirstUnit(Restrictions()));
  buttons.ChartsDrawn();
  ShowPage(TabSheet4);
  buttons.ChartsShown();
}

void TForm1::Button9Click() {
  SaveMainChartImages(dialogs, pictures, Chart1, Chart2);
}

void TForm1::Button10Click() {
  WidenMainChartAxes(Chart1, Chart2);
  buttons.AxesWidened();
}

void TForm1::Button11Click() {
  FORM2.Open(seNA.Value(), seSHVC.Value(), SG_1, owner, FirstUnit(Restrictions()));
}

void TForm1::Button12Click() {
  FORM3.Open(seNA.Value(), seSHVC.Value(), SG_1, owner, FirstUnit(Restrictions()));
}

}  // namespace hydro
