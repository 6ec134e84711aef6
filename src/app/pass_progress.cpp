#include "app/pass_progress.h"

namespace hydro {

std::string StageText(int stage, int stages) {
  return "Этап " + std::to_string(stage) + " из " + std::to_string(stages);
}

PassProgress::PassProgress(Progress& progress)
    : scope_(progress, kForwardPassTitle), progress_(progress) {}

bool PassProgress::Continue(int stage, int stages, long long levelsDone, long long levels) {
  if (stage != stage_) {
    stage_ = stage;
    stageText_ = StageText(stage, stages);
    levelsBegun_ = false;
  }
  if (levels > 0) levelsBegun_ = true;
  // Stages run from 2 to N; the bar counts whole stages and the levels of the
  // running one.
  const double inStage = levels > 0 ? static_cast<double>(levelsDone) / levels : 0.0;
  const double done = stages > 1 ? (stage - 2 + inStage) / (stages - 1) : 0.0;
  return progress_.Report(stageText_, done);
}

int PassProgress::StageInResultTable(int before) const {
  if (stage_ < 2) return before;
  if (levelsBegun_) return stage_;
  return stage_ == 2 ? before : stage_ - 1;
}

}  // namespace hydro
