/*
 * Writes a station, and optionally its day schedule, characteristics family and net-head inputs,
 * into a WorkbookWriter with one sheet per kind of data. StationBook fills the book's first sheet
 * with the characteristics; AddStationSheets appends them as a new sheet instead. Both then call
 * PutRest, which adds the remaining sheets in a fixed order. On each sheet, row 0 holds headings
 * and data starts at row 1, except on the characteristics sheet, whose row 0 is the power points.
 */
#include "workbook/write/station_book.h"

#include <string>
#include <utility>

#include "tables/number_text.h"
#include "workbook/write/net_head_book.h"

namespace hydro {
namespace {

std::string Number(double value) {
  return NumberText(static_cast<long double>(value));
}

// --- writing ----------------------------------------------------------------

void PutUnits(WorkbookWriter& book, int sheet, const Station& station) {
  // Unit u (from 1) goes in row u, leaving row 0 for the headings.
  for (int c = 0; c < 5; ++c) book.Put(sheet, 0, c, kUnitHeadings[c]);
  for (int u = 1; u <= station.UnitCount(); ++u) {
    const StationUnit& unit = station.units[u - 1];
    book.Put(sheet, u, 0, std::to_string(u));
    // A negative limitsMode leaves the min, max and head cells empty; the repair column is written
    // for every unit.
    if (station.limitsMode >= 0) {
      book.Put(sheet, u, 1, Number(unit.pmin));
      book.Put(sheet, u, 2, Number(unit.pmax));
      book.Put(sheet, u, 3, Number(unit.head));
    }
    book.Put(sheet, u, 4, unit.restriction.inRepair ? kInRepair : kNotInRepair);
  }
}

void PutZones(WorkbookWriter& book, int sheet, const Station& station) {
  for (int c = 0; c < 3; ++c) book.Put(sheet, 0, c, kZoneHeadings[c]);
  // One row for each forbidden zone, unit after unit: a unit with no zones writes no row, and one
  // with three zones writes three rows under its number.
  int row = 1;
  for (int u = 1; u <= station.UnitCount(); ++u) {
    for (const ForbiddenZone& zone : station.units[u - 1].restriction.zones) {
      book.Put(sheet, row, 0, std::to_string(u));
      book.Put(sheet, row, 1, Number(zone.from));
      book.Put(sheet, row, 2, Number(zone.to));
      ++row;
    }
  }
}

// The family's and the day's rows only where the file has them (version 2).
void PutSettings(WorkbookWriter& book, int sheet, const Station& station,
                 const StationFamily* family, const DayProfile* day, bool netHead) {
  // Any optional part raises the version number; netHead only affects the version here, and
  // PutRest writes its sheets.
  const bool extended = family || day || netHead;
  std::vector<std::pair<const char*, std::string>> rows = {
      {"Параметр", "Значение"},
      {kVersionLabel, std::to_string(extended ? kExtendedStationFileVersion : kStationFileVersion)},
      {kUnitsLabel, std::to_string(station.UnitCount())},
      {kPointsLabel, std::to_string(station.PointCount())},
      {kStepLabel, std::to_string(station.step)},
      {kLimitsLabel, LimitsModeText(station.limitsMode)},
  };
  // These rows follow the fixed ones only when present, so the minutes row is the seventh or the
  // eighth depending on the family.
  if (family) rows.emplace_back(kFamilyFileLabel, family->file);
  if (day) rows.emplace_back(kMinutesLabel, std::to_string(day->minutes));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    book.Put(sheet, static_cast<int>(r), 0, rows[r].first);
    book.Put(sheet, static_cast<int>(r), 1, rows[r].second);
  }
}

void PutDay(WorkbookWriter& book, int sheet, const DayProfile& day) {
  for (int c = 0; c < 4; ++c) book.Put(sheet, 0, c, kDayHeadings[c]);
  for (std::size_t t = 0; t < day.power.size(); ++t) {
    const int row = static_cast<int>(t) + 1;
    book.Put(sheet, row, 0, std::to_string(row));
    // labels and reserve may be shorter than power; a missing or empty entry leaves its cell
    // empty.
    if (t < day.labels.size() && !day.labels[t].empty()) book.Put(sheet, row, 1, day.labels[t]);
    book.Put(sheet, row, 2, Number(day.power[t]));
    if (t < day.reserve.size()) book.Put(sheet, row, 3, Number(day.reserve[t]));
  }
}

void PutDayUnits(WorkbookWriter& book, int sheet, const Station& station, const DayProfile& day) {
  for (int c = 0; c < 5; ++c) book.Put(sheet, 0, c, kDayUnitHeadings[c]);
  for (int u = 1; u <= station.UnitCount(); ++u) {
    const StationUnit& unit = station.units[u - 1];
    // A unit beyond the end of runningBefore counts as not running before the day; the column
    // reuses the repair texts.
    const bool before = u <= static_cast<int>(day.runningBefore.size()) && day.runningBefore[u - 1];
    book.Put(sheet, u, 0, std::to_string(u));
    book.Put(sheet, u, 1, Number(unit.startCost));
    book.Put(sheet, u, 2, std::to_string(unit.minRunning));
    book.Put(sheet, u, 3, std::to_string(unit.minStopped));
    book.Put(sheet, u, 4, before ? kInRepair : kNotInRepair);
  }
}

// Each spell of repair a row: the unit, its first and last interval (from 1).
void PutRepairWindows(WorkbookWriter& book, int sheet, const DayProfile& day) {
  for (int c = 0; c < 3; ++c) book.Put(sheet, 0, c, kRepairWindowHeadings[c]);
  int row = 1;
  for (std::size_t u = 0; u < day.repair.size(); ++u) {
    const std::vector<bool>& marks = day.repair[u];
    for (std::size_t t = 0; t < marks.size(); ++t) {
      // A spell starts only at a mark whose predecessor is unmarked and runs to its last mark; for
      // example, marks 0,1,1,0,1 give the intervals 2–3 and 5–5.
      if (!marks[t] || (t > 0 && marks[t - 1])) continue;
      std::size_t last = t;
      while (last + 1 < marks.size() && marks[last + 1]) ++last;
      book.Put(sheet, row, 0, std::to_string(u + 1));
      book.Put(sheet, row, 1, std::to_string(t + 1));
      book.Put(sheet, row, 2, std::to_string(last + 1));
      ++row;
    }
  }
}

// The family's sheets, after the station's, by rising head.
void PutFamily(WorkbookWriter& book, const StationFamily& family) {
  for (const HeadSheet& sheet : family.family.Sheets()) {
    // Each head sheet is turned into a Station by CharacteristicsOf and written like the main
    // characteristics, on a sheet named by FamilySheetName.
    PutCharacteristics(book, book.AddSheet(FamilySheetName(sheet)), CharacteristicsOf(sheet));
  }
}

// Every sheet after the characteristics: the station's, the day's, the
// family's, the net head's.
void PutRest(WorkbookWriter& book, const Station& station, const StationFamily* family,
             const DayProfile* day, const NetHeadInputs* netHead) {
  PutUnits(book, book.AddSheet(kUnitsSheet), station);
  PutZones(book, book.AddSheet(kZonesSheet), station);
  // The day is passed on only when HasDay finds something to keep, so a default day adds no sheets
  // and does not raise the version.
  const DayProfile* written = day && HasDay(station, *day) ? day : nullptr;
  PutSettings(book, book.AddSheet(kSettingsSheet), station, family, written, netHead);
  if (written) {
    PutDay(book, book.AddSheet(kDaySheet), *written);
    PutDayUnits(book, book.AddSheet(kDayUnitsSheet), station, *written);
    PutRepairWindows(book, book.AddSheet(kRepairWindowsSheet), *written);
  }
  if (family) PutFamily(book, *family);
  if (netHead) PutNetHeadSheets(book, *netHead);
}

}  // namespace

