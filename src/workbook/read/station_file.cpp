#include "workbook/read/station_file.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "tables/errors.h"
#include "tables/number_text.h"
#include "workbook/cell_address.h"

namespace hydro {
namespace {

constexpr int kMaxUnits = 100;     // the range of seNA
constexpr int kMaxPoints = 10000;  // of seKRV
constexpr int kMaxStep = 10000;    // of seSHVC

std::string Number(double value) {
  return NumberText(static_cast<long double>(value));
}

// --- reading ----------------------------------------------------------------

// Names the file, the sheet and the cell of every refusal.
class SheetReader {
 public:
  SheetReader(const std::string& fileName, const NamedSheet& sheet)
      : fileName_(fileName), sheet_(sheet) {}

  [[noreturn]] void Refuse(int row, int col, const std::string& why) const {
    throw EWorkbookError("Файл станции «" + fileName_ + "» не подходит: лист «" + sheet_.name +
                         "», ячейка " + CellName(row, col) + ": " + why);
  }
  [[noreturn]] void RefuseSheet(const std::string& why) const {
    throw EWorkbookError("Файл станции «" + fileName_ + "» не подходит: лист «" + sheet_.name +
                         "»: " + why);
  }

  int Rows() const { return sheet_.values.RowCount(); }
  int Cols() const { return sheet_.values.ColCount(); }

  CellValue At(int row, int col) const {
    if (row >= Rows() || col >= Cols()) return {};
    return sheet_.values.At(row, col);
  }

  // The cell's text without the blanks around it; empty for an empty cell.
  std::string Text(int row, int col) const {
    const CellValue v = At(row, col);
    if (v.kind == CellKind::kEmpty) return {};
    if (v.kind == CellKind::kError)
      Refuse(row, col, "значение ошибки " + std::string(v.text) + " вместо " + "данных");
    std::string text = ValueText(v);
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return text.substr(start);
  }

  bool Empty(int row, int col) const { return Text(row, col).empty(); }

  // A number, written as one or as a text with a decimal comma or point.
  std::optional<double> OptionalNumber(int row, int col, const std::string& what) const {
    const CellValue v = At(row, col);
    if (v.kind == CellKind::kNumber) return v.number;
    std::string text = Text(row, col);
    if (text.empty()) return std::nullopt;
    std::replace(text.begin(), text.end(), '.', ',');
    long double value = 0;
    if (v.kind != CellKind::kText || !TryParseNumber(text, value) || !std::isfinite(value) ||
        std::fabs(value) > 1.0e300L)
      Refuse(row, col, what + " — не число («" + Text(row, col) + "»)");
    return static_cast<double>(value);
  }

  double RequiredNumber(int row, int col, const std::string& what) const {
    const std::optional<double> value = OptionalNumber(row, col, what);
    if (!value) Refuse(row, col, "не указано: " + what);
    return *value;
  }

  int WholeNumber(int row, int col, const std::string& what, int least, int greatest) const {
    const double value = RequiredNumber(row, col, what);
    if (value != std::floor(value) || value < least || value > greatest)
      Refuse(row, col,
             what + " — " + Number(value) + ", а нужно целое число от " + std::to_string(least) +
                 " до " + std::to_string(greatest));
    return static_cast<int>(value);
  }

  // Nothing at or beyond (row, col) in the rows from `row` on, nor in the
  // columns from `col` on of the rows above it.
  void NothingBeyond(int rows, int cols, const std::string& why) const {
    for (int r = 0; r < Rows(); ++r)
      for (int c = 0; c < Cols(); ++c)
        if ((r >= rows || c >= cols) && !Empty(r, c)) Refuse(r, c, why);
  }

