#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <string>

#include "main_window_fixture.h"

namespace hydro::testing {
namespace {

using TableScrolling = MainWindowOnScreen;

QStyleOptionSlider OptionOf(const QScrollBar& bar) {
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.subControls = QStyle::SC_All;
  option.orientation = bar.orientation();
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  option.sliderPosition = bar.sliderPosition();
  option.sliderValue = bar.value();
  option.singleStep = bar.singleStep();
  option.pageStep = bar.pageStep();
  if (bar.orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  return option;
}

QRect PartOf(const QScrollBar& bar, QStyle::SubControl part) {
  const QStyleOptionSlider option = OptionOf(bar);
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

// What a scroll bar of that state looks like when nothing paints over it.
QImage PlainScrollBar(const QScrollBar& bar) {
  // In the same window, so that it is drawn as active as the bar is.
  QScrollBar twin(bar.orientation(), bar.window());
  twin.setStyle(bar.style());
  twin.setPalette(bar.palette());
  twin.setRange(bar.minimum(), bar.maximum());
  twin.setPageStep(bar.pageStep());
  twin.setValue(bar.value());
  twin.resize(bar.size());
  return twin.grab().toImage();
}

TEST_F(TableScrolling, ScrollBarsShowHandleAndArrowsAndScrollWithTheMouse) {
  TypeInto("seNA", QStringLiteral("100"));
  FocusElsewhere();
  QCoreApplication::processEvents();

  for (const char* name : {"SG_1", "SG_O", "SG_Nap"}) {
    SCOPED_TRACE(name);
    QScrollBar& bar = *Grid(name).verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.isVisible(); }, 2000));
    EXPECT_GT(PartOf(bar, QStyle::SC_ScrollBarSlider).height(), 0);
    EXPECT_GT(PartOf(bar, QStyle::SC_ScrollBarAddLine).height(), 0);
    EXPECT_EQ(bar.grab().toImage(), PlainScrollBar(bar)) << "something paints over it";
  }

  GridView& grid = Grid("SG_O");
  QScrollBar& bar = *grid.verticalScrollBar();
  ASSERT_EQ(bar.value(), 0);
  // The arrow steps one row, the groove below the handle a page.
  QTest::mouseClick(&bar, Qt::LeftButton, {}, PartOf(bar, QStyle::SC_ScrollBarAddLine).center());
  EXPECT_EQ(bar.value(), 1);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, PartOf(bar, QStyle::SC_ScrollBarAddPage).center());
  EXPECT_EQ(bar.value(), 1 + bar.pageStep());

  // Dragging the handle to the end of its groove shows the last unit.
  const QPoint grip = PartOf(bar, QStyle::SC_ScrollBarSlider).center();
  const QPoint end(grip.x(), PartOf(bar, QStyle::SC_ScrollBarGroove).bottom());
  QTest::mousePress(&bar, Qt::LeftButton, {}, grip);
  for (int step = 1; step <= 4; ++step) QTest::mouseMove(&bar, grip + (end - grip) * step / 4);
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, end);
  EXPECT_EQ(bar.value(), bar.maximum());
  const QModelIndex last = grid.model()->index(grid.model()->rowCount() - 1, 0);
  EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualRect(last)));
  EXPECT_EQ(Heading("SG_O", Qt::Vertical, 99), "100");
  Snapshot("sg_o_scrolled_to_unit_100");
}

// A station of 100 units and 1001 power points: the power of point c is
// c - 1, unit u's flow at point c is u * 10000 + c.
class LargeFlowTable : public MainWindowOnScreen {
 protected:
  LargeFlowTable() {
    window.Dispatch([&] {
      form.SetSpinText(Spin::seNA, "100");
      form.SetSpinText(Spin::seKRV, "1001");
      for (int c = 1; c <= 1001; ++c) {
        form.EditCell(InputTable::SG_1, c, 0, std::to_string(c - 1));
        for (int u : {1, 2, 50, 51, 99, 100})
          form.EditCell(InputTable::SG_1, c, u, std::to_string(u * 10000 + c));
      }
    });
    QCoreApplication::processEvents();
  }

  GridView& grid = Grid("SG_1");
  QScrollBar& rows = *grid.verticalScrollBar();
  QScrollBar& cols = *grid.horizontalScrollBar();

  // Where the view shows the cell (col, row) of SG_1 (table coordinates),
  // in its viewport.
  QRect Place(int col, int row) const { return grid.visualRect(grid.model()->index(row, col - 1)); }
  bool InView(int col, int row) const { return grid.viewport()->rect().contains(Place(col, row)); }
  QModelIndex Cell(int col, int row) const { return grid.model()->index(row, col - 1); }
  void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    QCoreApplication::processEvents();
  }
};

