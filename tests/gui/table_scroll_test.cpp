#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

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

}  // namespace
}  // namespace hydro::testing
