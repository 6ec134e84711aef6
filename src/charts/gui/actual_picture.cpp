/*
 * Builds the two Qt plots of a log analysis and saves them as one picture. The flow plot shows the
 * measured flow, the flow by characteristics and the least flow over the hours since the first
 * record. The running plot shows how many units the log runs against how many the least flow
 * needs. Every line comes as pieces, each added as its own series and thinned to the picture
 * width, with one legend entry per name. SaveActualPicture checks the file name, computes the
 * drawing, and passes both plots to SavePlotsPicture.
 */
#include "charts/gui/actual_picture.h"

#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "charts/gui/picture_parts.h"
#include "charts/screen_thinning.h"

namespace hydro {
namespace {

constexpr double kFlowPart = 0.62;
const QColor kFlowColor(214, 39, 40);
const QColor kLeastColor(31, 119, 180);
const QColor kMeasuredColor(127, 127, 127);

QChart* NewPlot(const QString& title) {
  auto* plot = new QChart;
  plot->setTitle(title);
  plot->setTitleFont(PictureFont(17, true));
  plot->setAnimationOptions(QChart::NoAnimation);
  plot->legend()->setAlignment(Qt::AlignBottom);
  plot->legend()->setFont(PictureFont(13));
  return plot;
}

QValueAxis* HoursAxis(const ActualDrawing& d) {
  // A log shorter than an hour still gets an axis from 0 to 1.
  const double hours = std::max(d.hours, 1.0);
  QValueAxis* x = PictureAxisOver(QStringLiteral("Время от первой записи, ч"), 0, hours);
  x->setTickType(QValueAxis::TicksDynamic);
  x->setTickAnchor(0);
  // There are about 12 ticks at most: 30 hours gives a tick every 3, and 5 hours gives one every
  // hour.
  x->setTickInterval(std::max(1.0, std::ceil(hours / 12)));
  x->setLabelFormat(QStringLiteral("%g"));
  return x;
}

// The pieces of a line as series of one name, one legend entry, thinned.
void AddLine(QChart& plot, const std::vector<std::vector<ChartPoint>>& pieces, const QString& name,
             const QPen& pen, QValueAxis* x, QValueAxis* y, double hours) {
  bool first = true;
  for (const std::vector<ChartPoint>& piece : pieces) {
    // Each piece is a separate series, so the gaps between pieces are not bridged by a line.
    QLineSeries* line = LineOf(ThinForScreen(piece, 0, hours, kActualWidth));
    line->setName(name);
    line->setPen(pen);
    AttachSeries(plot, line, x, y);
    // Markers of every piece after the first are hidden, leaving one legend entry per name.
    if (!first)
      for (QLegendMarker* marker : plot.legend()->markers(line)) marker->setVisible(false);
    first = false;
  }
}

}  // namespace

QChart* MakeActualFlowPlot(const ActualDrawing& d) {
  QChart* plot = NewPlot(QStringLiteral("Расход: фактический и наименьший при тех же нагрузках"));
  QValueAxis* x = HoursAxis(d);
  QValueAxis* flow = PictureAxis(QStringLiteral("Q, м3/с"), 0, d.greatestFlow);
  plot->addAxis(x, Qt::AlignBottom);
  plot->addAxis(flow, Qt::AlignLeft);
  // The same floor of 1 hour as on the axis, so thinning covers the shown range.
  const double hours = std::max(d.hours, 1.0);
  AddLine(*plot, d.measured, QStringLiteral("Измеренный расход"), QPen(kMeasuredColor, 1.5), x,
          flow, hours);
  AddLine(*plot, d.flow, QStringLiteral("Расход по характеристикам"), QPen(kFlowColor, 2), x, flow,
          hours);
  AddLine(*plot, d.least, QStringLiteral("Наименьший расход"), QPen(kLeastColor, 2), x, flow,
          hours);
  return plot;
}

QChart* MakeActualRunningPlot(const ActualDrawing& d) {
  QChart* plot = NewPlot(QStringLiteral("Агрегатов в работе"));
  QValueAxis* x = HoursAxis(d);
  // A zero unit count still gives an axis from 0 to 1.
  QValueAxis* units = PictureAxisOver(QStringLiteral("Агрегатов"), 0, std::max(d.units, 1));
  units->setTickType(QValueAxis::TicksDynamic);
  units->setTickAnchor(0);
  // Past 12 units a tick falls on every fourth: 20 units give ticks at 0, 4, 8 and so on.
  units->setTickInterval(d.units > 12 ? 4 : 1);
  units->setLabelFormat(QStringLiteral("%d"));
  plot->addAxis(x, Qt::AlignBottom);
  plot->addAxis(units, Qt::AlignLeft);
  const double hours = std::max(d.hours, 1.0);
  AddLine(*plot, d.running, QStringLiteral("По журналу"), QPen(kFlowColor, 2), x, units, hours);
  AddLine(*plot, d.leastRunning, QStringLiteral("При наименьшем расходе"),
          QPen(kLeastColor, 2, Qt::DashLine), x, units, hours);
  return plot;
}

void SaveActualPicture(const ActualAnalysis& analysis, const std::string& fileName) {
  // The file name is checked first, so a name the picture cannot be made in fails before any
  // drawing work.
  PictureFileFormat(fileName);  // a name the picture is not made in fails before drawing
  const ActualDrawing drawing = DrawActual(analysis);
  SavePlotsPicture(MakeActualFlowPlot(drawing), MakeActualRunningPlot(drawing), kFlowPart,
                   kActualWidth, kActualHeight, fileName);
}

}  // namespace hydro
