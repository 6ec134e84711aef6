/*
 * Formats an analysis of a station log as text: a table with a row per record, summary
 * caption–value pairs and free-text notes. SaveActualAnalysis writes the record table to the first
 * sheet and the summary followed by the notes to a second sheet. It builds the whole book inside
 * the store run.
 */
#include "workbook/write/actual_workbook.h"

#include "tables/number_text.h"
#include "workbook/write/day_plan_workbook.h"

namespace hydro {
namespace {

// The dash marks a value that does not exist, as distinct from a zero.
constexpr const char* kNone = "—";

std::string Flow(double flow) {
  return FixedText(flow);
}
std::string Flow(const std::optional<double>& flow) {
  return flow ? FixedText(*flow) : kNone;
}

std::string KindText(ActualRecord::Kind kind) {
  switch (kind) {
    case ActualRecord::Kind::kDuplicate:
      return "повтор времени: не учтена";
    case ActualRecord::Kind::kIncomplete:
      return "нагрузка не записана: не учтена";
    case ActualRecord::Kind::kCounted:
      break;
  }
  // A counted record gets no note, only an empty text.
  return "";
}

}  // namespace

std::vector<std::string> ActualRecordHeadings() {
  return {"Строка журнала",
          "Время",
          "Мощность, кВт",
          "Расход по характеристикам, м3/с",
          "Измеренный расход, м3/с",
          "Наименьший расход, м3/с",
          "Разница, м3/с",
          "Агрегатов в работе",
          "Агрегатов при наименьшем расходе",
          "Примечание"};
}

std::string ActualRecordCell(const ActualAnalysis& analysis, std::size_t record, int col) {
  const ActualRecord& r = analysis.records[record];
  // An incomplete record has no load, so its power, flow by the characteristics and running count
  // show the dash. The measured, least and difference columns still follow their own optionals.
  const bool analysed = r.kind != ActualRecord::Kind::kIncomplete;
  switch (col) {
    case 0:
      return std::to_string(r.row);
    case 1:
      return r.time;
    case 2:
      return analysed ? NumberText(r.power) : kNone;
    case 3:
      return analysed ? Flow(r.flow) : kNone;
    case 4:
      return Flow(r.measured);
    case 5:
      return Flow(r.least);
    case 6:
      return Flow(r.Excess());
    case 7:
      return analysed ? std::to_string(r.running) : kNone;
    case 8:
      return r.least ? std::to_string(r.leastRunning) : kNone;
    // Every column from 9 on returns the record's note.
    default:
      return KindText(r.kind);
  }
}

std::vector<std::pair<std::string, std::string>> ActualSummary(const ActualAnalysis& a) {
  std::vector<std::pair<std::string, std::string>> lines = {
      {"Записей в журнале", std::to_string(a.records.size())},
      {"Учтено записей", std::to_string(a.counted)},
      {"Шаг записи, мин", NumberText(a.stepSeconds / 60.0)},
      {"Повторов времени", std::to_string(a.Duplicates())},
      {"Записей без нагрузки агрегата", std::to_string(a.Incomplete())},
      {"Пропусков во времени", std::to_string(a.gaps.size())},
      {"Вода по характеристикам, м3", WaterText(a.water)}};
  // The measured-water line appears only when the analysis has measured water. Its caption carries
  // the number of records that figure covers.
  if (a.measuredWater)
    lines.push_back({"Вода по измерениям, м3 (записей " + std::to_string(a.measuredRecords) + ")",
                     WaterText(*a.measuredWater)});
  lines.push_back({"Наименьшая вода при тех же нагрузках, м3", WaterText(a.leastWater)});
  lines.push_back({"Можно было сберечь, м3", WaterText(a.saved)});
  lines.push_back({"Можно было сберечь, %", a.savedPercent ? FixedText(*a.savedPercent) : kNone});
  lines.push_back({"Пусков агрегатов", std::to_string(a.starts)});
  lines.push_back({"Записей без наименьшего расхода", std::to_string(a.withoutLeast)});
  lines.push_back({"Нагрузок вне ограничений", std::to_string(a.outside.size())});
  return lines;
}

std::vector<std::string> ActualNotes(const ActualAnalysis& a) {
  // The notes come in a fixed order: gaps, then worst hours, then loads outside limits.
  std::vector<std::string> notes;
  for (const LogGap& gap : a.gaps)
    notes.push_back("Пропуск: после «" + gap.from + "» до «" + gap.to + "» (строка " +
                    std::to_string(gap.row) + ") нет записей: " + std::to_string(gap.missing));
  for (const WorstHour& hour : a.worstHours)
    notes.push_back("Худший час с «" + hour.hour + "»: лишняя вода " + WaterText(hour.excess) +
                    " м3 из " + WaterText(hour.water));
  for (const LoadOutside& o : a.outside)
    notes.push_back("Строка " + std::to_string(o.row) + " («" + o.time + "»), агрегат " +
                    std::to_string(o.unit) + ": нагрузка " + NumberText(o.load) + " " + o.why);
  return notes;
}

StoreResult SaveActualAnalysis(const ActualAnalysis& analysis, const std::string& fileName,
                               StoreControl* control) {
  StoreResult stored;
  // The book is built inside the lambda so that the whole build runs under the store control,
  // whose Run may use another thread. stored is assigned there and read only after RunStore
  // returns.
  const auto store = [&] {
    WorkbookWriter book;
    book.NameFirstSheet("Записи");
    const std::vector<std::string> headings = ActualRecordHeadings();
    const int columns = static_cast<int>(headings.size());
    // Row 0 holds the headings, so record r goes to row r + 1.
    for (int c = 0; c < columns; ++c) book.Put(0, c, headings[c]);
    for (std::size_t r = 0; r < analysis.records.size(); ++r)
      for (int c = 0; c < columns; ++c)
        book.Put(static_cast<int>(r) + 1, c, ActualRecordCell(analysis, r, c));
    const int summary = book.AddSheet("Итоги");
    int row = 0;
    for (const auto& [caption, value] : ActualSummary(analysis)) {
      book.Put(summary, row, 0, caption);
      book.Put(summary, row++, 1, value);
    }
    // One blank row separates the summary pairs from the notes below them.
    ++row;
    for (const std::string& note : ActualNotes(analysis)) book.Put(summary, row++, 0, note);
    stored = book.Store(fileName, control);
  };
  RunStore(control, store);
  return stored;
}

}  // namespace hydro
