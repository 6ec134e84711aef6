#include "app/form1.h"
#include "app/pass_progress.h"
#include "app/stage_table_place.h"
#include "compute/forward_pass.h"

namespace hydro {

void TForm1::Button1Click() {
  const ForwardPassSettings settings = ForwardSettings();
  ForwardPassTables tables{owner, SG_1, SG_O, SG_Nap, SG_2, STG_P, STG_Q};
  PassProgress control(progress);
  // The tables of the stages done are placed also when the pass stops part way.
  struct PlaceOnEveryWayOut {
    Owner& owner;
    ~PlaceOnEveryWayOut() { PlaceStageTables(owner); }
  } place{owner};
  const ForwardPassResult result = ForwardPass(settings, tables, arrays, {}, &control);
  StatusBar[2] = UnreachableStatus(result);
  buttons.ForwardPassDone();
  operatingChart.ResultsChanged(true);
  SG_1.Repaint();
  SG_2.Repaint();
  SG_3.Repaint();
}

}  // namespace hydro
