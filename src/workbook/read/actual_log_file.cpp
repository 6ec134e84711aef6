/*
 * Turns a sheet into an ActualLog. The headings in row 1 are matched to the time column, the unit
 * load and unit flow columns, and the station flow column, then each later row that is not empty
 * becomes one record. KnownColumn recognises a heading by its leading word and trailing unit
 * number, and the caller's units map makes any heading text it names a load column. Per-record
 * values are stored flat, one entry per unit. The code after each Refuse or RefuseSheet call
 * relies on it not returning.
 */
#include "workbook/read/actual_log_file.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include "tables/errors.h"
#include "workbook/cell_address.h"
#include "workbook/read/csv_sheet.h"
#include "workbook/read/log_time.h"
#include "workbook/read/sheet_reader.h"

namespace hydro {
namespace {

enum class What { kTime, kLoad, kFlow, kStationFlow };

struct Column {
  What what;
  int unit = 0;  // kLoad, kFlow
};

// The words before a unit's number in the headings of loads and flows.
constexpr const char* kLoadWords[] = {"Агрегат",  "агрегат",  "Агр",      "агр",     "ГА",
                                      "Г",        "P",        "p",        "Р",       "р",
                                      "Нагрузка", "нагрузка", "Мощность", "мощность"};
constexpr const char* kFlowWords[] = {"Q",      "q",     "Расход агрегата", "расход агрегата",
                                      "Расход", "расход"};
constexpr const char* kTimeWords[] = {"Время", "время", "Дата", "дата", "Метка", "метка"};
constexpr const char* kStationFlowWords[] = {"Q",          "q",     "Расход",         "расход",
                                             "Расход ГЭС", "Q ГЭС", "Расход станции", "QГЭС"};

template <std::size_t n>
bool OneOf(const std::string& word, const char* const (&words)[n]) {
  for (const char* w : words)
    if (word == w) return true;
  return false;
}

// A heading without what follows a comma or a bracket ("Агрегат 1, кВт").
std::string HeadingName(const std::string& text) {
  // Cuts at the first comma or opening bracket and trims trailing spaces, so "Агрегат 1, кВт"
  // gives "Агрегат 1"; with neither, find gives npos and substr keeps the whole text.
  std::string name = text.substr(0, text.find_first_of(",("));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::optional<Column> KnownColumn(const std::string& heading) {
  const std::string name = HeadingName(heading);
  // The time: its word first, anything after ("Дата и время").
  for (const char* w : kTimeWords)
    if (name.rfind(w, 0) == 0) return Column{What::kTime};
  // Checked before the unit-number rule, so a bare "Q" is the station's flow while "Q1" is unit
  // 1's flow.
  if (OneOf(name, kStationFlowWords)) return Column{What::kStationFlow};
  // A unit's number at the end, its word before it, maybe with ".", "-", "№".
  std::size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  // A name without trailing digits, or with more than three, is no unit column; three digits at
  // most also keeps stoi within int.
  if (digits == name.size() || name.size() - digits > 3) return std::nullopt;
  const int unit = std::stoi(name.substr(digits));
  std::string word = name.substr(0, digits);
  // Separators between the word and the number are dropped: "ГА-1" gives "ГА" and "Агр. 2" gives
  // "Агр".
  while (!word.empty() &&
         (word.back() == ' ' || word.back() == '-' || word.back() == '.' || word.back() == '#'))
    word.pop_back();
  const std::string numberSign = "№";
  // "№" takes several bytes in UTF-8, so it is compared and erased as a byte sequence at the end;
  // "Агрегат №3" gives "Агрегат" once the space is trimmed.
  if (word.size() >= numberSign.size() &&
      word.compare(word.size() - numberSign.size(), numberSign.size(), numberSign) == 0)
    word.erase(word.size() - numberSign.size());
  while (!word.empty() && (word.back() == ' ' || word.back() == '.')) word.pop_back();
  // Unit 0, as in "P0", is refused, because units are 1-based and index the column arrays by unit
  // - 1.
  if (unit < 1) return std::nullopt;
  if (OneOf(word, kLoadWords)) return Column{What::kLoad, unit};
  if (OneOf(word, kFlowWords)) return Column{What::kFlow, unit};
  return std::nullopt;
}

std::string ColumnName(int col, const std::string& heading) {
  // CellName for row 0 ends in "1"; dropping that character leaves the column letters.
  std::string letters = CellName(0, col);
  letters.pop_back();  // the row's "1"
  return letters + " («" + heading + "»)";
}

bool RowEmpty(const SheetReader& s, int row) {
  for (int c = 0; c < s.Cols(); ++c)
    if (!s.Empty(row, c)) return false;
  return true;
}

bool IsRepair(const std::string& text) {
  return text == "ремонт" || text == "Ремонт" || text == "РЕМОНТ" || text == "рем" || text == "Рем";
}

}  // namespace

ActualLog ActualLogFromSheet(const NamedSheet& sheet, const std::string& fileName,
                             const std::map<std::string, int>& units) {
  const SheetReader s("Журнал «" + fileName + "» не подходит", sheet, 0);
  ActualLog log;
  log.source = "Журнал «" + fileName + "» не подходит: лист «" + sheet.name + "»";
  std::optional<int> timeCol, stationFlowCol;
  std::vector<int> loadCol, flowCol;  // by unit, -1: none
  for (int c = 0; c < s.Cols(); ++c) {
    const std::string text = s.Text(0, c);
    if (text.empty()) continue;
    std::optional<Column> column = KnownColumn(text);
    // A heading the user mapped is always a load column and overrides what KnownColumn found.
    if (const auto mapped = units.find(text); mapped != units.end())
      column = Column{What::kLoad, mapped->second};
    if (!column)
      s.Refuse(0, c,
               "заголовок «" + text +
                   "» не назван ни временем, ни агрегатом: нужны «Время», «Агрегат 1» (или «P1», "
                   "«ГА-1»), «Q1» (или «Расход 1»), «Расход ГЭС»");
    // Stores the column in a single slot and refuses a second heading of the same kind.
    const auto take = [&](std::optional<int>& slot) {
      if (slot) s.Refuse(0, c, "столбец «" + text + "» указан второй раз");
      slot = c;
    };
    if (column->what == What::kTime) take(timeCol);
    if (column->what == What::kStationFlow) take(stationFlowCol);
    if (column->what == What::kLoad || column->what == What::kFlow) {
      std::vector<int>& cols = column->what == What::kLoad ? loadCol : flowCol;
      // The per-unit arrays grow on demand, with gaps filled with -1; a lone "P3" in column c
      // makes loadCol [-1, -1, c].
      if (static_cast<int>(cols.size()) < column->unit) cols.resize(column->unit, -1);
      if (cols[column->unit - 1] >= 0)
        s.Refuse(0, c, "агрегат " + std::to_string(column->unit) + " назван второй раз");
      cols[column->unit - 1] = c;
    }
  }
  if (!timeCol) s.RefuseSheet("нет столбца «Время» (заголовки — в строке 1)");
  if (loadCol.empty()) s.RefuseSheet("нет ни одного столбца нагрузки агрегата («Агрегат 1», «P1»)");
  // Both arrays take the larger length, so a unit with a flow column but no load column still gets
  // an index, with an empty load column name.
  const int N = static_cast<int>(std::max(loadCol.size(), flowCol.size()));
  loadCol.resize(N, -1);
  flowCol.resize(N, -1);
  log.timeColumn = ColumnName(*timeCol, s.Text(0, *timeCol));
  bool anyFlow = false;
  for (int u = 0; u < N; ++u) {
    log.loadColumns.push_back(loadCol[u] < 0 ? "" : ColumnName(loadCol[u], s.Text(0, loadCol[u])));
    log.flowColumns.push_back(flowCol[u] < 0 ? "" : ColumnName(flowCol[u], s.Text(0, flowCol[u])));
    anyFlow = anyFlow || flowCol[u] >= 0;
  }
  if (stationFlowCol)
    log.stationFlowColumn = ColumnName(*stationFlowCol, s.Text(0, *stationFlowCol));

  // Row 0 holds the headings; log.rows keeps 1-based row numbers.
  for (int r = 1; r < s.Rows(); ++r) {
    if (RowEmpty(s, r)) continue;
    const std::string timeText = s.Text(r, *timeCol);
    if (timeText.empty()) s.Refuse(r, *timeCol, "нет времени записи");
    const std::optional<LogTime> time = ReadLogTime(s.At(r, *timeCol), timeText);
    if (!time)
      s.Refuse(r, *timeCol,
               "«" + timeText +
                   "» — не время (нужно «01.03.2026 7:05», «2026-03-01 07:05» или "
                   "«7:05»)");
    log.rows.push_back(r + 1);
    log.seconds.push_back(time->seconds);
    log.times.push_back(time->text);
    const std::string of = " в строке " + std::to_string(r + 1);
    for (int u = 1; u <= N; ++u) {
      const int c = loadCol[u - 1];
      // A repair cell gives load 0 and repair true without being read as a number; a unit with no
      // load column, or a cell with no number, gets NaN.
      const bool repair = c >= 0 && IsRepair(s.Text(r, c));
      log.repair.push_back(repair);
      const std::optional<double> load =
          c < 0 || repair ? std::nullopt
                          : s.OptionalNumber(r, c, "нагрузка агрегата " + std::to_string(u) + of);
      log.load.push_back(repair ? 0.0 : load.value_or(std::nan("")));
      // unitFlow is filled only when some unit has a flow column, and then with one entry per unit
      // per record, NaN where there is none.
      if (!anyFlow) continue;
      const int f = flowCol[u - 1];
      const std::optional<double> flow =
          f < 0 ? std::nullopt
                : s.OptionalNumber(r, f, "расход агрегата " + std::to_string(u) + of);
      log.unitFlow.push_back(flow.value_or(std::nan("")));
    }
    // The station flow gets one entry per record, NaN when the cell has no number.
    if (stationFlowCol)
      log.stationFlow.push_back(
          s.OptionalNumber(r, *stationFlowCol, "расход станции" + of).value_or(std::nan("")));
  }
  if (log.Records() == 0) s.RefuseSheet("в журнале нет ни одной записи");
  return log;
}

ActualLog ReadActualLog(const std::string& fileName, const std::map<std::string, int>& units,
                        const ReaderLimits& limits) {
  // A .csv file goes straight to the CSV reader, with the sheet named after the file's stem; a
  // workbook goes through ReadAllSheetsIsolated, and only its first sheet is used.
  if (IsCsvName(fileName)) {
    const NamedSheet sheet{std::filesystem::path(fileName).stem().string(),
                           ReadCsvSheet(fileName, true, kLogShape)};
    return ActualLogFromSheet(sheet, fileName, units);
  }
  const std::vector<NamedSheet> sheets = ReadAllSheetsIsolated(fileName, limits);
  if (sheets.empty()) throw EWorkbookError("В книге «" + fileName + "» нет ни одного листа");
  return ActualLogFromSheet(sheets.front(), fileName, units);
}

}  // namespace hydro
