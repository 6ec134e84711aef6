#pragma once

#include "compute/day_schedule.h"
#include "compute/station.h"
#include "workbook/station_layout.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {

// Puts the power points and the flows on a sheet of the book as the
// characteristics sheet holds them (no cell where a unit has no flow).
void PutCharacteristics(WorkbookWriter& book, int sheet, const Station& station);

// Whether the station has a day to keep: a profile, or a unit's start cost,
// minimum times or running before the day differ from the defaults.
bool HasDay(const Station& station, const DayProfile& day);

// Adds the four sheets of the station after the sheets the book has, and the
// day's three when `day` is given and HasDay (the file is then of version 2).
void AddStationSheets(WorkbookWriter& book, const Station& station,
                      const DayProfile* day = nullptr);

// A station file: the characteristics as its first sheet, then the others.
WorkbookWriter StationBook(const Station& station, const DayProfile* day = nullptr);

}  // namespace hydro
