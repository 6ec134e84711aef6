// The page "Анализ работы": a log of the station's actual operation against
// the least flow.
#include "app/form1.h"
#include "app/results_freshness.h"
#include "app/station_tables.h"

namespace hydro {

// A cancelled dialog or an empty name changes nothing; the station is read from the window anew
// for each analysis.
void TForm1::ActualOpenClick() {
  const std::optional<FileChoice> choice = dialogs.ChooseFile(FileDialog::OLDlg);
  if (!choice || choice->fileName.empty()) return;
  const Station station = StationFromWindow(*this);
  actual.Analyse(station, choice->fileName, progress);
  ViewMade(View::Actual);
}

// Analyses the log already opened again, against the station as the window now holds it; with no
// log opened yet it does nothing.
void TForm1::ActualRepeatClick() {
  if (actual.LogName().empty()) return;
  const Station station = StationFromWindow(*this);
  actual.Analyse(station, actual.LogName(), progress);
  ViewMade(View::Actual);
}

void TForm1::ActualSaveClick() {
  RequireCurrentView(View::Actual);
  actual.SaveWorkbook(dialogs, progress);
}

void TForm1::ActualPictureClick() {
  RequireCurrentView(View::Actual);
  actual.SavePicture(dialogs, pictures);
}

}  // namespace hydro
