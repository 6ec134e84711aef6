// The page "Суточный график": the station's day planned for the least water.
#include "app/form1.h"
#include "app/results_freshness.h"
#include "app/station_tables.h"
#include "workbook/read/day_profile_file.h"

namespace hydro {

void TForm1::DayUnitsFollowStation() {
  const int N = std::max(seNA.Value(), 0);
  if (static_cast<int>(daySchedule.units.size()) != N) daySchedule.SetUnitCount(N);
}

void TForm1::DayLoadProfileClick() {
  DayUnitsFollowStation();
  const std::optional<FileChoice> choice = dialogs.ChooseFile(FileDialog::ODDlg);
  if (!choice || choice->fileName.empty()) return;
  DayProfile profile;
  {
    // Read and checked whole before the page changes.
    BusyCursor busy(dialogs);
    profile = ReadDayProfile(choice->fileName);
  }
  if (static_cast<int>(profile.runningBefore.size()) > seNA.Value())
    throw EDayPlanError("В графике «" + choice->fileName + "» агрегатов " +
                        std::to_string(profile.runningBefore.size()) + ", а на станции " +
                        std::to_string(seNA.Value()));
  daySchedule.TakeProfile(profile);
  inputsChanged = true;  // the day is kept in the station file
}

void TForm1::DayPlanClick() {
  DayUnitsFollowStation();
  const Station station = StationFromWindow(*this);
  daySchedule.Plan(station, progress);
  ViewMade(View::DayPlan);
}

void TForm1::DaySaveClick() {
  RequireCurrentView(View::DayPlan);
  daySchedule.SaveWorkbook(dialogs, progress);
}

void TForm1::DayPictureClick() {
  RequireCurrentView(View::DayPlan);
  daySchedule.SavePicture(dialogs, pictures);
}

}  // namespace hydro
