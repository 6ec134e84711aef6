#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/progress.h"
#include "app/step_progress.h"
#include "charts/chart_image_export.h"
#include "charts/day_plan_drawing.h"
#include "compute/common/pass_control.h"
#include "compute/day/day_schedule.h"
#include "compute/station/station.h"

namespace hydro {

// The caption of the page, of its progress window and its step.
inline constexpr const char* kDayScheduleTitle = "Суточный график";
inline constexpr const char* kDayPlanning = "Составление графика";

// Shows the planning of a day in the progress window for as long as it lives;
// "Отмена" stops it.
class DayPlanProgress : public StepProgress {
 public:
  explicit DayPlanProgress(Progress& progress)
      : StepProgress(progress, kDayScheduleTitle, kDayPlanning) {}
};

// Each unit's part of the day as the page keeps it (index u - 1): start cost
// (m3), minimum running and stopped spells (intervals), running before the
// day, and the repair windows as the user writes them ("3-5, 10": intervals
// from 1, a single one or a first and last joined by a dash).
struct DayUnitInputs {
  double startCost = 0;
  int minRunning = 1;
  int minStopped = 1;
  bool runningBefore = false;
  std::string repairWindows;
};

// The repair windows' text as marks over `intervals` intervals; a window that
// is no number, backwards or past the day throws EDayPlanError naming the
// unit and the text.
std::vector<bool> RepairWindowMarks(const std::string& text, int unit, int intervals);
// The marks back as that text ("3-5, 10").
std::string RepairWindowText(const std::vector<bool>& marks);

// The page "Суточный график" without widgets: the day's inputs (interval
// length, the intervals' labels, powers and reserves, each unit's day data,
// rounding to the levels), the plan made from them with the station as the
// window holds it, and what its commands may do. The window refuses a plan
// older than the inputs (View::DayPlan), as it refuses its other views.
class DaySchedulePage {
 public:
  // --- inputs ------------------------------------------------------------------
  int minutes = 60;
  std::vector<std::string> labels;  // one a row of the intervals table
  std::vector<std::string> power;   // the texts as typed
  std::vector<std::string> reserve;
  std::vector<DayUnitInputs> units;
  bool roundToLevels = false;

  // Changes with every change of the inputs above made through these.
  void InputsChanged() { ++inputsRevision_; }
  std::uint64_t InputsRevision() const { return inputsRevision_; }
  // The intervals table has `rows` rows (new ones empty) and the units' table
  // `unitCount` rows (new ones the defaults).
  void SetIntervalCount(int rows);
  void SetUnitCount(int unitCount);

  // The day as the inputs say, checked: a power or reserve that is no number
  // or negative, a bad repair window, no interval at all throw EDayPlanError
  // naming the row and column.
  DayProfile Profile() const;
  // The same for the station file: an empty intervals table is a day without
  // intervals (the units' data kept all the same).
  DayProfile ProfileToKeep() const;
  // The station with each unit's start cost and minimum times put in.
  Station WithUnitInputs(Station station) const;

  // Takes a day's profile into the tables (a profile loaded from a file, or a
  // station file's day); the units' rows take runningBefore and the repair
  // marks where the profile has them.
  void TakeProfile(const DayProfile& profile);
  // Takes each unit's start cost and minimum times from the station.
  void TakeUnits(const Station& station);

  // --- results -------------------------------------------------------------------
  const std::optional<DayResult>& Result() const { return result_; }
  const DayProfile& PlannedProfile() const { return planned_; }
  const DayPlanDrawing& Drawing() const { return drawing_; }
  std::uint64_t Revision() const { return revision_; }
  bool CanSave() const { return result_.has_value(); }

  // Makes the plan with the progress window ("Отмена" stops it, leaving the
  // plan shown before). Throws what PlanDay throws.
  void Plan(const Station& station, Progress& progress);
  // The plan goes (another station came into the window).
  void ClearPlan();
  // Saves the plan as a workbook (SDlg) or as a picture (SPDlg), the names
  // chosen through ChooseSaveName.
  void SaveWorkbook(Dialogs& dialogs, Progress& progress) const;
  void SavePicture(Dialogs& dialogs, ChartPictures& pictures) const;

  // The summary beside the plan, as lines of text.
  std::string SummaryText() const;

 private:
  std::vector<DayUnitInputs> unitsAside_;  // of units beyond the count (SetUnitCount)
  std::optional<DayResult> result_;
  DayProfile planned_;
  DayPlanDrawing drawing_;
  std::uint64_t revision_ = 0;
  std::uint64_t inputsRevision_ = 0;
};

}  // namespace hydro
