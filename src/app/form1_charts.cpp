#include "app/form1.h"
#include "charts/characteristic_drawing.h"

namespace hydro {

void TForm1::Button4Click() {
  DrawMainCharts(Chart1, Chart2, colorDraw, seNA.Value(), SG_1, owner);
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
  FORM2.Open(seNA.Value(), seSHVC.Value(), SG_1, owner);
}

void TForm1::Button12Click() {
  FORM3.Open(seNA.Value(), seSHVC.Value(), SG_1, owner);
}

}  // namespace hydro
