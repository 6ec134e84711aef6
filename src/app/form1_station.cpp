#include <exception>
#include <filesystem>
#include <optional>

#include "app/form1.h"
#include "app/save_names.h"
#include "app/station_file_command.h"
#include "app/station_tables.h"
#include "tables/errors.h"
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
  const std::optional<std::string> name = ChooseSaveName(dialogs, FileDialog::SSDlg);
  if (!name) return false;
  // A family in use goes into the file with the station, and so does the day.
  std::optional<StationFamily> inUse;
  if (family)
    inUse.emplace(StationFamily{*family, std::filesystem::path(familyFile).filename().string()});
  const StoreResult result =
      StationBook(station, inUse ? &*inUse : nullptr, &day, netHead ? &*netHead : nullptr)
          .Store(*name);
  if (!TellStore(dialogs, result, nullptr, kStationNotSaved)) return false;
  stationFile = *name;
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
  StationFileContents contents = ReadStationWithBusyCursor(dialogs, choice->fileName);
  if (family) DropFamily("открыта станция");
  ClearViewsOfStation();
  StationToWindow(*this, contents.station);
  daySchedule.TakeUnits(contents.station);
  daySchedule.TakeProfile(contents.day);
  netHead = std::move(contents.netHead);
  stationFile = choice->fileName;
  // The family saved with the station is in use again, as it was: its flows
  // at the heads are the characteristics just read. A unit's head outside it
  // is told as when it was typed.
  std::exception_ptr refused;
  if (contents.family) {
    family = std::move(contents.family);
    familyFile = contents.familyFile.empty() ? choice->fileName : contents.familyFile;
    try {
      DeriveFromFamily();
    } catch (const ERangeError&) {
      refused = std::current_exception();
    }
  }
  inputsChanged = false;
  buttons.InputChanged();
  if (refused) std::rethrow_exception(refused);
}

bool TForm1::FormCloseQuery() {
  return SaveStationFirst();
}

}  // namespace hydro
