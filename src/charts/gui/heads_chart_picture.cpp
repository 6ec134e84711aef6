#include "charts/gui/heads_chart_picture.h"

#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "charts/gui/picture_parts.h"
#include "charts/heads_chart_drawing.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

constexpr int kAxisTicks = 9;
const QColor kContourColor(20, 20, 20);

// A round tick interval: 1, 2 or 5 times a power of ten, about kAxisTicks
// ticks over the range.
double TickInterval(double range) {
  const double rough = range / kAxisTicks;
  const double decade = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * decade >= rough) return m * decade;
  return 10 * decade;
}

// The axis over exactly the chart's range, ticks at round values.
QValueAxis* Axis(const QString& title, double least, double greatest) {
  QValueAxis* axis = PictureAxisOver(title, least, greatest);
  const double interval = TickInterval(axis->max() - least);
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(std::ceil(least / interval) * interval);
  axis->setTickInterval(interval);
  axis->setGridLineColor(QColor(255, 255, 255, 140));
  return axis;
}

// A count of units in words: "1 агрегат", "3 агрегата", "12 агрегатов".
QString Units(int n) {
  const int last = n % 10;
  const int lastTwo = n % 100;
  const char* word = lastTwo >= 11 && lastTwo <= 14 ? "агрегатов"
                     : last == 1                    ? "агрегат"
                     : last >= 2 && last <= 4       ? "агрегата"
                                                    : "агрегатов";
  return QStringLiteral("%1 ").arg(n) + QString::fromUtf8(word);
}

// The colour of a count among `counts` counts: from blue (few) through green
// and yellow to red (many), neighbours told apart by their lightness too.
QColor CountColor(std::size_t index, std::size_t counts) {
  const double t = counts > 1 ? static_cast<double>(index) / static_cast<double>(counts - 1) : 0;
  const double hue = 0.62 * (1 - t);
  return QColor::fromHsvF(static_cast<float>(hue), index % 2 == 0 ? 0.55f : 0.38f,
                          index % 2 == 0 ? 0.92f : 0.98f);
}

