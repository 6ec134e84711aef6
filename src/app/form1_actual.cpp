// The page "Анализ работы": a log of the station's actual operation against
// the least flow.
#include "app/form1.h"
#include "app/results_freshness.h"
#include "app/station_tables.h"

namespace hydro {

void TForm1::ActualOpenClick() {
  const std::optional<FileChoice> choice = dialogs.ChooseFile(FileDialog::OLDlg);
  if (!choice || choice->fileName.empty()) return;
  const Station station = StationFromWindow(*this);
  actual.Analyse(station, choice->fileName, progress);
  actualPrint_ = InputPrintNow();
}

void TForm1::ActualRepeatClick() {
  if (actual.LogName().empty()) return;
  const Station station = StationFromWindow(*this);
  actual.Analyse(station, actual.LogName(), progress);
  actualPrint_ = InputPrintNow();
}

// The one check of the page's saves: the analysis belongs to the station it
// was made with.
void TForm1::RequireCurrentActual() {
  if (actual.Result() && actualPrint_ != InputPrintNow())
    throw EResultsOutOfDate("Данные станции изменены после анализа журнала: нажмите «Пересчитать»");
}

void TForm1::ActualSaveClick() {
  RequireCurrentActual();
  actual.SaveWorkbook(dialogs, progress);
}

void TForm1::ActualPictureClick() {
  RequireCurrentActual();
  actual.SavePicture(dialogs, pictures);
}

}  // namespace hydro
