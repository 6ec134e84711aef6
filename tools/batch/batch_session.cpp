/*
 * Drives the headless window through one batch run. Run picks one way of entering the station (a
 * family, a characteristics file or a station file), then computes, saves, distributes and writes
 * charts, the day plan, the report and the log analysis in a fixed order. Every window action goes
 * through Event, which runs it as the event loop would and turns the error report it leaves in
 * dialogs_ into a failure. Fail and Refuse print to err_ and throw, and Run maps what they throw
 * to exit codes, so the first failure ends the session. N_ is set while entering and must be set
 * before ValueFor and Compute read it.
 */
#include "session.h"

namespace hydro::batch {

int Session::Run() {
  try {
    // A family comes first, then characteristics when no station is given, else the station file;
    // the parser refuses --station beside --family or --characteristics.
    if (!options_.family.empty()) {
      EnterFamily();
    } else if (options_.station.empty()) {
      Enter();
    } else {
      EnterStationFile();
    }
    // The day is read and checked before any pass.
    if (!options_.schedule.empty()) day_ = ReadSchedule();
    if (!options_.actual.empty()) actualLog_ = ReadActual();
    // The chart over heads needs no pass at the window's own heads.
    const bool computed = (options_.heads.empty() && options_.upstreamLevels.empty()) ||
                          !options_.results.empty() || !options_.distribute.empty();
    // The forward pass runs unless only a chart over heads or upstream levels is asked for:
    // --heads with --picture alone skips it, and adding --distribute 50000 brings it back.
    if (computed) Compute();
    if (!options_.results.empty()) SaveResults();
    // Each --distribute power is handled in the order given; with --upstream-level set, each uses
    // the net head instead of the typed heads.
    for (const std::string& power : options_.distribute)
      options_.upstreamLevel.empty() ? Distribute(power) : NetHeadDistribute(power);
    // Only one chart kind is written: upstream levels before heads before the plain operating
    // chart; the parser already refuses --heads together with --upstream-levels.
    if (!options_.upstreamLevels.empty()) {
      UpstreamChartFiles();
    } else if (!options_.heads.empty()) {
      HeadsChartFiles();
    } else if (!options_.operatingChart.empty() || !options_.picture.empty()) {
      OperatingChartFiles();
    }
    if (!options_.schedule.empty()) Schedule();
    if (!options_.report.empty()) {
      // The report needs the operating chart; it is made here only after a forward pass and only
      // if operatingChart_ is still unset.
      if (computed && !operatingChart_) MakeOperatingChart();
      WriteReport();
    }
    if (!options_.actual.empty()) Actual();
  } catch (const SessionFailed& failed) {
    return failed.code;
  } catch (const InputRefused&) {
    return kExitBadArguments;
  }
  // JSON is printed only after every step succeeded; the distributions key is always there,
  // schedule and actual only when those steps filled them.
  if (options_.json) {
    json all{{"distributions", distributions_}};
    if (!schedule_.is_null()) all["schedule"] = schedule_;
    if (!actual_.is_null()) all["actual"] = actual_;
    out_ << all.dump(2) << '\n';
  }
  return kExitDone;
}

// Prints the step and message with the program's prefix, then throws so that Run returns code;
// control never comes back to the caller.
void Session::Fail(const std::string& step, const std::string& message, int code) {
  err_ << "hydroload-batch: " << step << ": " << message << '\n';
  throw SessionFailed{code};
}

// Used for option values that do not fit the entered station; the InputRefused it throws makes Run
// return kExitBadArguments.
void Session::Refuse(const std::string& message) {
  err_ << "hydroload-batch: " << message << '\n';
  throw InputRefused{};
}

// Runs an event as the window's event loop does; its error ends the session.
void Session::Event(const std::string& step, const std::function<void()>& event) {
  // The failing handler is expected to have shown its error through dialogs_, so the last stored
  // report becomes the message: text alone, or text and detail joined by a space.
  if (const auto error = RunHandler(dialogs_, event)) {
    const BatchDialogs::Shown& report = dialogs_.errorReports.back();
    Fail(step, report.detail.empty() ? report.text : report.text + " " + report.detail);
  }
}

void Session::Click(const std::string& step, Button button) {
  bool ran = false;
  // ran stays false when the window does not run the button, which fails the step as an
  // unavailable command instead of passing silently.
  Event(step, [&] { ran = form_.Click(button); });
  if (!ran) Fail(step, "команда недоступна");
}

void Session::TypeSpin(Spin spin, int value) {
  // Typing the text and then leaving the spin box lets the window take the value as it does when
  // focus leaves; both run as one event.
  Event("ввод", [&] {
    form_.SetSpinText(spin, std::to_string(value));
    form_.LeaveSpin(spin);
  });
}

// One value for every unit, or one a unit.
const std::string& Session::ValueFor(const std::vector<std::string>& values, int u,
                                     const char* option) {
  // With N_ = 3, --pmax 100 gives 100 to every unit, --pmax 100,200,300 gives unit 2 the value
  // 200, and --pmax 100,200 is refused; u counts from 1.
  if (values.size() == 1) return values[0];
  if (static_cast<int>(values.size()) != N_)
    Refuse(std::string(option) + ": указано значений: " + std::to_string(values.size()) +
           ", а агрегатов: " + std::to_string(N_) +
           " (укажите одно значение или по одному на агрегат)");
  return values[u - 1];
}

bool Session::SameLimits() const {
  // True only when --pmin, --pmax and --head each have exactly one value; then one row stands for
  // all units.
  return options_.pmin.size() == 1 && options_.pmax.size() == 1 && options_.head.size() == 1;
}

// The limits mode and Pmin, Pmax of each of `rows` rows, as a user types them.
void Session::TypeLimits(bool same, int rows) {
  // Mode 0 is one shared row, mode 1 a row per unit; column 1 takes Pmin and column 2 Pmax, and
  // leaving the table commits the edits.
  form_.ChooseLimitsMode(same ? 0 : 1);
  for (int u = 1; u <= rows; ++u) {
    form_.EditCell(InputTable::SG_O, 1, u, ValueFor(options_.pmin, u, "--pmin"));
    form_.EditCell(InputTable::SG_O, 2, u, ValueFor(options_.pmax, u, "--pmax"));
  }
  form_.LeaveTable(InputTable::SG_O);
}

// The sheet's size gives the counts the options leave open.
SheetValues Session::ReadCharacteristics() {
  const std::string& file = options_.characteristics;
  try {
    // A .csv name is read as delimited text, any other name as a workbook's first sheet; a read
    // error fails the characteristics step.
    return IsCsvName(file) ? ReadCsvSheet(file) : ReadFirstSheet(file);
  } catch (const Exception& e) {
    Fail("характеристики", ErrorReportText(e.what()));
  }
}

void Session::Enter() {
  Event("запуск", [&] { form_.Start(); });
  const SheetValues sheet = ReadCharacteristics();
  const std::string& file = options_.characteristics;
  // Row 0 holds powers, so a sheet of 4 rows and 12 columns gives 3 units and 12 points unless
  // --units or --points say otherwise.
  N_ = options_.units.value_or(sheet.RowCount() - 1);
  const int M = options_.points.value_or(sheet.ColCount());
  if (N_ < 1)
    Fail("характеристики", "в файле «" + file +
                               "» нет расходов агрегатов: первая строка — мощности, строка u + 1 "
                               "— расходы агрегата u");
  // Counts are compared with the spin boxes' maximums before anything is typed, so the run fails
  // naming both counts instead of typing values the spins do not take.
  if (N_ > form_.seNA.MaxValue() || M > form_.seKRV.MaxValue())
    Fail("характеристики", "в файле «" + file + "» " + std::to_string(N_) + " агрегатов и " +
                               std::to_string(M) + " точек, а программа принимает не больше " +
                               std::to_string(form_.seNA.MaxValue()) + " агрегатов и " +
                               std::to_string(form_.seKRV.MaxValue()) + " точек");
  // The sheet and the zones are checked before the spins are typed, so bad input stops the run
  // before the window changes.
  CheckCharacteristics(sheet, M);
  CheckRestrictions();
  TypeSpin(Spin::seNA, N_);
  TypeSpin(Spin::seKRV, M);
  // The parser stored the step as a validated whole number, so stoi gets a plain integer.
  TypeSpin(Spin::seSHVC, std::stoi(options_.step));

  const bool same = SameLimits();
  const int rows = same ? 1 : N_;
  Event("ввод", [&] {
    TypeLimits(same, rows);
    for (int u = 1; u <= rows; ++u)
      form_.EditCell(InputTable::SG_Nap, 1, u, ValueFor(options_.head, u, "--head"));
    form_.LeaveTable(InputTable::SG_Nap);
  });
  EnterRestrictions();

  if (IsCsvName(file)) {
    // Typed in as a user would, within the table's counts.
    Event("характеристики", [&] {
      // Sheet row r goes to table row r and column c to table column c + 1; rows beyond N_ + 1 and
      // columns beyond M are left out.
      for (int r = 0; r < std::min(sheet.RowCount(), N_ + 1); ++r)
        for (int c = 0; c < std::min(sheet.ColCount(), M); ++c)
          form_.EditCell(InputTable::SG_1, c + 1, r, ValueText(sheet.At(r, c)));
      form_.LeaveTable(InputTable::SG_1);
    });
  } else {
    Event("характеристики", [&] { form_.SetCheckBox(true); });
    // The open dialog is answered before the click, so when Button8's handler asks for a file it
    // gets the characteristics file.
    dialogs_.SetFile(FileDialog::ODlg, {file, 1});
    Click("загрузка характеристик", Button::Button8);
  }
}

void Session::EnterStationFile() {
  Event("запуск", [&] { form_.Start(); });
  Station station;
  try {
    // The station file is read here besides the window's own open: the checks, the day, the
    // net-head data and the unit count come from this copy.
    StationFileContents read = ReadStationFileContents(options_.station);
    station = std::move(read.station);
    stationDay_ = std::move(read.day);
    netHead_ = std::move(read.netHead);
  } catch (const Exception& e) {
    Fail("файл станции", ErrorReportText(e.what()));
  }
  CheckStation(station);
  stationFile_ = station;
  N_ = station.UnitCount();
  // "Открыть станцию…", as a user opens it.
  dialogs_.SetFile(FileDialog::OSDlg, {options_.station, 1});
  Click("открытие станции", Button::Button14);
  // The restrictions are read back after the window opened the file, so they hold what the station
  // file set.
  Event("ввод", [&] { restrictions_ = form_.Restrictions(); });
}

// "Загрузить семейство…", then the limits and the heads as a user types
// them: leaving SG_Nap derives SG_1 from the family at those heads.
void Session::EnterFamily() {
  Event("запуск", [&] { form_.Start(); });
  // The step is typed before the family loads, and N_ is read from the unit spin only after the
  // load has set it.
  TypeSpin(Spin::seSHVC, std::stoi(options_.step));
  dialogs_.SetFile(FileDialog::ODlg, {options_.family, 1});
  Event("семейство характеристик", [&] { form_.btFamilyClick(); });
  N_ = form_.seNA.Value();
  const std::vector<double>& points = form_.family->PowerPoints();
  // The largest power point bounds the limits; at least one power point is assumed.
  const double lastPoint = *std::max_element(points.begin(), points.end());
  CheckLimits(lastPoint, "в семействе «" + options_.family + "»");
  const bool same = SameLimits();
  const int rows = same ? 1 : N_;
  Event("ввод", [&] { TypeLimits(same, rows); });
  // Heads are typed in their own event, so an error while deriving SG_1 from the family is
  // reported under this step.
  Event("напоры семейства", [&] {
    for (int u = 1; u <= rows; ++u)
      form_.EditCell(InputTable::SG_Nap, 1, u, ValueFor(options_.head, u, "--head"));
    form_.LeaveTable(InputTable::SG_Nap);
  });
}

// Typed into the zone table row by row, the marks checked, as a user would.
void Session::EnterRestrictions() {
  Event("ввод", [&] {
    for (std::size_t i = 0; i < options_.zones.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      // A row is added first when the table has none at this index, so any number of zones fits.
      if (row >= form_.SG_Z.RowCount()) form_.AddZoneRow();
      form_.EditCell(InputTable::SG_Z, kZoneUnitCol, row, options_.zones[i].unit);
      form_.EditCell(InputTable::SG_Z, kZoneFromCol, row, options_.zones[i].from);
      form_.EditCell(InputTable::SG_Z, kZoneToCol, row, options_.zones[i].to);
    }
    form_.LeaveTable(InputTable::SG_Z);
    // Repair marks are set after the zones; the combined restrictions are then read back from the
    // window.
    for (int u : options_.outOfService) form_.SetRepairMark(u, true);
    restrictions_ = form_.Restrictions();
  });
}

void Session::Compute() {
  Click("прямой ход («Вычислить»)", Button::Button1);
  // Levels no allowed loads reach are no failure, but are told of.
  const std::string note = UnreachableNote(CountUnreachable(N_, form_.arrays));
  // An empty note means every level is reachable, and nothing is printed.
  if (!note.empty()) err_ << "hydroload-batch: прямой ход: " << note << '\n';
}

int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  // Each call builds a fresh Session, so no state carries between runs.
  return Session(options, out, err).Run();
}

}  // namespace hydro::batch
