// The operating chart over heads in the window: it needs a family in use and a
// range that is one; built, its workbook and picture are asked for; at a
// sheet's head it is the operating chart of the window's own pass; it is
// refused once older than the inputs; "Отмена" leaves nothing half made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/heads_chart_command.h"
#include "app/results_save_command.h"
#include "support/test_window.h"
#include "workbook/read/workbook_reader.h"
#include "workbook/write/head_family_book.h"

namespace hydro {
namespace {

using testing::TestWindow;

// Two units at 78, 85 and 92 m, points 0 ... 40 by 10.
HeadFamily TwoUnits() {
  // Each unit needs more flow at a lower head at every point, e.g. unit 1 at 40: 86 at 78 m, 78 at
  // 85 m, 71 at 92 m, which the comparison of flow[0] with flow[2] relies on.
  return HeadFamily({
      {"78", 78, {0, 10, 20, 30, 40}, {{6, 22, 42, 63, 86}, {7, 23, 44, 66, 90}}},
      {"85", 85, {0, 10, 20, 30, 40}, {{5, 20, 38, 57, 78}, {6, 21, 40, 60, 82}}},
      {"92", 92, {0, 10, 20, 30, 40}, {{4.5, 18.5, 35, 52, 71}, {5, 19, 37, 55, 75}}},
  });
}

// SetUp writes the family workbook into a fresh temporary folder, and TearDown removes that folder
// with everything the tests saved into it.
class HeadsChartWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "hydro-heads-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    ASSERT_TRUE(HeadFamilyBook(TwoUnits()).Store(folder_ + "/семейство.xlsx").ok);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The family loaded, one set of limits 0 ... 40, step 10, head 85.
  void EnterStation() {
    // Each handler run must return no error; an ASSERT in this void helper only ends the helper,
    // so the calling test goes on after a failure here.
    ASSERT_FALSE(w.Run([&] {
      w.form.SetSpinText(Spin::seSHVC, "10");
      w.form.LeaveSpin(Spin::seSHVC);
      w.form.ChooseLimitsMode(0);
    }));
    // The name is queued before the click, so the family's open dialog receives it.
    w.dialogs.ChooseFileName(folder_ + "/семейство.xlsx");
    ASSERT_FALSE(w.Run([&] { w.form.btFamilyClick(); }));
    ASSERT_FALSE(w.Run([&] {
      w.form.EditCell(InputTable::SG_O, 1, 1, "0");
      w.form.EditCell(InputTable::SG_O, 2, 1, "40");
      w.form.LeaveTable(InputTable::SG_O);
      w.form.EditCell(InputTable::SG_Nap, 1, 1, "85");
      w.form.LeaveTable(InputTable::SG_Nap);
    }));
  }
  // The three range fields take text as typed, with a comma as the decimal mark (e.g. "0,5"), and
  // the build handler runs; any error it raised is returned.
  std::optional<HandlerError> Build(const char* from, const char* to, const char* step) {
    w.form.HeadsFrom = from;
    w.form.HeadsTo = to;
    w.form.HeadsStep = step;
    return w.Run([&] { w.form.HeadsChartBuildClick(); });
  }

  TestWindow w;
  std::string folder_;
};

TEST_F(HeadsChartWindow, NeedsAFamilyAndARange) {
  // No family is loaded yet, so the build is refused for that reason before the range is looked
  // at.
  std::optional<HandlerError> error = Build("78", "92", "1");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, kHeadsChartNeedsFamily);
  EnterStation();
  // Counts the dialogs asked for so far, so that the end of the test shows that a refused range
  // asks for no file.
  const std::size_t asked = w.dialogs.fileDialogs.size();  // the family's
  const struct {
    const char *from, *to, *step;
    const char* says;
  } cases[] = {
      {"", "92", "1", "Диапазон напоров: начальный напор — не указан"},
      {"78", "92", "0", "Диапазон напоров 78:92:0: шаг напора должен быть больше 0 м"},
      {"92", "78", "1", "Диапазон напоров 92:78:1: начальный напор больше конечного"},
      {"77", "92", "1", "Напор 77 м вне семейства характеристик: от 78 до 92 м"},
  };
  for (const auto& c : cases) {
    error = Build(c.from, c.to, c.step);
    ASSERT_TRUE(error) << c.says;
    EXPECT_EQ(error->message, c.says);
  }
  // No refusal leaves a chart behind.
  EXPECT_FALSE(w.form.headsChart);
  EXPECT_EQ(w.dialogs.fileDialogs.size(), asked);
}

