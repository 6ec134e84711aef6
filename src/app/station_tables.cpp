/*
 * Moves a station between the window's input controls and the Station value. StationFromWindow
 * reads the spins, the limits mode and the tables cell by cell, turning each text into a number or
 * into an error that names its table, row and column. StationToWindow types a station back through
 * the form's edit and leave calls, in the order the form's handlers need. Zones and repair marks
 * come in through Restrictions and go out row by row into SG_Z.
 */
#include "app/station_tables.h"

#include <string>

#include "app/form1.h"
#include "app/zone_table.h"
#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// The number of a cell; the empty text when `empty` is given gives nothing.
std::optional<double> CellNumber(const TextTable& table, const char* caption, const char* column,
                                 int col, int row, bool emptyIsNone) {
  // Parses through long double and then narrows to double.
  const std::string text(table.Cell(col, row));
  // Only the flow cells pass true, so an empty flow cell means "no flow". Every other cell goes to
  // the parser even when it is empty.
  if (emptyIsNone && text.empty()) return std::nullopt;
  long double value = 0;
  if (!TryParseNumber(text, value))
    throw EConvertError("Таблица «" + std::string(caption) + "», строка " + std::to_string(row) +
                        ", " + column + ": «" + text + "» — не число");
  return static_cast<double>(value);
}

std::string PointColumn(int col) {
  // Column 3 is named "точка 3" in error messages.
  return "точка " + std::to_string(col);
}

std::string Text(double value) {
  return NumberText(static_cast<long double>(value));
}

}  // namespace

Station StationFromWindow(const TForm1& form) {
  constexpr const char* kFlows = "Расходные характеристики агрегатов";
  constexpr const char* kLimits = "Ограничения по мощности";
  constexpr const char* kHeads = "Максимальный напор";
  Station station;
  const int N = form.seNA.Value();
  // Without units the point count is taken as 0, so no power point is read.
  const int M = N > 0 ? form.seKRV.Value() : 0;
  station.step = form.seSHVC.Value();
  station.limitsMode = form.rbKO;
  // A negative unit count gives no units rather than a bad size.
  station.units.resize(std::max(N, 0));
  for (int j = 1; j <= M; ++j)
    station.powerPoints.push_back(
        *CellNumber(form.SG_1, kFlows, PointColumn(j).c_str(), j, 0, false));
  for (int u = 1; u <= N; ++u) {
    StationUnit& unit = station.units[u - 1];
    for (int j = 1; j <= M; ++j)
      unit.flow.push_back(CellNumber(form.SG_1, kFlows, PointColumn(j).c_str(), j, u, true));
    // With no mode chosen, pmin, pmax and head are not read and keep their defaults.
    if (station.limitsMode < 0) continue;
    // Mode 0 reads row 1 for every unit, so with N = 3 row 1 is read three times. Mode 1 reads row
    // u.
    const int row = station.limitsMode == 0 ? 1 : u;
    unit.pmin = *CellNumber(form.SG_O, kLimits, "Pmin", 1, row, false);
    unit.pmax = *CellNumber(form.SG_O, kLimits, "Pmax", 2, row, false);
    unit.head = *CellNumber(form.SG_Nap, kHeads, "H (м)", 1, row, false);
  }
  const std::vector<UnitRestriction> restrictions = form.Restrictions();
  // Only units that have both a place and a restriction are filled; the rest keep a default
  // restriction.
  for (int u = 1; u <= N && u <= static_cast<int>(restrictions.size()); ++u)
    station.units[u - 1].restriction = restrictions[u - 1];
  return station;
}

void StationToWindow(TForm1& form, const Station& station) {
  const int N = station.UnitCount();
  const int M = station.PointCount();
  // From 0, as a user erases the count and types it: the tables are shaped
  // whatever the counts were; nothing of the station before stays in them.
  form.SetSpinText(Spin::seNA, "0");
  // Unlike the recovery copy, which leaves the spin after each text, the spin here is left once,
  // after the final count.
  form.SetSpinText(Spin::seNA, std::to_string(N));
  form.LeaveSpin(Spin::seNA);
  // The unit rows are forgotten after the unit count is entered and before the point count is.
  form.ForgetUnitRows();
  form.SetSpinText(Spin::seKRV, "0");
  form.SetSpinText(Spin::seKRV, std::to_string(M));
  form.LeaveSpin(Spin::seKRV);
  form.SetSpinText(Spin::seSHVC, std::to_string(station.step));
  form.LeaveSpin(Spin::seSHVC);
  if (station.limitsMode < 0) {
    // Assigned directly, with no handler run, so the SG_O and SG_Nap cells below are not typed
    // (rows is 0).
    form.rbKO = -1;  // no item chosen: nothing for a handler to do
  } else if (form.rbKO == station.limitsMode) {
    form.rbKOClick();  // the tables take the mode's rows again
  } else {
    form.ChooseLimitsMode(station.limitsMode);
  }

  for (int j = 1; j <= M; ++j)
    form.EditCell(InputTable::SG_1, j, 0, Text(station.powerPoints[j - 1]));
  for (int u = 1; u <= N; ++u) {
    const StationUnit& unit = station.units[u - 1];
    for (int j = 1; j <= M; ++j) {
      // A unit's flow list may be shorter than M. A missing entry, or one that holds no value, is
      // typed as an empty cell.
      const bool has = j - 1 < static_cast<int>(unit.flow.size()) && unit.flow[j - 1];
      form.EditCell(InputTable::SG_1, j, u, has ? Text(*unit.flow[j - 1]) : std::string());
    }
  }
  form.LeaveTable(InputTable::SG_1);

  // With no mode there are no rows. Mode 0 has one shared row, or none when N is 0. Mode 1 has one
  // row per unit: N = 4 in mode 0 types 1 row, in mode 1 it types 4.
  const int rows = station.limitsMode < 0 ? 0 : station.limitsMode == 0 ? std::min(N, 1) : N;
  for (int u = 1; u <= rows; ++u) {
    form.EditCell(InputTable::SG_O, 1, u, Text(station.units[u - 1].pmin));
    form.EditCell(InputTable::SG_O, 2, u, Text(station.units[u - 1].pmax));
  }
  form.LeaveTable(InputTable::SG_O);
  for (int u = 1; u <= rows; ++u)
    form.EditCell(InputTable::SG_Nap, 1, u, Text(station.units[u - 1].head));
  form.LeaveTable(InputTable::SG_Nap);

  // The zones typed row by row into a table emptied first, then the marks.
  while (form.SG_Z.RowCount() > 2) form.DeleteZoneRow(form.SG_Z.RowCount() - 1);
  form.DeleteZoneRow(1);
  int row = 0;
  for (int u = 1; u <= N; ++u) {
    for (const ForbiddenZone& zone : station.units[u - 1].restriction.zones) {
      // Zones fill rows 1, 2, … in unit order, and a row is added only once the next row number
      // reaches the row count.
      if (++row >= form.SG_Z.RowCount()) form.AddZoneRow();
      form.EditCell(InputTable::SG_Z, kZoneUnitCol, row, std::to_string(u));
      form.EditCell(InputTable::SG_Z, kZoneFromCol, row, Text(zone.from));
      form.EditCell(InputTable::SG_Z, kZoneToCol, row, Text(zone.to));
    }
  }
  form.LeaveTable(InputTable::SG_Z);
  // The marks are set after the zone table is left.
  for (int u = 1; u <= N; ++u) form.SetRepairMark(u, station.units[u - 1].restriction.inRepair);
}

}  // namespace hydro
