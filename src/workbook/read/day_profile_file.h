#pragma once

#include <string>

#include "compute/day/day_schedule.h"
#include "workbook/read/isolated_reader.h"
#include "workbook/sheet_values.h"

namespace hydro {

// A day's profile kept by hand in a workbook's first sheet or a .csv file:
//  - one column without headings: the power of each interval (kW), from A1;
//  - or headings in row 1 naming the columns, in any order: "Мощность" (the
//    power, required), "Время" or "Метка" (the time labels, kept as shown; a
//    time of day written as one, such as 07:30, is kept as "07:30"),
//    "Резерв" (the spinning reserve, kW; an empty cell: 0), "Интервал" (the
//    interval's number, not read); a heading may go on after its first word
//    ("Мощность, кВт").
// Every row holds an interval, in order, without empty rows between them. The
// profile's interval length is left at 60 minutes, and it holds nothing of the
// units. Anything that does not fit (a power that is no number or negative, a
// heading not known, a second column without headings, more than
// kMaxDayIntervals intervals) throws EWorkbookError naming the file, the
// sheet and the cell.
DayProfile DayProfileFromSheet(const NamedSheet& sheet, const std::string& fileName);

// Reads the profile of a .csv file (its fields of text kept) or of a
// workbook's first sheet (through the reader process, ReadAllSheetsIsolated).
// A station file with a day (a sheet "Суточный график") gives its day whole:
// interval length, profile, running before and repair windows
// (StationFileFromSheets, the station checked with it).
DayProfile ReadDayProfile(const std::string& fileName, const ReaderLimits& limits = {});

}  // namespace hydro
