/*
 * Reads a day's power profile from a CSV file or a workbook. ReadDayProfile picks the source: a
 * workbook holding the day sheet goes through the station-file reader, otherwise the first sheet
 * goes to DayProfileFromSheet. That function decides whether row 1 holds headings, maps each
 * heading to a column, finds the last non-empty row and reads one interval per row, reporting a
 * bad cell through SheetReader's Refuse.
 */
#include "workbook/read/day_profile_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "tables/errors.h"
#include "tables/number_text.h"
#include "workbook/read/csv_sheet.h"
#include "workbook/read/sheet_reader.h"
#include "workbook/read/station_file.h"
#include "workbook/station_layout.h"

namespace hydro {
namespace {

enum class Column { kPower, kLabel, kReserve, kNumber };

struct Heading {
  const char* word;
  Column column;
};
// "Время" and "Метка" map to the same label column, so a sheet using both is refused as naming
// that column twice.
constexpr Heading kHeadings[] = {{"Мощность", Column::kPower},
                                 {"Время", Column::kLabel},
                                 {"Метка", Column::kLabel},
                                 {"Резерв", Column::kReserve},
                                 {"Интервал", Column::kNumber}};

// The column a heading names: its first word, before a blank or a comma.
std::optional<Column> HeadingColumn(const std::string& text) {
  // A heading matches when it starts with the word and the word is followed by the end, a blank, a
  // comma or '('; "Мощность, кВт" matches, "Мощности" does not.
  for (const Heading& h : kHeadings) {
    const std::string word = h.word;
    if (text.rfind(word, 0) != 0) continue;
    if (text.size() == word.size() || text[word.size()] == ' ' || text[word.size()] == ',' ||
        text[word.size()] == '(')
      return h.column;
  }
  return std::nullopt;
}

// A label as the cell shows it; a time of day kept as a number (a fraction of
// the day) as hours and minutes.
std::string Label(const SheetReader& s, int row, int col) {
  const CellValue v = s.At(row, col);
  // A number from 0 up to 1 is read as a fraction of a day: 0.25 gives 360 minutes, "06:00".
  // Rounding to whole minutes makes 0.9999 give 1440, which % 24 prints as "00:00".
  if (v.kind == CellKind::kNumber && v.number >= 0 && v.number < 1) {
    const long minutes = std::lround(v.number * 24 * 60);
    char text[8];
    std::snprintf(text, sizeof text, "%02ld:%02ld", (minutes / 60) % 24, minutes % 60);
    return text;
  }
  return s.Text(row, col);
}

bool IsNumberText(std::string text) {
  // Points become commas before TryParseNumber, so "1.5" and "1,5" both count as numbers.
  std::replace(text.begin(), text.end(), '.', ',');
  long double value = 0;
  return TryParseNumber(text, value);
}

bool RowEmpty(const SheetReader& s, int row) {
  for (int c = 0; c < s.Cols(); ++c)
    if (!s.Empty(row, c)) return false;
  return true;
}

}  // namespace

DayProfile DayProfileFromSheet(const NamedSheet& sheet, const std::string& fileName) {
  const SheetReader s("Суточный график «" + fileName + "» не подходит", sheet, 0);
  // Headings: a text in row 1 that is no number.
  bool headed = false;
  // One cell of row 1 holding non-empty text that is no number is enough to treat the row as
  // headings.
  for (int c = 0; c < s.Cols(); ++c)
    if (s.At(0, c).kind == CellKind::kText && !s.Empty(0, c) && !IsNumberText(s.Text(0, c)))
      headed = true;

  int powerCol = 0;
  std::optional<int> labelCol, reserveCol;
  if (headed) {
    std::optional<int> power;
    for (int c = 0; c < s.Cols(); ++c) {
      const std::string text = s.Text(0, c);
      if (text.empty()) continue;
      const std::optional<Column> column = HeadingColumn(text);
      if (!column)
        s.Refuse(0, c,
                 "заголовок «" + text +
                     "» не известен: нужны «Мощность», «Время» (или «Метка»), «Резерв», "
                     "«Интервал»");
      // The "Интервал" column yields nullptr and is skipped, so it is never read and may appear
      // more than once.
      std::optional<int>* slot = *column == Column::kPower     ? &power
                                 : *column == Column::kLabel   ? &labelCol
                                 : *column == Column::kReserve ? &reserveCol
                                                               : nullptr;
      if (!slot) continue;
      if (*slot) s.Refuse(0, c, "столбец «" + text + "» указан второй раз");
      *slot = c;
    }
    if (!power) s.RefuseSheet("нет столбца «Мощность» (заголовки — в строке 1)");
    powerCol = *power;
  } else {
    // Without headings only column A may hold values, each row being one interval's power.
    for (int r = 0; r < s.Rows(); ++r)
      for (int c = 1; c < s.Cols(); ++c)
        if (!s.Empty(r, c))
          s.Refuse(r, c,
                   "без заголовков график — один столбец мощностей; подпишите столбцы в строке 1 "
                   "(«Время», «Мощность», «Резерв»)");
  }

  const int first = headed ? 1 : 0;
  // last starts one above first, so T is 0 when no row after the headings holds anything.
  int last = first - 1;
  for (int r = first; r < s.Rows(); ++r)
    if (!RowEmpty(s, r)) last = r;
  const int T = last - first + 1;
  if (T < 1) s.RefuseSheet("в графике нет ни одного интервала");
  // The refusal points at the first row past the limit, in the power column.
  if (T > kMaxDayIntervals)
    s.Refuse(first + kMaxDayIntervals, powerCol,
             "интервалов " + std::to_string(T) + ", а программа принимает не больше " +
                 std::to_string(kMaxDayIntervals));

  DayProfile day;
  bool anyLabel = false;
  for (int r = first; r <= last; ++r) {
    const std::string of = " интервала " + std::to_string(r - first + 1);
    // last is the final non-empty row, so any empty row reached here lies between intervals.
    if (RowEmpty(s, r)) s.Refuse(r, powerCol, "пустая строка внутри графика");
    const double power = s.RequiredNumber(r, powerCol, "мощность" + of);
    if (power < 0) s.Refuse(r, powerCol, "мощность" + of + " не может быть отрицательной");
    day.power.push_back(power);
    if (labelCol) {
      day.labels.push_back(Label(s, r, *labelCol));
      anyLabel = anyLabel || !day.labels.back().empty();
    }
    if (reserveCol) {
      // An empty reserve cell counts as 0.
      const double reserve = s.OptionalNumber(r, *reserveCol, "резерв" + of).value_or(0);
      if (reserve < 0) s.Refuse(r, *reserveCol, "резерв" + of + " не может быть отрицательным");
      day.reserve.push_back(reserve);
    }
  }
  // Labels are dropped when every one is empty, so day.labels is either empty or holds one per
  // interval.
  if (!anyLabel) day.labels.clear();
  return day;
}

DayProfile ReadDayProfile(const std::string& fileName, const ReaderLimits& limits) {
  if (IsCsvName(fileName)) {
    // The sheet is named after the file name without directory and extension; texts are kept for
    // the headings and labels.
    NamedSheet sheet{std::filesystem::path(fileName).stem().string(), ReadCsvSheet(fileName, true)};
    return DayProfileFromSheet(sheet, fileName);
  }
  std::vector<NamedSheet> sheets = ReadAllSheetsIsolated(fileName, limits);
  if (sheets.empty()) throw EWorkbookError("В книге «" + fileName + "» нет ни одного листа");
  // A sheet named kDaySheet anywhere sends the whole workbook through StationFileFromSheets and
  // takes its day profile; otherwise only the first sheet is read.
  for (const NamedSheet& sheet : sheets)
    if (sheet.name == kDaySheet) return StationFileFromSheets(sheets, fileName).day;
  return DayProfileFromSheet(sheets.front(), fileName);
}

}  // namespace hydro