void PutCharacteristics(WorkbookWriter& book, int sheet, const Station& station) {
  for (int j = 0; j < station.PointCount(); ++j)
    book.Put(sheet, 0, j, Number(station.powerPoints[j]));
  for (int u = 1; u <= station.UnitCount(); ++u) {
    const StationUnit& unit = station.units[u - 1];
    // A unit's flows are optional and may be fewer than the power points; a missing one leaves its
    // cell empty.
    for (int j = 0; j < static_cast<int>(unit.flow.size()); ++j)
      if (unit.flow[j]) book.Put(sheet, u, j, Number(*unit.flow[j]));
  }
}

std::string FamilySheetName(const HeadSheet& sheet) {
  // A sheet's name holds at most 31 characters; a head named longer is named
  // by its number.
  const std::string name = kFamilySheetPrefix + sheet.name;
  // Counts characters rather than bytes by skipping UTF-8 continuation bytes.
  const auto characters = [](const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  return characters(name) <= 31 ? name : kFamilySheetPrefix + HeadText(sheet.head);
}

bool HasDay(const Station& station, const DayProfile& day) {
  // The defaults are a start cost of 0 and minimum running and stopped times of 1; any power
  // entry, any unit running before the day, or any other value means there is a day to keep.
  if (!day.power.empty()) return true;
  for (bool before : day.runningBefore)
    if (before) return true;
  for (const StationUnit& unit : station.units)
    if (unit.startCost != 0 || unit.minRunning != 1 || unit.minStopped != 1) return true;
  return false;
}

void AddStationSheets(WorkbookWriter& book, const Station& station, const StationFamily* family,
                      const DayProfile* day, const NetHeadInputs* netHead) {
  PutCharacteristics(book, book.AddSheet(kCharacteristicsSheet), station);
  PutRest(book, station, family, day, netHead);
}

WorkbookWriter StationBook(const Station& station, const StationFamily* family,
                           const DayProfile* day, const NetHeadInputs* netHead) {
  WorkbookWriter book;
  // The default sheet is renamed and filled, so a station file starts with the characteristics
  // instead of an extra empty sheet.
  book.NameFirstSheet(kCharacteristicsSheet);
  PutCharacteristics(book, 0, station);
  PutRest(book, station, family, day, netHead);
  return book;
}

}  // namespace hydro
