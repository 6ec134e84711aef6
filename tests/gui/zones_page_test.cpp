// The page "Зоны и ремонт" as the user works it, and unit 1's zones on the
// charts of the page "Графики".
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QGraphicsRectItem>
#include <QGroupBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>

#include "charts/gui/chart_widget.h"
#include "main_window_fixture.h"

namespace hydro::testing {
namespace {

class ZonesPageOnScreen : public MainWindowOnScreen {
 protected:
  QTableWidget& Marks() const {
    auto* marks = qobject_cast<QTableWidget*>(&Control("RepairMarks"));
    if (marks == nullptr) throw std::runtime_error("RepairMarks");
    return *marks;
  }
  // The check box of unit u.
  QCheckBox& Mark(int u) const {
    auto* box = qobject_cast<QCheckBox*>(Marks().cellWidget(u - 1, 1));
    if (box == nullptr) throw std::runtime_error("no mark");
    return *box;
  }
};

// The shaded rectangles a chart shows, in its scene's coordinates.
std::vector<QRectF> ShownBands(ChartWidget& chart) {
  chart.Sync();
  QCoreApplication::sendPostedEvents();
  std::vector<QRectF> bands;
  for (QGraphicsRectItem* item : chart.BandItems())
    if (item->isVisible()) bands.push_back(item->mapRectToScene(item->rect()));
  return bands;
}

TEST_F(ZonesPageOnScreen, StandsBesideTheOtherPagesWithTheMarksTheZonesAndWhatTheyMean) {
  TypeInto("seNA", QStringLiteral("3"));
  ClickTab(TabSheet5);
  EXPECT_EQ(form.ActivePage, TabSheet5);
  const std::pair<const char*, QRect> places[] = {{"GroupBox13", {8, 8, 290, 569}},
                                                  {"GroupBox14", {306, 8, 400, 569}},
                                                  {"GroupBox15", {714, 8, 559, 569}}};
  for (const auto& [name, place] : places) EXPECT_EQ(Control(name).geometry(), place) << name;
  const QRect zones = Control("SG_Z").geometry();
  EXPECT_GT(zones.top(), Control("ZoneAdd").geometry().bottom());
  EXPECT_TRUE(Control("GroupBox14").rect().contains(zones));
  EXPECT_EQ(Heading("SG_Z", Qt::Horizontal, 0), "Агрегат");
  EXPECT_EQ(Heading("SG_Z", Qt::Horizontal, 2), "До, кВт");
  EXPECT_EQ(ShownRows("SG_Z"), 1);
  ASSERT_EQ(Marks().rowCount(), 3);
  EXPECT_EQ(Marks().item(2, 0)->text().toStdString(), "3");
  EXPECT_EQ(Mark(3).text().toStdString(), "в ремонте");
  Snapshot("zones_page_empty");
}

TEST_F(ZonesPageOnScreen, MarksZonesAndTheirRowsAreEditedAsTheUserDoes) {
  TypeInto("seNA", QStringLiteral("3"));
  ClickTab(TabSheet5);
  QTest::mouseClick(&Mark(2), Qt::LeftButton);
  EXPECT_EQ(form.RepairMarks, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(Mark(2).isChecked());

  TypeIntoCell("SG_Z", 0, 1, QStringLiteral("1"));
  TypeIntoCell("SG_Z", 1, 1, QStringLiteral("20000.5x"));  // the numeric key filter
  TypeIntoCell("SG_Z", 2, 1, QStringLiteral("40000"));
  QTest::mouseClick(&Control("ZoneAdd"), Qt::LeftButton);
  EXPECT_EQ(ShownRows("SG_Z"), 2);
  EXPECT_EQ(Grid("SG_Z").currentIndex().row(), 1);  // the new row, ready for typing
  TypeIntoCell("SG_Z", 0, 2, QStringLiteral("3"));
  TypeIntoCell("SG_Z", 1, 2, QStringLiteral("0"));
  TypeIntoCell("SG_Z", 2, 2, QStringLiteral("5000"));
  QTest::mouseClick(&Control("ZoneAdd"), Qt::LeftButton);
  TypeIntoCell("SG_Z", 0, 3, QStringLiteral("1"));
  TypeIntoCell("SG_Z", 1, 3, QStringLiteral("60000"));
  TypeIntoCell("SG_Z", 2, 3, QStringLiteral("70000"));
  EXPECT_EQ(Shown("SG_Z", 1, 1), "20000,5");
  Snapshot("zones_page_filled");

  // The row of the current cell goes; the rows below move up.
  TypeIntoCell("SG_Z", 1, 2, QStringLiteral("0"));
  QTest::mouseClick(&Control("ZoneDelete"), Qt::LeftButton);
  EXPECT_EQ(ShownRows("SG_Z"), 2);
  EXPECT_EQ(Shown("SG_Z", 0, 2), "1");
  EXPECT_EQ(Shown("SG_Z", 1, 2), "60000");

  // Leaving the table makes "Вычислить" available as the other inputs do.
  form.buttons.ForwardPassDone();
  window.Refresh();
  TypeIntoCell("SG_Z", 2, 2, QStringLiteral("80000"));
  QTest::mouseClick(&Mark(1), Qt::LeftButton);
  EXPECT_EQ(form.RepairMarks, (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(window.ButtonWidget(Button::Button1)->isEnabled());
}

TEST_F(ZonesPageOnScreen, UnitOnesZonesAreShadedOnBothChartsWithinThePlot) {
  TypeSmallStation();
  ClickTab(TabSheet5);
  TypeIntoCell("SG_Z", 0, 1, QStringLiteral("1"));
  TypeIntoCell("SG_Z", 1, 1, QStringLiteral("2"));
  TypeIntoCell("SG_Z", 2, 1, QStringLiteral("8"));
  QTest::mouseClick(&Control("ZoneAdd"), Qt::LeftButton);
  TypeIntoCell("SG_Z", 0, 2, QStringLiteral("1"));
  TypeIntoCell("SG_Z", 1, 2, QStringLiteral("12"));
  TypeIntoCell("SG_Z", 2, 2, QStringLiteral("60"));  // beyond the drawn powers
  ClickTab(TabSheet1);
  ClickButton(Button::Button1);
  ClickButton(Button::Button4);
  ASSERT_EQ(form.ActivePage, TabSheet4);
  for (const char* name : {"Chart1", "Chart2"}) {
    auto& chart = dynamic_cast<ChartWidget&>(Control(name));
    const QRectF plot = chart.chart()->mapRectToScene(chart.chart()->plotArea());
    const std::vector<QRectF> bands = ShownBands(chart);
    ASSERT_EQ(bands.size(), 2u) << name;
    // The zone 2 ... 8 where the bottom axis puts those powers.
    const auto* axis = qobject_cast<QValueAxis*>(chart.chart()->axes(Qt::Horizontal).front());
    ASSERT_NE(axis, nullptr) << name;
    const double span = axis->max() - axis->min();
    EXPECT_NEAR(bands[0].left(), plot.left() + plot.width() * (2 - axis->min()) / span, 1) << name;
    EXPECT_NEAR(bands[0].width(), plot.width() * 6 / span, 1) << name;
    EXPECT_NEAR(bands[0].top(), plot.top(), 1) << name;
    EXPECT_NEAR(bands[0].height(), plot.height(), 1) << name;
    // The second is cut at the plot's right edge.
    EXPECT_NEAR(bands[1].right(), plot.right(), 1) << name;
  }
  Snapshot("zones_on_charts");

  // Unit 1 in repair: its whole characteristic is hatched besides.
  ClickTab(TabSheet5);
  QTest::mouseClick(&Mark(1), Qt::LeftButton);
  ClickTab(TabSheet1);
  ClickButton(Button::Button1);  // the mark is an input of the pass
  ClickButton(Button::Button4);
  auto& flow = dynamic_cast<ChartWidget&>(Control("Chart1"));
  ASSERT_EQ(ShownBands(flow).size(), 3u);
  EXPECT_EQ(flow.BandItems()[2]->brush().style(), Qt::BDiagPattern);
  EXPECT_EQ(flow.BandItems()[0]->brush().style(), Qt::SolidPattern);
  Snapshot("repair_on_charts");
}

}  // namespace
}  // namespace hydro::testing
