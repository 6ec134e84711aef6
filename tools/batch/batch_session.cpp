#include "batch_session.h"

#include <unistd.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "app/day_schedule_page.h"
#include "app/form1.h"
#include "app/results_save_command.h"
#include "app/run_handler.h"
#include "app/station_tables.h"
#include "app/zone_table.h"
#include "batch_dialogs.h"
#include "charts/gui/chart_bitmap.h"
#include "charts/gui/day_plan_picture.h"
#include "charts/gui/operating_chart_picture.h"
#include "compute/day_schedule.h"
#include "compute/forward_pass.h"
#include "compute/heads_chart.h"
#include "compute/operating_chart.h"
#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"
#include "terminal_progress.h"
#include "workbook/cell_address.h"
#include "workbook/cell_value.h"
#include "workbook/read/csv_sheet.h"
#include "workbook/read/day_profile_file.h"
#include "workbook/read/station_file.h"
#include "workbook/read/workbook_reader.h"
#include "workbook/write/day_plan_workbook.h"
#include "workbook/write/operating_chart_workbook.h"
#include "workbook/write/station_book.h"
#include "workbook/write/workbook_writer.h"

namespace hydro::batch {
namespace {

using json = nlohmann::ordered_json;

// The status bar's clock does not tick in a batch run.
class StillClock : public Clock {
 public:
  std::string ShortDate() override { return {}; }
  std::string LongTime() override { return {}; }
};

// Ends the session with an error already written to standard error.
struct SessionFailed {
  int code = kExitFailed;
};
// Ends it before any pass: the command line cannot be run as given.
struct InputRefused {};

// The number a cell holds, written as a number or as number text.
std::optional<double> CellNumber(const SheetValues& sheet, int row, int col) {
  if (row >= sheet.RowCount() || col >= sheet.ColCount()) return std::nullopt;
  const CellValue v = sheet.At(row, col);
  if (v.kind == CellKind::kNumber) return v.number;
  long double value = 0;
  if (v.kind == CellKind::kText && TryParseNumber(v.text, value)) return static_cast<double>(value);
  return std::nullopt;
}

bool EmptyCell(const SheetValues& sheet, int row, int col) {
  return row >= sheet.RowCount() || col >= sheet.ColCount() ||
         sheet.At(row, col).kind == CellKind::kEmpty;
}

double Stored(std::string_view text) {
  long double value = 0;
  if (!TryParseNumber(text, value)) return 0;
  return static_cast<double>(value);
}

class Session {
 public:
  Session(const BatchOptions& options, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err) {}

  int Run() {
    try {
      if (!options_.family.empty()) {
        EnterFamily();
      } else if (options_.station.empty()) {
        Enter();
      } else {
        EnterStationFile();
      }
      // The day is read and checked before any pass.
      if (!options_.schedule.empty()) day_ = ReadSchedule();
      // The chart over heads needs no pass at the window's own heads.
      if (options_.heads.empty() || !options_.results.empty() || !options_.distribute.empty())
        Compute();
      if (!options_.results.empty()) SaveResults();
      for (const std::string& power : options_.distribute) Distribute(power);
      if (!options_.heads.empty()) {
        HeadsChartFiles();
      } else if (!options_.operatingChart.empty() || !options_.picture.empty()) {
        OperatingChartFiles();
      }
      if (!options_.schedule.empty()) Schedule();
    } catch (const SessionFailed& failed) {
      return failed.code;
    } catch (const InputRefused&) {
      return kExitBadArguments;
    }
    if (options_.json) {
      json all{{"distributions", distributions_}};
      if (!schedule_.is_null()) all["schedule"] = schedule_;
      out_ << all.dump(2) << '\n';
    }
    return kExitDone;
  }

 private:
  [[noreturn]] void Fail(const std::string& step, const std::string& message,
                         int code = kExitFailed) {
    err_ << "hydroload-batch: " << step << ": " << message << '\n';
    throw SessionFailed{code};
  }

  // The zones and units in repair against the station's N units, before
  // anything is typed: a bad one is a command line that cannot be run.
  void CheckRestrictions() {
    std::vector<ZoneText> zones;
    for (const ZoneOption& zone : options_.zones) zones.push_back({zone.unit, zone.from, zone.to});
    try {
      MakeUnitRestrictions(zones, {}, N_, "", [&](int index) {
        return options_.zones[static_cast<std::size_t>(index)].given;
      });
    } catch (const EZoneError& e) {
      Fail("--zones", e.Message(), kExitBadArguments);
    }
    for (int u : options_.outOfService)
      if (u > N_)
        Fail("--out-of-service",
             "агрегата " + std::to_string(u) + " нет: агрегатов " + std::to_string(N_),
             kExitBadArguments);
  }

