// Saves shown in the progress window: the store runs aside, tells how far it
// is, and "Отмена" leaves the folder as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "app/results_save_command.h"
#include "app/save_progress.h"
#include "support/test_window.h"
#include "workbook/fixture_files.h"

namespace hydro {
namespace {

using testing::ScratchDir;
using testing::ScriptedProgress;

// Cells enough for several reports while they are written.
constexpr int kRows = 3000;
constexpr int kCols = 10;

// A window as after a forward pass of one unit whose SG_1 is large.
void LargeSG1Computed(TForm1& f) {
  f.SetSpinText(Spin::seNA, "1");
  f.SG_1.SetRowCount(kRows);
  f.SG_1.SetColCount(kCols);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) f.SG_1.SetCell(c, r, std::to_string(r * kCols + c));
  f.buttons.ForwardPassDone();
}

std::set<std::string> FilesIn(const ScratchDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Dir()))
    names.insert(entry.path().filename().string());
  return names;
}

// Stops at the `count`-th report of `step`.
std::function<bool(const ScriptedProgress::Shown&)> StopAt(const char* step, int count) {
  return [step, count, seen = 0](const ScriptedProgress::Shown& s) mutable {
    return s.step == step && ++seen == count;
  };
}

TEST(SaveProgress, TellsTheRowsTakenTheCellsWrittenThenThePackingAside) {
  ScratchDir dir;
  testing::TestWindow w;
  LargeSG1Computed(w.form);
  w.dialogs.AnswerConfirm(true);
  w.dialogs.ChooseFileName(dir.Path("large.xlsx"));
  ASSERT_EQ(w.Click(Button::Button3), std::nullopt);

  EXPECT_EQ(w.progress.titles, std::vector<std::string>{kSaveTitle});
  EXPECT_EQ(w.progress.runsAside, 1);
  EXPECT_EQ(w.progress.ended, 1);
  const std::vector<std::string> order = {kCollectingCells, kWritingCells, kPackingFile};
  std::map<std::string, int> count;
  std::size_t step = 0;
  double last = -1;
  for (const ScriptedProgress::Shown& s : w.progress.reports) {
    while (step < order.size() && order[step] != s.step) ++step, last = -1;
    ASSERT_LT(step, order.size()) << "out of order: " << s.step;
    ++count[s.step];
    if (s.step == kPackingFile) {
      EXPECT_LT(s.done, 0);
    } else {
      EXPECT_GT(s.done, last) << s.step;
      EXPECT_LT(s.done, 1.0) << s.step;
      last = s.done;
    }
  }
  EXPECT_GE(count[kCollectingCells], 1);
  EXPECT_GE(count[kWritingCells], 3);
  EXPECT_GE(count[kPackingFile], 1);
  ASSERT_EQ(w.dialogs.informations.size(), 1u);
  EXPECT_EQ(w.dialogs.informations[0].text, kSaved);
  EXPECT_EQ(FilesIn(dir), std::set<std::string>{"large.xlsx"});
}

// "Отмена" while the rows are taken, while the cells are written, before the
// packing and after it (the last moment before the new file would replace the
// old one): the old file stays byte for byte, nothing else is left in the
// folder, the message says so, and the command stays available, as after a
// failed store.
TEST(SaveCancel, LeavesTheOldFileAsItWasAndNoOtherFile) {
  struct Stop {
    const char* step;
    int count;
  };
  const Stop stops[] = {
      {kCollectingCells, 1}, {kWritingCells, 2}, {kPackingFile, 1}, {kPackingFile, 2}};
  for (const Stop& stop : stops) {
    for (const bool oldFile : {true, false}) {
      SCOPED_TRACE(std::string(stop.step) + " #" + std::to_string(stop.count) +
                   (oldFile ? ", old file" : ", no file"));
      ScratchDir dir;
      const std::string path = dir.Path("results.xlsx");
      if (oldFile) testing::WriteFile(path, "old contents");
      testing::TestWindow w;
      LargeSG1Computed(w.form);
      w.progress.stopWhen = StopAt(stop.step, stop.count);
      w.dialogs.AnswerConfirm(true);
      w.dialogs.ChooseFileName(path);
      if (oldFile) w.dialogs.AnswerConfirm(true);  // replace it
      ASSERT_EQ(w.Click(Button::Button3), std::nullopt);

      ASSERT_TRUE(w.progress.stopped);
      EXPECT_EQ(w.progress.reports.back().step, stop.step) << "the store went on after Отмена";
      if (oldFile) {
        EXPECT_EQ(testing::ReadFile(path), "old contents");
        EXPECT_EQ(FilesIn(dir), std::set<std::string>{"results.xlsx"});
      } else {
        EXPECT_TRUE(FilesIn(dir).empty());
      }
      ASSERT_EQ(w.dialogs.informations.size(), 1u);
      EXPECT_EQ(w.dialogs.informations[0].text, kNotSaved);
      EXPECT_EQ(w.dialogs.informations[0].detail,
                "Сохранение прервано пользователем: файл «" + path + "» " +
                    (oldFile ? "остался прежним." : "не создан."));
      EXPECT_TRUE(w.dialogs.errorReports.empty());
      EXPECT_TRUE(w.form.buttons.IsEnabled(Button::Button3));  // may be tried again
    }
  }
}

TEST(SaveCancel, TheDistributionSaveStopsTheSameWay) {
  ScratchDir dir;
  const std::string path = dir.Path("distribution.xls");
  testing::WriteFile(path, "old contents");
  testing::TestWindow w;
  w.form.SetPowerText("30");
  w.form.buttons.BackwardPassDone();
  w.progress.stopWhen = [](const ScriptedProgress::Shown&) { return true; };
  w.dialogs.AnswerConfirm(true);
  w.dialogs.ChooseFileName(path, 2);
  w.dialogs.AnswerConfirm(true);  // replace it
  ASSERT_EQ(w.Click(Button::Button7), std::nullopt);
  EXPECT_EQ(w.progress.titles, std::vector<std::string>{kSaveTitle});
  EXPECT_EQ(testing::ReadFile(path), "old contents");
  EXPECT_EQ(FilesIn(dir), std::set<std::string>{"distribution.xls"});
  ASSERT_EQ(w.dialogs.informations.size(), 1u);
  EXPECT_EQ(w.dialogs.informations[0].text, kNotSaved);
  EXPECT_TRUE(w.form.buttons.IsEnabled(Button::Button7));  // may be tried again
}

}  // namespace
}  // namespace hydro
