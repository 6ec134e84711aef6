#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/errors.h"
#include "tables/text_table.h"

namespace hydro {

// A command on results that no longer belong to the inputs, or that a stopped
// forward pass left unfinished.
class EResultsOutOfDate : public Exception {
 public:
  using Exception::Exception;
  const char* Kind() const noexcept override { return "EResultsOutOfDate"; }
};

// What the refusals say: the inputs changed after the last forward pass, or
// that pass did not come to its end.
inline constexpr const char* kInputsChangedText =
    "Исходные данные изменены после расчёта: нажмите «Вычислить»";
inline constexpr const char* kPassUnfinishedText =
    "Последний прямой ход не завершён (прерван или остановлен ошибкой): результаты в таблицах "
    "неполны. Исправьте исходные данные, если нужно, и нажмите «Вычислить»";
// The short forms of the status bar.
inline constexpr const char* kInputsChangedNote = "Результаты устарели: нажмите «Вычислить»";
inline constexpr const char* kPassUnfinishedNote = "Прямой ход не завершён: нажмите «Вычислить»";

// Whether the results on the window belong to the inputs as they stand.
enum class ResultsState {
  None,        // no forward pass since the start or the last clearing
  Current,     // the last pass ended and nothing it read has changed since
  Changed,     // the last pass ended, but something it read has changed
  Unfinished,  // the last pass stopped (cancelled or an error) part way
};

// What the forward pass reads: the counts, the step, the limits mode and the
// cells of the input tables that these select.
struct PassInputs {
  int N = 0;
  int M = 0;
  int h = 1;
  int mode = -1;
  const TextTable& SG_1;
  const TextTable& SG_O;
  const TextTable& SG_Nap;
  // The forbidden zones and the repair marks, when the passes read them.
  const TextTable* SG_Z = nullptr;
  const std::vector<bool>* repairMarks = nullptr;
};

// One number for those inputs: equal inputs give equal prints, and a change of
// any count or cell text read gives another one (but for a 64-bit collision).
std::uint64_t InputPrint(const PassInputs& inputs);

// --- views made from the results or from the inputs ---------------------------
// A chart, a table or a plan remembers what it was made from (its stamp); the
// window compares the stamp with the last pass and the inputs as they stand,
// marks the view while it is out of date, and refuses its saves.

// The views of the window that are made from a pass or from the inputs.
enum class View {
  Charts,          // the two charts of the page "Графики" ("График")
  FlowWindow,      // FORM2, opened by "Расходные характеристики"
  WorkingWindow,   // FORM3, opened by "Рабочие характеристики"
  Distribution,    // SG_3, the backward pass ("Вычислить" on "Обратный ход")
  OperatingChart,  // the page "Режимная карта" ("Построить")
  HeadsChart,      // the operating chart over heads ("По напорам…")
  DayPlan,  // the plan of "Суточный график" ("Составить график")
  Actual,  // the analysis of "Анализ работы" ("Открыть журнал…", "Пересчитать")
};
inline constexpr int kViewCount = 8;

// What a view was made from. A view of a pass reads the pass's tables; a view
// of the inputs is made from the inputs alone (and its own inputs, such as the
// day's, by their revision).
struct ViewStamp {
  bool made = false;        // nothing made, or the view was cleared
  int pass = 0;             // ResultsFreshness::Pass() when made
  std::uint64_t print = 0;  // InputPrint when made
  std::uint64_t own = 0;    // the revision of the view's own inputs when made
};

// Where a view stands. A view not made is Current: it has nothing to refuse.
enum class ViewState {
  Current,
  InputsChanged,   // an input changed since the view (or its pass) was made
  OwnChanged,      // the view's own inputs changed since (the day's)
  PassUnfinished,  // a pass begun since stopped part way
  OlderPass,       // a later pass ended: the view is made again from it
};

// The inputs' print as of the last forward pass, and whether that pass ended.
class ResultsFreshness {
 public:
  void PassStarted() {
    ++pass_;
    state_ = ResultsState::Unfinished;
  }
  void PassEnded(std::uint64_t print) {
    state_ = ResultsState::Current;
    print_ = print;
  }
  void Cleared() { state_ = ResultsState::None; }

  // The state against the inputs' print now.
  ResultsState State(std::uint64_t printNow) const {
    if (state_ == ResultsState::Current && printNow != print_) return ResultsState::Changed;
    return state_;
  }
  // Counts the passes begun: results made by pass k belong to it alone.
  int Pass() const { return pass_; }

  // The stamp of a view made now from the inputs of print `printNow` (and its
  // own inputs of revision `ownNow`), after the last pass.
  ViewStamp Stamp(std::uint64_t printNow, std::uint64_t ownNow = 0) const {
    return {true, pass_, printNow, ownNow};
  }
  // Where a view made with `stamp` stands now: a view of a pass against the
  // last pass and the inputs; a view of the inputs against the inputs alone.
  ViewState StateOf(const ViewStamp& stamp, bool fromPass, std::uint64_t printNow,
                    std::uint64_t ownNow = 0) const;

 private:
  ResultsState state_ = ResultsState::None;
  std::uint64_t print_ = 0;
  int pass_ = 0;
};

// What a view says when it is out of date: the refusal of its saves and the
// mark it shows, naming the command that makes it again.
struct ViewTexts {
  bool fromPass;
  const char* stale;       // OlderPass, or InputsChanged of a view of the inputs
  const char* staleMark;   // the same, short, for the view on screen
  const char* ownChanged;  // OwnChanged; nullptr for a view without own inputs
};
const ViewTexts& TextsOf(View view);

// The refusal of a view's saves in a state: nothing while it is current.
void RefuseUnlessCurrent(View view, ViewState state);
// The mark of a view in a state; empty while it is current.
std::string ViewMark(View view, ViewState state);

// The refusal of a command whose results do not belong to the inputs:
// nothing when the state lets it run (no pass yet counts as that: the command
// then meets the empty tables as it always did).
void RefuseUnlessCurrent(ResultsState state);

// The status-bar note of a state; empty when there is nothing to say.
std::string ResultsNote(ResultsState state);

}  // namespace hydro
