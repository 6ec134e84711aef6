#include "charts/gui/chart_bitmap.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <stdexcept>

#include "charts/gui/actual_picture.h"
#include "charts/gui/day_plan_picture.h"
#include "charts/gui/heads_chart_picture.h"
#include "charts/gui/operating_chart_picture.h"
#include "tables/errors.h"

namespace hydro {

void SaveChartBitmap(ChartWidget& widget, const std::string& fileName) {
  const QString name = QString::fromStdString(fileName);
  const std::string fullName = QFileInfo(name).absoluteFilePath().toStdString();
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw CannotCreateFile(fullName, file.errorString().toStdString());
  const QImage picture = widget.Picture().convertToFormat(QImage::Format_RGB888);
  const PictureFormat format = PictureFormatOf(fileName);
  QImageWriter writer(&file, format == PictureFormat::Jpeg  ? "JPEG"
                             : format == PictureFormat::Bmp ? "BMP"
                                                            : "PNG");
  if (format == PictureFormat::Jpeg) writer.setQuality(95);
  if (!writer.write(picture)) {
    const std::string reason = file.error() != QFileDevice::NoError
                                   ? file.errorString().toStdString()
                                   : writer.errorString().toStdString();
    throw CannotCreateFile(fullName, reason);
  }
  if (!file.flush()) throw CannotCreateFile(fullName, file.errorString().toStdString());
}

void ChartPictureWriter::SaveChartBitmap(const Chart& chart, const std::string& fileName) {
  for (ChartWidget* widget : widgets_) {
    if (&widget->model() == &chart) {
      hydro::SaveChartBitmap(*widget, fileName);
      return;
    }
  }
  throw std::logic_error("no widget shows this chart");
}

void ChartPictureWriter::SaveOperatingChartPicture(const OperatingChart& chart,
                                                   const std::string& fileName) {
  hydro::SaveOperatingChartPicture(chart, fileName);
}

void ChartPictureWriter::SaveHeadsChartPicture(const HeadsChart& chart,
                                               const std::string& fileName) {
  hydro::SaveHeadsChartPicture(chart, fileName);
}

void ChartPictureWriter::SaveDayPlanPicture(const DayResult& result, const DayProfile& profile,
                                            const std::string& fileName) {
  hydro::SaveDayPlanPicture(result, profile, fileName);
}

void ChartPictureWriter::SaveActualPicture(const ActualAnalysis& analysis,
                                           const std::string& fileName) {
  hydro::SaveActualPicture(analysis, fileName);
}

}  // namespace hydro