TEST_F(HeadsChartWindow, AtASheetsHeadItIsTheWindowsOperatingChartAndItIsSaved) {
  EnterStation();
  // The window's own pass and operating chart at head 85, to compare with the chart over heads at
  // that same sheet head.
  ASSERT_FALSE(w.Click(Button::Button1));
  ASSERT_FALSE(w.Run([&] { w.form.OperatingChartBuildClick(); }));
  const OperatingChart& one = *w.form.operatingChart.Chart();

  const std::size_t asked = w.dialogs.fileDialogs.size();
  const std::string book = folder_ + "/по напорам.xlsx";
  // Two names are queued: the workbook, then the picture given without an extension, which becomes
  // ".png".
  w.dialogs.ChooseFileName(book);
  w.dialogs.ChooseFileName(folder_ + "/по напорам", 1);
  // 78 to 92 by 7 gives exactly the sheets' heads 78, 85 and 92, so index 1 is head 85, the
  // window's pass.
  ASSERT_FALSE(Build("78", "92", "7"));
  ASSERT_TRUE(w.form.headsChart);
  const HeadsChart& chart = *w.form.headsChart;
  EXPECT_EQ(chart.heads, (std::vector<double>{78, 85, 92}));
  ASSERT_EQ(chart.power.size(), one.Levels());
  for (std::size_t l = 0; l < one.Levels(); ++l) {
    // The levels are compared in reverse: with 5 levels, l = 0 pairs with r = 4 and l = 4 with r =
    // 0.
    const std::size_t r = one.Levels() - 1 - l;  // the chart rises, SG_2 falls
    EXPECT_EQ(chart.power[r], one.power[l]);
    EXPECT_EQ(chart.flow[1][r], one.flowSum[l]) << one.powerText[l];
    EXPECT_EQ(chart.running[1][r], one.Running(l)) << one.powerText[l];
    EXPECT_EQ(chart.efficiency[1][r], one.efficiency[l]) << one.powerText[l];
    // At any level the lowest head (78 m, index 0) needs more flow than the highest (92 m, index
    // 2), as in the family's sheets.
    EXPECT_GT(*chart.flow[0][r], *chart.flow[2][r]) << one.powerText[l];
  }
  EXPECT_EQ(w.form.HeadsChartText,
            "Режимная карта по напорам: напоры 78 … 92 м (3), уровней мощности " +
                std::to_string(one.Levels()) + ".");
  // The workbook, then the picture (its extension added as for the charts).
  EXPECT_EQ(
      std::vector<FileDialog>(w.dialogs.fileDialogs.begin() + asked, w.dialogs.fileDialogs.end()),
      (std::vector<FileDialog>{FileDialog::SDlg, FileDialog::SPDlg}));
  ASSERT_EQ(w.dialogs.informations.size(), 1u);
  EXPECT_EQ(w.dialogs.informations[0].text, kSaved);
  // The saved workbook holds three sheets.
  EXPECT_EQ(ReadAllSheets(book).size(), 3u);
  ASSERT_EQ(w.pictures.headsSaved.size(), 1u);
  EXPECT_EQ(w.pictures.headsSaved[0].second, folder_ + "/по напорам.png");
  // The build ran under a progress window with the chart's title, and one report counted all 3
  // heads done.
  const auto title =
      std::find(w.progress.titles.begin(), w.progress.titles.end(), std::string(kHeadsChartTitle));
  EXPECT_NE(title, w.progress.titles.end());
  const auto last =
      std::find_if(w.progress.reports.begin(), w.progress.reports.end(),
                   [](const auto& r) { return r.step == "Напоров рассчитано: 3 из 3"; });
  EXPECT_NE(last, w.progress.reports.end());
}

TEST_F(HeadsChartWindow, AChartOlderThanTheInputsIsRefused) {
  EnterStation();
  const std::size_t asked = w.dialogs.fileDialogs.size();
  // The build asks for the workbook and then the picture; both dialogs are cancelled, which still
  // leaves the chart built.
  w.dialogs.CancelFileDialog();
  w.dialogs.CancelFileDialog();
  ASSERT_FALSE(Build("78", "92", "1"));
  // 78 to 92 by 1 gives 15 heads: 78, 79, ..., 92.
  ASSERT_EQ(w.form.headsChart->heads.size(), 15u);
  w.dialogs.CancelFileDialog();
  w.dialogs.CancelFileDialog();
  ASSERT_FALSE(w.Run([&] { w.form.HeadsChartSaveClick(); }));  // still current
  // A new Pmax makes the inputs newer than the chart, though the chart itself is unchanged.
  ASSERT_FALSE(w.Run([&] {
    w.form.EditCell(InputTable::SG_O, 2, 1, "30");
    w.form.LeaveTable(InputTable::SG_O);
  }));
  const std::optional<HandlerError> error = w.Run([&] { w.form.HeadsChartSaveClick(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, "EResultsOutOfDate");
  EXPECT_EQ(error->message, kHeadsChartOutOfDate);
  // Four cancelled dialogs, two from the build and two from the accepted save; the refused save
  // asks for none.
  EXPECT_EQ(w.dialogs.fileDialogs.size(), asked + 4);  // none asked for the refused save
}

// Cancelling at the first report and at the third must both keep the 3-head chart built before and
// close the progress window.
TEST_F(HeadsChartWindow, CancelLeavesTheChartBuiltBefore) {
  EnterStation();
  const std::size_t asked = w.dialogs.fileDialogs.size();
  w.dialogs.CancelFileDialog();
  w.dialogs.CancelFileDialog();
  ASSERT_FALSE(Build("78", "92", "7"));
  for (int after : {0, 2}) {
    SCOPED_TRACE(after);
    int reports = 0;
    // stopWhen answers true on the report whose zero-based number equals after; reports is reset
    // for each pass of the loop.
    w.progress.stopWhen = [&](const auto&) { return reports++ == after; };
    const std::optional<HandlerError> error = Build("78", "92", "0,5");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, "ECancelled");
    EXPECT_EQ(w.form.headsChart->heads.size(), 3u);  // the chart built before
    EXPECT_FALSE(w.progress.running);
  }
  // Only the first build's two dialogs were asked for; the cancelled builds reached no dialog.
  EXPECT_EQ(w.dialogs.fileDialogs.size(), asked + 2);
}

}  // namespace
}  // namespace hydro