  // Typed into the zone table row by row, the marks checked, as a user would.
  void EnterRestrictions() {
    Event("ввод", [&] {
      for (std::size_t i = 0; i < options_.zones.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        if (row >= form_.SG_Z.RowCount()) form_.AddZoneRow();
        form_.EditCell(InputTable::SG_Z, kZoneUnitCol, row, options_.zones[i].unit);
        form_.EditCell(InputTable::SG_Z, kZoneFromCol, row, options_.zones[i].from);
        form_.EditCell(InputTable::SG_Z, kZoneToCol, row, options_.zones[i].to);
      }
      form_.LeaveTable(InputTable::SG_Z);
      for (int u : options_.outOfService) form_.SetRepairMark(u, true);
      restrictions_ = form_.Restrictions();
    });
  }

  [[noreturn]] void Refuse(const std::string& message) {
    err_ << "hydroload-batch: " << message << '\n';
    throw InputRefused{};
  }

  // Where a cell of the characteristics file is: a line and field of a .csv
  // file, a cell of a workbook's first sheet.
  std::string Place(int row, int col) const {
    const std::string& file = options_.characteristics;
    if (IsCsvName(file))
      return "файл «" + file + "», строка " + std::to_string(row + 1) + ", поле " +
             std::to_string(col + 1);
    return "файл «" + file + "», ячейка " + CellName(row, col);
  }

  // The characteristics and options checked against each other before any
  // pass: what the window would answer with a number or an error that tells
  // the user nothing.
  void CheckCharacteristics(const SheetValues& sheet, int M) {
    const std::string& file = options_.characteristics;
    const int fileUnits = sheet.RowCount() - 1;
    if (options_.units && *options_.units > fileUnits)
      Refuse("--units: " + std::to_string(*options_.units) + ", а в файле «" + file +
             "» расходы только " + std::to_string(fileUnits) + " агрегатов");
    if (options_.points && *options_.points > sheet.ColCount())
      Refuse("--points: " + std::to_string(*options_.points) + ", а в файле «" + file +
             "» только " + std::to_string(sheet.ColCount()) + " точек мощности");
    double lastPoint = 0;
    for (int c = 0; c < M; ++c) {
      const std::optional<double> power = CellNumber(sheet, 0, c);
      if (!power)
        Refuse(Place(0, c) + ": " + (EmptyCell(sheet, 0, c) ? "нет мощности" : "не число") +
               " — первая строка содержит мощности точек замера");
      lastPoint = std::max(lastPoint, *power);
    }
    if (IsCsvName(file)) {
      for (int r = 1; r <= N_; ++r) {
        bool blank = true;
        for (int c = 0; c < sheet.ColCount(); ++c) blank = blank && EmptyCell(sheet, r, c);
        if (blank)
          Refuse("файл «" + file + "», строка " + std::to_string(r + 1) +
                 " пуста: строка u + 1 — расходы агрегата u, пустых строк между ними быть не "
                 "должно");
        for (int c = 0; c < M; ++c) {
          if (EmptyCell(sheet, r, c))
            Refuse(Place(r, c) + ": нет расхода агрегата " + std::to_string(r) +
                   " (в строке меньше полей, чем мощностей в первой строке, или поле пусто)");
          const double flow = *CellNumber(sheet, r, c);
          const double power = *CellNumber(sheet, 0, c);
          if (flow < 0 || (flow == 0 && power > 0))
            Refuse(Place(r, c) + ": расход агрегата " + std::to_string(r) + " " +
                   NumberText(static_cast<long double>(flow)) + " при мощности " +
                   NumberText(static_cast<long double>(power)) + " — расход должен быть больше 0");
        }
      }
    }
    CheckLimits(lastPoint, "в файле «" + file + "»");
  }

