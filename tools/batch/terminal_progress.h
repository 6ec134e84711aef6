#pragma once

#include <chrono>
#include <ostream>
#include <string>

#include "app/progress.h"

namespace hydro::batch {

// The progress of a long command on a terminal: once the command has run
// `delay`, one line "title: step NN %" rewritten in place at most every
// tenth of a second, ended by a newline. Silent when `enabled` is false (the
// standard error is no terminal). Never stops the command.
class TerminalProgress : public Progress {
 public:
  using Clock = std::chrono::steady_clock;
  TerminalProgress(std::ostream& out, bool enabled,
                   Clock::duration delay = std::chrono::milliseconds(500));

  void Begin(const std::string& title) override;
  bool Report(const std::string& step, double done) override;
  void RunAside(const std::function<void()>& work) override { work(); }
  void End() override;

 private:
  std::ostream& out_;
  bool enabled_;
  Clock::duration delay_;
  std::string title_;
  Clock::time_point begun_;
  Clock::time_point shown_;
  bool showing_ = false;
};

}  // namespace hydro::batch
