#pragma once

#include "compute/station.h"
#include "workbook/station_layout.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {

// Puts the power points and the flows on a sheet of the book as the
// characteristics sheet holds them (no cell where a unit has no flow).
void PutCharacteristics(WorkbookWriter& book, int sheet, const Station& station);

// Adds the four sheets of the station after the sheets the book has.
void AddStationSheets(WorkbookWriter& book, const Station& station);

// A station file: the characteristics as its first sheet, then the others.
WorkbookWriter StationBook(const Station& station);

}  // namespace hydro
