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

#include "tables/errors.h"

namespace hydro {
namespace {

// Ticks an axis aims at; the nice numbers may add or take one.
constexpr int kAxisTicks = 9;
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

QFont Font(int pixels, bool bold = false) {
  QFont font;
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QValueAxis* Axis(const QString& title, double least, double greatest) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setTitleFont(Font(15, true));
  axis->setLabelsFont(Font(12));
  if (!(greatest > least)) greatest = least + 1;
  axis->setRange(least, greatest);
  axis->setTickCount(kAxisTicks);
  axis->applyNiceNumbers();
  axis->setLabelFormat(QStringLiteral("%g"));
  return axis;
}

void Attach(QChart& chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y) {
  chart.addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
}

QLineSeries* Line(const std::vector<ChartPoint>& points) {
  auto* line = new QLineSeries;
  QList<QPointF> list;
  list.reserve(static_cast<qsizetype>(points.size()));
  for (const ChartPoint& p : points) list.append(QPointF(p.x, p.y));
  line->replace(list);
  return line;
}

// A flow drawn in runs: the first named in the legend, the others not.
void AddRuns(QChart& plot, const std::vector<std::vector<ChartPoint>>& runs, const QString& name,
             const QPen& pen, QValueAxis* x, QValueAxis* y) {
  bool named = false;
  for (const std::vector<ChartPoint>& run : runs) {
    QLineSeries* line = Line(run);
    line->setPen(pen);
    Attach(plot, line, x, y);
    if (!named) {
      line->setName(name);
      named = true;
    } else {
      for (QLegendMarker* marker : plot.legend()->markers(line)) marker->setVisible(false);
    }
  }
}

std::string ExtensionOf(const std::string& fileName) {
  return QFileInfo(QString::fromStdString(fileName)).suffix().toLower().toStdString();
}

}  // namespace

QChart* MakeOperatingChartPlot(const OperatingChartDrawing& d) {
  auto* plot = new QChart;
  plot->setTitle(QStringLiteral("Распределение нагрузки между агрегатами ГЭС"));
  plot->setTitleFont(Font(19, true));
  plot->setAnimationOptions(QChart::NoAnimation);
  plot->legend()->setAlignment(d.units > kMostUnitsLegendBelow ? Qt::AlignRight : Qt::AlignBottom);
  plot->legend()->setFont(Font(d.units > kMostUnitsLegendBelow ? 11 : 13));
  QValueAxis* x = Axis(QStringLiteral("Суммарная мощность P"), d.leastPower, d.greatestPower);
  QValueAxis* load = Axis(QStringLiteral("Нагрузка агрегатов P"), d.leastPower, d.greatestPower);
  QValueAxis* flow = Axis(QStringLiteral("Q, м3/с"), 0, d.greatestFlow);
  plot->addAxis(x, Qt::AlignBottom);
  plot->addAxis(load, Qt::AlignLeft);
  plot->addAxis(flow, Qt::AlignRight);
  flow->setGridLineVisible(false);  // the grid follows the power axes

  // The units' loads, each stacked on those of the units before it.
  for (int u = 1; u <= d.units; ++u) {
    QLineSeries* upper = Line(d.stackTop[u - 1]);
    // Unit 1's band stands on the axis over the levels' range.
    const std::vector<ChartPoint>& top = d.stackTop[u - 1];
    QLineSeries* lower = u > 1 || top.empty() ? Line(u > 1 ? d.stackTop[u - 2] : top)
                                              : Line({{top.front().x, 0}, {top.back().x, 0}});
    auto* area = new QAreaSeries(upper, lower);
    upper->setParent(area);
    lower->setParent(area);
    area->setName(QStringLiteral("Агрегат_%1").arg(u));
    QColor fill = kUnitColors[(u - 1) % std::size(kUnitColors)];
    area->setBorderColor(fill.darker(130));
    fill.setAlpha(200);
    area->setColor(fill);
    Attach(*plot, area, x, load);
    if (d.units > kMostUnitsListed)
      for (QLegendMarker* marker : plot->legend()->markers(area)) marker->setVisible(false);
  }
  // Forbidden zones: light hatching over the unit's colour, one legend entry.
  bool zoneNamed = false;
  for (const OperatingChartDrawing::ZoneStrip& strip : d.zones) {
    QLineSeries* upper = Line(strip.upper);
    QLineSeries* lower = Line(strip.lower);
    auto* area = new QAreaSeries(upper, lower);
    upper->setParent(area);
    lower->setParent(area);
    QColor hatch = kZoneColor;
    hatch.setAlpha(150);
    area->setBrush(QBrush(hatch, Qt::BDiagPattern));
    area->setPen(QPen(hatch, 1, Qt::DotLine));
    Attach(*plot, area, x, load);
    if (!zoneNamed) {
      area->setName(QStringLiteral("Запрещённые зоны"));
      zoneNamed = true;
    } else {
      for (QLegendMarker* marker : plot->legend()->markers(area)) marker->setVisible(false);
    }
  }

  QLineSeries* total = Line(d.totalFlow);
  total->setName(QStringLiteral("Суммарный расход"));
  total->setPen(QPen(kTotalFlowColor, 2.5));
  Attach(*plot, total, x, flow);
  AddRuns(*plot, d.allUnitsFlow, QStringLiteral("Расход при равной загрузке"),
          QPen(kEqualFlowColor, 2.5, Qt::DashLine), x, flow);
  AddRuns(*plot, d.fewestFlow, QStringLiteral("Расход при равной загрузке наименьшего числа"),
          QPen(kFewestFlowColor, 2.5, Qt::DotLine), x, flow);
  return plot;
}

void SaveOperatingChartPicture(const OperatingChart& chart, const std::string& fileName) {
  const char* format = PictureFileFormat(fileName);
  QChart* plot =
      MakeOperatingChartPlot(DrawOperatingChart(chart, kPictureColumns));  // the scene owns it
  QGraphicsScene scene;
  scene.addItem(plot);
  plot->resize(kOperatingChartWidth, kOperatingChartHeight);
  QImage picture(kOperatingChartWidth, kOperatingChartHeight, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(0, 0, kOperatingChartWidth, kOperatingChartHeight),
                 QRectF(0, 0, kOperatingChartWidth, kOperatingChartHeight));
  }
  StorePicture(picture, format, fileName);
}

const char* PictureFileFormat(const std::string& fileName) {
  const std::string extension = ExtensionOf(fileName);
  if (extension == "jpg" || extension == "jpeg") return "JPEG";
  if (extension == "bmp") return "BMP";
  if (extension == "svg")
    throw CannotCreateFile(
        QFileInfo(QString::fromStdString(fileName)).absoluteFilePath().toStdString(),
        "рисунок сохраняется в форматах PNG, JPEG и BMP, не SVG");
  return "PNG";
}

void StorePicture(const QImage& picture, const char* format, const std::string& fileName) {
  const std::string fullName =
      QFileInfo(QString::fromStdString(fileName)).absoluteFilePath().toStdString();
  QSaveFile file(QString::fromStdString(fileName));
  if (!file.open(QIODevice::WriteOnly))
    throw CannotCreateFile(fullName, file.errorString().toStdString());
  QImageWriter writer(&file, format);
  if (!writer.write(picture)) {
    const std::string reason = writer.errorString().toStdString();
    file.cancelWriting();
    throw CannotCreateFile(fullName, reason);
  }
  if (!file.commit()) throw CannotCreateFile(fullName, file.errorString().toStdString());
}

}  // namespace hydro
