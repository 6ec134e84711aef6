#pragma once

#include <string>
#include <vector>

#include "compute/day_schedule.h"
#include "compute/station.h"
#include "workbook/read/isolated_reader.h"
#include "workbook/sheet_values.h"
#include "workbook/station_layout.h"

namespace hydro {

// The station of a workbook's sheets (found by name, in any place). Checks
// everything before giving anything back: a missing sheet, counts that
// disagree, a cell that holds no number where one is needed or a setting out
// of range throws EWorkbookError naming the file, the sheet and the cell.
Station StationFromSheets(const std::vector<NamedSheet>& sheets, const std::string& fileName);

// A station file's station with its day: the profile of "Суточный график"
// (its interval length, labels, powers and reserve), each unit's running
// before the day and repair windows; the start costs and minimum times go to
// the station's units. A version-1 file gives an empty day of 60-minute
// intervals with every unit stopped before it.
struct StationAndDay {
  Station station;
  DayProfile day;
};
StationAndDay StationAndDayFromSheets(const std::vector<NamedSheet>& sheets,
                                      const std::string& fileName);

// Reads a station file (.xlsx, .xls or .ods) through the reader process
// (ReadAllSheetsIsolated) and makes its station (StationFromSheets).
Station ReadStationFile(const std::string& fileName, const ReaderLimits& limits = {});
StationAndDay ReadStationAndDay(const std::string& fileName, const ReaderLimits& limits = {});

}  // namespace hydro
