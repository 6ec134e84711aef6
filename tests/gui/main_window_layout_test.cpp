/*
 * Pins down the window's layout on the offscreen platform. It checks the designed size and
 * centring, each control's place relative to its parent, the tables that fill their group boxes,
 * and the font of the window and its pages. It checks the four status bar panels, that button
 * captions fit, each table's column widths, edit and sizing settings, and the stage tables side by
 * side in a scroll area. Geometries are compared exactly, so any change of layout or font shows
 * here.
 */
#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>

#include "main_window_fixture.h"

namespace hydro::testing {
namespace {

using WindowLayout = MainWindowOnScreen;

TEST_F(WindowLayout, EveryControlStandsAtItsPlace) {
  // Opens at its designed size, the least it can be made (window_views_test
  // enlarges it).
  EXPECT_EQ(window.size(), QSize(1288, 647));
  EXPECT_EQ(window.minimumSize(), QSize(1288, 647));
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  // The window opens centred in the screen's available area.
  const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE((window.frameGeometry().center() - screenCentre).manhattanLength(), 2);  // rounding

  // The results of the first page give their lowest 62 pixels to the station
  // file's commands (StationBar), which stand there rather than over the tabs.
  const std::pair<const char*, QRect> places[] = {
      {"StationBar", {928, 521, 345, 56}}, {"PageControl1", {0, 0, 1288, 624}},
      {"GroupBox1", {8, 8, 121, 49}},      {"seNA", {16, 16, 89, 26}},
      {"GroupBox6", {8, 64, 121, 49}},     {"seKRV", {16, 16, 89, 26}},
      {"GroupBox3", {8, 120, 121, 121}},   {"Button1", {13, 18, 90, 20}},
      {"Button4", {13, 42, 90, 20}},       {"Button2", {13, 66, 90, 20}},
      {"Button3", {13, 90, 90, 20}},       {"GroupBox2", {8, 248, 913, 329}},
      {"GroupBox5", {136, 8, 785, 233}},   {"seSHVC", {8, 31, 145, 26}},
      {"rbKO", {8, 59, 145, 54}},          {"GroupBox11", {8, 120, 145, 105}},
      {"CheckBox", {19, 24, 104, 41}},     {"Button8", {25, 68, 83, 25}},
      {"GroupBox12", {160, 16, 218, 209}}, {"GroupBox10", {384, 16, 393, 209}},
      {"GroupBox4", {928, 8, 345, 507}},   {"GroupBox7", {312, 24, 209, 65}},
      {"eRM", {16, 24, 177, 24}},          {"GroupBox8", {544, 24, 433, 65}},
      {"Button5", {16, 24, 130, 25}},      {"Button6", {152, 24, 130, 25}},
      {"Button7", {288, 24, 130, 25}},     {"GroupBox9", {312, 104, 665, 457}},
      {"SG_3", {16, 24, 633, 409}},        {"Chart1", {2, 2, 638, 539}},
      {"Chart2", {640, 2, 638, 539}},      {"Button9", {13, 8, 180, 25}},
      {"Button10", {208, 8, 180, 25}},     {"Button11", {408, 8, 205, 25}},
      {"Button12", {632, 8, 205, 25}},     {"StatusBar", {0, 624, 1288, 23}},
  };
  // geometry() is relative to the parent: seNA at (16, 16) lies inside GroupBox1, not in the
  // window.
  for (const auto& [name, place] : places) EXPECT_EQ(Control(name).geometry(), place) << name;
  EXPECT_EQ(Control("Label1").pos(), QPoint(8, 16));

  // Filling controls: the tables fill their groups below the caption.
  const std::pair<const char*, const char*> fills[] = {
      {"SG_Nap", "GroupBox12"}, {"SG_O", "GroupBox10"}, {"SG_2", "GroupBox4"}};
  for (const auto& [table, group] : fills) {
    // rect() is in the group's own coordinates, the same system in which the child table's
    // geometry is given.
    const QRect inside = Control(group).rect();
    const QRect place = Control(table).geometry();
    EXPECT_TRUE(inside.contains(place)) << table;
    // The table may leave 4 pixels of width and 24 pixels of height (the caption) unfilled.
    EXPECT_GE(place.width(), inside.width() - 4) << table;
    EXPECT_GE(place.height(), inside.height() - 24) << table;
  }
  // The caption line along the top of GroupBox2, the flows table below it.
  const QRect caption = Control("StaticText1").geometry();
  EXPECT_EQ(caption.height(), 20);
  // QRect::bottom() is top + height − 1, so the table starts on the first pixel below the 20-pixel
  // caption.
  EXPECT_EQ(Control("SG_1").geometry().top(), caption.bottom() + 1);
  EXPECT_EQ(qobject_cast<QLabel*>(&Control("StaticText1"))->alignment(), Qt::AlignCenter);

  // The buttons' bar along the bottom of the charts page, below the charts.
  ClickTab(TabSheet4);
  const QRect bar = Control("Panel6").geometry();
  EXPECT_EQ(bar.height(), 41);
  // The bar ends 2 pixels above the bottom of Panel4.
  EXPECT_EQ(bar.bottom(), Control("Panel4").rect().bottom() - 2);
  EXPECT_GT(bar.top(), Control("Chart1").geometry().bottom());
}

TEST_F(WindowLayout, FontsOfTheWindowItsPagesAndTheStatusBar) {
  const std::pair<const char*, int> fonts[] = {
      {"Form1", 19},     {"TabSheet1", 13}, {"TabSheet2", 13}, {"Panel3", 13},      {"Panel6", 13},
      {"TabSheet4", 19}, {"StatusBar", 16}, {"GroupBox1", 13}, {"StatusPanel0", 16}};
  for (const auto& [name, pixels] : fonts) {
    // The window is not its own child, so its font is read directly rather than through Control.
    const QFont font = name == std::string("Form1") ? window.font() : Control(name).font();
    EXPECT_EQ(font.family().toStdString(), "Courier New") << name;
    EXPECT_EQ(font.pixelSize(), pixels) << name;
    EXPECT_TRUE(font.bold()) << name;
  }
}

TEST_F(WindowLayout, StatusBarPanels) {
  // The panels lie one after the other: left edges 0, 200, 400 and 900, all 23 pixels high.
  const int widths[] = {200, 200, 500, 50};
  const Qt::Alignment alignments[] = {Qt::AlignCenter, Qt::AlignCenter,
                                      Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter};
  int left = 0;
  for (int i = 0; i < 4; ++i) {
    auto* panel = window.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
    ASSERT_NE(panel, nullptr) << i;
    EXPECT_EQ(panel->geometry(), QRect(left, 0, widths[i], 23)) << i;
    EXPECT_EQ(panel->alignment(), alignments[i]) << i;
    left += widths[i];
  }
}

TEST_F(WindowLayout, CaptionsFitTheirControls) {
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (button->text().isEmpty()) continue;
    const QSize needed = button->sizeHint();
    // The height may exceed the hint by 4 pixels or less; each line of a wrapped caption must fit
    // the full width.
    EXPECT_LE(needed.height(), button->height() + 4) << button->text().toStdString();
    for (const QString& line : button->text().split(QLatin1Char('\n')))
      EXPECT_LE(button->fontMetrics().horizontalAdvance(line), button->width())
          << line.toStdString();
  }
  const auto& box = static_cast<const QAbstractButton&>(Control("CheckBox"));
  // For the checkbox, the text must fit the width left beside its indicator.
  const int indicator = box.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box);
  for (const QString& line : box.text().split(QLatin1Char('\n')))
    EXPECT_LE(box.fontMetrics().horizontalAdvance(line), box.width() - indicator)
        << line.toStdString();
}