 private:
  const std::string& fileName_;
  const NamedSheet& sheet_;
};

const NamedSheet& FindSheet(const std::vector<NamedSheet>& sheets, const char* name,
                            const std::string& fileName) {
  for (const NamedSheet& sheet : sheets)
    if (sheet.name == name) return sheet;
  throw EWorkbookError("Файл станции «" + fileName + "» не подходит: в нём нет листа «" + name +
                       "»");
}

struct Settings {
  int units = 0;
  int points = 0;
  int step = 1;
  int limitsMode = -1;
};

Settings ReadSettings(const SheetReader& s) {
  struct Row {
    const char* label;
    int row = -1;
  };
  Row rows[] = {{kVersionLabel}, {kUnitsLabel}, {kPointsLabel}, {kStepLabel}, {kLimitsLabel}};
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
    if (row.row < 0) s.RefuseSheet("нет строки «" + std::string(row.label) + "» в столбце A");

  const double version = s.RequiredNumber(rows[0].row, 1, "версия формата");
  if (version > kStationFileVersion)
    s.Refuse(rows[0].row, 1,
             "версия формата " + Number(version) + " новее той, что читает эта программа (" +
                 std::to_string(kStationFileVersion) + ")");
  if (version != kStationFileVersion)
    s.Refuse(rows[0].row, 1, "неизвестная версия формата " + Number(version));
  Settings settings;
  settings.units = s.WholeNumber(rows[1].row, 1, "число агрегатов", 0, kMaxUnits);
  settings.points = s.WholeNumber(rows[2].row, 1, "число точек", 0, kMaxPoints);
  if (settings.units == 0 && settings.points > 0)
    s.Refuse(rows[2].row, 1, "без агрегатов точек замера быть не может");
  settings.step = s.WholeNumber(rows[3].row, 1, "дискретность шага", 1, kMaxStep);
  const std::string mode = s.Text(rows[4].row, 1);
  settings.limitsMode = -2;
  for (int m = -1; m <= 1; ++m)
    if (mode == LimitsModeText(m)) settings.limitsMode = m;
  if (settings.limitsMode == -2)
    s.Refuse(rows[4].row, 1,
             "ограничения — «" + mode + "», а нужно «одинаковые», «разные» или «не выбраны»");
  s.NothingBeyond(s.Rows(), 2, "лишнее значение справа от столбца B");
  return settings;
}

void ReadCharacteristics(const SheetReader& s, const Settings& settings, Station& station) {
  const int N = settings.units;
  const int M = settings.points;
  s.NothingBeyond(N + 1, M,
                  "значение вне таблицы характеристик (" + std::to_string(M) + " точек, " +
                      std::to_string(N) + " агрегатов по листу «" + kSettingsSheet + "»)");
  station.powerPoints.resize(M);
  for (int j = 0; j < M; ++j)
    station.powerPoints[j] = s.RequiredNumber(0, j, "мощность точки " + std::to_string(j + 1));
  for (int u = 1; u <= N; ++u) {
    StationUnit& unit = station.units[u - 1];
    unit.flow.assign(M, std::nullopt);
    for (int j = 0; j < M; ++j)
      unit.flow[j] = s.OptionalNumber(
          u, j, "расход агрегата " + std::to_string(u) + " в точке " + std::to_string(j + 1));
  }
}

void ReadUnits(const SheetReader& s, const Settings& settings, Station& station) {
  const int N = settings.units;
  if (s.Rows() - 1 != N && !(N == 0 && s.Rows() <= 1))
    s.RefuseSheet("строк агрегатов " + std::to_string(std::max(0, s.Rows() - 1)) +
                  ", а по листу «" + kSettingsSheet + "» агрегатов " + std::to_string(N));
  s.NothingBeyond(N + 1, 5, "лишнее значение справа от столбца E");
  for (int u = 1; u <= N; ++u) {
    StationUnit& unit = station.units[u - 1];
    const std::string of = " агрегата " + std::to_string(u);
    if (s.WholeNumber(u, 0, "номер агрегата", 1, kMaxUnits) != u)
      s.Refuse(u, 0,
               "в строке " + std::to_string(u + 1) + " должен стоять агрегат " + std::to_string(u));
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
        if (v && *v != values[c - 1])
          s.Refuse(u, c,
                   std::string("при ограничениях «одинаковые» ") + names[c - 1] + of +
                       " должен совпадать с агрегатом 1 (" + Number(values[c - 1]) + ")");
      }
      unit.pmin = first.pmin;
      unit.pmax = first.pmax;
      unit.head = first.head;
    } else {
      for (int c = 1; c <= 3; ++c) s.OptionalNumber(u, c, kUnitHeadings[c] + of);
    }
    const std::string repair = s.Text(u, 4);
    const CellValue v = s.At(u, 4);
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
    if (s.Empty(r, 0) && s.Empty(r, 1) && s.Empty(r, 2)) continue;
    const int u = s.WholeNumber(r, 0, "номер агрегата", 1, kMaxUnits);
    if (u > settings.units) s.Refuse(r, 0, "агрегата " + std::to_string(u) + " нет на станции");
    const double from = s.RequiredNumber(r, 1, "начало зоны");
    const double to = s.RequiredNumber(r, 2, "конец зоны");
    if (!(from < to))
      s.Refuse(r, 2,
               "конец зоны (" + Number(to) + ") должен быть больше начала (" + Number(from) + ")");
    station.units[u - 1].restriction.zones.push_back({from, to});
  }
}

}  // namespace

Station StationFromSheets(const std::vector<NamedSheet>& sheets, const std::string& fileName) {
  // Every sheet is found before any is read, so that a missing one is told first.
  const NamedSheet& settingsSheet = FindSheet(sheets, kSettingsSheet, fileName);
  const NamedSheet& characteristics = FindSheet(sheets, kCharacteristicsSheet, fileName);
  const NamedSheet& units = FindSheet(sheets, kUnitsSheet, fileName);
  const NamedSheet& zones = FindSheet(sheets, kZonesSheet, fileName);

  const Settings settings = ReadSettings(SheetReader(fileName, settingsSheet));
  Station station;
  station.step = settings.step;
  station.limitsMode = settings.limitsMode;
  station.units.resize(settings.units);
  ReadCharacteristics(SheetReader(fileName, characteristics), settings, station);
  ReadUnits(SheetReader(fileName, units), settings, station);
  ReadZones(SheetReader(fileName, zones), settings, station);
  return station;
}

Station ReadStationFile(const std::string& fileName, const ReaderLimits& limits) {
  return StationFromSheets(ReadAllSheetsIsolated(fileName, limits), fileName);
}

}  // namespace hydro
