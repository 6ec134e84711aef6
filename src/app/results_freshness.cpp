/*
 * Tracks whether the results, and the views made from them, still belong to the inputs. InputPrint
 * hashes every count and cell the forward pass reads into one 64-bit number. ResultsFreshness
 * keeps the print and number of the last pass, and StateOf weighs a view's stamp against them.
 * RefuseUnlessCurrent turns a state into an EResultsOutOfDate refusal, while ViewMark and
 * ResultsNote give the short screen texts; the per-view wording comes from the table in TextsOf.
 */
#include "app/results_freshness.h"

#include <algorithm>

#include "app/heads_chart_command.h"

namespace hydro {
namespace {

// FNV-1a, 64 bits.
class Print {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      // Each byte is xored in and then multiplied by the FNV prime, so the order of the bytes
      // changes the value.
      value_ ^= static_cast<unsigned char>(c);
      value_ *= 1099511628211ULL;
    }
    // A separator that no cell text holds, so that "1","23" and "12","3" differ.
    value_ ^= 0x1FU;
    value_ *= 1099511628211ULL;
  }
  // A number is hashed as its decimal text, ended by the same separator as a cell.
  void Add(int n) { Add(std::to_string(n)); }
  std::uint64_t Value() const { return value_; }

 private:
  // The FNV-1a offset basis: a print to which nothing is added keeps this value.
  std::uint64_t value_ = 14695981039346656037ULL;
};

// Both bounds are inclusive; a last row below the first adds nothing, so a zone table with one row
// (its header) leaves the print as it was.
void AddCells(Print& print, const TextTable& table, int firstCol, int lastCol, int firstRow,
              int lastRow) {
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c = firstCol; c <= lastCol; ++c) print.Add(table.Cell(c, r));
}

}  // namespace

std::uint64_t InputPrint(const PassInputs& in) {
  Print print;
  // The counts go in before any cell, so changing N or the mode changes the print even when the
  // cells read are the same.
  for (const int n : {in.N, in.M, in.h, in.mode}) print.Add(n);
  const int N = std::max(in.N, 0);
  AddCells(print, in.SG_1, 1, in.M, 0, N);
  // Mode 0 reads limits from row 1 only (none when N is 0), mode 1 from rows 1..N, and any other
  // mode from no row; with mode 0 and N = 5, only row 1 of SG_O (columns 1–2) and of SG_Nap
  // (column 1) is hashed.
  const int limitRows = in.mode == 0 ? std::min(N, 1) : in.mode == 1 ? N : 0;
  AddCells(print, in.SG_O, 1, 2, 1, limitRows);
  AddCells(print, in.SG_Nap, 1, 1, 1, limitRows);
  if (in.SG_Z) AddCells(print, *in.SG_Z, 0, 2, 1, in.SG_Z->RowCount() - 1);
  if (in.repairMarks)
    for (const bool mark : *in.repairMarks) print.Add(mark ? 1 : 0);
  return print.Value();
}

ViewState ResultsFreshness::StateOf(const ViewStamp& stamp, bool fromPass, std::uint64_t printNow,
                                    std::uint64_t ownNow) const {
  if (!stamp.made) return ViewState::Current;
  // A view of the inputs ignores the pass counter, and its own revision is checked first: if both
  // it and the print changed, the result is OwnChanged.
  if (!fromPass) {
    if (stamp.own != ownNow) return ViewState::OwnChanged;
    return stamp.print == printNow ? ViewState::Current : ViewState::InputsChanged;
  }
  // When the results are current, the stamp's pass number decides: a stamp of pass 3 while pass_
  // is 4 gives OlderPass even though the print matches.
  switch (State(printNow)) {
    case ResultsState::Current:
      return stamp.pass == pass_ ? ViewState::Current : ViewState::OlderPass;
    case ResultsState::Unfinished:
      return ViewState::PassUnfinished;
    case ResultsState::None:  // the results were cleared under the view
    case ResultsState::Changed:
      break;
  }
  // Both None and Changed mean the tables the view read are gone or no longer match the inputs.
  return ViewState::InputsChanged;
}

