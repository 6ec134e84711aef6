/*
 * Sets up a scratch folder for the files a test writes, and brings a test window to the state
 * where every view is built. ScratchFolder makes a unique directory under the system temp path and
 * removes it, with everything inside, when destroyed. MakeEveryView writes a head family workbook
 * into that folder and loads it through the queued file name. It then enters limits and head and
 * runs the passes and builds in order, asserting at each step.
 */
#include "support/every_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "workbook/write/head_family_book.h"

namespace hydro::testing {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "hydro-views-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable buffer.
  path_ = ::mkdtemp(pattern.data());
}

ScratchFolder::~ScratchFolder() {
  std::filesystem::remove_all(path_);
}

void MakeEveryView(TestWindow& w, const ScratchFolder& folder) {
  const HeadFamily family({
      {"60", 60, {0, 10, 20, 30}, {{5, 14, 25, 39}, {6, 17, 27, 44}, {3, 9, 30, 33}}},
      {"70", 70, {0, 10, 20, 30}, {{4, 12, 22, 35}, {5, 15, 24, 40}, {2.5, 8, 28, 30}}},
  });
  const std::string familyFile = folder.Path("семейство.xlsx");
  ASSERT_TRUE(HeadFamilyBook(family).Store(familyFile).ok);
  TForm1& f = w.form;
  // Each group of edits runs as one event through w.Run, which must return false.
  const auto ok = [&](const std::function<void()>& event) { ASSERT_FALSE(w.Run(event)); };
  ok([&] {
    f.SetSpinText(Spin::seSHVC, "10");
    f.LeaveSpin(Spin::seSHVC);
    f.ChooseLimitsMode(0);
  });
  w.dialogs.ChooseFileName(familyFile);
  ok([&] { f.btFamilyClick(); });
  ok([&] {
    f.EditCell(InputTable::SG_O, 1, 1, "0");
    f.EditCell(InputTable::SG_O, 2, 1, "30");
    f.LeaveTable(InputTable::SG_O);
    f.EditCell(InputTable::SG_Nap, 1, 1, "65");
    f.LeaveTable(InputTable::SG_Nap);
  });
  ASSERT_FALSE(w.Click(Button::Button1));
  ASSERT_FALSE(w.Click(Button::Button4));
  ASSERT_FALSE(w.Click(Button::Button11));
  ASSERT_FALSE(w.Click(Button::Button12));
  f.ShowPage(TabSheet2);
  f.SetPowerText("40");
  ASSERT_FALSE(w.Click(Button::Button5));
  ok([&] { f.OperatingChartBuildClick(); });
  f.HeadsFrom = "60";
  f.HeadsTo = "70";
  f.HeadsStep = "5";
  // Two cancels are queued, one for each file dialog the heads chart build opens, so both saves
  // are declined.
  w.dialogs.CancelFileDialog();
  w.dialogs.CancelFileDialog();
  ok([&] { f.HeadsChartBuildClick(); });
  ok([&] {
    f.DayUnitsFollowStation();
    f.daySchedule.SetIntervalCount(2);
    f.daySchedule.power = {"40", "20"};
    f.daySchedule.InputsChanged();
    f.DayPlanClick();
  });
  // Checks that the heads chart, the operating chart and the day plan result all exist.
  ASSERT_TRUE(f.headsChart && f.operatingChart.Chart() && f.daySchedule.Result());
}

}  // namespace hydro::testing
