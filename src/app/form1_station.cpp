#include <filesystem>
#include <optional>

#include "app/box_text.h"
#include "app/form1.h"
#include "app/station_file_command.h"
#include "app/station_tables.h"
#include "workbook/write/station_book.h"

namespace hydro {

std::string TForm1::Caption() const {
  std::string caption = kForm1Caption;
  if (!stationFile.empty())
    caption += " — " + std::filesystem::path(stationFile).filename().string();
  if (inputsChanged && !stationFile.empty()) caption += " *";
  return caption;
}

bool TForm1::SaveStation() {
  // The day's page goes with the station: its units' data and its profile.
  DayUnitsFollowStation();
  const Station station = daySchedule.WithUnitInputs(StationFromWindow(*this));
  const DayProfile day = daySchedule.ProfileToKeep();
  const std::optional<FileChoice> choice = dialogs.ChooseFile(FileDialog::SSDlg);
  if (!choice || choice->fileName.empty()) return false;
  const StoreResult result = StationBook(station, &day).Store(choice->fileName);
  if (!result.ok) {
    dialogs.Information(kStationNotSaved, BoxText(result.reason));
    return false;
  }
  stationFile = choice->fileName;
  inputsChanged = false;
  return true;
}

bool TForm1::SaveStationFirst() {
  if (!inputsChanged) return true;
  switch (dialogs.AskYesNoCancel(kStationChangedQuestion)) {
    case Answer::Yes:
      return SaveStation();
    case Answer::No:
      return true;
    case Answer::Cancel:
      break;
  }
  return false;
}

void TForm1::Button13Click() {
  SaveStation();
}

void TForm1::Button14Click() {
  if (!SaveStationFirst()) return;
  const std::optional<FileChoice> choice = dialogs.ChooseFile(FileDialog::OSDlg);
  if (!choice || choice->fileName.empty()) return;
  // Read and checked whole before the window changes.
  const StationAndDay read = ReadStationAndDayWithBusyCursor(dialogs, choice->fileName);
  const Station& station = read.station;
  if (family) DropFamily("открыта станция");
  StationToWindow(*this, station);
  daySchedule.TakeUnits(station);
  daySchedule.TakeProfile(read.day);
  stationFile = choice->fileName;
  inputsChanged = false;
  buttons.InputChanged();
}

bool TForm1::FormCloseQuery() {
  return SaveStationFirst();
}

}  // namespace hydro
