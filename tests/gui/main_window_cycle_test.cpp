/*
 * Drives the main window through a whole calculation with real clicks and keys: the small station
 * is typed in, then the forward pass (Button1), the stage tables, the backward pass for a typed
 * power (Button5), clearing (Button6), the charts and the reset (Button2). After each step the
 * test checks which buttons are enabled and what the tables show. A second test shows how
 * unreachable levels are shown and counted. A third shows that a failed pass only reports an
 * error.
 */
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "main_window_fixture.h"

namespace hydro::testing {
namespace {

using CycleOnScreen = MainWindowOnScreen;

TEST_F(CycleOnScreen, TypedStationThroughBothPassesAndClearing) {
  TypeSmallStation();
  EXPECT_EQ(EnabledButtons(), (std::set<int>{1}));

  ClickButton(Button::Button1);
  // The streamed message is evaluated only when the assertion fails, so index 0 exists whenever it
  // is read.
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  EXPECT_EQ(EnabledButtons(), (std::set<int>{2, 3, 4}));
  // The two lines of each heading text are the two heading rows, so data rows start at table row
  // 2, as the loop below reads them.
  EXPECT_EQ(Heading("SG_2", Qt::Horizontal, 0), "P2э\nкВт");
  EXPECT_EQ(Heading("SG_2", Qt::Horizontal, 2), "P2(P2э)\nкВт");
  // Each row gives columns 0 to 2 of one level: the level, its flow and the load of unit 2, under
  // the headings checked above.
  const std::vector<std::vector<std::string>> levels = {
      {"40", "36", "20"}, {"30", "26", "20"}, {"20", "16", "20"}, {"10", "10", "0"}};
  ASSERT_EQ(ShownRows("SG_2"), 4);
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Shown("SG_2", c, i + 2), levels[i][c]) << i << c;
  // Unit 1's efficiency row: 10 / (9,81 * 100 * 10) * 100.
  EXPECT_EQ(Shown("SG_1", 0, 3), "<not shown>");
  EXPECT_EQ(Heading("SG_1", Qt::Vertical, 3), "КПД");
  EXPECT_EQ(Shown("SG_1", 2, 3), "0,102");
  Snapshot("1_forward_pass");

  // The stage page repeats the same four levels in its first stage table, STG1.
  ClickTab(TabSheet3);
  EXPECT_EQ(form.ActivePage, TabSheet3);
  GridView& stage = Grid("STG1");
  EXPECT_TRUE(stage.isVisible());
  EXPECT_EQ(stage.geometry(), QRect(8, 8, 430, 440));
  ASSERT_EQ(ShownRows("STG1"), 4);
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Shown("STG1", c, i + 2), levels[i][c]) << i << c;
  Snapshot("3_stage_tables");

  ClickTab(TabSheet2);
  EXPECT_EQ(ShownRows("SG_3"), 3);  // TabSheet2Show: N + 2 rows, one of them headings
  EXPECT_EQ(Heading("SG_3", Qt::Vertical, 2), "Сумма:");
  TypeInto("eRM", QStringLiteral("30"));
  // A power in eRM is what enables the backward pass, Button5.
  EXPECT_EQ(EnabledButtons(), (std::set<int>{2, 3, 4, 5}));
  ClickButton(Button::Button5);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  // For 30 the backward pass takes the level-30 row, where unit 2 carries 20. Unit 1 keeps 10, the
  // flows are 10 and 16, and the sum row shows 26 with no power.
  const std::vector<std::vector<std::string>> sg3 = {{"10", "10"}, {"20", "16"}, {"", "26"}};
  for (int u = 1; u <= 3; ++u)
    for (int c = 1; c <= 2; ++c) EXPECT_EQ(Shown("SG_3", c, u), sg3[u - 1][c - 1]) << u << c;
  EXPECT_EQ(EnabledButtons(), (std::set<int>{2, 3, 4, 5, 6, 7}));
  Snapshot("2_backward_pass");