  // The limits of the options against the last power point of the flows.
  void CheckLimits(double lastPoint, const std::string& where) {
    const int rows = SameLimits() ? 1 : N_;
    for (int u = 1; u <= rows; ++u) {
      const double pmin = static_cast<double>(ParseNumber(ValueFor(options_.pmin, u, "--pmin")));
      const double pmax = static_cast<double>(ParseNumber(ValueFor(options_.pmax, u, "--pmax")));
      ValueFor(options_.head, u, "--head");
      const std::string unit =
          SameLimits() ? std::string() : " (агрегат " + std::to_string(u) + ")";
      if (pmax > lastPoint)
        Refuse("--pmax: " + NumberText(static_cast<long double>(pmax)) + unit +
               " больше последней точки мощности " +
               NumberText(static_cast<long double>(lastPoint)) + " " + where);
      if (pmin > pmax)
        Refuse("--pmin: " + NumberText(static_cast<long double>(pmin)) + unit + " больше --pmax " +
               NumberText(static_cast<long double>(pmax)));
    }
  }

  // The same for a station file: its limits and heads against its points.
  void CheckStation(const Station& station) {
    if (station.UnitCount() < 1)
      Fail("файл станции", "в файле «" + options_.station + "» нет агрегатов");
    if (station.limitsMode < 0) return;
    double lastPoint = 0;
    for (double p : station.powerPoints) lastPoint = std::max(lastPoint, p);
    const int rows = station.limitsMode == 0 ? 1 : station.UnitCount();
    for (int u = 1; u <= rows; ++u) {
      const StationUnit& unit = station.units[u - 1];
      const std::string cell =
          "файл станции «" + options_.station + "», лист «" + kUnitsSheet + "», ячейка ";
      const std::string row = std::to_string(u + 1);
      if (unit.pmin < 0) Refuse(cell + "B" + row + ": Pmin не может быть отрицательной");
      if (unit.pmax > lastPoint)
        Refuse(cell + "C" + row + ": Pmax " + NumberText(static_cast<long double>(unit.pmax)) +
               " больше последней точки мощности " +
               NumberText(static_cast<long double>(lastPoint)));
      if (unit.pmin > unit.pmax) Refuse(cell + "B" + row + ": Pmin больше Pmax");
      if (unit.head <= 0) Refuse(cell + "D" + row + ": напор должен быть больше 0 м");
    }
  }

  void EnterStationFile() {
    Event("запуск", [&] { form_.Start(); });
    Station station;
    try {
      StationFileContents read = ReadStationFileContents(options_.station);
      station = std::move(read.station);
      stationDay_ = std::move(read.day);
    } catch (const Exception& e) {
      Fail("файл станции", ErrorReportText(e.what()));
    }
    CheckStation(station);
    stationFile_ = station;
    N_ = station.UnitCount();
    // "Открыть станцию…", as a user opens it.
    dialogs_.SetFile(FileDialog::OSDlg, {options_.station, 1});
    Click("открытие станции", Button::Button14);
    Event("ввод", [&] { restrictions_ = form_.Restrictions(); });
  }

  // "Загрузить семейство…", then the limits and the heads as a user types
  // them: leaving SG_Nap derives SG_1 from the family at those heads.
  void EnterFamily() {
    Event("запуск", [&] { form_.Start(); });
    TypeSpin(Spin::seSHVC, std::stoi(options_.step));
    dialogs_.SetFile(FileDialog::ODlg, {options_.family, 1});
    Event("семейство характеристик", [&] { form_.btFamilyClick(); });
    N_ = form_.seNA.Value();
    const std::vector<double>& points = form_.family->PowerPoints();
    const double lastPoint = *std::max_element(points.begin(), points.end());
    CheckLimits(lastPoint, "в семействе «" + options_.family + "»");
    const bool same = SameLimits();
    const int rows = same ? 1 : N_;
    Event("ввод", [&] { TypeLimits(same, rows); });
    Event("напоры семейства", [&] {
      for (int u = 1; u <= rows; ++u)
        form_.EditCell(InputTable::SG_Nap, 1, u, ValueFor(options_.head, u, "--head"));
      form_.LeaveTable(InputTable::SG_Nap);
    });
  }

  // The limits mode and Pmin, Pmax of each of `rows` rows, as a user types them.
  void TypeLimits(bool same, int rows) {
    form_.ChooseLimitsMode(same ? 0 : 1);
    for (int u = 1; u <= rows; ++u) {
      form_.EditCell(InputTable::SG_O, 1, u, ValueFor(options_.pmin, u, "--pmin"));
      form_.EditCell(InputTable::SG_O, 2, u, ValueFor(options_.pmax, u, "--pmax"));
    }
    form_.LeaveTable(InputTable::SG_O);
  }

  bool SameLimits() const {
    return options_.pmin.size() == 1 && options_.pmax.size() == 1 && options_.head.size() == 1;
  }

