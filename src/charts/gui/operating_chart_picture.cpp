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

// More levels than this are drawn from every k-th level: the picture has fewer
// pixel columns than that.
constexpr std::size_t kMostDrawnLevels = 1500;
// Ticks an axis aims at; the nice numbers may add or take one.
constexpr int kAxisTicks = 9;
// A station of more units lists them beside the plot, where a column has room.
constexpr int kMostUnitsLegendBelow = 8;
const QColor kTotalFlowColor(0, 0, 0);
// The units' areas, told apart at a glance; a station of more units repeats them.
const QColor kUnitColors[] = {{214, 39, 40},   {44, 160, 44}, {31, 119, 180},  {255, 127, 14},
                              {148, 103, 189}, {140, 86, 75}, {227, 119, 194}, {127, 127, 127},
                              {188, 189, 34},  {23, 190, 207}};
const QColor kEqualFlowColor(0, 90, 200);

QFont Font(int pixels, bool bold = false) {
  QFont font;
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The levels drawn, in ascending power: all of them, or every k-th and the ends.
std::vector<std::size_t> DrawnLevels(const OperatingChart& chart) {
  std::vector<std::size_t> levels(chart.Levels());
  for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = i;
  std::stable_sort(levels.begin(), levels.end(),
                   [&](std::size_t a, std::size_t b) { return chart.power[a] < chart.power[b]; });
  if (levels.size() <= kMostDrawnLevels) return levels;
  const std::size_t k = (levels.size() + kMostDrawnLevels - 1) / kMostDrawnLevels;
  std::vector<std::size_t> drawn;
  for (std::size_t i = 0; i < levels.size(); i += k) drawn.push_back(levels[i]);
  if (drawn.back() != levels.back()) drawn.push_back(levels.back());
  return drawn;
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

std::string ExtensionOf(const std::string& fileName) {
  return QFileInfo(QString::fromStdString(fileName)).suffix().toLower().toStdString();
}

}  // namespace

void SaveOperatingChartPicture(const OperatingChart& chart, const std::string& fileName) {
  const std::string fullName =
      QFileInfo(QString::fromStdString(fileName)).absoluteFilePath().toStdString();
  const std::string extension = ExtensionOf(fileName);
  const char* format = "PNG";
  if (extension == "jpg" || extension == "jpeg") format = "JPEG";
  if (extension == "bmp") format = "BMP";
  if (extension == "svg")
    throw CannotCreateFile(fullName, "рисунок сохраняется в форматах PNG, JPEG и BMP, не SVG");

  const std::vector<std::size_t> drawn = DrawnLevels(chart);
  double greatestPower = 0;
  double greatestFlow = 0;
  for (std::size_t i : drawn) {
    greatestPower = std::max(greatestPower, chart.power[i]);
    greatestFlow = std::max(greatestFlow, chart.flowSum[i]);
    if (chart.equalFlow[i]) greatestFlow = std::max(greatestFlow, *chart.equalFlow[i]);
  }

  auto* plot = new QChart;  // the scene owns it
  plot->setTitle(QStringLiteral("Распределение нагрузки между агрегатами ГЭС"));
  plot->setTitleFont(Font(19, true));
  plot->setAnimationOptions(QChart::NoAnimation);
  plot->legend()->setAlignment(chart.units > kMostUnitsLegendBelow ? Qt::AlignRight
                                                                   : Qt::AlignBottom);
  plot->legend()->setFont(Font(chart.units > kMostUnitsLegendBelow ? 11 : 13));
  QValueAxis* x = Axis(QStringLiteral("Суммарная мощность P"), 0, greatestPower);
  QValueAxis* load = Axis(QStringLiteral("Нагрузка агрегатов P"), 0, greatestPower);
  QValueAxis* flow = Axis(QStringLiteral("Q, м3/с"), 0, greatestFlow);
  plot->addAxis(x, Qt::AlignBottom);
  plot->addAxis(load, Qt::AlignLeft);
  plot->addAxis(flow, Qt::AlignRight);
  flow->setGridLineVisible(false);  // the grid follows the power axes

  // The units' loads, each stacked on those of the units before it.
  std::vector<double> below(drawn.size(), 0);
  for (int u = 1; u <= chart.units; ++u) {
    auto* lower = new QLineSeries;
    auto* upper = new QLineSeries;
    for (std::size_t k = 0; k < drawn.size(); ++k) {
      const std::size_t i = drawn[k];
      lower->append(chart.power[i], below[k]);
      below[k] += chart.Load(i, u);
      upper->append(chart.power[i], below[k]);
    }
    auto* area = new QAreaSeries(upper, lower);
    upper->setParent(area);
    lower->setParent(area);
    area->setName(QStringLiteral("Агрегат_%1").arg(u));
    QColor fill = kUnitColors[(u - 1) % std::size(kUnitColors)];
    area->setBorderColor(fill.darker(130));
    fill.setAlpha(200);
    area->setColor(fill);
    Attach(*plot, area, x, load);
  }

  auto* total = new QLineSeries;
  total->setName(QStringLiteral("Суммарный расход"));
  for (std::size_t i : drawn) total->append(chart.power[i], chart.flowSum[i]);
  total->setPen(QPen(kTotalFlowColor, 2.5));
  Attach(*plot, total, x, flow);

  // The equal-loading flow is broken where a level has none.
  QLineSeries* equal = nullptr;
  bool named = false;
  for (std::size_t i : drawn) {
    if (!chart.equalFlow[i]) {
      equal = nullptr;
      continue;
    }
    if (equal == nullptr) {
      equal = new QLineSeries;
      equal->setPen(QPen(kEqualFlowColor, 2.5, Qt::DashLine));
      Attach(*plot, equal, x, flow);
      if (!named) {
        equal->setName(QStringLiteral("Расход при равной загрузке"));
        named = true;
      } else {
        for (QLegendMarker* marker : plot->legend()->markers(equal)) marker->setVisible(false);
      }
    }
    equal->append(chart.power[i], *chart.equalFlow[i]);
  }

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