  // Clearing empties the sum and the typed power, and the buttons fall back to their state after
  // the forward pass.
  ClickButton(Button::Button6);
  EXPECT_EQ(Shown("SG_3", 2, 3), "");
  EXPECT_EQ(qobject_cast<QLineEdit*>(&Control("eRM"))->text(), QString());
  EXPECT_EQ(EnabledButtons(), (std::set<int>{2, 3, 4}));

  ClickTab(TabSheet1);
  // Button4 switches to the charts page by itself.
  ClickButton(Button::Button4);
  EXPECT_EQ(window.Pages()->currentIndex(), TabSheet4);
  EXPECT_EQ(form.Chart1.SeriesCount(), 2);
  EXPECT_EQ(EnabledButtons(), (std::set<int>{2, 3, 4, 9, 10, 11, 12}));
  Snapshot("4_charts");
  // Button10 disables only itself; the other chart buttons stay available.
  ClickButton(Button::Button10);
  EXPECT_EQ(EnabledButtons(), (std::set<int>{2, 3, 4, 9, 11, 12}));

  ClickTab(TabSheet1);
  // Resetting leaves only Button1 enabled, removes the stage tables and empties the results.
  ClickButton(Button::Button2);
  EXPECT_EQ(EnabledButtons(), (std::set<int>{1}));
  EXPECT_EQ(window.findChild<GridView*>(QStringLiteral("STG1")), nullptr);
  EXPECT_EQ(Shown("SG_2", 1, 2), "");
}

// A step finer than the power points: the levels between them are shown as
// unreachable, and the status bar says how many, within its panel.
TEST_F(CycleOnScreen, UnreachableLevelsAreShownAndCounted) {
  TypeSmallStation();
  // With step 5 the levels run 40, 35, …, 5: eight levels. 35, 25, 15 and 5 lie between sums of
  // the power points, which gives the 4 of 8.
  TypeInto("seSHVC", QStringLiteral("5"));
  FocusElsewhere();
  ClickButton(Button::Button1);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  EXPECT_EQ(Shown("SG_2", 0, 3), "35");
  EXPECT_EQ(Shown("SG_2", 1, 3), "—");
  EXPECT_EQ(Shown("SG_2", 1, 4), "26");
  EXPECT_EQ(StatusPanel(2), "Уровней без сочетания нагрузок: 4 из 8");
  auto* panel = window.findChild<QLabel*>(QStringLiteral("StatusPanel2"));
  ASSERT_NE(panel, nullptr);
  // The panel is at least as wide as its text needs, so the message is not cut off.
  EXPECT_LE(panel->sizeHint().width(), panel->width());
  Snapshot("unreachable_levels");
}

TEST_F(CycleOnScreen, AFailedPassIsReportedAndTheWindowGoesOn) {
  TypeSmallStation();
  // A power point that is no number stops the forward pass at its parse.
  TypeIntoCell("SG_1", 2, 0, QStringLiteral("-"));
  FocusElsewhere();
  ClickButton(Button::Button1);
  ASSERT_EQ(dialogs.errorReports,
            (std::vector<std::string>{"'-' is not a valid floating point value."}));
  // The failed pass leaves the buttons as before, and the window keeps accepting input.
  EXPECT_EQ(EnabledButtons(), (std::set<int>{1}));

  // Typed without Enter: clicking the button ends the cell's editing first.
  TypeIntoCell("SG_1", 2, 0, QStringLiteral("10"), false);
  ClickButton(Button::Button1);
  // No second report: the corrected value parses.
  EXPECT_EQ(dialogs.errorReports.size(), 1u);
  EXPECT_EQ(EnabledButtons(), (std::set<int>{2, 3, 4}));
  EXPECT_EQ(Shown("SG_2", 1, 2), "36");
}

}  // namespace
}  // namespace hydro::testing
