/*
 * Provides the pieces the chart pictures share: fonts sized in pixels, value axes with rounded
 * ticks and plain labels, line series built from ChartPoint vectors, and the path from a laid-out
 * QGraphicsScene to a painter or a file. SaveScenePicture first reads the format from the name, so
 * an SVG name throws before anything is drawn. It then renders the scene on a white image through
 * PaintScene and hands the image to StorePicture, which writes it through a QSaveFile. LayOutPlots
 * and SavePlotsPicture give two QChart items to a scene, which owns them from then on.
 */
#include "charts/gui/picture_parts.h"

#include <QAbstractSeries>
#include <QChart>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QImageWriter>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QSaveFile>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "tables/errors.h"

namespace hydro {

QFont PictureFont(int pixels, bool bold) {
  QFont font;
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QValueAxis* PictureAxisOver(const QString& title, double least, double greatest) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setTitleFont(PictureFont(15, true));
  axis->setLabelsFont(PictureFont(12));
  // A range whose greatest is not above least gets a span of one, so setRange always receives a
  // positive width; 5 ... 5 becomes 5 ... 6.
  if (!(greatest > least)) greatest = least + 1;
  axis->setRange(least, greatest);
  axis->setLabelFormat(QStringLiteral("%g"));
  return axis;
}

QValueAxis* PictureAxis(const QString& title, double least, double greatest, int ticks) {
  QValueAxis* axis = PictureAxisOver(title, least, greatest);
  NiceTicks(*axis, ticks);
  return axis;
}

QString PlainLabelFormat(double step) {
  // The decimals are minus the floor of log10 of the step, never below zero: a step of 250 gives 0
  // decimals, 0.5 gives 1. The 1e-9 lifts a power of ten such as 0.1 whose log10 falls just under
  // -1, which would otherwise give two decimals. A step that is not positive gives 0.
  const int decimals =
      step > 0 ? std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9))) : 0;
  return QStringLiteral("%.%1f").arg(decimals);
}

void NiceTicks(QValueAxis& axis, int ticks) {
  axis.setTickCount(ticks);
  axis.applyNiceNumbers();
  // applyNiceNumbers can move the ends and change the tick count, so the count is read back after
  // it. The max keeps one step when only one tick is left.
  const int steps = std::max(1, axis.tickCount() - 1);
  axis.setLabelFormat(PlainLabelFormat((axis.max() - axis.min()) / steps));
}

void ScreenFonts(QChart& plot, bool bottomTitle) {
  QFont title = plot.titleFont();
  title.setPixelSize(13);
  plot.setTitleFont(title);
  // Each font is copied and only its pixel size is changed, so family and weight stay as the
  // picture set them.
  for (QAbstractAxis* axis : plot.axes()) {
    QFont axisTitle = axis->titleFont();
    axisTitle.setPixelSize(11);
    axis->setTitleFont(axisTitle);
    QFont labels = axis->labelsFont();
    labels.setPixelSize(10);
    axis->setLabelsFont(labels);
    if (!bottomTitle && axis->orientation() == Qt::Horizontal) axis->setTitleVisible(false);
    auto* values = qobject_cast<QValueAxis*>(axis);
    // qobject_cast gives null for axes that are not value axes, so only vertical value axes with
    // fixed ticks are cut down to five ticks.
    if (values && axis->orientation() == Qt::Vertical &&
        values->tickType() == QValueAxis::TicksFixed)
      NiceTicks(*values, 5);
  }
  QFont legend = plot.legend()->font();
  legend.setPixelSize(11);
  plot.legend()->setFont(legend);
}

void AttachSeries(QChart& chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y) {
  chart.addSeries(series);
  series->attachAxis(x);
  // The axes must already be on the chart; MakeOperatingChartPlot calls addAxis for each one
  // before attaching series.
  series->attachAxis(y);
}

QLineSeries* LineOf(const std::vector<ChartPoint>& points) {
  // The series has no parent. Its owner is the chart it is added to, or an area series that takes
  // it through setParent.
  auto* line = new QLineSeries;
  QList<QPointF> list;
  list.reserve(static_cast<qsizetype>(points.size()));
  for (const ChartPoint& p : points) list.append(QPointF(p.x, p.y));
  line->replace(list);
  return line;
}

const char* PictureFileFormat(const std::string& fileName) {
  const std::string extension =
      QFileInfo(QString::fromStdString(fileName)).suffix().toLower().toStdString();
  // The extension is compared in lower case, so "MAP.JPG" gives JPEG. Any other extension, or
  // none, gives PNG.
  if (extension == "jpg" || extension == "jpeg") return "JPEG";
  if (extension == "bmp") return "BMP";
  if (extension == "svg")
    throw CannotCreateFile(
        QFileInfo(QString::fromStdString(fileName)).absoluteFilePath().toStdString(),
        "рисунок сохраняется в форматах PNG, JPEG и BMP, не SVG");
  return "PNG";
}

void StorePicture(const QImage& picture, const char* format, const std::string& fileName) {
  // The absolute path is worked out once, so every error names the full file.
  const std::string fullName =
      QFileInfo(QString::fromStdString(fileName)).absoluteFilePath().toStdString();
  QSaveFile file(QString::fromStdString(fileName));
  if (!file.open(QIODevice::WriteOnly))
    throw CannotCreateFile(fullName, file.errorString().toStdString());
  QImageWriter writer(&file, format);
  if (std::string_view(format) == "JPEG") writer.setQuality(95);
  if (!writer.write(picture)) {
    const std::string reason = writer.errorString().toStdString();
    // The error text is read before cancelWriting, and the existing file at the name is left
    // untouched. Only commit replaces it.
    file.cancelWriting();
    throw CannotCreateFile(fullName, reason);
  }
  if (!file.commit()) throw CannotCreateFile(fullName, file.errorString().toStdString());
}

void SaveScenePicture(QGraphicsScene& scene, int width, int height, const std::string& fileName) {
  const char* format = PictureFileFormat(fileName);
  // RGB32 carries no alpha, so the white fill is the background wherever the scene draws nothing.
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    PaintScene(painter, scene, QRectF(0, 0, width, height), width, height);
  }
  StorePicture(picture, format, fileName);
}

void PaintScene(QPainter& painter, QGraphicsScene& scene, const QRectF& target, int width,
                int height) {
  // save and restore return the caller's painter to its former state, so the antialiasing hint
  // does not leak into later drawing on a report page.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, target, QRectF(0, 0, width, height));
  painter.restore();
}

void LayOutPlots(QGraphicsScene& scene, QChart* upper, QChart* lower, double upperPart, int width,
                 int height) {
  scene.addItem(upper);  // the scene owns both
  scene.addItem(lower);
  // With a height of 900 and upperPart 0.6, the upper plot spans 0 to 540 and the lower spans 540
  // to 900.
  const double split = height * upperPart;
  upper->setGeometry(0, 0, width, split);
  lower->setGeometry(0, split, width, height - split);
}

void SavePlotsPicture(QChart* upper, QChart* lower, double upperPart, int width, int height,
                      const std::string& fileName) {
  QGraphicsScene scene;
  LayOutPlots(scene, upper, lower, upperPart, width, height);
  SaveScenePicture(scene, width, height, fileName);
}

}  // namespace hydro
