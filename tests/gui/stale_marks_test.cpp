// Views older than the inputs or the last pass are marked on screen: the
// charts of "Графики", the operating chart, the day plan, SG_3's group; the
// marks go once the views are made again.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/gui/day_schedule_view.h"
#include "app/gui/operating_chart_view.h"
#include "main_window_fixture.h"

namespace hydro::testing {
namespace {

using StaleMarksOnScreen = MainWindowOnScreen;

std::string Mark(const QLabel* mark) {
  return mark->isVisible() ? mark->text().toStdString() : std::string();
}

TEST_F(StaleMarksOnScreen, ShowWhileAViewIsOlderThanTheInputsOrThePass) {
  window.show();
  TypeSmallStation();
  ClickButton(Button::Button1);
  ClickButton(Button::Button4);  // the charts, and the page "Графики" shows
  OperatingChartView& chartPage = *window.OperatingChartPageView();
  ClickTab(TabSheet6);
  QTest::mouseClick(chartPage.BuildButton(), Qt::LeftButton);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  ClickTab(TabSheet2);
  TypeInto("eRM", QStringLiteral("30"));
  ClickButton(Button::Button5);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  const auto& sg3Group = Control("GroupBox9");
  EXPECT_EQ(static_cast<const QGroupBox&>(sg3Group).title(), QStringLiteral("Результаты"));
  ClickTab(TabSheet4);
  EXPECT_EQ(Mark(window.ChartsMark()), "");

  // Pmax lowered: every view of the pass is out of date until "Вычислить".
  ClickTab(TabSheet1);
  TypeIntoCell("SG_O", 2, 1, QStringLiteral("15"));
  FocusElsewhere();
  ClickTab(TabSheet4);
  EXPECT_EQ(Mark(window.ChartsMark()), kInputsChangedNote);
  ClickTab(TabSheet6);
  EXPECT_EQ(Mark(chartPage.StaleMark()), kInputsChangedNote);
  Snapshot("stale_operating_chart");

  // Computed again: the views are of the pass before and say what remakes them.
  ClickTab(TabSheet1);
  ClickButton(Button::Button1);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  ClickTab(TabSheet4);
  EXPECT_EQ(Mark(window.ChartsMark()), TextsOf(View::Charts).staleMark);
  Snapshot("stale_charts");
  ClickTab(TabSheet2);
  EXPECT_EQ(static_cast<const QGroupBox&>(sg3Group).title(),
            QStringLiteral("Результаты: устарели"));
  ClickTab(TabSheet6);
  EXPECT_EQ(Mark(chartPage.StaleMark()), TextsOf(View::OperatingChart).staleMark);
  QTest::mouseClick(chartPage.BuildButton(), Qt::LeftButton);
  EXPECT_EQ(Mark(chartPage.StaleMark()), "");
  ClickTab(TabSheet1);
  ClickButton(Button::Button4);
  EXPECT_EQ(Mark(window.ChartsMark()), "");
}

}  // namespace
}  // namespace hydro::testing
