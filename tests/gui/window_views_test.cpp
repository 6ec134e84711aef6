// The views read whole: the operating chart of a large station on its page
// (plain numbers, whole titles, a legend), the day's summary within reach,
// and a window that grows with its tables and charts.
#include <QAbstractItemModel>
#include <QChart>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <map>

#include "app/gui/day_schedule_view.h"
#include "app/gui/operating_chart_view.h"
#include "main_window_fixture.h"
#include "workbook/write/operating_chart_workbook.h"

namespace hydro::testing {
namespace {

using WindowViews = MainWindowOnScreen;

constexpr int kUnits = 32;

// 32 units of 780 000 kW at a head of 85 m, five power points, flows that
// differ from unit to unit (some with a bulge), unit 1 forbidden between
// 100 000 and 250 000 kW, unit 5 in repair: a chart of 25 million kW.
void EnterLargeStation(TForm1& form) {
  form.SetSpinText(Spin::seNA, std::to_string(kUnits));
  form.SetSpinText(Spin::seKRV, "5");
  form.SetSpinText(Spin::seSHVC, "20000");
  form.ChooseLimitsMode(0);
  form.EditCell(InputTable::SG_O, 1, 1, "0");
  form.EditCell(InputTable::SG_O, 2, 1, "780000");
  form.EditCell(InputTable::SG_Nap, 1, 1, "85");
  const int power[5] = {0, 200000, 400000, 600000, 780000};
  const int flow[5] = {40, 300, 560, 830, 1100};
  for (int c = 1; c <= 5; ++c) {
    form.EditCell(InputTable::SG_1, c, 0, std::to_string(power[c - 1]));
    for (int u = 1; u <= kUnits; ++u) {
      const int bulge = u % 2 == 1 && c == 3 ? 25 : 0;
      form.EditCell(InputTable::SG_1, c, u,
                    std::to_string(flow[c - 1] * (100 + 3 * (u % 7)) / 100 + bulge));
    }
  }
  form.EditCell(InputTable::SG_Z, 0, 1, "1");
  form.EditCell(InputTable::SG_Z, 1, 1, "100000");
  form.EditCell(InputTable::SG_Z, 2, 1, "250000");
  form.SetRepairMark(5, true);
}

// The texts a chart view shows: titles, tick labels, legend entries.
QStringList VisibleTexts(QGraphicsScene& scene) {
  QStringList texts;
  for (QGraphicsItem* item : scene.items())
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
      texts << text->toPlainText();
  return texts;
}

// Every text whole and every number plain; returns how many numbers show.
int ExpectWholeTexts(const QStringList& texts) {
  static const QRegularExpression number(QStringLiteral("^-?[0-9]+([.,][0-9]+)?$"));
  int numbers = 0;
  for (const QString& text : texts) {
    EXPECT_FALSE(text.contains(QStringLiteral("...")) || text.contains(QChar(0x2026)))
        << "cut: " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("e+"))) << text.toStdString();
    numbers += number.match(text).hasMatch();
  }
  return numbers;
}

TEST_F(WindowViews, TheOperatingChartOfALargeStationReadsWhole) {
  OperatingChartView& page = *window.OperatingChartPageView();
  ClickTab(TabSheet6);
  QCoreApplication::processEvents();
  // Before a build: the title alone, no ticks of made-up numbers.
  EXPECT_EQ(ExpectWholeTexts(VisibleTexts(*page.Plot()->scene())), 0);

  window.Dispatch([this] { EnterLargeStation(form); });
  ClickTab(TabSheet1);
  ClickButton(Button::Button1);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  ClickTab(TabSheet6);
  QTest::mouseClick(page.BuildButton(), Qt::LeftButton);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  QCoreApplication::processEvents();

  const QStringList texts = VisibleTexts(*page.Plot()->scene());
  EXPECT_GE(ExpectWholeTexts(texts), 12) << texts.join(" | ").toStdString();
  for (const char* whole : {"Суммарная мощность P, кВт", "Нагрузка агрегатов P, кВт", "Q, м3/с",
                            "Суммарный расход", "Запрещённые зоны"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(whole))) << whole;
  const QLegend& legend = *page.Plot()->chart()->legend();
  EXPECT_TRUE(legend.isVisible());
  EXPECT_TRUE(page.Plot()->chart()->rect().contains(legend.geometry()));
  EXPECT_GT(legend.geometry().height(), 10);

  // The table: power once (heading the rows), units on every power heading.
  const QAbstractItemModel& table = *page.Table()->model();
  ASSERT_EQ(table.columnCount(), 2 * kUnits + 10);
  const auto heading = [&](int col) {
    return table.headerData(col, Qt::Horizontal).toString().replace('\n', ' ').toStdString();
  };
  EXPECT_EQ(heading(0), "Мощность агрегата 1, кВт");
  EXPECT_EQ(heading(1), "Расход агрегата 1, м3/с");
  EXPECT_EQ(heading(2 * kUnits), "Суммарный расход, м3/с");
  const OperatingChart& chart = *form.operatingChart.Chart();
  EXPECT_EQ(table.headerData(0, Qt::Vertical).toString().toStdString(), chart.powerText[0]);
  EXPECT_EQ(table.index(0, 0).data().toString().toStdString(),
            OperatingChartCell(chart, 0, 1));  // unit 1's load, not the power again
  auto* corner = page.Table()->findChild<QLabel*>(QStringLiteral("OperatingChartCorner"));
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->text().replace('\n', ' ').toStdString(), "Суммарная мощность, кВт");
  Snapshot("operating_chart_32_units");
}

