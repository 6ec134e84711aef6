#pragma once

namespace hydro {

// A station file: a workbook of named sheets that a spreadsheet user reads and
// writes by hand. Sheets are found by name; a later version adds sheets (the
// families at several heads, the day profiles) and says so in its version cell.
//
//   "Характеристики"  row 1: the power points from A1; row u + 1: the flows of
//                     unit u (an empty cell: no flow at that point). The
//                     layout the characteristics load reads from a first sheet.
//   "Агрегаты"        headings in row 1 (kUnitHeadings); row u + 1:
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
//
// Version 2 adds what the station may carry beyond its characteristics, each
// part written only when the station has it (a file with neither stays
// version 1, which every earlier reader reads):
// - a family of characteristics at several heads, while one is in use:
//   "Настройки"       one more row: "Файл семейства", the name of the workbook
//                     the family was loaded from, for the window's note.
//   "Напор 85"        a sheet a head, named kFamilySheetPrefix and the head as
//   "Напор 92" ...    the family's own sheet was named ("85", "85,5"), by
//                     rising head, laid out as "Характеристики" with the same
//                     power points. "Характеристики" holds the flows derived
//                     from them at the units' heads; opening the file puts the
//                     family back in use.
// - the day's schedule (a profile, or a unit's start cost, minimum times or
//   running before the day):
//   "Настройки"       one more row: "Длина интервала (мин)" m.
//   "Суточный график" kDayHeadings in row 1; row t + 1: interval t (from 1),
//                     its time label (may be empty), the power asked (kW),
//                     the spinning reserve (kW; empty: none).
//   "Пуски агрегатов" kDayUnitHeadings in row 1; row u + 1: u, the water a
//                     start costs (m3), the minimum running and stopped
//                     spells (intervals), "да" or "нет" (running before the
//                     first interval).
//   "Ремонтные окна"  kRepairWindowHeadings in row 1; then one window a row:
//                     unit, first and last interval of the repair (from 1,
//                     both in repair); any number of rows a unit.
inline constexpr const char* kCharacteristicsSheet = "Характеристики";
inline constexpr const char* kUnitsSheet = "Агрегаты";
inline constexpr const char* kZonesSheet = "Запретные зоны";
inline constexpr const char* kSettingsSheet = "Настройки";
inline constexpr const char* kDaySheet = "Суточный график";
inline constexpr const char* kDayUnitsSheet = "Пуски агрегатов";
inline constexpr const char* kRepairWindowsSheet = "Ремонтные окна";
inline constexpr const char* kFamilySheetPrefix = "Напор ";
// - what gives the units their net head (NetHeadInputs), while the station
//   has it:
//   "Верхний бьеф"    kUpstreamHeadings in row 1; row 2: the upstream level (m).
//   "Нижний бьеф"     kTailwaterHeadings in row 1; then one point a row: the
//                     station's discharge (m3/s, rising) and the tailwater
//                     level (m).
//   "Водоводы"        kPenstockHeadings in row 1; then one penstock a row: its
//                     name, its units ("1, 2"), the coefficient k of its loss
//                     k·Q² (empty where the loss table gives the loss).
//   "Потери водоводов" kPenstockLossHeadings in row 1; then one point a row:
//                     the penstock's name, its flow (m3/s) and loss (m).
inline constexpr const char* kUpstreamSheet = "Верхний бьеф";
inline constexpr const char* kTailwaterSheet = "Нижний бьеф";
inline constexpr const char* kPenstocksSheet = "Водоводы";
inline constexpr const char* kPenstockLossSheet = "Потери водоводов";
inline constexpr const char* kUpstreamHeadings[] = {"Отметка верхнего бьефа (м)"};
inline constexpr const char* kTailwaterHeadings[] = {"Расход станции (м3/с)", "Отметка (м)"};
inline constexpr const char* kPenstockHeadings[] = {"Водовод", "Агрегаты", "Коэффициент k"};
inline constexpr const char* kPenstockLossHeadings[] = {"Водовод", "Расход (м3/с)", "Потеря (м)"};
inline constexpr int kStationFileVersion = 1;          // the station alone
inline constexpr int kExtendedStationFileVersion = 2;  // with a family or a day

inline constexpr const char* kUnitHeadings[] = {"Агрегат", "Pmin", "Pmax", "H (м)", "В ремонте"};
inline constexpr const char* kZoneHeadings[] = {"Агрегат", "От", "До"};
inline constexpr const char* kDayHeadings[] = {"Интервал", "Время", "Мощность (кВт)",
                                               "Резерв (кВт)"};
inline constexpr const char* kDayUnitHeadings[] = {
    "Агрегат", "Стоимость пуска (м3)", "Мин. работа (интервалов)", "Мин. простой (интервалов)",
    "В работе до начала"};
inline constexpr const char* kRepairWindowHeadings[] = {"Агрегат", "С интервала", "По интервал"};
inline constexpr const char* kInRepair = "да";
inline constexpr const char* kNotInRepair = "нет";

// The labels of the settings sheet's column A.
inline constexpr const char* kVersionLabel = "Версия формата";
inline constexpr const char* kUnitsLabel = "Число агрегатов";
inline constexpr const char* kPointsLabel = "Число точек";
inline constexpr const char* kStepLabel = "Дискретность шага";
inline constexpr const char* kLimitsLabel = "Ограничения";
inline constexpr const char* kFamilyFileLabel = "Файл семейства";      // version 2
inline constexpr const char* kMinutesLabel = "Длина интервала (мин)";  // version 2

// The longest interval and the most intervals a day takes (every interval a
// row of a sheet within kMaxSheetRows).
inline constexpr int kMaxIntervalMinutes = 1440;
inline constexpr int kMaxDayIntervals = 200;

// The texts of the limits modes -1, 0 and 1 in the settings sheet.
inline const char* LimitsModeText(int limitsMode) {
  if (limitsMode == 0) return "одинаковые";
  if (limitsMode == 1) return "разные";
  return "не выбраны";
}

}  // namespace hydro
