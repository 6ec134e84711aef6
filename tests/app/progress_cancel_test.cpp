#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "app/form1.h"
#include "app/pass_progress.h"
#include "support/station.h"
#include "support/test_window.h"
#include "support/window_station.h"
#include "tables/errors.h"

namespace hydro {
namespace {

using testing::ScriptedProgress;

constexpr int kUnits = 5;
constexpr const char* kCancelled = "Расчёт прерван пользователем";

using testing::TestWindow;

// Five units of 0..300 (step 1): the stages have 600 to 1500 levels. The pass
// asks between levels only every few tens of milliseconds of work, so this
// small station is stopped at the starts of its stages; stops between levels
// are compared with the literal pass in the differential test.
testing::StationInput Station() {
  return testing::SmoothStation(kUnits, 300, 1, 1);
}

// A pass that completes, so that the next one meets its tables and arrays,
// then the limits left again, which makes "Вычислить" available.
void PassOnceAndLeaveLimits(TestWindow& w) {
  testing::EnterStation(w.form, Station());
  ASSERT_EQ(w.Click(Button::Button1), std::nullopt);
  w.form.LeaveTable(InputTable::SG_O);
  ASSERT_TRUE(w.form.buttons.IsEnabled(Button::Button1));
}

TEST(PassProgress, ShowsTheStagesInOrderUnderItsCaption) {
  TestWindow w;
  testing::EnterStation(w.form, Station());
  ASSERT_EQ(w.Click(Button::Button1), std::nullopt);

  EXPECT_EQ(w.progress.titles, std::vector<std::string>{kForwardPassTitle});
  EXPECT_EQ(w.progress.ended, 1);
  std::vector<std::string> stages;
  double last = 0;
  for (const ScriptedProgress::Shown& shown : w.progress.reports) {
    if (stages.empty() || stages.back() != shown.step) stages.push_back(shown.step);
    EXPECT_GE(shown.done, last) << shown.step;
    EXPECT_LE(shown.done, 1.0) << shown.step;
    last = shown.done;
  }
  EXPECT_EQ(stages,
            (std::vector<std::string>{"Этап 2 из 5", "Этап 3 из 5", "Этап 4 из 5", "Этап 5 из 5"}));
  EXPECT_EQ(w.Enabled(), (std::set<int>{2, 3, 4}));
}

TEST(PassProgress, NoStagesNoReports) {
  TestWindow w;
  testing::EnterStation(w.form, testing::SmoothStation(1, 10, 1, 1));
  ASSERT_EQ(w.Click(Button::Button1), std::nullopt);
  EXPECT_TRUE(w.progress.reports.empty());
  EXPECT_EQ(w.progress.ended, 1);
}

// "Отмена" at the start of stage k leaves what an error at the start of stage
// k leaves: here a limit of unit k that gives the stage more levels than a
// stage may have. The same inputs before, the same state after, and the buttons as
// they were.
TEST(PassCancel, AtAStageLeavesWhatAnErrorThereLeaves) {
  for (int stage : {2, 3, kUnits}) {
    SCOPED_TRACE(stage);
    const std::string step = StageText(stage, kUnits);

    TestWindow cancelled;
    PassOnceAndLeaveLimits(cancelled);
    const std::set<int> before = cancelled.Enabled();
    cancelled.progress.stopWhen = [&](const ScriptedProgress::Shown& s) { return s.step == step; };
    const std::optional<HandlerError> stop = cancelled.Click(Button::Button1);
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->kind, "ECancelled");
    EXPECT_EQ(stop->message, kCancelled);
    EXPECT_EQ(cancelled.dialogs.errorReports.back(), ErrorReportText(kCancelled));
    EXPECT_EQ(cancelled.progress.reports.back().step, step);
    EXPECT_EQ(cancelled.Enabled(), before);
    EXPECT_FALSE(cancelled.progress.running);

    TestWindow failed;
    PassOnceAndLeaveLimits(failed);
    failed.form.EditCell(InputTable::SG_O, 2, stage, "1E9");
    failed.form.LeaveTable(InputTable::SG_O);
    const std::optional<HandlerError> error = failed.Click(Button::Button1);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, "ETooManyLevels");

    EXPECT_TRUE(testing::SamePassState(failed.form, cancelled.form));
  }
}

// A stopped pass keeps the stage tables of the stages before, the running
// stage makes none, and the next pass gives what a pass that was never
// stopped gives.
TEST(PassCancel, AStoppedPassKeepsTheStagesBeforeAndTheNextPassIsWhole) {
  TestWindow w;
  PassOnceAndLeaveLimits(w);
  const std::string step = StageText(3, kUnits);
  w.progress.stopWhen = [&](const ScriptedProgress::Shown& s) { return s.step == step; };
  const std::optional<HandlerError> stop = w.Click(Button::Button1);
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->message, kCancelled);
  ASSERT_TRUE(w.progress.stopped) << "no report of stage 3";
  EXPECT_NE(w.form.owner.FindComponent("STG1"), nullptr);
  for (const char* name : {"STG2", "STG3", "STG4"})
    EXPECT_EQ(w.form.owner.FindComponent(name), nullptr) << name;
  EXPECT_TRUE(w.form.buttons.IsEnabled(Button::Button1));

  w.progress.stopWhen = nullptr;
  ASSERT_EQ(w.Click(Button::Button1), std::nullopt);

  TestWindow whole;  // the same passes, none stopped
  PassOnceAndLeaveLimits(whole);
  ASSERT_EQ(whole.Click(Button::Button1), std::nullopt);
  whole.form.LeaveTable(InputTable::SG_O);
  ASSERT_EQ(whole.Click(Button::Button1), std::nullopt);
  EXPECT_TRUE(testing::SamePassState(whole.form, w.form, /*withArrays=*/false));
}

}  // namespace
}  // namespace hydro
