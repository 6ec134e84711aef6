// The page "Режимная карта" on screen: built after "Вычислить", its table made
// from the chart, its pointer tip, its workbook and picture.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/gui/operating_chart_view.h"
#include "app/results_save_command.h"
#include "charts/gui/operating_chart_picture.h"
#include "main_window_fixture.h"

namespace hydro::testing {
namespace {

using OperatingChartOnScreen = MainWindowOnScreen;

TEST_F(OperatingChartOnScreen, IsBuiltAfterThePassShownAsTableAndChartAndSaved) {
  OperatingChartView& page = *window.OperatingChartPageView();
  EXPECT_FALSE(page.BuildButton()->isEnabled());
  TypeSmallStation();
  ClickButton(Button::Button1);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  ClickTab(TabSheet6);
  EXPECT_EQ(form.ActivePage, TabSheet6);
  EXPECT_TRUE(page.BuildButton()->isEnabled());
  EXPECT_FALSE(page.SaveWorkbookButton()->isEnabled());
  QTest::mouseClick(page.BuildButton(), Qt::LeftButton);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  EXPECT_TRUE(page.SaveWorkbookButton()->isEnabled());
  EXPECT_TRUE(page.SavePictureButton()->isEnabled());

  // The levels 40 ... 10 with the backward pass's loads (see TypeSmallStation).
  QAbstractItemModel& table = *page.Table()->model();
  ASSERT_EQ(table.rowCount(), 4);
  // The level's power heads its row, the workbook's other columns follow.
  ASSERT_EQ(table.columnCount(), 2 * 2 + 10);
  auto cell = [&](int row, int col) {
    return table.index(row, col).data().toString().toStdString();
  };
  EXPECT_EQ(table.headerData(0, Qt::Vertical).toString().toStdString(), "40");
  EXPECT_EQ(cell(1, 0), "10");  // unit 1 at 30
  EXPECT_EQ(cell(1, 2), "20");  // unit 2 at 30
  EXPECT_EQ(cell(1, 4), "26");  // the total flow
  EXPECT_EQ(cell(3, 9), "1");   // one unit runs at 10
  EXPECT_EQ(table.headerData(9, Qt::Horizontal).toString().replace('\n', ' ').toStdString(),
            "Агрегатов в работе");

  // The pointer over the middle of the plot names the level nearest to it.
  QChart* plot = page.Plot()->chart();
  const QRectF area = plot->plotArea();
  const QPointF at = plot->mapToPosition(QPointF(29, 1), plot->series().front());
  const QPoint inView = page.Plot()->mapFromScene(plot->mapToScene(at));
  ASSERT_TRUE(area.contains(at));
  const std::string tip = page.Plot()->TipAt(inView).toStdString();
  EXPECT_NE(tip.find("Суммарная мощность: 30"), std::string::npos) << tip;
  EXPECT_NE(tip.find("Агрегат 2: 20, 16 м3/с"), std::string::npos) << tip;
  Snapshot("5_operating_chart");

  const QTemporaryDir dir;  // of its own: the saves ask before replacing a file
  const QString folder = dir.path();
  dialogs.ChooseFileName((folder + "/chart.xlsx").toStdString());
  QTest::mouseClick(page.SaveWorkbookButton(), Qt::LeftButton);
  ASSERT_FALSE(dialogs.informations.empty());
  EXPECT_EQ(dialogs.informations.back().text, kSaved);
  EXPECT_TRUE(QFile::exists(folder + "/chart.xlsx"));
  dialogs.ChooseFileName((folder + "/chart.png").toStdString());
  QTest::mouseClick(page.SavePictureButton(), Qt::LeftButton);
  ASSERT_TRUE(dialogs.errorReports.empty()) << dialogs.errorReports[0];
  QFile png(folder + "/chart.png");
  ASSERT_TRUE(png.open(QIODevice::ReadOnly));
  EXPECT_EQ(png.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));

  // "Очистить" takes the chart away with the results.
  ClickTab(TabSheet1);
  ClickButton(Button::Button2);
  EXPECT_EQ(table.rowCount(), 0);
  EXPECT_FALSE(page.BuildButton()->isEnabled());
  EXPECT_FALSE(page.SaveWorkbookButton()->isEnabled());
}

// Two units at the levels 40, 30, 20, 10 (as SG_2 lists them): unit 1 at 20,
// 10, 0, 10 and unit 2 at 20, 20, 20, 0; unit 1 may not run between 5 and 15.
OperatingChart TwoUnitsWithAZone(bool zone) {
  OperatingChart c;
  c.units = 2;
  c.powerText = {"40", "30", "20", "10"};
  c.power = {40, 30, 20, 10};
  c.load = {20, 20, 10, 20, 0, 20, 10, 0};
  c.flow = {20, 16, 10, 16, 0, 16, 10, 0};
  c.flowSum = {36, 26, 16, 10};
  c.efficiency.assign(4, std::nullopt);
  c.equalFlow = {36.0, 29.0, 22.0, 16.0};
  c.fewest.assign(4, std::nullopt);
  c.restrictions.resize(2);
  if (zone) c.restrictions[0].zones = {{5, 15}};
  return c;
}

TEST(OperatingChartPicture, ShadesAUnitsForbiddenZoneInItsBand) {
  const OperatingChartDrawing d = DrawOperatingChart(TwoUnitsWithAZone(true), 1280);
  ASSERT_EQ(d.zones.size(), 1u);
  const OperatingChartDrawing::ZoneStrip& strip = d.zones[0];
  EXPECT_EQ(strip.unit, 1);
  // By power 10, 20, 30, 40: the band of unit 1 from 0 to its load; the strip
  // from min(load, 5) to min(load, 15). At 30 and 10 the load 10 ends inside it.
  const double lower[] = {5, 0, 5, 5}, upper[] = {10, 0, 10, 15};
  ASSERT_EQ(strip.lower.size(), 4u);
  ASSERT_EQ(strip.upper.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(strip.lower[k].x, 10.0 * (k + 1));
    EXPECT_EQ(strip.lower[k].y, lower[k]) << k;
    EXPECT_EQ(strip.upper[k].y, upper[k]) << k;
  }
  EXPECT_TRUE(DrawOperatingChart(TwoUnitsWithAZone(false), 1280).zones.empty());

  // The picture with the zone differs from the one without it, and only a
  // little: a light hatching over part of unit 1's band.
  const QString folder = QString::fromStdString(::testing::TempDir());
  const QString withZone = folder + "/zone.png", without = folder + "/no_zone.png";
  SaveOperatingChartPicture(TwoUnitsWithAZone(true), withZone.toStdString());
  SaveOperatingChartPicture(TwoUnitsWithAZone(false), without.toStdString());
  const QImage a(withZone), b(without);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_EQ(a.size(), QSize(kOperatingChartWidth, kOperatingChartHeight));
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  EXPECT_GT(differing, 1000);
  EXPECT_LT(differing, a.width() * a.height() / 10);
  const QString shots = qEnvironmentVariable("HYDRO_SCREENSHOTS");
  if (!shots.isEmpty()) a.save(QDir(shots).filePath(QStringLiteral("operating_chart_zone.png")));
}

}  // namespace
}  // namespace hydro::testing
