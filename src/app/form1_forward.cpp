#include "app/error_detail.h"
#include "app/form1.h"
#include "app/pass_progress.h"
#include "app/stage_table_place.h"
#include "compute/pass/forward_pass.h"
#include "compute/pass/stage_tables.h"

namespace hydro {
namespace {

// Row 0 of SG_2, columns 0 to 2, for the stage whose levels it holds.
void WriteStageHeadings(TextTable& SG_2, int stage) {
  SG_2.SetCell(0, 0, PowerHeading(stage));
  SG_2.SetCell(1, 0, FlowHeading(stage));
  SG_2.SetCell(2, 0, UnitLoadHeading(stage));
}

}  // namespace

void TForm1::Button1Click() {
  const ForwardPassSettings settings = ForwardSettings();
  ForwardPassTables tables{owner, SG_1, SG_O, SG_Nap, SG_2, STG_P, STG_Q};
  PassProgress control(progress);
  // The tables of the stages done are placed also when the pass stops part way.
  struct PlaceOnEveryWayOut {
    Owner& owner;
    ~PlaceOnEveryWayOut() { PlaceStageTables(owner); }
  } place{owner};
  freshness.PassStarted();
  ForwardPassResult result;
  try {
    result = ForwardPass(settings, tables, arrays, {}, &control);
  } catch (const Exception& e) {
    // SG_2's heading names the stage whose levels it holds, not N (with
    // none held it stays as the counts wrote it).
    resultTableStage = control.StageInResultTable(resultTableStage);
    if (resultTableStage > 0) WriteStageHeadings(SG_2, resultTableStage);
    RethrowWithDetail(e, ForwardPassErrorDetail(e, Inputs()));
  }
  if (resultTableStage != settings.N) {  // a stopped pass named another stage
    resultTableStage = settings.N;
    WriteStageHeadings(SG_2, resultTableStage);
  }
  freshness.PassEnded(InputPrintNow());
  calculatedAt = clock.ShortDate() + " " + clock.LongTime();
  unreachableNote = UnreachableStatus(result);
  buttons.ForwardPassDone();
  operatingChart.ResultsChanged(true);
  SG_1.Repaint();
  SG_2.Repaint();
  SG_3.Repaint();
}

}  // namespace hydro