TEST_F(WindowLayout, TableSettings) {
  // The window lays itself out between the two counts, as it does for a user.
  TypeInto("seNA", QStringLiteral("2"));
  // Events are processed between the two counts so that the window lays itself out after the first
  // one.
  QCoreApplication::processEvents();
  TypeInto("seKRV", QStringLiteral("2"));
  struct Settings {
    const char* name;
    int colWidth;
    bool editable;
    bool userSizing;
  };
  const Settings tables[] = {{"SG_1", 120, true, true},
                             {"SG_O", 120, true, false},
                             {"SG_Nap", 90, true, false},
                             {"SG_2", 75, false, false},
                             {"SG_3", 200, false, false}};
  for (const Settings& t : tables) {
    SCOPED_TRACE(t.name);
    GridView& grid = Grid(t.name);
    EXPECT_EQ(grid.columnWidth(0), t.colWidth);
    EXPECT_EQ(grid.rowHeight(0), 24);
    // An editable table has edit triggers and moves between cells with Tab. A read-only one has
    // neither.
    EXPECT_EQ(grid.editTriggers() != QAbstractItemView::NoEditTriggers, t.editable);
    EXPECT_EQ(grid.tabKeyNavigation(), t.editable);
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(0) == QHeaderView::Interactive,
              t.userSizing);
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::ContiguousSelection);
  }
  // Heading columns are as wide as a column, heading rows as high as a row,
  // and the cells begin beside them, not under them.
  QCoreApplication::processEvents();
  for (const char* name : {"SG_1", "SG_O", "SG_Nap", "SG_2"}) {
    GridView& grid = Grid(name);
    const QRect cells = grid.viewport()->geometry();
    if (grid.verticalHeader()->isVisible()) {
      // right() is inclusive, so the cells begin on the pixel after the vertical header.
      EXPECT_EQ(cells.left(), grid.verticalHeader()->geometry().right() + 1) << name;
    }
    if (grid.horizontalHeader()->isVisible()) {
      EXPECT_EQ(cells.top(), grid.horizontalHeader()->geometry().bottom() + 1) << name;
    }
  }
  EXPECT_EQ(Grid("SG_1").verticalHeader()->width(), 120);
  EXPECT_EQ(Grid("SG_Nap").verticalHeader()->width(), 90);
  EXPECT_EQ(Grid("SG_2").horizontalHeader()->height(), 24);
}

