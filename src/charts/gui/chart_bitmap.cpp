/*
 * Saves chart pictures to files. The free SaveChartBitmap writes a widget's own picture.
 * ChartPictureWriter implements ChartPictures: for a plain chart it finds the registered widget
 * that shows it, and it passes the other pictures straight to their drawing functions, which need
 * no widget.
 */
#include "charts/gui/chart_bitmap.h"

#include <stdexcept>

#include "charts/gui/actual_picture.h"
#include "charts/gui/day_plan_picture.h"
#include "charts/gui/heads_chart_picture.h"
#include "charts/gui/operating_chart_picture.h"
#include "charts/gui/picture_parts.h"
#include "tables/errors.h"

namespace hydro {

// Written beside the file and renamed over it, as every picture is.
void SaveChartBitmap(ChartWidget& widget, const std::string& fileName) {
  // The extension picks the encoder name, and any name that is neither JPEG nor BMP gives PNG. The
  // widget's ARGB picture is converted to 24-bit RGB first, which drops its alpha channel.
  const PictureFormat format = PictureFormatOf(fileName);
  StorePicture(widget.Picture().convertToFormat(QImage::Format_RGB888),
               format == PictureFormat::Jpeg  ? "JPEG"
               : format == PictureFormat::Bmp ? "BMP"
                                              : "PNG",
               fileName);
}

void ChartPictureWriter::SaveChartBitmap(const Chart& chart, const std::string& fileName) {
  // Widgets are matched by the identity of the model object they show, not by its contents, and
  // the first match is used.
  for (ChartWidget* widget : widgets_) {
    if (&widget->model() == &chart) {
      hydro::SaveChartBitmap(*widget, fileName);
      return;
    }
  }
  // Also reached when no widget has been added at all.
  throw std::logic_error("no widget shows this chart");
}

void ChartPictureWriter::SaveOperatingChartPicture(const OperatingChart& chart,
                                                   const std::string& fileName) {
  // The qualified name reaches the namespace's free function of the same name rather than this
  // member.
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
