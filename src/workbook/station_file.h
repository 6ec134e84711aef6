#pragma once

#include <string>
#include <vector>

#include "compute/station.h"
#include "workbook/read/isolated_reader.h"
#include "workbook/sheet_values.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {

// A station file: a workbook of named sheets that a spreadsheet user reads and
// writes by hand. Sheets are found by name; a later version adds sheets (the
// families at several heads, the day profiles) and says so in its version cell.
//
//   "Характеристики"  row 1: the power points from A1; row u + 1: the flows of
//                     unit u (an empty cell: no flow at that point). The
//                     layout the characteristics load reads from a first sheet.
//   "Агрегаты"        headings in row 1 (kStationUnitHeadings); row u + 1:
//                     u, Pmin, Pmax, H (м), "да" or "нет" (in repair). With the
//                     limits "одинаковые" every row holds unit 1's values; with
//                     none chosen, the limits and heads are left empty.
//   "Запретные зоны"  headings in row 1; then one zone a row: unit, from, to
//                     (a load strictly between is not allowed); any number of
//                     rows a unit, none for a unit without zones.
//   "Настройки"       "Параметр" | "Значение" in row 1, then a row a setting:
//                     "Версия формата" 1, "Число агрегатов" N, "Число точек" M,
//                     "Дискретность шага" h, "Ограничения" "одинаковые",
//                     "разные" or "не выбраны".
inline constexpr const char* kCharacteristicsSheet = "Характеристики";
inline constexpr const char* kUnitsSheet = "Агрегаты";
inline constexpr const char* kZonesSheet = "Запретные зоны";
inline constexpr const char* kSettingsSheet = "Настройки";
inline constexpr int kStationFileVersion = 1;

inline constexpr const char* kUnitHeadings[] = {"Агрегат", "Pmin", "Pmax", "H (м)", "В ремонте"};
inline constexpr const char* kZoneHeadings[] = {"Агрегат", "От", "До"};
inline constexpr const char* kInRepair = "да";
inline constexpr const char* kNotInRepair = "нет";

// The texts of the limits modes -1, 0 and 1 in the settings sheet.
const char* LimitsModeText(int limitsMode);

// Adds the four sheets of the station after the sheets the book has.
void AddStationSheets(WorkbookWriter& book, const Station& station);

// A station file: the characteristics as its first sheet, then the others.
WorkbookWriter StationBook(const Station& station);

// The station of a workbook's sheets (found by name, in any place). Checks
// everything before giving anything back: a missing sheet, counts that
// disagree, a cell that holds no number where one is needed or a setting out
// of range throws EWorkbookError naming the file, the sheet and the cell.
Station StationFromSheets(const std::vector<NamedSheet>& sheets, const std::string& fileName);

// Reads a station file (.xlsx, .xls or .ods) through the reader process
// (ReadAllSheetsIsolated) and makes its station (StationFromSheets).
Station ReadStationFile(const std::string& fileName, const ReaderLimits& limits = {});

}  // namespace hydro