  // Runs an event as the window's event loop does; its error ends the session.
  void Event(const std::string& step, const std::function<void()>& event) {
    if (const auto error = RunHandler(dialogs_, event)) {
      const BatchDialogs::Shown& report = dialogs_.errorReports.back();
      Fail(step, report.detail.empty() ? report.text : report.text + " " + report.detail);
    }
  }

  void Click(const std::string& step, Button button) {
    bool ran = false;
    Event(step, [&] { ran = form_.Click(button); });
    if (!ran) Fail(step, "команда недоступна");
  }

  void TypeSpin(Spin spin, int value) {
    Event("ввод", [&] {
      form_.SetSpinText(spin, std::to_string(value));
      form_.LeaveSpin(spin);
    });
  }

  // One value for every unit, or one a unit.
  const std::string& ValueFor(const std::vector<std::string>& values, int u, const char* option) {
    if (values.size() == 1) return values[0];
    if (static_cast<int>(values.size()) != N_)
      Refuse(std::string(option) + ": указано значений: " + std::to_string(values.size()) +
             ", а агрегатов: " + std::to_string(N_) +
             " (укажите одно значение или по одному на агрегат)");
    return values[u - 1];
  }

  // The sheet's size gives the counts the options leave open.
  SheetValues ReadCharacteristics() {
    const std::string& file = options_.characteristics;
    try {
      return IsCsvName(file) ? ReadCsvSheet(file) : ReadFirstSheet(file);
    } catch (const Exception& e) {
      Fail("характеристики", ErrorReportText(e.what()));
    }
  }

