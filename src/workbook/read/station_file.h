#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compute/day/day_schedule.h"
#include "compute/net_head/net_head_inputs.h"
#include "compute/station/head_family.h"
#include "compute/station/station.h"
#include "workbook/read/isolated_reader.h"
#include "workbook/sheet_values.h"
#include "workbook/station_layout.h"

namespace hydro {

// The station of a workbook's sheets (found by name, in any place). Checks
// everything before giving anything back: a missing sheet, counts that
// disagree, a cell that holds no number where one is needed or a setting out
// of range throws EWorkbookError naming the file, the sheet and the cell.
Station StationFromSheets(const std::vector<NamedSheet>& sheets, const std::string& fileName);

// A station file's whole contents: the station (with its units' start costs
// and minimum times), the family of characteristics that was in use when it
// was saved (version 2: its sheets "Напор …", checked against the station's
// units and power points), and the day: the profile of "Суточный график" (its
// interval length, labels, powers and reserve), each unit's running before
// the day and repair windows. A file without a day gives an empty day of
// 60-minute intervals with every unit stopped before it.
struct StationFileContents {
  Station station;
  std::optional<HeadFamily> family;
  std::string familyFile;  // the name the family was loaded from; may be empty
  DayProfile day;
  // What gives the units their net head (version 2: NetHeadFromSheets).
  std::optional<NetHeadInputs> netHead;
};
StationFileContents StationFileFromSheets(const std::vector<NamedSheet>& sheets,
                                          const std::string& fileName);

// Reads a station file (.xlsx, .xls or .ods) through the reader process
// (ReadAllSheetsIsolated) and makes its station (StationFromSheets), or its
// whole contents.
Station ReadStationFile(const std::string& fileName, const ReaderLimits& limits = {});
StationFileContents ReadStationFileContents(const std::string& fileName,
                                            const ReaderLimits& limits = {});

}  // namespace hydro