TEST_F(WindowViews, TheDaySummaryScrollsIntoView) {
  dialogs.ChooseFileName(std::string(HYDRO_SOURCE_DIR) + "/examples/sample_day.xlsx");
  ClickButton(Button::Button14);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  ClickTab(TabSheet7);
  DayScheduleView& page = *window.DaySchedulePageView();
  QTest::mouseClick(page.PlanButton(), Qt::LeftButton);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  QCoreApplication::processEvents();
  QScrollArea& box = *page.SummaryBox();
  ASSERT_EQ(box.widget(), page.Summary());
  // Longer than its room at the starting size: the scroll bar reaches its end.
  ASSERT_GT(page.Summary()->height(), box.viewport()->height());
  EXPECT_TRUE(box.verticalScrollBar()->isVisible());
  EXPECT_EQ(box.verticalScrollBar()->maximum(),
            page.Summary()->height() - box.viewport()->height());
  // Every heading of the units' table whole.
  const QHeaderView& header = *page.UnitsTable()->horizontalHeader();
  for (int col = 0; col < header.count(); ++col) {
    const QString text = page.UnitsTable()->horizontalHeaderItem(col)->text();
    int widest = 0;
    for (const QString& line : text.split('\n'))
      widest = std::max(widest, header.fontMetrics().horizontalAdvance(line));
    EXPECT_LE(widest, header.sectionSize(col)) << text.toStdString();
    EXPECT_LE(header.sectionViewportPosition(col) + header.sectionSize(col),
              header.viewport()->width())
        << text.toStdString();
  }
  Snapshot("day_summary");
}

TEST_F(WindowViews, TheWindowGrowsAndItsTablesAndChartsWithIt) {
  EXPECT_EQ(window.minimumSize(), QSize(1288, 647));
  EXPECT_GT(window.maximumWidth(), 1288);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  // Each control, the page it is on, and whether it grows wider and higher.
  struct Growing {
    const char* name;
    int page;
    bool wider;
    bool higher;
  };
  const Growing controls[] = {
      {"SG_1", TabSheet1, true, true},
      {"SG_2", TabSheet1, false, true},
      {"SG_3", TabSheet2, true, true},
      {"ScrollBox", TabSheet3, true, true},
      {"Chart1", TabSheet4, true, true},
      {"Chart2", TabSheet4, true, true},
      {"SG_Z", TabSheet5, true, true},
      {"RepairMarks", TabSheet5, false, true},
      {"OperatingChartPlot", TabSheet6, true, true},
      {"OperatingChartTable", TabSheet6, true, true},
      {"DayPlanTable", TabSheet7, true, true},
  };
  const auto sizes = [&] {
    std::map<std::string, QSize> shown;
    for (const Growing& c : controls) {
      ClickTab(c.page);
      QCoreApplication::processEvents();
      shown[c.name] = Control(c.name).size();
    }
    return shown;
  };
  const std::map<std::string, QSize> designed = sizes();
  window.resize(1600, 900);
  const std::map<std::string, QSize> grown = sizes();
  for (const Growing& c : controls) {
    const QSize from = designed.at(c.name), to = grown.at(c.name);
    EXPECT_EQ(to.width() > from.width(), c.wider) << c.name;
    EXPECT_EQ(to.height() > from.height(), c.higher) << c.name;
  }
  EXPECT_EQ(Control("StatusBar").geometry(), QRect(0, 900 - 23, 1600, 23));
  EXPECT_EQ(Control("StationBar").geometry().bottomRight(),
            Control("GroupBox2").geometry().bottomRight() + QPoint(352, 0));
  Snapshot("window_large");

  // Back at the starting size, every control stands where it was designed.
  window.resize(1288, 647);
  EXPECT_EQ(sizes(), designed);
  ClickTab(TabSheet1);
  EXPECT_EQ(Control("GroupBox2").geometry(), QRect(8, 248, 913, 329));
  EXPECT_EQ(Control("StationBar").geometry(), QRect(928, 521, 345, 56));
}

}  // namespace
}  // namespace hydro::testing
