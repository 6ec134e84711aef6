#include "charts/gui/operating_chart_picture.h"

#include <QAreaSeries>
#include <QChart>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QImageWriter>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QSaveFile>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "charts/gui/picture_parts.h"
#include "tables/errors.h"

namespace hydro {
namespace {

// A station of more units lists them beside the plot, where a column has room.
constexpr int kMostUnitsLegendBelow = 8;
// A station of more units than a legend column holds lists only the flows and
// zones: the units' colours repeat anyway, and the pointer's tip names them.
constexpr int kMostUnitsListed = 30;
const QColor kTotalFlowColor(0, 0, 0);
// The units' areas, told apart at a glance; a station of more units repeats them.
const QColor kUnitColors[] = {{214, 39, 40},   {44, 160, 44}, {31, 119, 180},  {255, 127, 14},
                              {148, 103, 189}, {140, 86, 75}, {227, 119, 194}, {127, 127, 127},
                              {188, 189, 34},  {23, 190, 207}};
const QColor kEqualFlowColor(0, 90, 200);
const QColor kFewestFlowColor(200, 90, 0);
const QColor kZoneColor(60, 60, 60);
// Plot columns of the picture: the plot is narrower than the picture, so one
// picture pixel never holds more than the thinning keeps.
constexpr int kPictureColumns = kOperatingChartWidth;

// A flow drawn in runs: the first named in the legend, the others not.
void AddRuns(QChart& plot, const std::vector<std::vector<ChartPoint>>& runs, const QString& name,
             const QPen& pen, QValueAxis* x, QValueAxis* y) {
  bool named = false;
  for (const std::vector<ChartPoint>& run : runs) {
    QLineSeries* line = LineOf(run);
    line->setPen(pen);
    AttachSeries(plot, line, x, y);
    if (!named) {
      line->setName(name);
      named = true;
    } else {
      for (QLegendMarker* marker : plot.legend()->markers(line)) marker->setVisible(false);
    }
  }
}

}  // namespace

QChart* MakeOperatingChartPlot(const OperatingChartDrawing& d, PlotPlace place) {
  auto* plot = new QChart;
  plot->setTitle(QStringLiteral("Распределение нагрузки между агрегатами ГЭС"));
  plot->setTitleFont(PictureFont(19, true));
  plot->setAnimationOptions(QChart::NoAnimation);
  // A page of the window has no room for a column of units beside the plot:
  // its legend stays below and names the units only while they fit there.
  const bool onScreen = place == PlotPlace::Screen;
  const bool beside = d.units > kMostUnitsLegendBelow && !onScreen;
  const int mostListed = onScreen ? kMostUnitsLegendBelow : kMostUnitsListed;
  plot->legend()->setAlignment(beside ? Qt::AlignRight : Qt::AlignBottom);
  plot->legend()->setFont(PictureFont(beside ? 11 : 13));
  QValueAxis* x =
      PictureAxis(QStringLiteral("Суммарная мощность P, кВт"), d.leastPower, d.greatestPower);
  QValueAxis* load =
      PictureAxis(QStringLiteral("Нагрузка агрегатов P, кВт"), d.leastPower, d.greatestPower);
  QValueAxis* flow = PictureAxis(QStringLiteral("Q, м3/с"), 0, d.greatestFlow);
  plot->addAxis(x, Qt::AlignBottom);
  plot->addAxis(load, Qt::AlignLeft);
  plot->addAxis(flow, Qt::AlignRight);
  flow->setGridLineVisible(false);  // the grid follows the power axes

  // The units' loads, each stacked on those of the units before it.
  for (int u = 1; u <= d.units; ++u) {
    QLineSeries* upper = LineOf(d.stackTop[u - 1]);
    // Unit 1's band stands on the axis over the levels' range.
    const std::vector<ChartPoint>& top = d.stackTop[u - 1];
    QLineSeries* lower = u > 1 || top.empty() ? LineOf(u > 1 ? d.stackTop[u - 2] : top)
                                              : LineOf({{top.front().x, 0}, {top.back().x, 0}});
    auto* area = new QAreaSeries(upper, lower);
    upper->setParent(area);
    lower->setParent(area);
    area->setName(QStringLiteral("Агрегат_%1").arg(u));
    QColor fill = kUnitColors[(u - 1) % std::size(kUnitColors)];
    area->setBorderColor(fill.darker(130));
    fill.setAlpha(200);
    area->setColor(fill);
    AttachSeries(*plot, area, x, load);
    if (d.units > mostListed)
      for (QLegendMarker* marker : plot->legend()->markers(area)) marker->setVisible(false);
  }
  // Forbidden zones: light hatching over the unit's colour, one legend entry.
  bool zoneNamed = false;
  for (const OperatingChartDrawing::ZoneStrip& strip : d.zones) {
    QLineSeries* upper = LineOf(strip.upper);
    QLineSeries* lower = LineOf(strip.lower);
    auto* area = new QAreaSeries(upper, lower);
    upper->setParent(area);
    lower->setParent(area);
    QColor hatch = kZoneColor;
    hatch.setAlpha(150);
    area->setBrush(QBrush(hatch, Qt::BDiagPattern));
    area->setPen(QPen(hatch, 1, Qt::DotLine));
    AttachSeries(*plot, area, x, load);
    if (!zoneNamed) {
      area->setName(QStringLiteral("Запрещённые зоны"));
      zoneNamed = true;
    } else {
      for (QLegendMarker* marker : plot->legend()->markers(area)) marker->setVisible(false);
    }
  }

  QLineSeries* total = LineOf(d.totalFlow);
  total->setName(QStringLiteral("Суммарный расход"));
  total->setPen(QPen(kTotalFlowColor, 2.5));
  AttachSeries(*plot, total, x, flow);
  AddRuns(*plot, d.allUnitsFlow, QStringLiteral("Расход при равной загрузке"),
          QPen(kEqualFlowColor, 2.5, Qt::DashLine), x, flow);
  AddRuns(*plot, d.fewestFlow, QStringLiteral("Расход при равной загрузке наименьшего числа"),
          QPen(kFewestFlowColor, 2.5, Qt::DotLine), x, flow);
  if (onScreen) ScreenFonts(*plot);
  return plot;
}

namespace {

// The picture's scene: the plot at the picture's size.
void LayOutScene(QGraphicsScene& scene, const OperatingChart& chart) {
  QChart* plot =
      MakeOperatingChartPlot(DrawOperatingChart(chart, kPictureColumns));  // the scene owns it
  scene.addItem(plot);
  plot->resize(kOperatingChartWidth, kOperatingChartHeight);
}

}  // namespace

void SaveOperatingChartPicture(const OperatingChart& chart, const std::string& fileName) {
  QGraphicsScene scene;
  LayOutScene(scene, chart);
  SaveScenePicture(scene, kOperatingChartWidth, kOperatingChartHeight, fileName);
}

void PaintOperatingChart(QPainter& painter, const QRectF& target, const OperatingChart& chart) {
  QGraphicsScene scene;
  LayOutScene(scene, chart);
  PaintScene(painter, scene, target, kOperatingChartWidth, kOperatingChartHeight);
}

}  // namespace hydro
