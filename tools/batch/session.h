#pragma once

// The session hydroload-batch plays on the headless window, in four files:
// batch_session.cpp enters the station as a user would (counts, limits,
// characteristics or a station file or a family) and runs the forward pass;
// input_checks.cpp checks the command line against what was entered before
// any pass; session_outputs.cpp saves the results, distributes the powers and
// draws the charts; day_outputs.cpp plans, prints and saves the day;
// net_head_outputs.cpp does the same at the head the water gives;
// actual_outputs.cpp analyses a log of actual operation.

#include <unistd.h>

#include <ctime>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "app/actual_page.h"
#include "app/cli/version.h"
#include "app/day_schedule_page.h"
#include "app/form1.h"
#include "app/gui/report_painter.h"
#include "app/report/report_sources.h"
#include "app/results_save_command.h"
#include "app/run_handler.h"
#include "app/station_tables.h"
#include "app/zone_table.h"
#include "batch_dialogs.h"
#include "batch_session.h"
#include "charts/gui/actual_picture.h"
#include "charts/gui/chart_bitmap.h"
#include "charts/gui/day_plan_picture.h"
#include "charts/gui/operating_chart_picture.h"
#include "compute/actual/actual_analysis.h"
#include "compute/chart/heads_chart.h"
#include "compute/chart/operating_chart.h"
#include "compute/chart/upstream_chart.h"
#include "compute/day/day_schedule.h"
#include "compute/pass/forward_pass.h"
#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"
#include "terminal_progress.h"
#include "workbook/cell_address.h"
#include "workbook/cell_value.h"
#include "workbook/read/actual_log_file.h"
#include "workbook/read/csv_sheet.h"
#include "workbook/read/day_profile_file.h"
#include "workbook/read/station_file.h"
#include "workbook/read/workbook_reader.h"
#include "workbook/write/actual_workbook.h"
#include "workbook/write/day_plan_workbook.h"
#include "workbook/write/operating_chart_workbook.h"
#include "workbook/write/station_book.h"
#include "workbook/write/workbook_writer.h"

namespace hydro::batch {

using json = nlohmann::ordered_json;

// The status bar's clock does not tick in a batch run; the forward pass reads
// it once, for the report's time of the calculation.
class BatchClock : public Clock {
 public:
  std::string ShortDate() override { return Now("%d.%m.%Y"); }
  std::string LongTime() override { return Now("%H:%M:%S"); }

 private:
  static std::string Now(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, format, &local));
  }
};

// Ends the session with an error already written to standard error.
struct SessionFailed {
  int code = kExitFailed;
};
// Ends it before any pass: the command line cannot be run as given.
struct InputRefused {};

class Session {
 public:
  Session(const BatchOptions& options, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err) {}
  int Run();

 private:
  [[noreturn]] void Fail(const std::string& step, const std::string& message,
                         int code = kExitFailed);
  [[noreturn]] void Refuse(const std::string& message);
  // Runs an event as the window's event loop does; its error ends the session.
  void Event(const std::string& step, const std::function<void()>& event);
  void Click(const std::string& step, Button button);
  void TypeSpin(Spin spin, int value);
  // One value for every unit, or one a unit.
  const std::string& ValueFor(const std::vector<std::string>& values, int u, const char* option);
  bool SameLimits() const;
  // The limits mode and Pmin, Pmax of each of `rows` rows, as a user types them.
  void TypeLimits(bool same, int rows);
  // The sheet's size gives the counts the options leave open.
  SheetValues ReadCharacteristics();
  void Enter();
  void EnterStationFile();
  // "Загрузить семейство…", then the limits and the heads as a user types
  // them: leaving SG_Nap derives SG_1 from the family at those heads.
  void EnterFamily();
  // Typed into the zone table row by row, the marks checked, as a user would.
  void EnterRestrictions();
  void Compute();

  // The zones and units in repair against the station's N units, before
  // anything is typed: a bad one is a command line that cannot be run.
  void CheckRestrictions();
  // Where a cell of the characteristics file is: a line and field of a .csv
  // file, a cell of a workbook's first sheet.
  std::string Place(int row, int col) const;
  // The characteristics and options checked against each other before any
  // pass: what the window would answer with a number or an error that tells
  // the user nothing.
  void CheckCharacteristics(const SheetValues& sheet, int M);
  // The limits of the options against the last power point of the flows.
  void CheckLimits(double lastPoint, const std::string& where);
  // The same for a station file: its limits and heads against its points.
  void CheckStation(const Station& station);

  void SaveResults();
  BackwardPassSettings Settings() const;
  void Distribute(const std::string& power);
  // The operating chart of the last forward pass, kept for the report.
  void MakeOperatingChart();
  void OperatingChartFiles();
  // "По напорам…" on the page "Режимная карта", the range typed into its
  // fields; its workbook and picture dialogs answered with the files asked for.
  void HeadsChartFiles();
  // The report of what the session computed.
  void WriteReport();
  // At net head (net_head_outputs.cpp): a power at --upstream-level, and the
  // chart over --upstream-levels, by the station file's net-head sheets.
  const NetHeadInputs& NetHead();
  void NetHeadDistribute(const std::string& power);
  void UpstreamChartFiles();

  DayProfile ReadSchedule();
  // The station file's repair windows added to a profile read from elsewhere.
  void AddStationRepairWindows(DayProfile& day);
  void Schedule();
  void PrintSchedule(const DayResult& result, const DayProfile& day);
  static json PlanJson(const std::optional<DayPlan>& plan);
  static json ScheduleJson(const DayResult& result, const DayProfile& day);

  // actual_outputs.cpp: the log read and checked before any pass, then
  // analysed, printed and saved.
  ActualLog ReadActual();
  void Actual();
  void PrintActual(const ActualAnalysis& analysis);

  const BatchOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  BatchDialogs dialogs_;
  BatchClock clock_;
  // No chart is on screen: the main window's pictures are never asked for.
  ChartPictureWriter pictures_;
  // A long pass or save shows how far it is when the standard error is a terminal.
  TerminalProgress progress_{err_, isatty(STDERR_FILENO) == 1};
  TForm1 form_{dialogs_, clock_, pictures_, progress_};
  int N_ = 0;
  std::vector<UnitRestriction> restrictions_;  // as the window's passes take them
  std::optional<Station> stationFile_;         // --station as read, start costs and all
  std::optional<DayProfile> stationDay_;       // and its day
  std::optional<NetHeadInputs> netHead_;       // and what gives its net heads
  json schedule_;
  DayProfile day_;  // of --schedule
  std::optional<OperatingChart> operatingChart_;
  std::optional<DayResult> dayPlan_;
  ActualLog actualLog_;  // of --actual
  json actual_;
  int distributed_ = 0;
  json distributions_ = json::array();
};

}  // namespace hydro::batch
