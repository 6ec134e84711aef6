#pragma once

#include "tables/errors.h"

namespace hydro {

// What a long pass tells whoever waits for it, and how that one stops it.
class PassControl {
 public:
  virtual ~PassControl() = default;
  // Called by the pass at the start of each stage (levelsDone 0) and between
  // its levels: stage `stage` of `stages`, `levelsDone` of the stage's
  // `levels` committed. Returns false to stop the pass before its next level;
  // the pass then throws PassCancelled(), leaving what it committed.
  virtual bool Continue(int stage, int stages, long long levelsDone, long long levels) = 0;
};

}  // namespace hydro
