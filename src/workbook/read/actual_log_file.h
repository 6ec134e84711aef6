#pragma once

#include <map>
#include <string>

#include "compute/actual/actual_log.h"
#include "workbook/read/isolated_reader.h"
#include "workbook/sheet_values.h"

namespace hydro {

// A log of the station's actual operation kept in a workbook's first sheet
// or a .csv file. Row 1 holds the headings, in any order, each maybe followed
// by its unit after a comma or in brackets ("Агрегат 1, кВт"):
//  - "Время" (or "Дата", "Метка"): the time of the record, a date and time as
//    the spreadsheet keeps it, or a text "01.03.2026 7:05", "2026-03-01
//    07:05", "7:05" (a time alone: the times of one day);
//  - a unit's load, kW: "Агрегат 1", "Агр 1", "ГА-1", "Г1", "P1" (Latin or
//    Cyrillic), "Нагрузка 1", "Мощность 1"; the cell holds a number, nothing
//    (not logged) or «ремонт» (the unit in repair, stopped);
//  - a unit's measured flow, m3/s: "Q1", "Расход 1", "Расход агрегата 1";
//  - the station's measured flow: "Q", "Расход", "Расход ГЭС", "Расход
//    станции".
// `units` names the unit of a heading these do not know ("Г-1 (ст.)" → 1),
// as the user mapped it. Every other row holding something is a record.
// Anything that does not fit (a heading not known, a time that is none, a
// load or flow that is no number) throws EWorkbookError naming the file, the
// sheet and the cell.
ActualLog ActualLogFromSheet(const NamedSheet& sheet, const std::string& fileName,
                             const std::map<std::string, int>& units = {});

// Reads the log of a .csv file (up to kLogShape) or of a workbook's first
// sheet (through the reader process, ReadAllSheetsIsolated, within the
// reader's sheet size: kMaxSheetRows rows, so a long log goes as .csv).
ActualLog ReadActualLog(const std::string& fileName, const std::map<std::string, int>& units = {},
                        const ReaderLimits& limits = {});

}  // namespace hydro
