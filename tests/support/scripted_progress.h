#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/progress.h"

namespace hydro::testing {

// Answers the progress window from a script: records what a command shows and
// presses "Отмена" at the first report that `stopWhen` picks.
class ScriptedProgress : public Progress {
 public:
  struct Shown {
    std::string step;
    double done;
  };

  std::function<bool(const Shown&)> stopWhen;  // none: never pressed

  std::vector<std::string> titles;  // of every command begun
  std::vector<Shown> reports;       // every report, in order
  int ended = 0;                    // commands ended
  int runsAside = 0;                // works run aside
  bool running = false;             // between Begin and End
  bool stopped = false;             // "Отмена" was pressed

  void Begin(const std::string& title) override;
  bool Report(const std::string& step, double done) override;
  void RunAside(const std::function<void()>& work) override;
  void End() override;
};

}  // namespace hydro::testing
