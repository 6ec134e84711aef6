#pragma once

#include <string>

#include "app/progress.h"
#include "compute/common/pass_control.h"

namespace hydro {

// The caption of the forward pass's progress window.
inline constexpr const char* kForwardPassTitle = "Прямой ход";

// The caption of the progress window of "График", and its step.
inline constexpr const char* kChartsTitle = "Построение графиков";
std::string ChartsDrawnText(int done, int total);  // "Агрегатов на графиках: 5 из 100"

// "Этап n из N"
std::string StageText(int stage, int stages);

// Shows a forward pass in the progress window, stage by stage, for as long as
// it lives; "Отмена" stops the pass before its next level.
class PassProgress : public PassControl {
 public:
  explicit PassProgress(Progress& progress);
  bool Continue(int stage, int stages, long long levelsDone, long long levels) override;

  // After a pass that stopped: the stage whose levels SG_2 holds, all or some
  // of them. A stage's levels go into SG_2 once the stage has begun them; at
  // a stage's start SG_2 still holds the stage before; `before` (what SG_2
  // held before the pass) when no stage of this pass reached it.
  int StageInResultTable(int before) const;

 private:
  ProgressScope scope_;
  Progress& progress_;
  int stage_ = -1;
  bool levelsBegun_ = false;  // the running stage has told its level count
  std::string stageText_;     // of stage_, made once per stage
};

}  // namespace hydro
