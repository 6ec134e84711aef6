// The two "Очистить" commands.
#include <algorithm>

#include "app/form1.h"
#include "compute/pass/clearing.h"

namespace hydro {

void TForm1::Button6Click() {
  ClearDistribution(SG_3);
  distributed.reset();
  ViewCleared(View::Distribution);
  SetPowerText("");  // eRMChange makes Button5 unavailable
  buttons.DistributionCleared();
}

void TForm1::Button2Click() {
  ClearAllResults(seNA.Value(), owner, SG_1, SG_2, SG_3);
  freshness.Cleared();
  distributed.reset();
  ViewCleared(View::Distribution);
  resultTableStage = 0;
  SetPowerText("");
  buttons.AllCleared();
  operatingChart.ResultsChanged(false);
  ViewCleared(View::OperatingChart);
}

// The charts of the page "Графики" and the chart windows stay, marked, as
// after "Очистить"; the power typed on "Обратный ход" stays too.
void TForm1::ClearViewsOfStation() {
  // The stage tables of the last pass, also when seNA changed since.
  ClearForwardResults(std::max(seNA.Value(), resultTableStage), owner, SG_2);
  ClearDistribution(SG_3);
  freshness.Cleared();
  distributed.reset();
  ViewCleared(View::Distribution);
  resultTableStage = 0;
  buttons.AllCleared();
  buttons.PowerTextChanged(eRM.empty());
  operatingChart.ResultsChanged(false);
  ViewCleared(View::OperatingChart);
  headsChart.reset();
  HeadsChartText.clear();
  ViewCleared(View::HeadsChart);
  daySchedule.ClearPlan();
  ViewCleared(View::DayPlan);
}

}  // namespace hydro