TEST_F(WindowLayout, StageTablesStandSideBySideInTheScrollBox) {
  // Four units give three stage tables, wider together than the page.
  window.Dispatch([this] {
    form.SetSpinText(Spin::seNA, "4");
    form.SetSpinText(Spin::seKRV, "2");
    form.SetSpinText(Spin::seSHVC, "10");
    form.ChooseLimitsMode(0);
    form.EditCell(InputTable::SG_O, 1, 1, "0");
    form.EditCell(InputTable::SG_O, 2, 1, "10");
    form.EditCell(InputTable::SG_Nap, 1, 1, "50");
    for (int c = 1; c <= 2; ++c) {
      form.EditCell(InputTable::SG_1, c, 0, std::to_string(10 * (c - 1)));
      for (int u = 1; u <= 4; ++u) form.EditCell(InputTable::SG_1, c, u, std::to_string(c + u));
    }
  });
  ClickButton(Button::Button1);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  ClickTab(TabSheet3);
  for (int k = 1; k <= 3; ++k) {
    const std::string name = "STG" + std::to_string(k);
    GridView& stage = Grid(name.c_str());
    // x = 440(k + 1) − 872 gives 8, 448 and 888: the 430-pixel tables leave 10-pixel gaps.
    EXPECT_EQ(stage.geometry(), QRect(440 * (k + 1) - 872, 8, 430, 440)) << name;
    EXPECT_EQ(stage.columnWidth(0), 100) << name;
    EXPECT_EQ(stage.horizontalHeader()->height(), 48) << name;
    EXPECT_EQ(stage.editTriggers(), QAbstractItemView::NoEditTriggers) << name;
  }
  auto& box = static_cast<QScrollArea&>(Control("ScrollBox"));
  EXPECT_EQ(box.frameShape(), QFrame::NoFrame);
  QCoreApplication::processEvents();  // the scroll bars show once laid out
  EXPECT_TRUE(box.horizontalScrollBar()->isVisible());
  EXPECT_FALSE(box.verticalScrollBar()->isVisible());
  // After scrolling fully right, the content widget's position is negative. Translating STG3's
  // geometry by it gives viewport coordinates, where STG3's top-right corner must lie inside the
  // viewport.
  box.horizontalScrollBar()->setValue(box.horizontalScrollBar()->maximum());
  EXPECT_TRUE(box.viewport()->rect().contains(
      Grid("STG3").geometry().translated(box.widget()->pos()).topRight()));
}

}  // namespace
}  // namespace hydro::testing
