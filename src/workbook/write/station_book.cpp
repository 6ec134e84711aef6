#include "workbook/write/station_book.h"

#include <string>
#include <utility>

#include "tables/number_text.h"

namespace hydro {
namespace {

std::string Number(double value) {
  return NumberText(static_cast<long double>(value));
}

// --- writing ----------------------------------------------------------------

void PutUnits(WorkbookWriter& book, int sheet, const Station& station) {
  for (int c = 0; c < 5; ++c) book.Put(sheet, 0, c, kUnitHeadings[c]);
  for (int u = 1; u <= station.UnitCount(); ++u) {
    const StationUnit& unit = station.units[u - 1];
    book.Put(sheet, u, 0, std::to_string(u));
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

void PutSettings(WorkbookWriter& book, int sheet, const Station& station) {
  const std::pair<const char*, std::string> rows[] = {
      {"Параметр", "Значение"},
      {kVersionLabel, std::to_string(kStationFileVersion)},
      {kUnitsLabel, std::to_string(station.UnitCount())},
      {kPointsLabel, std::to_string(station.PointCount())},
      {kStepLabel, std::to_string(station.step)},
      {kLimitsLabel, LimitsModeText(station.limitsMode)},
  };
  for (int r = 0; r < 6; ++r) {
    book.Put(sheet, r, 0, rows[r].first);
    book.Put(sheet, r, 1, rows[r].second);
  }
}

}  // namespace

void PutCharacteristics(WorkbookWriter& book, int sheet, const Station& station) {
  for (int j = 0; j < station.PointCount(); ++j)
    book.Put(sheet, 0, j, Number(station.powerPoints[j]));
  for (int u = 1; u <= station.UnitCount(); ++u) {
    const StationUnit& unit = station.units[u - 1];
    for (int j = 0; j < static_cast<int>(unit.flow.size()); ++j)
      if (unit.flow[j]) book.Put(sheet, u, j, Number(*unit.flow[j]));
  }
}

void AddStationSheets(WorkbookWriter& book, const Station& station) {
  PutCharacteristics(book, book.AddSheet(kCharacteristicsSheet), station);
  PutUnits(book, book.AddSheet(kUnitsSheet), station);
  PutZones(book, book.AddSheet(kZonesSheet), station);
  PutSettings(book, book.AddSheet(kSettingsSheet), station);
}

WorkbookWriter StationBook(const Station& station) {
  WorkbookWriter book;
  book.NameFirstSheet(kCharacteristicsSheet);
  PutCharacteristics(book, 0, station);
  PutUnits(book, book.AddSheet(kUnitsSheet), station);
  PutZones(book, book.AddSheet(kZonesSheet), station);
  PutSettings(book, book.AddSheet(kSettingsSheet), station);
  return book;
}

}  // namespace hydro
