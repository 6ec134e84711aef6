/*
 * Writes one progress line to a terminal stream, rewritten in place with a carriage return. Begin
 * restarts the timer, Report prints only after delay_ and at most every kRewriteEvery, and End
 * closes the line with a newline only when one was printed.
 */
#include "terminal_progress.h"

#include <cmath>

namespace hydro::batch {
namespace {

constexpr auto kRewriteEvery = std::chrono::milliseconds(100);

}  // namespace

TerminalProgress::TerminalProgress(std::ostream& out, bool enabled, Clock::duration delay)
    : out_(out), enabled_(enabled), delay_(delay) {}

void TerminalProgress::Begin(const std::string& title) {
  title_ = title;
  begun_ = Clock::now();
  showing_ = false;
}

bool TerminalProgress::Report(const std::string& step, double done) {
  if (!enabled_) return true;
  const Clock::time_point now = Clock::now();
  // Until delay_ has passed nothing is printed, so short commands leave no line.
  if (now - begun_ < delay_ || (showing_ && now - shown_ < kRewriteEvery)) return true;
  out_ << '\r' << title_ << ": " << step;
  // A negative done omits the percentage; 0.756 prints 75 %.
  if (done >= 0) out_ << ' ' << static_cast<int>(std::floor(done * 100)) << " %";
  out_ << "\x1b[K" << std::flush;  // clears what a longer line left
  shown_ = now;
  showing_ = true;
  return true;
}

void TerminalProgress::End() {
  if (showing_) out_ << '\n' << std::flush;
  showing_ = false;
}

}  // namespace hydro::batch
