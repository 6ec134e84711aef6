/*
 * Holds the day-schedule page's inputs as typed text, checks them into a DayProfile, plans the day
 * from it with the station, and serves the plan's save and summary commands. Every input setter
 * ends in InputsChanged, so InputsRevision moves with each change, while Plan and ClearPlan move
 * Revision. Plan builds the profile first, so bad inputs throw before any work; the plan, its
 * profile and its drawing replace the old ones only after PlanDay and drawing succeed. Repair
 * windows are text in the tables and marks in the profile, and RepairWindowMarks and
 * RepairWindowText convert between the two.
 */
#include "app/day_schedule_page.h"

#include <algorithm>
#include <charconv>

#include "app/box_text.h"
#include "app/kept_beyond.h"
#include "app/results_freshness.h"
#include "app/results_save_command.h"
#include "app/save_names.h"
#include "app/save_progress.h"
#include "tables/errors.h"
#include "tables/number_text.h"
#include "workbook/write/day_plan_workbook.h"

namespace hydro {
namespace {

// Every input error is an EDayPlanError beginning with the page's name.
[[noreturn]] void Refuse(const std::string& why) {
  throw EDayPlanError("Суточный график: " + why);
}

// Only spaces and tabs are stripped; an all-blank text gives an empty string.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<double> Number(const std::string& typed, const std::string& what, bool required) {
  std::string text = Trimmed(typed);
  if (text.empty()) {
    if (required) Refuse("не указано: " + what);
    return std::nullopt;
  }
  // A dot typed as the decimal separator becomes a comma before parsing.
  std::replace(text.begin(), text.end(), '.', ',');
  long double value = 0;
  if (!TryParseNumber(text, value)) Refuse(what + " — «" + typed + "» не число");
  // Zero passes and negatives are refused; the message quotes the text as typed.
  if (value < 0) Refuse(what + " — «" + typed + "»: нужно число не меньше 0");
  return static_cast<double>(value);
}

// The whole text must be an int: "3a", "" and "+3" fail.
bool WholeNumber(const std::string& text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::vector<bool> RepairWindowMarks(const std::string& text, int unit, int intervals) {
  std::vector<bool> marks;
  std::size_t start = 0;
  // The `<=` lets the item after the last comma be read; setting start to size() + 1 ends the
  // loop. Empty items, as in "3,,5" or a trailing comma, are skipped.
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string item =
        Trimmed(text.substr(start, comma == std::string::npos ? comma : comma - start));
    start = comma == std::string::npos ? text.size() + 1 : comma + 1;
    if (item.empty()) continue;
    const std::size_t dash = item.find('-');
    int from = 0;
    int to = 0;
    const bool read = dash == std::string::npos
                          ? WholeNumber(item, from) && (to = from, true)
                          : WholeNumber(Trimmed(item.substr(0, dash)), from) &&
                                WholeNumber(Trimmed(item.substr(dash + 1)), to);
    const std::string where = "ремонтное окно агрегата " + std::to_string(unit) + " «" + item + "»";
    if (!read) Refuse(where + ": нужны номера интервалов, например 3-5, 10");
    if (from < 1 || to > intervals)
      Refuse(where + ": интервалы от 1 до " + std::to_string(intervals));
    if (to < from) Refuse(where + ": последний интервал раньше первого");
    // Marks are made at the first valid item, so a blank text returns an empty vector; "3-5, 10"
    // over 12 intervals marks indexes 2, 3, 4 and 9, and overlapping windows just mark again.
    if (marks.empty()) marks.assign(intervals, false);
    for (int t = from; t <= to; ++t) marks[t - 1] = true;
  }
  return marks;
}

std::string RepairWindowText(const std::vector<bool>& marks) {
  std::string text;
  for (std::size_t t = 0; t < marks.size(); ++t) {
    // Only the first mark of each run starts an item: marks on intervals 3, 4, 5 and 10 give "3-5,
    // 10".
    if (!marks[t] || (t > 0 && marks[t - 1])) continue;
    std::size_t last = t;
    while (last + 1 < marks.size() && marks[last + 1]) ++last;
    if (!text.empty()) text += ", ";
    text += std::to_string(t + 1);
    if (last > t) text += "-" + std::to_string(last + 1);
  }
  return text;
}

void DaySchedulePage::SetIntervalCount(int rows) {
  labels.resize(rows);
  power.resize(rows);
  reserve.resize(rows);
  InputsChanged();
}

void DaySchedulePage::SetUnitCount(int unitCount) {
  // A negative count is taken as zero.
  ResizeKeeping(units, unitsAside_, static_cast<std::size_t>(std::max(unitCount, 0)));
  InputsChanged();
}

DayProfile DaySchedulePage::Profile() const {
  DayProfile day;
  day.minutes = minutes;
  const int T = static_cast<int>(power.size());
  if (T == 0) Refuse("нет ни одного интервала: введите мощности или загрузите график");
  bool anyLabel = false;
  bool anyReserve = false;
  for (int t = 0; t < T; ++t) {
    const std::string row = "строка " + std::to_string(t + 1) + ", ";
    day.power.push_back(*Number(power[t], row + "мощность", true));
    // Labels and reserves go into the profile only when some row has one; then a blank reserve is
    // 0 and a blank label stays blank, keeping one entry per row.
    anyLabel = anyLabel || !Trimmed(labels[t]).empty();
    anyReserve = anyReserve || !Trimmed(reserve[t]).empty();
  }
  if (anyLabel)
    for (const std::string& label : labels) day.labels.push_back(Trimmed(label));
  if (anyReserve)
    for (int t = 0; t < T; ++t)
      day.reserve.push_back(
          Number(reserve[t], "строка " + std::to_string(t + 1) + ", резерв", false).value_or(0));
  for (std::size_t u = 0; u < units.size(); ++u) {
    day.runningBefore.push_back(units[u].runningBefore);
    std::vector<bool> marks = RepairWindowMarks(units[u].repairWindows, static_cast<int>(u) + 1, T);
    // day.repair is sized to all units only once some unit has a window; units without one keep
    // empty marks.
    if (!marks.empty()) {
      day.repair.resize(units.size());
      day.repair[u] = std::move(marks);
    }
  }
  return day;
}

DayProfile DaySchedulePage::ProfileToKeep() const {
  // A non-empty table goes through the full check and can throw.
  if (!power.empty()) return Profile();
  DayProfile day;
  day.minutes = minutes;
  for (const DayUnitInputs& unit : units) day.runningBefore.push_back(unit.runningBefore);
  return day;
}

Station DaySchedulePage::WithUnitInputs(Station station) const {
  // Goes up to the smaller unit count; station units beyond the page's rows keep their own values.
  for (int u = 1; u <= station.UnitCount() && u <= static_cast<int>(units.size()); ++u) {
    station.units[u - 1].startCost = units[u - 1].startCost;
    station.units[u - 1].minRunning = units[u - 1].minRunning;
    station.units[u - 1].minStopped = units[u - 1].minStopped;
  }
  return station;
}

void DaySchedulePage::TakeProfile(const DayProfile& profile) {
  const int T = profile.Intervals();
  minutes = profile.minutes;
  labels.assign(T, "");
  power.assign(T, "");
  reserve.assign(T, "");
  for (int t = 0; t < T; ++t) {
    // A profile may have fewer labels or reserves than intervals; those rows stay blank.
    if (t < static_cast<int>(profile.labels.size())) labels[t] = profile.labels[t];
    power[t] = NumberText(static_cast<long double>(profile.power[t]));
    if (t < static_cast<int>(profile.reserve.size()))
      reserve[t] = NumberText(static_cast<long double>(profile.reserve[t]));
  }
  for (std::size_t u = 0; u < units.size(); ++u) {
    if (u < profile.runningBefore.size()) units[u].runningBefore = profile.runningBefore[u];
    // The repair text is blank where the profile has no marks for the unit.
    units[u].repairWindows = u < profile.repair.size() ? RepairWindowText(profile.repair[u]) : "";
  }
  InputsChanged();
}

void DaySchedulePage::TakeUnits(const Station& station) {
  // Kept rows keep runningBefore and repair windows; only start cost and minimum times are taken.
  units.resize(station.UnitCount());
  unitsAside_.clear();  // another station's units
  for (int u = 1; u <= station.UnitCount(); ++u) {
    units[u - 1].startCost = station.units[u - 1].startCost;
    units[u - 1].minRunning = station.units[u - 1].minRunning;
    units[u - 1].minStopped = station.units[u - 1].minStopped;
  }
  InputsChanged();
}

void DaySchedulePage::Plan(const Station& station, Progress& progress) {
  const DayProfile profile = Profile();
  DayPlanOptions options;
  options.roundToLevels = roundToLevels;
  DayResult result;
  {
    DayPlanProgress control(progress);
    options.control = &control;
    progress.RunAside([&] { result = PlanDay(WithUnitInputs(station), profile, options); });
  }
  // Drawn before any member changes, so a throw keeps the previous plan whole.
  drawing_ = DrawDayPlan(result, profile);
  // The plan keeps the profile it was made from, so saves and the summary still match it after the
  // inputs change.
  planned_ = profile;
  result_ = std::move(result);
  ++revision_;
}

void DaySchedulePage::ClearPlan() {
  result_.reset();
  planned_ = {};
  drawing_ = {};
  ++revision_;
}

void DaySchedulePage::SaveWorkbook(Dialogs& dialogs, Progress& progress) const {
  if (!result_) return;
  const std::optional<std::string> name = ChooseSaveName(dialogs, FileDialog::SDlg);
  if (!name) return;
  SaveProgress control(progress);
  TellStore(dialogs, SaveDayPlan(*result_, planned_, *name, &control));
}

void DaySchedulePage::SavePicture(Dialogs& dialogs, ChartPictures& pictures) const {
  if (!result_) return;
  if (const auto name = ChooseSaveName(dialogs, FileDialog::SPDlg))
    pictures.SaveDayPlanPicture(*result_, planned_, *name);
}

std::string DaySchedulePage::SummaryText() const {
  if (!result_) return {};
  std::string text;
  for (const std::string& note : DayNotes(*result_, planned_)) text += note + "\n";
  for (const DayWayRow& way : DayWays(*result_)) {
    // The plan's own row is skipped; every other way is compared with it.
    if (way.isPlan) continue;
    if (!way.plan) {
      text += way.name + ": так сутки не выполнить\n";
      continue;
    }
    const std::vector<std::string> row = DaySummaryRow(*result_, way);
    text += way.name + ": " + row[1] + " м3, пусков " + row[4] + "; план экономит " + row[5] +
            " м3 (" + row[6] + " %)\n";
  }
  // With no notes and only the plan's row the text is empty, hence the check before pop_back.
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace hydro
