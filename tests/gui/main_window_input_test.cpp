/*
 * Checks input handling through the widgets: the numeric key filter of cells and of the power
 * edit; a cell editor that stays open while the clock ticks; spin edits that accept any digits
 * while typing and clamp on leaving; which focus changes make Compute (Button1) available again;
 * the checkbox that switches the flows between loading from a file and hand editing; and the show
 * handler that each page runs when it is selected. The form's own fields are read beside the
 * widgets, so each check also confirms that typing reached the model.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "main_window_fixture.h"

namespace hydro::testing {
namespace {

using InputOnScreen = MainWindowOnScreen;

// findChild returns a QLineEdit found inside the spin widget, which holds the text as typed.
QString TextOf(SpinEditWidget& spin) {
  return spin.findChild<QLineEdit*>()->text();
}

TEST_F(InputOnScreen, TheNumericKeyFilterInACellAndInThePowerEdit) {
  TypeInto("seNA", QStringLiteral("1"));
  TypeIntoCell("SG_O", 2, 1, QStringLiteral("1.5a-7 x"));
  // Letters and spaces are dropped, the point becomes a comma and the minus stays: "1.5a-7 x"
  // becomes "1,5-7".
  EXPECT_EQ(Shown("SG_O", 2, 1), "1,5-7");
  EXPECT_EQ(form.SG_O.Cell(2, 1), "1,5-7");

  ClickTab(TabSheet2);
  TypeInto("eRM", QStringLiteral("q2.5"));
  EXPECT_EQ(qobject_cast<QLineEdit*>(&Control("eRM"))->text().toStdString(), "2,5");
  EXPECT_EQ(form.eRM, "2,5");
  EXPECT_TRUE(EnabledButtons().count(5));
  // Three backspaces delete the three characters of "2,5". The empty edit then disables Button5.
  for (int i = 0; i < 3; ++i) QTest::keyClick(&Control("eRM"), Qt::Key_Backspace);
  EXPECT_EQ(form.eRM, "");
  EXPECT_FALSE(EnabledButtons().count(5));
}

TEST_F(InputOnScreen, WhatIsTypedIntoACellSurvivesTheClockTicking) {
  TypeInto("seNA", QStringLiteral("1"));
  TypeInto("seKRV", QStringLiteral("2"));
  TypeIntoCell("SG_1", 1, 0, QStringLiteral("10"));
  TypeIntoCell("SG_1", 2, 0, QStringLiteral("2"), false);
  // The tick comes while the editor still holds "2". The "0" typed afterwards lands in the same
  // editor, so the cell reads "20".
  Tick();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(form.SG_1.Cell(1, 0), "10");
  EXPECT_EQ(form.SG_1.Cell(2, 0), "20");
}

TEST_F(InputOnScreen, SpinEditsTypeFreelyAndComeIntoRangeOnLeaving) {
  SpinEditWidget& units = Spin("seNA");
  TypeInto("seNA", QStringLiteral("150"));
  EXPECT_EQ(TextOf(units).toStdString(), "150");
  // SG_1 shows one row more than there are units (the power points row); SG_O shows one row per
  // unit.
  EXPECT_EQ(ShownRows("SG_1"), 151);
  EXPECT_EQ(ShownRows("SG_O"), 150);  // below the heading row
  // Leaving the edit clamps 150 to the maximum, 100, and the tables follow.
  FocusElsewhere();
  EXPECT_EQ(TextOf(units).toStdString(), "100");
  EXPECT_EQ(ShownRows("SG_1"), 101);
  EXPECT_EQ(Heading("SG_O", Qt::Vertical, 99), "100");
  EXPECT_EQ(Shown("SG_1", 0, 100), "100");

  // The arrows step by one, within the range.
  TypeInto("seNA", QStringLiteral("5"));
  // Up goes from 5 to 6, so SG_1 has 6 + 1 rows.
  QTest::keyClick(&units, Qt::Key_Up);
  EXPECT_EQ(TextOf(units).toStdString(), "6");
  EXPECT_EQ(ShownRows("SG_1"), 7);
  QTest::keyClick(&units, Qt::Key_Down);
  QTest::keyClick(&units, Qt::Key_Down);
  EXPECT_EQ(TextOf(units).toStdString(), "4");
  EXPECT_EQ(ShownRows("SG_Nap"), 4);

  // Letters and points never reach the text; more digits than the maximum
  // has are refused.
  TypeInto("seNA", QStringLiteral("1a.2"));
  EXPECT_EQ(TextOf(units).toStdString(), "12");
  QTest::keyClicks(&units, QStringLiteral("34"));
  EXPECT_EQ(TextOf(units).toStdString(), "123");
  EXPECT_EQ(form.seNA.Text(), "123");
  EXPECT_EQ(ShownRows("SG_1"), 124);

  // A lone minus is no number: the value is the minimum, and leaving keeps it.
  TypeInto("seKRV", QStringLiteral("-"));
  EXPECT_EQ(form.seKRV.Value(), 0);
  FocusElsewhere();
  EXPECT_EQ(TextOf(Spin("seKRV")).toStdString(), "-");
  EXPECT_TRUE(dialogs.errorReports.empty());
}

TEST_F(InputOnScreen, LeavingAnInputTableMakesComputeAvailableAgainButChoosingAModeDoesNot) {
  TypeSmallStation();
  ClickButton(Button::Button1);
  ASSERT_EQ(EnabledButtons(), (std::set<int>{2, 3, 4}));

  ClickRadio(QStringLiteral("разные"));
  // Changing the limits mode changes rbKO and the rows of SG_O (one or two), yet Compute stays
  // disabled.
  EXPECT_EQ(form.rbKO, 1);
  EXPECT_EQ(ShownRows("SG_O"), 2);
  ClickRadio(QStringLiteral("одинаковые"));
  EXPECT_EQ(form.rbKO, 0);
  EXPECT_EQ(ShownRows("SG_O"), 1);
  EXPECT_EQ(EnabledButtons(), (std::set<int>{2, 3, 4}));

  for (const char* table : {"SG_1", "SG_O", "SG_Nap"}) {
    SCOPED_TRACE(table);
    // Computing again disables Button1 before each table is tried.
    ClickButton(Button::Button1);
    ASSERT_FALSE(EnabledButtons().count(1));
    GridView& grid = Grid(table);
    // Clicking into a table and leaving without typing must still make Compute available again.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(EnabledButtons().count(1));  // entering is no change
    FocusElsewhere();
    EXPECT_TRUE(EnabledButtons().count(1));
  }
  EXPECT_TRUE(dialogs.errorReports.empty());
}

// A caption as one line, however it is wrapped.
std::string Caption(const QAbstractButton& button) {
  return button.text().replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString();
}

TEST_F(InputOnScreen, TheInputModeBoxSwitchesLoadingAndHandEditingOfTheFlows) {
  TypeInto("seNA", QStringLiteral("1"));
  TypeInto("seKRV", QStringLiteral("1"));
  // The checkbox switches between loading the flows and typing them in. Its caption changes with
  // its state, and only the checked state enables Button8.
  auto& box = static_cast<QAbstractButton&>(Control("CheckBox"));
  EXPECT_EQ(Caption(box), "Загрузить из файла");
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
  EXPECT_TRUE(box.isChecked());
  EXPECT_EQ(Caption(box), "Ручной ввод");
  EXPECT_TRUE(EnabledButtons().count(8));

  // No editor opens on a key; the cell keeps its text.
  GridView& flows = Grid("SG_1");
  // Model coordinates: row 1, column 0 of the model.
  const QModelIndex cell = flows.TableModel()->index(1, 0);
  QTest::mouseClick(flows.viewport(), Qt::LeftButton, {}, flows.visualRect(cell).center());
  QTest::keyClicks(&flows, QStringLiteral("5"));
  EXPECT_EQ(QApplication::focusWidget(), &flows);
  EXPECT_EQ(form.SG_1.Cell(1, 1), "");

  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
  EXPECT_FALSE(box.isChecked());
  EXPECT_FALSE(EnabledButtons().count(8));
  TypeIntoCell("SG_1", 1, 1, QStringLiteral("5"));
  EXPECT_EQ(form.SG_1.Cell(1, 1), "5");
}

TEST_F(InputOnScreen, ShowingAPageRunsItsShowHandler) {
  TypeInto("seNA", QStringLiteral("3"));
  ClickTab(TabSheet2);
  EXPECT_EQ(form.ActivePage, TabSheet2);
  EXPECT_EQ(ShownRows("SG_3"), 4);
  EXPECT_EQ(Heading("SG_3", Qt::Horizontal, 0), "Мощность N-го агрегата");
  EXPECT_EQ(Heading("SG_3", Qt::Vertical, 3), "Сумма:");

  // Back on the first page its show handler writes the headings again.
  form.SG_O.SetCell(1, 0, "x");
  ClickTab(TabSheet1);
  EXPECT_EQ(form.ActivePage, TabSheet1);
  EXPECT_EQ(Heading("SG_O", Qt::Horizontal, 0), "Pmin");

  ClickTab(TabSheet4);
  EXPECT_EQ(form.ActivePage, TabSheet4);
  EXPECT_TRUE(Control("Chart1").isVisible());
}

}  // namespace
}  // namespace hydro::testing
