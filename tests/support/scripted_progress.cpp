/*
 * Checks that Begin, Report, RunAside and End come in a valid order, failing the test otherwise,
 * and records each call.
 */
#include "support/scripted_progress.h"

#include <gtest/gtest.h>

namespace hydro::testing {

void ScriptedProgress::Begin(const std::string& title) {
  EXPECT_FALSE(running) << "a command began inside another: " << title;
  titles.push_back(title);
  running = true;
  stopped = false;
}

bool ScriptedProgress::Report(const std::string& step, double done) {
  EXPECT_TRUE(running) << "a report outside a command: " << step;
  reports.push_back({step, done});
  // Once stopped, stopWhen is not asked again, and the flag stays set until the next Begin, so
  // every later report returns false.
  if (!stopped && stopWhen && stopWhen(reports.back())) stopped = true;
  return !stopped;
}

void ScriptedProgress::RunAside(const std::function<void()>& work) {
  EXPECT_TRUE(running) << "work run aside outside a command";
  ++runsAside;
  work();
}

void ScriptedProgress::End() {
  EXPECT_TRUE(running) << "a command ended that never began";
  running = false;
  ++ended;
}

}  // namespace hydro::testing