  void Enter() {
    Event("запуск", [&] { form_.Start(); });
    const SheetValues sheet = ReadCharacteristics();
    const std::string& file = options_.characteristics;
    N_ = options_.units.value_or(sheet.RowCount() - 1);
    const int M = options_.points.value_or(sheet.ColCount());
    if (N_ < 1)
      Fail("характеристики", "в файле «" + file +
                                 "» нет расходов агрегатов: первая строка — мощности, строка u + 1 "
                                 "— расходы агрегата u");
    if (N_ > form_.seNA.MaxValue() || M > form_.seKRV.MaxValue())
      Fail("характеристики", "в файле «" + file + "» " + std::to_string(N_) + " агрегатов и " +
                                 std::to_string(M) + " точек, а программа принимает не больше " +
                                 std::to_string(form_.seNA.MaxValue()) + " агрегатов и " +
                                 std::to_string(form_.seKRV.MaxValue()) + " точек");
    CheckCharacteristics(sheet, M);
    CheckRestrictions();
    TypeSpin(Spin::seNA, N_);
    TypeSpin(Spin::seKRV, M);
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
        for (int r = 0; r < std::min(sheet.RowCount(), N_ + 1); ++r)
          for (int c = 0; c < std::min(sheet.ColCount(), M); ++c)
            form_.EditCell(InputTable::SG_1, c + 1, r, ValueText(sheet.At(r, c)));
        form_.LeaveTable(InputTable::SG_1);
      });
    } else {
      Event("характеристики", [&] { form_.SetCheckBox(true); });
      dialogs_.SetFile(FileDialog::ODlg, {file, 1});
      Click("загрузка характеристик", Button::Button8);
    }
  }

  void Compute() {
    Click("прямой ход («Вычислить»)", Button::Button1);
    // Levels no allowed loads reach are no failure, but are told of.
    const std::string note = UnreachableNote(CountUnreachable(N_, form_.arrays));
    if (!note.empty()) err_ << "hydroload-batch: прямой ход: " << note << '\n';
  }

  void SaveResults() {
    dialogs_.SetFile(FileDialog::SDlg, {options_.results, IsXlsName(options_.results) ? 2 : 1});
    const std::size_t shown = dialogs_.informations.size();
    Click("сохранение результатов", Button::Button3);
    if (dialogs_.informations.size() == shown) Fail("сохранение результатов", "книга не сохранена");
    const BatchDialogs::Shown& told = dialogs_.informations.back();
    if (told.text != kSaved)
      Fail("сохранение результатов", told.detail.empty() ? told.text : told.detail);
  }

  BackwardPassSettings Settings() const {
    return {form_.seNA.Value(), form_.seKRV.Value(), form_.seSHVC.Value(), form_.rbKO, {},
            restrictions_};
  }

  void Distribute(const std::string& power) {
    const std::string step = "распределение мощности " + power;
    Event(step, [&] {
      form_.ShowPage(TabSheet2);
      form_.SetPowerText(power);
    });
    Click(step, Button::Button5);

    const TextTable& SG_3 = form_.SG_3;
    const int N = form_.seNA.Value();
    const std::string sumText(SG_3.Cell(2, N + 1));
    std::optional<double> equal;
    std::optional<FewestUnitsLoading> fewest;
    if (const auto loading = ReadEqualLoading(Settings(), form_.SG_O, form_.SG_1)) {
      equal = loading->TotalFlow(Stored(form_.eRM));
      fewest = loading->FewestUnits(Stored(form_.eRM));
    }
    std::vector<double> loads, flows;
    for (int u = 1; u <= N; ++u) {
      loads.push_back(Stored(SG_3.Cell(1, u)));
      flows.push_back(Stored(SG_3.Cell(2, u)));
    }
    const std::optional<double> fewestFlow = fewest ? std::optional(fewest->flow) : std::nullopt;
    const std::optional<WaterSaved> saved = SavedAgainstEqual(equal, loads, flows, Stored(sumText));
    const std::optional<WaterSaved> savedFewest =
        SavedAgainstEqual(fewestFlow, loads, flows, Stored(sumText));
    auto fixed = [](const std::optional<double>& v) {
      return v ? FixedText(*v) : std::string(kNoFigure);
    };
    auto flowOf = [](const std::optional<WaterSaved>& w) {
      return w ? std::optional(w->flow) : std::nullopt;
    };
    auto percentOf = [](const std::optional<WaterSaved>& w) {
      return w ? w->percent : std::nullopt;
    };

    if (options_.json) {
      json units = json::array();
      for (int u = 1; u <= N; ++u) {
        const std::string load(SG_3.Cell(1, u));
        const std::string flow(SG_3.Cell(2, u));
        units.push_back({{"unit", u},
                         {"load", Stored(load)},
                         {"flow", Stored(flow)},
                         {"loadText", load},
                         {"flowText", flow}});
      }
      auto number = [](const std::optional<double>& v) { return v ? json(*v) : json(nullptr); };
      distributions_.push_back(
          {{"power", Stored(form_.eRM)},
           {"powerText", form_.eRM},
           {"units", units},
           {"sum", Stored(sumText)},
           {"sumText", sumText},
           {"equalLoadingFlow", number(equal)},
           {"saved", number(saved ? std::optional(saved->flow) : std::nullopt)},
           {"savedPercent", number(saved ? saved->percent : std::nullopt)},
           {"fewestUnits", fewest ? json(fewest->units) : json(nullptr)},
           {"fewestUnitsFlow", number(fewestFlow)},
           {"savedAgainstFewest", number(flowOf(savedFewest))},
           {"savedAgainstFewestPercent", number(percentOf(savedFewest))}});
      return;
    }
    if (distributed_++ > 0) out_ << '\n';
    out_ << "Распределяемая мощность:\t" << form_.eRM << '\n';
    for (int r = 0; r <= N + 1; ++r)
      out_ << SG_3.Cell(0, r) << '\t' << SG_3.Cell(1, r) << '\t' << SG_3.Cell(2, r) << '\n';
    out_ << "Расход при равной загрузке, м3/с:\t" << fixed(equal) << '\n'
         << "Экономия воды, м3/с:\t" << fixed(flowOf(saved)) << '\n'
         << "Экономия воды, %:\t" << fixed(percentOf(saved)) << '\n'
         << "Наименьшее число агрегатов:\t"
         << (fewest ? std::to_string(fewest->units) : std::string(kNoFigure)) << '\n'
         << "Расход при равной загрузке наименьшего числа, м3/с:\t" << fixed(fewestFlow) << '\n'
         << "Экономия против наименьшего числа, м3/с:\t" << fixed(flowOf(savedFewest)) << '\n'
         << "Экономия против наименьшего числа, %:\t" << fixed(percentOf(savedFewest)) << '\n';
  }

  void OperatingChartFiles() {
    const std::string step = "режимная карта";
    OperatingChart chart;
    Event(step, [&] {
      chart = BuildOperatingChart(Settings(),
                                  {form_.owner, form_.SG_O, form_.SG_1, form_.SG_2, form_.SG_Nap});
    });
    if (!options_.operatingChart.empty()) {
      const StoreResult stored = SaveOperatingChart(chart, options_.operatingChart);
      if (!stored.ok) Fail(step, stored.reason);
    }
    if (!options_.picture.empty())
      Event("рисунок режимной карты", [&] { SaveOperatingChartPicture(chart, options_.picture); });
  }

  // "По напорам…" on the page "Режимная карта", the range typed into its
  // fields; its workbook and picture dialogs answered with the files asked for.
  void HeadsChartFiles() {
    const std::string step = "режимная карта по напорам";
    if (!form_.family)
      Refuse("--heads: в файле станции «" + options_.station +
             "» нет семейства характеристик; укажите --family");
    const HeadRange range = ParseHeadRange(options_.heads);
    const HeadFamily& family = *form_.family;
    for (double head : HeadsOfRange(range))
      if (head < family.LowestHead() || head > family.HighestHead())
        Refuse("--heads: напор " + HeadText(head) + " м вне семейства характеристик «" +
               (options_.family.empty() ? options_.station : options_.family) + "»: напоры от " +
               HeadText(family.LowestHead()) + " до " + HeadText(family.HighestHead()) + " м");
    const std::size_t shown = dialogs_.informations.size();
    dialogs_.SetFile(FileDialog::SDlg,
                     {options_.operatingChart, IsXlsName(options_.operatingChart) ? 2 : 1});
    dialogs_.SetFile(FileDialog::SPDlg, {options_.picture, 1});
    Event(step, [&] {
      const std::size_t colon = options_.heads.find(':');
      const std::size_t second = options_.heads.find(':', colon + 1);
      form_.HeadsFrom = options_.heads.substr(0, colon);
      form_.HeadsTo = options_.heads.substr(colon + 1, second - colon - 1);
      form_.HeadsStep = options_.heads.substr(second + 1);
      form_.HeadsChartBuildClick();
    });
    if (!options_.operatingChart.empty()) {
      if (dialogs_.informations.size() == shown) Fail(step, "книга не сохранена");
      const BatchDialogs::Shown& told = dialogs_.informations.back();
      if (told.text != kSaved) Fail(step, told.detail.empty() ? told.text : told.detail);
    }
  }

  // --- the day's schedule ------------------------------------------------------

  DayProfile ReadSchedule() {
    DayProfile day;
    try {
      day = ReadDayProfile(options_.schedule);
    } catch (const Exception& e) {
      Refuse("--schedule: " + ErrorReportText(e.Message()));
    }
    const bool ownDay = !day.runningBefore.empty() || options_.schedule == options_.station;
    if (!ownDay && stationDay_) {
      // A profile alone: the station file's day gives the interval length
      // and which units run before it.
      day.minutes = stationDay_->minutes;
      day.runningBefore = stationDay_->runningBefore;
    }
    if (options_.intervalMinutes) day.minutes = *options_.intervalMinutes;
    if (day.power.empty()) Refuse("--schedule: в файле «" + options_.schedule + "» нет интервалов");
    if (static_cast<int>(day.runningBefore.size()) > N_ || static_cast<int>(day.repair.size()) > N_)
      Refuse("--schedule: в файле «" + options_.schedule + "» агрегатов больше, чем на станции (" +
             std::to_string(N_) + ")");
    return day;
  }

  void Schedule() {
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

  void PrintSchedule(const DayResult& result, const DayProfile& day) {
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

  static json PlanJson(const std::optional<DayPlan>& plan) {
    if (!plan) return nullptr;
    return {{"water", plan->Water()},
            {"flowWater", plan->flowWater},
            {"startWater", plan->startWater},
            {"starts", plan->starts}};
  }

  static json ScheduleJson(const DayResult& result, const DayProfile& day) {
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
            {"gap", result.Gap()},
            {"rounded", rounded},
            {"hourByHour", PlanJson(result.hourByHour)},
            {"equalLoading", PlanJson(result.equalLoading)},
            {"fewestUnits", PlanJson(result.fewestUnits)}};
  }

  const BatchOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  BatchDialogs dialogs_;
  StillClock clock_;
  // No chart is on screen: the main window's pictures are never asked for.
  ChartPictureWriter pictures_;
  // A long pass or save shows how far it is when the standard error is a terminal.
  TerminalProgress progress_{err_, isatty(STDERR_FILENO) == 1};
  TForm1 form_{dialogs_, clock_, pictures_, progress_};
  int N_ = 0;
  std::vector<UnitRestriction> restrictions_;  // as the window's passes take them
  std::optional<Station> stationFile_;         // --station as read, start costs and all
  std::optional<DayProfile> stationDay_;       // and its day
  json schedule_;
  DayProfile day_;  // of --schedule
  int distributed_ = 0;
  json distributions_ = json::array();
};

}  // namespace

int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  return Session(options, out, err).Run();
}

}  // namespace hydro::batch
