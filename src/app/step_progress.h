#pragma once

#include <string>

#include "app/progress.h"
#include "compute/common/pass_control.h"

namespace hydro {

// Shows a long computation in the progress window, captioned `title`, for as
// long as it lives, each report as `step` with the part done; "Отмена" stops
// it.
class StepProgress : public PassControl {
 public:
  StepProgress(Progress& progress, const std::string& title, std::string step)
      : scope_(progress, title), progress_(progress), step_(std::move(step)) {}
  bool Continue(int stage, int stages, long long done, long long total) override {
    const double part = total > 0    ? static_cast<double>(done) / total
                        : stages > 0 ? static_cast<double>(stage - 1) / stages
                                     : -1.0;
    return progress_.Report(step_, part);
  }

 private:
  ProgressScope scope_;
  Progress& progress_;
  std::string step_;
};

}  // namespace hydro
