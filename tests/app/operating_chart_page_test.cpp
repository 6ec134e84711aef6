// The page "Режимная карта" in the model: when it can build, how its
// progress window shows, what "Отмена" and clearing leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/form1.h"
#include "support/station.h"
#include "support/test_window.h"
#include "support/window_station.h"

namespace hydro {
namespace {

using testing::TestWindow;

// Five units of 0..300, step 1: 1 500 levels, two batches of levels.
void EnterAndCompute(TestWindow& w) {
  testing::EnterStation(w.form, testing::SmoothStation(5, 300, 1, 1));
  ASSERT_EQ(w.Click(Button::Button1), std::nullopt);
}

TEST(OperatingChartPage, BuildsAfterThePassUnderItsProgressWindow) {
  TestWindow w;
  EXPECT_FALSE(w.form.operatingChart.CanBuild());
  w.form.OperatingChartBuildClick();  // nothing to build from: nothing happens
  EXPECT_FALSE(w.form.operatingChart.Chart().has_value());
  ASSERT_NO_FATAL_FAILURE(EnterAndCompute(w));
  EXPECT_TRUE(w.form.operatingChart.CanBuild());
  EXPECT_FALSE(w.form.operatingChart.CanSave());

  w.progress.titles.clear();
  w.progress.reports.clear();
  ASSERT_EQ(w.Run([&] { w.form.OperatingChartBuildClick(); }), std::nullopt);
  ASSERT_TRUE(w.form.operatingChart.Chart().has_value());
  EXPECT_EQ(w.form.operatingChart.Chart()->Levels(), 1500u);
  EXPECT_TRUE(w.form.operatingChart.CanSave());
  EXPECT_EQ(w.progress.titles, std::vector<std::string>{kOperatingChartTitle});
  EXPECT_FALSE(w.progress.running);
  // The levels, then the drawing unit by unit, the part done never falling.
  ASSERT_GE(w.progress.reports.size(), 2u + 5u);
  EXPECT_EQ(w.progress.reports.front().step, kOperatingChartLevels);
  EXPECT_EQ(w.progress.reports.back().step, kOperatingChartDrawing);
  for (std::size_t i = 1; i < w.progress.reports.size(); ++i)
    EXPECT_GE(w.progress.reports[i].done, w.progress.reports[i - 1].done) << i;
  // The drawing stacks the five units; the top of the stack is the total power.
  const OperatingChartDrawing& d = w.form.operatingChart.Drawing();
  ASSERT_EQ(d.stackTop.size(), 5u);
  for (const ChartPoint& p : d.stackTop.back()) EXPECT_EQ(p.y, p.x);
  EXPECT_EQ(d.greatestPower, 1500);
}

TEST(OperatingChartPage, StoppedItKeepsTheChartBeforeAndClearingTakesItAway) {
  TestWindow w;
  ASSERT_NO_FATAL_FAILURE(EnterAndCompute(w));
  ASSERT_EQ(w.Run([&] { w.form.OperatingChartBuildClick(); }), std::nullopt);
  const std::uint64_t built = w.form.operatingChart.Revision();
  for (const char* step : {kOperatingChartLevels, kOperatingChartDrawing}) {
    SCOPED_TRACE(step);
    w.progress.stopWhen = [step](const testing::ScriptedProgress::Shown& s) {
      return s.step == step && s.done > 0;
    };
    w.progress.stopped = false;
    ASSERT_TRUE(w.Run([&] { w.form.OperatingChartBuildClick(); }).has_value());
    EXPECT_EQ(w.dialogs.errorReports.back(), "Расчёт прерван пользователем.");
    EXPECT_EQ(w.form.operatingChart.Revision(), built);
    EXPECT_TRUE(w.form.operatingChart.Chart().has_value());
    EXPECT_FALSE(w.progress.running);
  }
  w.dialogs.errorReports.clear();
  w.progress.stopWhen = nullptr;
  ASSERT_EQ(w.Click(Button::Button2), std::nullopt);
  EXPECT_FALSE(w.form.operatingChart.Chart().has_value());
  EXPECT_FALSE(w.form.operatingChart.CanBuild());
  EXPECT_NE(w.form.operatingChart.Revision(), built);
}

// The pointer's tip names the nearest level and its running units.
TEST(OperatingChartPage, TheTipShowsTheNearestLevelsDistribution) {
  TestWindow w;
  ASSERT_NO_FATAL_FAILURE(EnterAndCompute(w));
  ASSERT_EQ(w.Run([&] { w.form.OperatingChartBuildClick(); }), std::nullopt);
  const OperatingChartPage& page = w.form.operatingChart;
  const OperatingChart& chart = *page.Chart();
  for (double power : {0.2, 1.0, 700.4, 700.6, 1499.0, 2000.0}) {
    SCOPED_TRACE(power);
    const std::optional<std::size_t> level = page.LevelNear(power);
    ASSERT_TRUE(level.has_value());
    const double expected = std::min(std::max(std::round(power), 1.0), 1500.0);
    EXPECT_EQ(chart.power[*level], expected);
    const std::string tip = page.LevelSummary(*level);
    EXPECT_EQ(tip.find("Суммарная мощность: " + chart.powerText[*level] + "\n"), 0u) << tip;
    int listed = 0;
    for (std::size_t at = tip.find("Агрегат "); at != std::string::npos;
         at = tip.find("Агрегат ", at + 1))
      ++listed;
    EXPECT_EQ(listed, chart.Running(*level)) << tip;
  }
}

}  // namespace
}  // namespace hydro
