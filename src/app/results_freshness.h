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

 private:
  ResultsState state_ = ResultsState::None;
  std::uint64_t print_ = 0;
  int pass_ = 0;
};

// The refusal of a command whose results do not belong to the inputs:
// nothing when the state lets it run (no pass yet counts as that: the command
// then meets the empty tables as it always did).
void RefuseUnlessCurrent(ResultsState state);

// The status-bar note of a state; empty when there is nothing to say.
std::string ResultsNote(ResultsState state);

}  // namespace hydro
