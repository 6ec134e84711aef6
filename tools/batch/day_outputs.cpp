/*
 * Plans the day for --schedule and reports it. ReadSchedule builds the profile, filling the
 * interval length, the units running before the day and the repair windows from the station file's
 * own day when the profile comes from elsewhere (AddStationRepairWindows). Schedule then plans on
 * the station file, or on the station taken from the window, and prints the plan as tab-separated
 * text or builds its JSON. It keeps the result in dayPlan_ and saves the workbook and picture
 * asked for. PlanJson and ScheduleJson give the JSON form, with intervals and units numbered from
 * 1.
 */
#include "session.h"

namespace hydro::batch {

// Any read error, bad interval length, empty profile or too many units ends the run through
// Refuse, as a command line that cannot be run.
DayProfile Session::ReadSchedule() {
  DayProfile day;
  try {
    day = ReadDayProfile(options_.schedule);
  } catch (const Exception& e) {
    Refuse("--schedule: " + ErrorReportText(e.Message()));
  }
  // The profile has its own day when it names units running before it, or when it is the station
  // file itself; only otherwise does the station file's day fill in.
  const bool ownDay = !day.runningBefore.empty() || options_.schedule == options_.station;
  if (!ownDay && stationDay_) {
    // A profile alone: the station file's day gives the interval length
    // and which units run before it.
    day.minutes = stationDay_->minutes;
    day.runningBefore = stationDay_->runningBefore;
  }
  // --interval-minutes wins over both the file's and the station's interval length.
  if (options_.intervalMinutes) day.minutes = *options_.intervalMinutes;
  if (day.power.empty()) Refuse("--schedule: в файле «" + options_.schedule + "» нет интервалов");
  if (!ownDay && stationDay_) AddStationRepairWindows(day);
  // The profile's running and repair rows must not outnumber the station's N_ units.
  if (static_cast<int>(day.runningBefore.size()) > N_ || static_cast<int>(day.repair.size()) > N_)
    Refuse("--schedule: в файле «" + options_.schedule + "» агрегатов больше, чем на станции (" +
           std::to_string(N_) + ")");
  return day;
}

void Session::AddStationRepairWindows(DayProfile& day) {
  // The windows are numbers of the file's own intervals: they hold for a
  // profile of intervals as long, the first interval at the same time.
  const DayProfile& own = *stationDay_;
  bool any = false;
  for (const std::vector<bool>& row : own.repair)
    for (bool in : row) any = any || in;
  // With no window set, the profile keeps its own repair rows and its interval length is not
  // checked against the station's.
  if (!any) return;
  if (day.minutes != own.minutes)
    Refuse("--schedule: ремонтные окна файла станции «" + options_.station +
           "» заданы для интервалов по " + std::to_string(own.minutes) + " мин, а в графике — по " +
           std::to_string(day.minutes) + " мин");
  const int T = day.Intervals();
  // Rows are added up to the station's unit count, never removed. A row grows to T intervals only
  // once it gets a window, so a unit with none keeps its row as it was. Windows past the profile's
  // last interval are dropped: 30 intervals of windows against a 24-interval profile keep the
  // first 24.
  if (day.repair.size() < own.repair.size()) day.repair.resize(own.repair.size());
  for (std::size_t u = 0; u < own.repair.size(); ++u) {
    std::vector<bool>& row = day.repair[u];
    for (int t = 0; t < static_cast<int>(own.repair[u].size()) && t < T; ++t) {
      if (!own.repair[u][t]) continue;
      row.resize(static_cast<std::size_t>(T), false);
      row[t] = true;
    }
  }
}

void Session::Schedule() {
  const DayProfile& day = day_;
  Station station;
  if (stationFile_) {
    station = *stationFile_;
  } else {
    Event("суточный график", [&] { station = StationFromWindow(form_); });
  }
  DayResult result;
  try {
    DayPlanOptions plan;
    plan.roundToLevels = options_.roundToLevels;
    DayPlanProgress control(progress_);
    plan.control = &control;
    result = PlanDay(station, day, plan);
  } catch (const EDayPlanError& e) {
    Refuse("--schedule: " + ErrorReportText(e.Message()));
  } catch (const Exception& e) {
    Fail("суточный график", ErrorReportText(e.Message()));
  }
  dayPlan_ = result;
  if (options_.json) {
    schedule_ = ScheduleJson(result, day);
  } else {
    PrintSchedule(result, day);
  }
  if (!options_.scheduleWorkbook.empty()) {
    const StoreResult stored = SaveDayPlan(result, day, options_.scheduleWorkbook);
    if (!stored.ok) Fail("книга суточного графика", stored.reason);
  }
  if (!options_.schedulePicture.empty())
    Event("рисунок суточного графика",
          [&] { SaveDayPlanPicture(result, day, options_.schedulePicture); });
}

void Session::PrintSchedule(const DayResult& result, const DayProfile& day) {
  // A blank line separates the day from the power distributions already printed.
  if (distributed_ > 0) out_ << '\n';
  out_ << "Суточный график, интервалов:\t" << result.plan.Intervals() << '\n'
       << "Длина интервала, мин:\t" << day.minutes << '\n';
  const int N = result.plan.units;
  const std::vector<std::string> headings = DayPlanHeadings(N);
  for (std::size_t c = 0; c < headings.size(); ++c) out_ << (c ? "\t" : "") << headings[c];
  out_ << '\n';
  for (int t = 0; t < result.plan.Intervals(); ++t) {
    for (int c = 0; c < DayPlanColumns(N); ++c)
      out_ << (c ? "\t" : "") << DayPlanCell(result, day, t, c);
    out_ << '\n';
  }
  out_ << '\n';
  for (const std::string& note : DayNotes(result, day)) out_ << note << '\n';
  out_ << '\n';
  const std::vector<std::string> summary = DaySummaryHeadings();
  for (std::size_t c = 0; c < summary.size(); ++c) out_ << (c ? "\t" : "") << summary[c];
  out_ << '\n';
  for (const DayWayRow& way : DayWays(result)) {
    const std::vector<std::string> cells = DaySummaryRow(result, way);
    for (std::size_t c = 0; c < cells.size(); ++c) out_ << (c ? "\t" : "") << cells[c];
    out_ << '\n';
  }
}

json Session::PlanJson(const std::optional<DayPlan>& plan) {
  // An absent plan becomes JSON null.
  if (!plan) return nullptr;
  return {{"water", plan->Water()},
          {"flowWater", plan->flowWater},
          {"startWater", plan->startWater},
          {"starts", plan->starts}};
}

json Session::ScheduleJson(const DayResult& result, const DayProfile& day) {
  json intervals = json::array();
  const DayPlan& plan = result.plan;
  for (int t = 0; t < plan.Intervals(); ++t) {
    json units = json::array();
    for (int u = 1; u <= plan.units; ++u)
      units.push_back({{"unit", u}, {"load", plan.Load(t, u)}, {"flow", plan.Flow(t, u)}});
    intervals.push_back({{"interval", t + 1},
                         {"label", t < static_cast<int>(day.labels.size()) ? day.labels[t] : ""},
                         {"power", result.power[t]},
                         {"units", units},
                         {"running", plan.Running(t)},
                         {"flow", plan.flowSum[t]}});
  }
  json rounded = json::array();
  for (const RoundedPower& r : result.rounded)
    rounded.push_back({{"interval", r.interval + 1}, {"asked", r.asked}, {"level", r.level}});
  return {{"minutes", day.minutes},
          {"intervals", intervals},
          {"plan", PlanJson(result.plan)},
          {"exact", result.exact},
          {"lowerBound", result.lowerBound},
          {"gapPercent", 100 * result.Gap()},
          {"rounded", rounded},
          {"hourByHour", PlanJson(result.hourByHour)},
          {"equalLoading", PlanJson(result.equalLoading)},
          {"fewestUnits", PlanJson(result.fewestUnits)}};
}

}  // namespace hydro::batch
