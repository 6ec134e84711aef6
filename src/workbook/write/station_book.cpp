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

void PutSettings(WorkbookWriter& book, int sheet, const Station& station,
                 const StationFamily* family) {
  const std::pair<const char*, std::string> rows[] = {
      {"Параметр", "Значение"},
      {kVersionLabel, std::to_string(family ? kFamilyStationFileVersion : kStationFileVersion)},
      {kUnitsLabel, std::to_string(station.UnitCount())},
      {kPointsLabel, std::to_string(station.PointCount())},
      {kStepLabel, std::to_string(station.step)},
      {kLimitsLabel, LimitsModeText(station.limitsMode)},
      {kFamilyFileLabel, family ? family->file : std::string()},
  };
  for (int r = 0; r < (family ? 7 : 6); ++r) {
    book.Put(sheet, r, 0, rows[r].first);
    book.Put(sheet, r, 1, rows[r].second);
  }
}

// The family's sheets, after the station's, by rising head.
void PutFamily(WorkbookWriter& book, const StationFamily& family) {
  for (const HeadSheet& sheet : family.family.Sheets()) {
    Station heads;
    heads.powerPoints = sheet.powerPoints;
    for (const auto& flows : sheet.flows) heads.units.push_back({flows});
    PutCharacteristics(book, book.AddSheet(FamilySheetName(sheet)), heads);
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

std::string FamilySheetName(const HeadSheet& sheet) {
  // A sheet's name holds at most 31 characters; a head named longer is named
  // by its number.
  const std::string name = kFamilySheetPrefix + sheet.name;
  const auto characters = [](const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  return characters(name) <= 31 ? name : kFamilySheetPrefix + HeadText(sheet.head);
}

void AddStationSheets(WorkbookWriter& book, const Station& station, const StationFamily* family) {
  PutCharacteristics(book, book.AddSheet(kCharacteristicsSheet), station);
  PutUnits(book, book.AddSheet(kUnitsSheet), station);
  PutZones(book, book.AddSheet(kZonesSheet), station);
  PutSettings(book, book.AddSheet(kSettingsSheet), station, family);
  if (family) PutFamily(book, *family);
}

WorkbookWriter StationBook(const Station& station, const StationFamily* family) {
  WorkbookWriter book;
  book.NameFirstSheet(kCharacteristicsSheet);
  PutCharacteristics(book, 0, station);
  PutUnits(book, book.AddSheet(kUnitsSheet), station);
  PutZones(book, book.AddSheet(kZonesSheet), station);
  PutSettings(book, book.AddSheet(kSettingsSheet), station, family);
  if (family) PutFamily(book, *family);
  return book;
}

}  // namespace hydro
