#include "charts/gui/picture_parts.h"

#include <QAbstractSeries>
#include <QChart>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QImageWriter>
#include <QLineSeries>
#include <QPainter>
#include <QSaveFile>
#include <QValueAxis>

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
  if (!(greatest > least)) greatest = least + 1;
  axis->setRange(least, greatest);
  axis->setLabelFormat(QStringLiteral("%g"));
  return axis;
}

QValueAxis* PictureAxis(const QString& title, double least, double greatest, int ticks) {
  QValueAxis* axis = PictureAxisOver(title, least, greatest);
  axis->setTickCount(ticks);
  axis->applyNiceNumbers();
  return axis;
}

void AttachSeries(QChart& chart, QAbstractSeries* series, QValueAxis* x, QValueAxis* y) {
  chart.addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
}

QLineSeries* LineOf(const std::vector<ChartPoint>& points) {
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

void SaveScenePicture(QGraphicsScene& scene, int width, int height, const std::string& fileName) {
  const char* format = PictureFileFormat(fileName);
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(0, 0, width, height), QRectF(0, 0, width, height));
  }
  StorePicture(picture, format, fileName);
}

void SavePlotsPicture(QChart* upper, QChart* lower, double upperPart, int width, int height,
                      const std::string& fileName) {
  QGraphicsScene scene;
  scene.addItem(upper);  // the scene owns both
  scene.addItem(lower);
  const double split = height * upperPart;
  upper->setGeometry(0, 0, width, split);
  lower->setGeometry(0, split, width, height - split);
  SaveScenePicture(scene, width, height, fileName);
}

}  // namespace hydro
