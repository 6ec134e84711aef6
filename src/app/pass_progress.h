#pragma once

#include <string>

#include "app/progress.h"
#include "compute/pass_control.h"

namespace hydro {

// The caption of the forward pass's progress window.
inline constexpr const char* kForwardPassTitle = "Прямой ход";

// "Этап n из N"
std::string StageText(int stage, int stages);

// Shows a forward pass in the progress window, stage by stage, for as long as
// it lives; "Отмена" stops the pass before its next level.
class PassProgress : public PassControl {
 public:
  explicit PassProgress(Progress& progress);
  bool Continue(int stage, int stages, long long levelsDone, long long levels) override;

 private:
  ProgressScope scope_;
  Progress& progress_;
  int stage_ = -1;
  std::string stageText_;  // of stage_, made once per stage
};

}  // namespace hydro
