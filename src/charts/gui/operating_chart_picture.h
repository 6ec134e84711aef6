#pragma once

#include <string>

#include "charts/operating_chart_drawing.h"
#include "compute/chart/operating_chart.h"

class QChart;
class QImage;
class QPainter;
class QRectF;

namespace hydro {

// The picture's size in pixels.
inline constexpr int kOperatingChartWidth = 1400;
inline constexpr int kOperatingChartHeight = 900;

// Where a plot is shown: in the picture, or on a page of the window (smaller
// texts, the legend below the plot).
enum class PlotPlace { Picture, Screen };

// The plot of the operating chart, for the picture and for the window's page:
// each unit's load stacked over the total power (the top of the stack is the
// total power itself), its forbidden zones as hatched strips in its band, the
// total flow and the flows of the two equal loadings on a second axis. The
// caller owns the chart. Needs a QApplication.
QChart* MakeOperatingChartPlot(const OperatingChartDrawing& drawing,
                               PlotPlace place = PlotPlace::Picture);

// Draws the operating chart at the picture's size. Written as PNG, or JPEG or
// BMP when the name ends so. Needs a QApplication. Throws EFCreateError naming
// the file when it cannot be written, and EFCreateError for a name that asks
// for a format the picture is not made in (.svg).
void SaveOperatingChartPicture(const OperatingChart& chart, const std::string& fileName);

// Draws the same picture into `target` of a painter (a page of a report), as
// lines and areas that stay sharp when printed or zoomed.
void PaintOperatingChart(QPainter& painter, const QRectF& target, const OperatingChart& chart);

}  // namespace hydro