const ViewTexts& TextsOf(View view) {
  // Indexed by View, so the rows follow the enum's order; only DayPlan has an own-changed text,
  // and only the first five rows are views of a pass.
  static const ViewTexts kTexts[kViewCount] = {
      {true, "Графики построены по прежнему расчёту: нажмите «График»",
       "Графики по прежнему расчёту: нажмите «График»", nullptr},
      {true,
       "График расходных характеристик построен по прежнему расчёту: нажмите «Расходные "
       "характеристики»",
       "Устарел: нажмите «Расходные характеристики» в главном окне", nullptr},
      {true,
       "График рабочих характеристик построен по прежнему расчёту: нажмите «Рабочие "
       "характеристики»",
       "Устарел: нажмите «Рабочие характеристики» в главном окне", nullptr},
      {true,
       "Распределение получено по прежнему расчёту: нажмите «Вычислить» на странице «Обратный "
       "ход»",
       "Распределение по прежнему расчёту: нажмите «Вычислить»", nullptr},
      {true, "Режимная карта построена по прежнему расчёту: нажмите «Построить»",
       "Режимная карта по прежнему расчёту: нажмите «Построить»", nullptr},
      {false, kHeadsChartOutOfDate, "устарела: нажмите «По напорам…»", nullptr},
      {false,
       "Данные станции изменены после составления суточного графика: нажмите «Составить "
       "график»",
       "График устарел: нажмите «Составить график»",
       "Данные суточного графика изменены после составления: нажмите «Составить график»"},
      {false, "Данные станции изменены после анализа журнала: нажмите «Пересчитать»",
       "Анализ устарел: нажмите «Пересчитать»", nullptr},
  };
  return kTexts[static_cast<int>(view)];
}

void RefuseUnlessCurrent(View view, ViewState state) {
  const ViewTexts& texts = TextsOf(view);
  switch (state) {
    case ViewState::Current:
      return;
    case ViewState::InputsChanged:
      // A view of a pass gets the common inputs-changed text, and a view of the inputs gets its
      // own stale text.
      throw EResultsOutOfDate(texts.fromPass ? kInputsChangedText : texts.stale);
    case ViewState::OwnChanged:
      // A view without an own-changed text falls back to its stale text.
      throw EResultsOutOfDate(texts.ownChanged ? texts.ownChanged : texts.stale);
    case ViewState::PassUnfinished:
      throw EResultsOutOfDate(kPassUnfinishedText);
    case ViewState::OlderPass:
      throw EResultsOutOfDate(texts.stale);
  }
}

std::string ViewMark(View view, ViewState state) {
  const ViewTexts& texts = TextsOf(view);
  switch (state) {
    case ViewState::Current:
      return {};
    case ViewState::InputsChanged:
      return texts.fromPass ? kInputsChangedNote : texts.staleMark;
    case ViewState::PassUnfinished:
      return kPassUnfinishedNote;
    case ViewState::OwnChanged:
    case ViewState::OlderPass:
      break;
  }
  // OwnChanged and OlderPass both show the view's short stale mark.
  return texts.staleMark;
}

void RefuseUnlessCurrent(ResultsState state) {
  switch (state) {
    case ResultsState::None:
    case ResultsState::Current:
      return;
    case ResultsState::Changed:
      throw EResultsOutOfDate(kInputsChangedText);
    case ResultsState::Unfinished:
      throw EResultsOutOfDate(kPassUnfinishedText);
  }
}

std::string ResultsNote(ResultsState state) {
  switch (state) {
    case ResultsState::Changed:
      return kInputsChangedNote;
    case ResultsState::Unfinished:
      return kPassUnfinishedNote;
    // None and Current carry no note.
    default:
      return {};
  }
}

}  // namespace hydro
