/*
 * Builds a Station from the sheets of a station workbook, and for format version 2 also a day
 * profile, a head family and net head data. StationFileFromSheets first finds the required sheets,
 * reads the settings sheet into Settings, and then reads each other sheet through a SheetReader,
 * with the settings' unit and point counts bounding what those sheets may hold. Every check
 * refuses through an EWorkbookError naming the file, the sheet and, where there is one, the cell.
 * The order of reads matters: the family is checked against the power points already read, and the
 * repair windows take their interval count from the day sheet.
 */
#include "workbook/read/station_file.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "tables/errors.h"
#include "tables/number_text.h"
#include "workbook/cell_address.h"
#include "workbook/read/head_family_file.h"
#include "workbook/read/net_head_sheets.h"
#include "workbook/read/sheet_reader.h"

namespace hydro {
namespace {

constexpr int kMaxUnits = 100;     // the range of seNA
constexpr int kMaxPoints = 10000;  // of seKRV
constexpr int kMaxStep = 10000;    // of seSHVC

// Formats a double for messages with the same NumberText the sheet reader uses.
std::string Number(double value) {
  return NumberText(static_cast<long double>(value));
}

// --- reading ----------------------------------------------------------------

const NamedSheet& FindSheet(const std::vector<NamedSheet>& sheets, const char* name,
                            const std::string& fileName) {
  // Sheets are matched by exact name, and the first match wins.
  for (const NamedSheet& sheet : sheets)
    if (sheet.name == name) return sheet;
  throw EWorkbookError("Файл станции «" + fileName + "» не подходит: в нём нет листа «" + name +
                       "»");
}

// A sheet that holds only what a station may go without (zones, the units'
// day data, repair windows): a file made by hand may leave it out, and no
// sheet means none.
const NamedSheet* OptionalSheet(const std::vector<NamedSheet>& sheets, const char* name) {
  for (const NamedSheet& sheet : sheets)
    if (sheet.name == name) return &sheet;
  return nullptr;
}

// The defaults stand when a row is absent: 60-minute intervals when the version 2 row is missing,
// and a step of 1; ReadSettings overwrites limitsMode.
struct Settings {
  int version = kStationFileVersion;
  int minutes = 60;         // of the day's intervals (version 2)
  bool minutesRow = false;  // the row is there: the file keeps a day
  int units = 0;
  int points = 0;
  int step = 1;
  int limitsMode = -1;
  std::string familyFile;
};

Settings ReadSettings(const SheetReader& s) {
  // Each known label and the row it was found at, or -1 until it is seen.
  struct Row {
    const char* label;
    int row = -1;
  };
  Row rows[] = {{kVersionLabel}, {kUnitsLabel},      {kPointsLabel}, {kStepLabel},
                {kLimitsLabel},  {kFamilyFileLabel}, {kMinutesLabel}};
  // The first five entries of rows are required; familyRow and minutesRow, at indices 5 and 6, are
  // optional.
  constexpr int kRequiredRows = 5;  // the others are version 2's, and may be left out
  Row& familyRow = rows[5];
  Row& minutesRow = rows[6];
  // Row 0 is skipped. From row 1 on, a label in column A must name a known parameter and may
  // appear only once, and a row without a label must have an empty column B.
  for (int r = 1; r < s.Rows(); ++r) {
    const std::string label = s.Text(r, 0);
    if (label.empty()) {
      if (!s.Empty(r, 1)) s.Refuse(r, 0, "значение без названия параметра");
      continue;
    }
    Row* found = nullptr;
    for (Row& row : rows)
      if (label == row.label) found = &row;
    if (!found) s.Refuse(r, 0, "неизвестный параметр «" + label + "»");
    if (found->row >= 0) s.Refuse(r, 0, "параметр «" + label + "» указан второй раз");
    found->row = r;
  }
  for (const Row& row : rows)
    if (row.row < 0 && &row - rows < kRequiredRows)
      s.RefuseSheet("нет строки «" + std::string(row.label) + "» в столбце A");

  const double version = s.RequiredNumber(rows[0].row, 1, "версия формата");
  // A version above the extended one gets its own message; any other value equal to neither known
  // version, a fraction for example, is refused by the next check.
  if (version > kExtendedStationFileVersion)
    s.Refuse(rows[0].row, 1,
             "версия формата " + Number(version) + " новее той, что читает эта программа (" +
                 std::to_string(kExtendedStationFileVersion) + ")");
  if (version != kStationFileVersion && version != kExtendedStationFileVersion)
    s.Refuse(rows[0].row, 1, "неизвестная версия формата " + Number(version));
  Settings settings;
  // The checks above leave only the two integer versions, so the cast keeps the value.
  settings.version = static_cast<int>(version);
  // The family's and the day's rows come with version 2 and only with it.
  for (const Row* row : {&familyRow, &minutesRow}) {
    if (settings.version == kStationFileVersion && row->row >= 0)
      s.Refuse(row->row, 0,
               "параметр «" + std::string(row->label) + "» бывает только в версии формата " +
                   std::to_string(kExtendedStationFileVersion));
  }
  if (familyRow.row >= 0) settings.familyFile = s.Text(familyRow.row, 1);
  if (minutesRow.row >= 0) {
    // The interval length must be a whole number of minutes from 1 to kMaxIntervalMinutes.
    settings.minutes = s.WholeNumber(minutesRow.row, 1, "длина интервала", 1, kMaxIntervalMinutes);
    settings.minutesRow = true;
  }
  settings.units = s.WholeNumber(rows[1].row, 1, "число агрегатов", 0, kMaxUnits);
  settings.points = s.WholeNumber(rows[2].row, 1, "число точек", 0, kMaxPoints);
  // Points without units are refused, but units without points are allowed.
  if (settings.units == 0 && settings.points > 0)
    s.Refuse(rows[2].row, 1, "без агрегатов точек замера быть не может");
  settings.step = s.WholeNumber(rows[3].row, 1, "дискретность шага", 1, kMaxStep);
  const std::string mode = s.Text(rows[4].row, 1);
  // -2 marks no match, since the valid modes are -1 to 1, with their texts given by
  // LimitsModeText.
  settings.limitsMode = -2;
  for (int m = -1; m <= 1; ++m)
    if (mode == LimitsModeText(m)) settings.limitsMode = m;
  if (settings.limitsMode == -2)
    s.Refuse(rows[4].row, 1,
             "ограничения — «" + mode + "», а нужно «одинаковые», «разные» или «не выбраны»");
  // The settings sheet may use columns A and B only.
  s.NothingBeyond(s.Rows(), 2, "лишнее значение справа от столбца B");
  return settings;
}

void ReadCharacteristics(const SheetReader& s, const Settings& settings, Station& station) {
  const int N = settings.units;
  const int M = settings.points;
  // Row 0 holds the M power points and rows 1 to N hold the flows, one row per unit; anything
  // outside that N + 1 by M block is refused.
  s.NothingBeyond(N + 1, M,
                  "значение вне таблицы характеристик (" + std::to_string(M) + " точек, " +
                      std::to_string(N) + " агрегатов по листу «" + kSettingsSheet + "»)");
  station.powerPoints.resize(M);
  // Every point needs a power, but a unit's flow at a point may be blank and then stays nullopt.
  for (int j = 0; j < M; ++j)
    station.powerPoints[j] = s.RequiredNumber(0, j, "мощность точки " + std::to_string(j + 1));
  for (int u = 1; u <= N; ++u) {
    // station.units was sized to the unit count before this call, so u - 1 is always in range.
    StationUnit& unit = station.units[u - 1];
    unit.flow.assign(M, std::nullopt);
    for (int j = 0; j < M; ++j)
      unit.flow[j] = s.OptionalNumber(
          u, j, "расход агрегата " + std::to_string(u) + " в точке " + std::to_string(j + 1));
  }
}

void ReadUnits(const SheetReader& s, const Settings& settings, Station& station) {
  const int N = settings.units;
  // The sheet holds a heading row plus one row per unit; with no units, a sheet of zero or one row
  // is accepted.
  if (s.Rows() - 1 != N && !(N == 0 && s.Rows() <= 1))
    s.RefuseSheet("строк агрегатов " + std::to_string(std::max(0, s.Rows() - 1)) +
                  ", а по листу «" + kSettingsSheet + "» агрегатов " + std::to_string(N));
  s.NothingBeyond(N + 1, 5, "лишнее значение справа от столбца E");
  for (int u = 1; u <= N; ++u) {
    StationUnit& unit = station.units[u - 1];
    const std::string of = " агрегата " + std::to_string(u);
    // Column A must number the units 1, 2, … in order, one per row.
    if (s.WholeNumber(u, 0, "номер агрегата", 1, kMaxUnits) != u)
      s.Refuse(u, 0,
               "в строке " + std::to_string(u + 1) + " должен стоять агрегат " + std::to_string(u));
    // Mode 1 reads limits for every unit, mode 0 reads them from unit 1 only, and mode -1 stores
    // none.
    if (settings.limitsMode == 1 || (settings.limitsMode == 0 && u == 1)) {
      unit.pmin = s.RequiredNumber(u, 1, "Pmin" + of);
      unit.pmax = s.RequiredNumber(u, 2, "Pmax" + of);
      unit.head = s.RequiredNumber(u, 3, "напор" + of);
    } else if (settings.limitsMode == 0) {
      // One set for every unit: a row below the first is empty or the same.
      const StationUnit& first = station.units[0];
      const double values[] = {first.pmin, first.pmax, first.head};
      const char* names[] = {"Pmin", "Pmax", "напор"};
      for (int c = 1; c <= 3; ++c) {
        const std::optional<double> v = s.OptionalNumber(u, c, names[c - 1] + of);
        // A blank cell is allowed and takes unit 1's value; a differing value is refused.
        if (v && *v != values[c - 1])
          s.Refuse(u, c,
                   std::string("при ограничениях «одинаковые» ") + names[c - 1] + of +
                       " должен совпадать с агрегатом 1 (" + Number(values[c - 1]) + ")");
      }
      unit.pmin = first.pmin;
      unit.pmax = first.pmax;
      unit.head = first.head;
    } else {
      // With limits not chosen, columns B to D are still checked to be numbers or blank, but their
      // values are dropped.
      for (int c = 1; c <= 3; ++c) s.OptionalNumber(u, c, kUnitHeadings[c] + of);
    }
    const std::string repair = s.Text(u, 4);
    const CellValue v = s.At(u, 4);
    // Column E takes a truth value, the text kInRepair or kNotInRepair, or a blank meaning not in
    // repair.
    if (v.kind == CellKind::kBoolean) {
      unit.restriction.inRepair = v.number != 0;
    } else if (repair == kInRepair) {
      unit.restriction.inRepair = true;
    } else if (repair.empty() || repair == kNotInRepair) {
      unit.restriction.inRepair = false;
    } else {
      s.Refuse(u, 4, "отметка ремонта — «" + repair + "», а нужно «да», «нет» или пусто");
    }
  }
}

void ReadZones(const SheetReader& s, const Settings& settings, Station& station) {
  s.NothingBeyond(s.Rows(), 3, "лишнее значение справа от столбца C");
  for (int r = 1; r < s.Rows(); ++r) {
    // Rows blank in all three columns are skipped, so gaps are allowed; every other row adds one
    // zone, and a unit may have several.
    if (s.Empty(r, 0) && s.Empty(r, 1) && s.Empty(r, 2)) continue;
    const int u = s.WholeNumber(r, 0, "номер агрегата", 1, kMaxUnits);
    if (u > settings.units) s.Refuse(r, 0, "агрегата " + std::to_string(u) + " нет на станции");
    const double from = s.RequiredNumber(r, 1, "начало зоны");
    const double to = s.RequiredNumber(r, 2, "конец зоны");
    // Written as !(from < to), so a zone whose ends are equal is refused as well.
    if (!(from < to))
      s.Refuse(r, 2,
               "конец зоны (" + Number(to) + ") должен быть больше начала (" + Number(from) + ")");
    station.units[u - 1].restriction.zones.push_back({from, to});
  }
}

// The family's sheets of a version 2 file, checked against the station: the
// same units, the same power points.
HeadFamily ReadFamily(const std::vector<NamedSheet>& sheets, const std::string& fileName,
                      const Station& station) {
  const std::string prefix = kFamilySheetPrefix;
  const std::string refusal = "Файл станции «" + fileName + "» не подходит";
  std::vector<NamedSheet> family;
  for (const NamedSheet& sheet : sheets)
    if (sheet.name.rfind(prefix, 0) == 0) family.push_back(sheet);
  if (family.size() < 2)
    throw EWorkbookError(refusal + ": по версии формата " +
                         std::to_string(kExtendedStationFileVersion) +
                         " в нём семейство характеристик, а листов «" + prefix + "…» в нём " +
                         std::to_string(family.size()) + " (нужно не меньше двух)");
  // The name of the first family sheet, rebuilt with the prefix, is the one the refusals below
  // point to.
  HeadFamily result = HeadFamilyFromSheets(family, fileName, prefix);
  const std::string first = prefix + result.Sheets().front().name;
  if (result.UnitCount() != station.UnitCount())
    throw EWorkbookError(refusal + ": лист «" + first + "»: расходы " +
                         std::to_string(result.UnitCount()) + " агрегатов, а по листу «" +
                         kSettingsSheet + "» агрегатов " + std::to_string(station.UnitCount()));
  // Runs to the longer of the two point lists, so a difference in length fails at the first index
  // one list lacks, and a different value fails at its own column. Example: station points 10, 20
  // and family points 10, 25 are refused at column index 1, cell B1 of the first family sheet.
  for (std::size_t j = 0; j < station.powerPoints.size() || j < result.PowerPoints().size(); ++j) {
    const bool here = j < result.PowerPoints().size();
    const bool there = j < station.powerPoints.size();
    if (here && there && result.PowerPoints()[j] == station.powerPoints[j]) continue;
    throw EWorkbookError(
        refusal + ": лист «" + first + "», ячейка " + CellName(0, static_cast<int>(j)) +
        ": точки мощности семейства должны совпадать с листом «" + kCharacteristicsSheet + "»");
  }
  return result;
}

// "да", "нет" (or empty: `empty`) or a truth value.
bool YesNo(const SheetReader& s, int row, int col, const std::string& what, bool empty) {
  const CellValue v = s.At(row, col);
  // A truth value is taken as it stands; otherwise the text decides.
  if (v.kind == CellKind::kBoolean) return v.number != 0;
  const std::string text = s.Text(row, col);
  if (text == kInRepair) return true;
  if (text == kNotInRepair) return false;
  if (text.empty()) return empty;
  // Refuse never returns, so every other text ends here.
  s.Refuse(row, col, what + " — «" + text + "», а нужно «да», «нет» или пусто");
}

void ReadDay(const SheetReader& s, DayProfile& day) {
  s.NothingBeyond(s.Rows(), 4, "лишнее значение справа от столбца D");
  // The last row holding anything sets the interval count; blank rows after it are ignored.
  int last = 0;  // the last row that holds anything
  for (int r = 1; r < s.Rows(); ++r)
    for (int c = 0; c < 4; ++c)
      if (!s.Empty(r, c)) last = r;
  if (last > kMaxDayIntervals)
    s.Refuse(last, 0,
             "интервалов больше " + std::to_string(kMaxDayIntervals) +
                 " — столько программа не принимает");
  bool anyReserve = false;
  std::vector<std::optional<double>> reserve;
  for (int t = 1; t <= last; ++t) {
    const std::string of = " интервала " + std::to_string(t);
    // Every row from 1 to last must carry its interval number, so a blank row inside that range is
    // refused for the missing number.
    if (s.WholeNumber(t, 0, "номер интервала", 1, kMaxDayIntervals) != t)
      s.Refuse(
          t, 0,
          "в строке " + std::to_string(t + 1) + " должен стоять интервал " + std::to_string(t));
    day.labels.push_back(s.Text(t, 1));
    const double power = s.RequiredNumber(t, 2, "мощность" + of);
    // Power is required and may not be negative; reserve may be blank but may not be negative.
    if (power < 0) s.Refuse(t, 2, "мощность" + of + " не может быть отрицательной");
    day.power.push_back(power);
    reserve.push_back(s.OptionalNumber(t, 3, "резерв" + of));
    if (reserve.back() && *reserve.back() < 0)
      s.Refuse(t, 3, "резерв" + of + " не может быть отрицательным");
    anyReserve = anyReserve || reserve.back().has_value();
  }
  bool anyLabel = false;
  for (const std::string& label : day.labels) anyLabel = anyLabel || !label.empty();
  // Labels are kept only if at least one interval has one; otherwise day.labels is left empty.
  if (!anyLabel) day.labels.clear();
  // Reserve is kept only if some interval gives one, and then blanks count as 0: with three
  // intervals and a reserve r in the second only, day.reserve becomes 0, r, 0.
  if (anyReserve)
    for (const std::optional<double>& r : reserve) day.reserve.push_back(r.value_or(0));
}

void ReadDayUnits(const SheetReader& s, int units, Station& station, DayProfile& day) {
  if (s.Rows() - 1 != units && !(units == 0 && s.Rows() <= 1))
    s.RefuseSheet("строк агрегатов " + std::to_string(std::max(0, s.Rows() - 1)) +
                  ", а по листу «" + kSettingsSheet + "» агрегатов " + std::to_string(units));
  s.NothingBeyond(units + 1, 5, "лишнее значение справа от столбца E");
  day.runningBefore.assign(units, false);
  for (int u = 1; u <= units; ++u) {
    StationUnit& unit = station.units[u - 1];
    const std::string of = " агрегата " + std::to_string(u);
    if (s.WholeNumber(u, 0, "номер агрегата", 1, kMaxUnits) != u)
      s.Refuse(u, 0,
               "в строке " + std::to_string(u + 1) + " должен стоять агрегат " + std::to_string(u));
    // A blank start cost counts as 0.
    unit.startCost = s.OptionalNumber(u, 1, "стоимость пуска" + of).value_or(0);
    if (unit.startCost < 0) s.Refuse(u, 1, "стоимость пуска" + of + " не может быть отрицательной");
    // A blank minimum running or stopped time counts as one interval.
    unit.minRunning =
        s.Empty(u, 2) ? 1
                      : s.WholeNumber(u, 2, "наименьшее время работы" + of, 1, kMaxDayIntervals);
    unit.minStopped =
        s.Empty(u, 3) ? 1
                      : s.WholeNumber(u, 3, "наименьшее время простоя" + of, 1, kMaxDayIntervals);
    // A blank cell means the unit was not running before the day.
    day.runningBefore[u - 1] = YesNo(s, u, 4, "работа до начала суток" + of, false);
  }
}

void ReadRepairWindows(const SheetReader& s, int units, DayProfile& day) {
  s.NothingBeyond(s.Rows(), 3, "лишнее значение справа от столбца C");
  // The interval count comes from day.power, so ReadDay must have filled it before this call.
  const int T = static_cast<int>(day.power.size());
  for (int r = 1; r < s.Rows(); ++r) {
    if (s.Empty(r, 0) && s.Empty(r, 1) && s.Empty(r, 2)) continue;
    const int u = s.WholeNumber(r, 0, "номер агрегата", 1, kMaxUnits);
    if (u > units) s.Refuse(r, 0, "агрегата " + std::to_string(u) + " нет на станции");
    // With no intervals, any window is refused before its range is read, since the range 1 to 0
    // would be empty.
    if (T == 0) s.Refuse(r, 1, "ремонтное окно без суточного графика: в графике нет интервалов");
    const int from = s.WholeNumber(r, 1, "первый интервал ремонта", 1, T);
    const int to = s.WholeNumber(r, 2, "последний интервал ремонта", 1, T);
    if (to < from)
      s.Refuse(r, 2,
               "последний интервал ремонта (" + std::to_string(to) + ") раньше первого (" +
                   std::to_string(from) + ")");
    // day.repair grows to one row per unit only when the first window appears, and a unit's row
    // grows to T falses only at its own first window. Windows add up and may overlap: with T 24,
    // windows 3–5 and 4–8 for unit 2 mark its intervals 3 to 8.
    if (day.repair.empty()) day.repair.resize(units);
    std::vector<bool>& row = day.repair[u - 1];
    if (row.empty()) row.assign(T, false);
    for (int t = from; t <= to; ++t) row[t - 1] = true;
  }
}

}  // namespace

Station StationFromSheets(const std::vector<NamedSheet>& sheets, const std::string& fileName) {
  return StationFileFromSheets(sheets, fileName).station;
}

StationFileContents StationFileFromSheets(const std::vector<NamedSheet>& sheets,
                                          const std::string& fileName) {
  // Every sheet is found before any is read, so that a missing one is told first.
  const NamedSheet& settingsSheet = FindSheet(sheets, kSettingsSheet, fileName);
  const NamedSheet& characteristics = FindSheet(sheets, kCharacteristicsSheet, fileName);
  const NamedSheet& units = FindSheet(sheets, kUnitsSheet, fileName);
  // The zones sheet may be missing, and then no unit has a zone.
  const NamedSheet* zones = OptionalSheet(sheets, kZonesSheet);

  const Settings settings = ReadSettings(SheetReader(fileName, settingsSheet));
  // Version 2 may carry a day (its three sheets together) and a family (its
  // sheets "Напор …"), either or both.
  const bool extended = settings.version == kExtendedStationFileVersion;
  // Matches a sheet name exactly when whole is true, and otherwise by prefix.
  const auto hasSheet = [&](const std::string& prefix, bool whole) {
    for (const NamedSheet& sheet : sheets)
      if (whole ? sheet.name == prefix : sheet.name.rfind(prefix, 0) == 0) return true;
    return false;
  };
  // The day counts as present when the minutes row or any of its three sheets is there. Then the
  // minutes row is required and the day sheet must exist, while the day units and repair windows
  // sheets are optional.
  const bool hasDay =
      extended && (settings.minutesRow || hasSheet(kDaySheet, true) ||
                   hasSheet(kDayUnitsSheet, true) || hasSheet(kRepairWindowsSheet, true));
  const bool hasFamily = extended && hasSheet(kFamilySheetPrefix, false);
  if (hasDay && !settings.minutesRow)
    SheetReader(fileName, settingsSheet)
        .RefuseSheet("нет строки «" + std::string(kMinutesLabel) + "» в столбце A");
  const NamedSheet* daySheet = hasDay ? &FindSheet(sheets, kDaySheet, fileName) : nullptr;
  const NamedSheet* dayUnits = hasDay ? OptionalSheet(sheets, kDayUnitsSheet) : nullptr;
  const NamedSheet* windows = hasDay ? OptionalSheet(sheets, kRepairWindowsSheet) : nullptr;
  StationFileContents read;
  Station& station = read.station;
  station.step = settings.step;
  station.limitsMode = settings.limitsMode;
  // Units are sized before the sheet readers, which index station.units by unit number.
  station.units.resize(settings.units);
  // Characteristics, then units, then zones, each bounded by the settings' counts.
  ReadCharacteristics(SheetReader(fileName, characteristics), settings, station);
  ReadUnits(SheetReader(fileName, units), settings, station);
  if (zones) ReadZones(SheetReader(fileName, *zones), settings, station);
  // minutes is set even without a day, to 60 when the row is absent.
  read.day.minutes = settings.minutes;
  if (hasDay) {
    ReadDay(SheetReader(fileName, *daySheet), read.day);
    if (dayUnits)
      ReadDayUnits(SheetReader(fileName, *dayUnits), settings.units, station, read.day);
    else
      read.day.runningBefore.assign(settings.units, false);
    // Windows come after ReadDay, which gives them the interval count.
    if (windows) ReadRepairWindows(SheetReader(fileName, *windows), settings.units, read.day);
  }
  if (hasFamily) {
    // The family is checked against the station's units and power points, so this runs after
    // ReadCharacteristics.
    read.family.emplace(ReadFamily(sheets, fileName, station));
    read.familyFile = settings.familyFile;
  }
  // Net head data is read for every version 2 file, with or without a day or a family.
  if (extended) read.netHead = NetHeadFromSheets(sheets, fileName);
  return read;
}

StationFileContents ReadStationFileContents(const std::string& fileName,
                                            const ReaderLimits& limits) {
  // Reads every sheet of the file under the given limits, then builds the contents from them.
  return StationFileFromSheets(ReadAllSheetsIsolated(fileName, limits), fileName);
}

Station ReadStationFile(const std::string& fileName, const ReaderLimits& limits) {
  return ReadStationFileContents(fileName, limits).station;
}

}  // namespace hydro