// Draws the picture at `size` in the painter's coordinates as they stand,
// with the vertical axis titled `across` and the picture `title`.
void PaintPicture(QPainter& painter, const HeadsChartDrawing& d, QSize size,
                  const std::string& across, const std::string& title) {
  auto* plot = new QChart;  // the scene owns it
  QGraphicsScene scene;
  scene.addItem(plot);
  plot->setTitle(QString::fromStdString(title));
  plot->setTitleFont(PictureFont(19, true));
  plot->setAnimationOptions(QChart::NoAnimation);
  plot->setBackgroundVisible(false);  // the regions are drawn under the chart
  plot->legend()->setAlignment(Qt::AlignRight);
  plot->legend()->setFont(PictureFont(d.runningCounts.size() > 20 ? 11 : 13));
  QValueAxis* x = Axis(QStringLiteral("Суммарная мощность P, кВт"), d.leastPower, d.greatestPower);
  QValueAxis* y = Axis(QString::fromStdString(across), d.leastHead, d.greatestHead);
  plot->addAxis(x, Qt::AlignBottom);
  plot->addAxis(y, Qt::AlignLeft);
  // The legend: a square of each count's colour, then the lines.
  for (std::size_t i = 0; i < d.runningCounts.size(); ++i) {
    auto* entry = new QScatterSeries;
    entry->setName(Units(d.runningCounts[i]));
    entry->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    entry->setColor(CountColor(i, d.runningCounts.size()));
    entry->setBorderColor(CountColor(i, d.runningCounts.size()).darker(140));
    plot->addSeries(entry);
    entry->attachAxis(x);
    entry->attachAxis(y);
  }
  auto* lines = new QLineSeries;
  lines->setName(QStringLiteral("Линии равного КПД, %"));
  lines->setPen(QPen(kContourColor, 1.6));
  plot->addSeries(lines);
  lines->attachAxis(x);
  lines->attachAxis(y);
  plot->resize(size);

  {
    QImage layout(size, QImage::Format_RGB32);  // lays the chart out
    QPainter layoutPainter(&layout);
    scene.render(&layoutPainter);
  }
  const QRectF area = plot->plotArea();
  const auto at = [&](double power, double head) {
    return QPointF(area.left() + (power - x->min()) / (x->max() - x->min()) * area.width(),
                   area.bottom() - (head - y->min()) / (y->max() - y->min()) * area.height());
  };
  painter.save();
  painter.setClipRect(area);
  for (const HeadsChartDrawing::Region& region : d.regions) {
    const std::size_t index = static_cast<std::size_t>(
        std::lower_bound(d.runningCounts.begin(), d.runningCounts.end(), region.running) -
        d.runningCounts.begin());
    // Whole pixels, so that neighbouring regions meet without a seam.
    const QPointF a = at(region.fromPower, region.toHead);
    const QPointF b = at(region.toPower, region.fromHead);
    const QRect cell(
        QPoint(static_cast<int>(std::floor(a.x())), static_cast<int>(std::floor(a.y()))),
        QPoint(static_cast<int>(std::ceil(b.x())) - 1, static_cast<int>(std::ceil(b.y())) - 1));
    painter.fillRect(cell, CountColor(index, d.runningCounts.size()));
  }
  painter.setClipping(false);
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));

  // The lines of equal efficiency, each labelled where its middle segment is.
  painter.setClipRect(area);
  painter.setPen(QPen(kContourColor, 1.6));
  painter.setFont(PictureFont(12, true));
  for (const HeadsChartDrawing::Contour& contour : d.contours) {
    for (const auto& [from, to] : contour.segments)
      painter.drawLine(at(from.x, from.y), at(to.x, to.y));
  }
  // Each line labelled where it crosses a head of its own (the contours take
  // turns over four heights), a label left out where it would cover another.
  std::vector<QRectF> placed;
  for (std::size_t i = 0; i < d.contours.size(); ++i) {
    const HeadsChartDrawing::Contour& contour = d.contours[i];
    const double head = d.leastHead + (0.15 + 0.7 * static_cast<double>(i % 4) / 3) *
                                          (d.greatestHead - d.leastHead);
    const QString text = QString::fromStdString(NumberText(contour.efficiency));
    for (const auto& [from, to] : contour.segments) {
      if ((from.y < head) == (to.y < head) || from.y == to.y) continue;
      const double t = (head - from.y) / (to.y - from.y);
      const QPointF place = at(from.x + t * (to.x - from.x), head);
      QRectF box = painter.fontMetrics().boundingRect(text);
      box.adjust(-3, -1, 3, 1);
      box.moveCenter(place);
      if (std::any_of(placed.begin(), placed.end(), [&](const QRectF& other) {
            return other.intersects(box.adjusted(-4, -2, 4, 2));
          }))
        continue;
      placed.push_back(box);
      painter.fillRect(box, QColor(255, 255, 255, 220));
      painter.drawText(box, Qt::AlignCenter, text);
    }
  }
  painter.restore();
}

}  // namespace

QImage HeadsChartImage(const HeadsChart& chart, QSize size, const std::string& across,
                       const std::string& title) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    PaintPicture(painter, DrawHeadsChart(chart), size, across, title);
  }
  return picture;
}

void SaveHeadsChartPicture(const HeadsChart& chart, const std::string& fileName,
                           const std::string& across, const std::string& title) {
  const char* format = PictureFileFormat(fileName);
  StorePicture(HeadsChartImage(chart, QSize(kHeadsChartWidth, kHeadsChartHeight), across, title),
               format, fileName);
}

void PaintHeadsChart(QPainter& painter, const QRectF& target, const HeadsChart& chart) {
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / kHeadsChartWidth, target.height() / kHeadsChartHeight);
  PaintPicture(painter, DrawHeadsChart(chart), QSize(kHeadsChartWidth, kHeadsChartHeight),
               kHeadsAcross, kHeadsTitle);
  painter.restore();
}

}  // namespace hydro
