#pragma once

#include <string>

#include "compute/operating_chart.h"

namespace hydro {

// The picture's size in pixels.
inline constexpr int kOperatingChartWidth = 1400;
inline constexpr int kOperatingChartHeight = 900;

// Draws the operating chart: each unit's load stacked over the total power
// (the top of the stack is the total power itself), the total flow and the
// equal-loading flow on a second axis. Written as PNG, or JPEG or BMP when the
// name ends so. Needs a QApplication. Throws EFCreateError naming the file
// when it cannot be written, and EFCreateError for a name that asks for a
// format the picture is not made in (.svg).
void SaveOperatingChartPicture(const OperatingChart& chart, const std::string& fileName);

}  // namespace hydro
