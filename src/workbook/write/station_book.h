#pragma once

#include <string>

#include "compute/day/day_schedule.h"
#include "compute/net_head/net_head_inputs.h"
#include "compute/station/head_family.h"
#include "compute/station/station.h"
#include "workbook/station_layout.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {

// Puts the power points and the flows on a sheet of the book as the
// characteristics sheet holds them (no cell where a unit has no flow).
void PutCharacteristics(WorkbookWriter& book, int sheet, const Station& station);

// The family of characteristics in use with a station, and the name of the
// workbook it was loaded from.
struct StationFamily {
  const HeadFamily& family;
  std::string file;
};

// The name of a family's sheet in a station file: "Напор 85,5".
std::string FamilySheetName(const HeadSheet& sheet);

// Whether the station has a day to keep: a profile, or a unit's start cost,
// minimum times or running before the day differ from the defaults.
bool HasDay(const Station& station, const DayProfile& day);

// Adds the four sheets of the station after the sheets the book has; then the
// day's three when `day` is given and HasDay, with a family in use the
// family's sheets, and with `netHead` its four sheets (any of them makes the
// file version 2).
void AddStationSheets(WorkbookWriter& book, const Station& station,
                      const StationFamily* family = nullptr, const DayProfile* day = nullptr,
                      const NetHeadInputs* netHead = nullptr);

// A station file: the characteristics as its first sheet, then the others.
WorkbookWriter StationBook(const Station& station, const StationFamily* family = nullptr,
                           const DayProfile* day = nullptr, const NetHeadInputs* netHead = nullptr);

}  // namespace hydro