TEST_F(LargeFlowTable, ThePowerRowStaysAboveTheFlowsInStepWithTheUnitColumn) {
  ASSERT_TRUE(grid.FirstRowFrozen());
  ASSERT_EQ(grid.model()->rowCount(), 101);
  ASSERT_EQ(grid.model()->columnCount(), 1001);
  const int rowHeight = grid.rowHeight(0);

  for (const int value : {1, 37, rows.maximum()}) {
    SCOPED_TRACE(value);
    rows.setValue(value);
    cols.setValue(value == 1 ? 0 : cols.maximum());
    QCoreApplication::processEvents();
    const int col = grid.columnAt(grid.viewport()->width() / 2) + 1;
    // The power row at the top, the flows of the rows below the scrolled
    // ones right under it, in the same columns.
    EXPECT_EQ(Place(col, 0).top(), 0);
    EXPECT_EQ(Place(col, value + 1).top(), rowHeight);
    EXPECT_EQ(Place(col, 0).left(), Place(col, value + 1).left());
    EXPECT_FALSE(InView(col, value)) << "the row above is scrolled away";
    EXPECT_EQ(grid.model()->data(Cell(col, 0)).toString().toStdString(), std::to_string(col - 1));
    // The unit column: "Номер агрегата" beside the power row, unit numbers
    // beside their flows.
    QHeaderView& units = *grid.verticalHeader();
    EXPECT_EQ(units.logicalIndexAt(rowHeight / 2), 0);
    EXPECT_EQ(units.sectionViewportPosition(0), 0);
    EXPECT_EQ(units.logicalIndexAt(rowHeight * 3 / 2), value + 1);
    EXPECT_EQ(Heading("SG_1", Qt::Vertical, 0), "Номер агрегата");
  }
  // At the end of the scroll the last unit is in view whole.
  EXPECT_TRUE(InView(1001, 100));
  EXPECT_EQ(Heading("SG_1", Qt::Vertical, 100), "100");
  Snapshot("sg1_100_units_1001_points_scrolled");

  // Back at the top the rows are in their order.
  rows.setValue(0);
  QCoreApplication::processEvents();
  for (int row = 0; row < 3; ++row) EXPECT_EQ(Place(1, row).top(), row * rowHeight);
}

TEST_F(LargeFlowTable, TypingIntoThePowerRowAndIntoAFlowLandsInTheirCells) {
  rows.setValue(60);
  QCoreApplication::processEvents();
  TypeIntoCell("SG_1", 5, 0, QStringLiteral("1.5x"));  // the key filter: a comma, no letter
  EXPECT_EQ(form.SG_1.Cell(5, 0), "1,5");
  EXPECT_EQ(rows.value(), 60) << "the power row is typed into where it stands";
  EXPECT_EQ(Place(5, 0).top(), 0);
  TypeIntoCell("SG_1", 5, 61, QStringLiteral("77"));
  EXPECT_EQ(form.SG_1.Cell(5, 61), "77");
  EXPECT_EQ(form.SG_1.Cell(5, 0), "1,5");
  EXPECT_EQ(rows.value(), 60);
  // A double click opens the power cell's editor too.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Place(7, 0).center());
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, Place(7, 0).center());
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("6"));
  EXPECT_TRUE(Place(7, 0).contains(editor->geometry().center()));
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("8"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(form.SG_1.Cell(7, 0), "8");
}

TEST_F(LargeFlowTable, TheKeysWalkTheRowsInTheirOrderAcrossThePowerRow) {
  rows.setValue(50);
  QCoreApplication::processEvents();
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Place(3, 51).center());
  ASSERT_EQ(grid.currentIndex(), Cell(3, 51));
  // Up goes to the row above, scrolled back under the power row.
  Key(Qt::Key_Up);
  EXPECT_EQ(grid.currentIndex(), Cell(3, 50));
  EXPECT_EQ(Place(3, 50).top(), grid.rowHeight(0));
  EXPECT_EQ(Place(3, 0).top(), 0);
  // What is typed then goes into that row.
  Key(Qt::Key_4);
  Key(Qt::Key_Return);
  EXPECT_EQ(form.SG_1.Cell(3, 50), "4");

  // Ctrl+Home reaches the first cells, Down from the power row the first unit.
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(grid.currentIndex(), Cell(1, 0));
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  EXPECT_EQ(grid.currentIndex(), Cell(2, 1));
  Key(Qt::Key_Up);
  EXPECT_EQ(grid.currentIndex(), Cell(2, 0));
  Key(Qt::Key_9);
  Key(Qt::Key_Return);
  EXPECT_EQ(form.SG_1.Cell(2, 0), "9");

  // Tab at the end of the power row goes on to the first unit's row.
  Key(Qt::Key_End);
  EXPECT_EQ(grid.currentIndex(), Cell(1001, 0));
  Key(Qt::Key_Tab);
  EXPECT_EQ(grid.currentIndex(), Cell(1, 1));
  Key(Qt::Key_Backtab);
  EXPECT_EQ(grid.currentIndex(), Cell(1001, 0));

  // From the power row down to the last unit and back, one row at a time.
  Key(Qt::Key_Home);
  for (int row = 1; row <= 100; ++row) Key(Qt::Key_Down);
  EXPECT_EQ(grid.currentIndex(), Cell(1, 100));
  EXPECT_TRUE(InView(1, 100));
  EXPECT_EQ(Place(1, 0).top(), 0);
  for (int row = 99; row >= 0; --row) {
    Key(Qt::Key_Up);
    ASSERT_EQ(grid.currentIndex(), Cell(1, row));
    ASSERT_TRUE(InView(1, row)) << row;
  }
  EXPECT_EQ(rows.value(), 0);
}

TEST_F(LargeFlowTable, SelectionsSpanTheRowsBetweenInTheirOrder) {
  rows.setValue(50);
  QCoreApplication::processEvents();
  // From the power row to a unit below: the rows between are taken, also
  // those scrolled away.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Place(2, 0).center());
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, Place(3, 55).center());
  const QModelIndexList chosen = grid.selectionModel()->selectedIndexes();
  EXPECT_EQ(chosen.size(), 2 * 56);
  EXPECT_TRUE(grid.selectionModel()->isSelected(Cell(2, 10)));
  EXPECT_TRUE(grid.selectionModel()->isSelected(Cell(3, 0)));
  EXPECT_FALSE(grid.selectionModel()->isSelected(Cell(3, 56)));
  // Shift+Down from the power row takes it and the first unit only.
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 2);
  EXPECT_TRUE(grid.selectionModel()->isSelected(Cell(1, 1)));
}

}  // namespace
}  // namespace hydro::testing
