#include "session.h"

namespace hydro::batch {
namespace {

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

}  // namespace

// The zones and units in repair against the station's N units, before
// anything is typed: a bad one is a command line that cannot be run.
void Session::CheckRestrictions() {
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

// Where a cell of the characteristics file is: a line and field of a .csv
// file, a cell of a workbook's first sheet.
std::string Session::Place(int row, int col) const {
  const std::string& file = options_.characteristics;
  if (IsCsvName(file))
    return "файл «" + file + "», строка " + std::to_string(row + 1) + ", поле " +
           std::to_string(col + 1);
  return "файл «" + file + "», ячейка " + CellName(row, col);
}

// The characteristics and options checked against each other before any
// pass: what the window would answer with a number or an error that tells
// the user nothing.
void Session::CheckCharacteristics(const SheetValues& sheet, int M) {
  const std::string& file = options_.characteristics;
  const int fileUnits = sheet.RowCount() - 1;
  if (options_.units && *options_.units > fileUnits)
    Refuse("--units: " + std::to_string(*options_.units) + ", а в файле «" + file +
           "» расходы только " + std::to_string(fileUnits) + " агрегатов");
  if (options_.points && *options_.points > sheet.ColCount())
    Refuse("--points: " + std::to_string(*options_.points) + ", а в файле «" + file + "» только " +
           std::to_string(sheet.ColCount()) + " точек мощности");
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
void Session::CheckLimits(double lastPoint, const std::string& where) {
  const int rows = SameLimits() ? 1 : N_;
  for (int u = 1; u <= rows; ++u) {
    const double pmin = static_cast<double>(ParseNumber(ValueFor(options_.pmin, u, "--pmin")));
    const double pmax = static_cast<double>(ParseNumber(ValueFor(options_.pmax, u, "--pmax")));
    ValueFor(options_.head, u, "--head");
    const std::string unit = SameLimits() ? std::string() : " (агрегат " + std::to_string(u) + ")";
    if (pmax > lastPoint)
      Refuse("--pmax: " + NumberText(static_cast<long double>(pmax)) + unit +
             " больше последней точки мощности " + NumberText(static_cast<long double>(lastPoint)) +
             " " + where);
    if (pmin > pmax)
      Refuse("--pmin: " + NumberText(static_cast<long double>(pmin)) + unit + " больше --pmax " +
             NumberText(static_cast<long double>(pmax)));
  }
}

// The same for a station file: its limits and heads against its points.
void Session::CheckStation(const Station& station) {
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
             " больше последней точки мощности " + NumberText(static_cast<long double>(lastPoint)));
    if (unit.pmin > unit.pmax) Refuse(cell + "B" + row + ": Pmin больше Pmax");
    if (unit.head <= 0) Refuse(cell + "D" + row + ": напор должен быть больше 0 м");
  }
}

}  // namespace hydro::batch
