#include "terminal_progress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace hydro::batch {
namespace {

using std::chrono::milliseconds;

// On a terminal the line shows once the command has run its delay and ends
// with a newline; before the delay, or with no terminal, nothing is written.
TEST(TerminalProgress, ShowsALineOnlyOnATerminalAndOnlyAfterTheDelay) {
  struct Case {
    bool terminal;
    milliseconds delay;
    std::string expected;
  } cases[] = {
      {true, milliseconds(0), "\rПрямой ход: Этап 2 из 4 33 %\x1b[K\n"},
      {true, milliseconds(60000), ""},
      {false, milliseconds(0), ""},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    TerminalProgress progress(out, c.terminal, c.delay);
    progress.Begin("Прямой ход");
    EXPECT_TRUE(progress.Report("Этап 2 из 4", 1.0 / 3));
    EXPECT_TRUE(progress.Report("Этап 2 из 4", 0.34));  // within a tenth of a second: kept
    progress.End();
    EXPECT_EQ(out.str(), c.expected) << c.terminal << " " << c.delay.count();
  }
}

TEST(TerminalProgress, RewritesTheLineAsTheCommandGoesOn) {
  std::ostringstream out;
  TerminalProgress progress(out, true, milliseconds(0));
  progress.Begin("Сохранение книги");
  progress.Report("Запись ячеек", 0.1);
  std::this_thread::sleep_for(milliseconds(120));
  progress.Report("Сжатие и запись файла", -1);
  progress.End();
  EXPECT_EQ(out.str(),
            "\rСохранение книги: Запись ячеек 10 %\x1b[K"
            "\rСохранение книги: Сжатие и запись файла\x1b[K\n");
}

}  // namespace
}  // namespace hydro::batch
