#pragma once

#include <string>
#include <vector>

#include "charts/chart_image_export.h"
#include "charts/gui/chart_widget.h"

namespace hydro {

// Writes the chart as it shows, at the widget's size (24 bits a pixel), in
// the format the name's extension asks for (PictureFormatOf: PNG, JPEG or
// BMP); an existing file is replaced. Throws EFCreateError naming the file and the system's reason
// when it cannot be created or written.
void SaveChartBitmap(ChartWidget& widget, const std::string& fileName);

// The pictures of the charts that have a widget.
class ChartPictureWriter : public ChartPictures {
 public:
  void Add(ChartWidget& widget) { widgets_.push_back(&widget); }
  // Throws std::logic_error for a chart that no added widget shows.
  void SaveChartBitmap(const Chart& chart, const std::string& fileName) override;
  // SaveOperatingChartPicture (operating_chart_picture.h), as the batch tool writes it.
  void SaveOperatingChartPicture(const OperatingChart& chart, const std::string& fileName) override;
  // SaveHeadsChartPicture (heads_chart_picture.h).
  void SaveHeadsChartPicture(const HeadsChart& chart, const std::string& fileName) override;
  // SaveDayPlanPicture (day_plan_picture.h).
  void SaveDayPlanPicture(const DayResult& result, const DayProfile& profile,
                          const std::string& fileName) override;
  // SaveActualPicture (actual_picture.h).
  void SaveActualPicture(const ActualAnalysis& analysis, const std::string& fileName) override;

 private:
  std::vector<ChartWidget*> widgets_;
};

}  // namespace hydro
