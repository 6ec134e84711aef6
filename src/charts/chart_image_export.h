#pragma once

#include <string>
#include <string_view>

#include "charts/chart.h"
#include "compute/operating_chart.h"

namespace hydro {

// name + suffix + the extension that the filter entry of the picture dialogs
// adds: entry 1 none, 2 ".jpg", 3 ".jpeg", 4 ".bmp" (any other entry none).
// The extension is added whatever the name already ends with.
std::string ChartImageName(std::string_view name, std::string_view suffix, int entry);

// Writes the picture of a chart as it shows on screen; the windows provide it,
// tests record the calls.
class ChartPictures {
 public:
  virtual ~ChartPictures() = default;
  // Throws EFCreateError when the file cannot be created or written.
  virtual void SaveChartBitmap(const Chart& chart, const std::string& fileName) = 0;
  // The operating chart's picture (PNG, or JPEG or BMP by the name's
  // extension); where no picture can be drawn (no display library), it throws
  // EFCreateError saying so.
  virtual void SaveOperatingChartPicture(const OperatingChart& chart, const std::string& fileName);
};

}  // namespace hydro
