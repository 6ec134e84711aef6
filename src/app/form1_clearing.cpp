// The two "Очистить" commands.
#include "app/form1.h"
#include "compute/pass/clearing.h"

namespace hydro {

void TForm1::Button6Click() {
  ClearDistribution(SG_3);
  distributed.reset();
  SetPowerText("");  // eRMChange makes Button5 unavailable
  buttons.DistributionCleared();
}

void TForm1::Button2Click() {
  ClearAllResults(seNA.Value(), owner, SG_1, SG_2, SG_3);
  freshness.Cleared();
  distributed.reset();
  resultTableStage = 0;
  SetPowerText("");
  buttons.AllCleared();
  operatingChart.ResultsChanged(false);
}

}  // namespace hydro
