#include "app/characteristics_load_command.h"
#include "app/form1.h"
#include "app/results_save_command.h"
#include "app/save_progress.h"
#include "app/station_tables.h"
#include "tables/errors.h"

namespace hydro {

void TForm1::Button3Click() {
  RequireCurrentResults();
  SaveProgress control(progress);
  // The station that gave the results goes into the book after them; inputs
  // edited since into something that is no station leave it out.
  std::optional<Station> station;
  try {
    station = StationFromWindow(*this);
  } catch (const EConvertError&) {
    station.reset();
  }
  const SaveOutcome outcome =
      SaveForwardResults(dialogs, StaticText1, SG_1, owner, seNA.Value(), seSHVC.Value(), &control,
                         station ? &*station : nullptr);
  // A save that failed may be tried again.
  if (outcome != SaveOutcome::NotSaved) buttons.ForwardResultsSaveEnded();
}

void TForm1::Button7Click() {
  // The split in SG_3 belongs to the pass it read and to the power it split.
  RequireCurrentView(View::Distribution);
  SaveProgress control(progress);
  const SaveOutcome outcome = SaveDistribution(dialogs, distributed.value_or(eRM), SG_3, &control);
  if (outcome != SaveOutcome::NotSaved) buttons.DistributionSaveEnded();
}

void TForm1::Button8Click() {
  // Loading over an open station's changed inputs: save them first?
  if (!stationFile.empty() && !SaveStationFirst()) return;
  if (LoadCharacteristics(dialogs, SG_1)) {
    inputsChanged = true;
    if (family) DropFamily("загружены характеристики из файла");
  }
  buttons.InputChanged();
}

// The caption names the mode that the next click selects; with input from a
// file SG_1 can no longer be edited by hand.
void TForm1::CheckBoxClick() {
  buttons.InputModeChosen(CheckBox);
  CheckBoxCaption = CheckBox ? "Ручной ввод" : "Загрузить из файла";
  SG_1.display.Editable = !CheckBox;
}

}  // namespace hydro
