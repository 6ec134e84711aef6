#pragma once

#include <string>
#include <string_view>

#include "charts/chart.h"
#include "compute/actual/actual_analysis.h"
#include "compute/chart/heads_chart.h"
#include "compute/chart/operating_chart.h"
#include "compute/day/day_schedule.h"

namespace hydro {

// The picture formats a chart is saved in, told by the file name's extension.
enum class PictureFormat { Png, Jpeg, Bmp };

// The extension that filter entry `entry` of the picture dialogs gives a name
// typed without one: entry 1 (all pictures) and 5 ".png", 2 ".jpg", 3 ".jpeg",
// 4 ".bmp"; any other entry ".png".
std::string_view PictureExtension(int entry);

// The file name of a picture: the name with `suffix` before its extension
// ("chart.jpg" and "_1" give "chart_1.jpg"). A name without a picture
// extension (.png, .jpg, .jpeg, .bmp, any letter case) gets the one of the
// filter entry after the suffix.
std::string ChartImageName(std::string_view name, std::string_view suffix, int entry);

// The format a name asks for: .jpg and .jpeg JPEG, .bmp BMP, anything else PNG.
PictureFormat PictureFormatOf(std::string_view fileName);

// Writes the picture of a chart as it shows on screen; the windows provide it,
// tests record the calls.
class ChartPictures {
 public:
  virtual ~ChartPictures() = default;
  // Writes the picture in the format its name asks for (PictureFormatOf).
  // Throws EFCreateError when the file cannot be created or written.
  virtual void SaveChartBitmap(const Chart& chart, const std::string& fileName) = 0;
  // The operating chart's picture (PNG, or JPEG or BMP by the name's
  // extension); where no picture can be drawn (no display library), it throws
  // EFCreateError saying so.
  virtual void SaveOperatingChartPicture(const OperatingChart& chart, const std::string& fileName);
  // The picture of the operating chart over heads, likewise.
  virtual void SaveHeadsChartPicture(const HeadsChart& chart, const std::string& fileName);
  // The day plan's picture, the same way.
  virtual void SaveDayPlanPicture(const DayResult& result, const DayProfile& profile,
                                  const std::string& fileName);
  // The picture of a log's analysis against the least flow, the same way.
  virtual void SaveActualPicture(const ActualAnalysis& analysis, const std::string& fileName);
};

}  // namespace hydro
