#pragma once

#include <string>

#include "charts/actual_drawing.h"
#include "compute/actual/actual_analysis.h"

class QChart;

namespace hydro {

inline constexpr int kActualWidth = 1400;
inline constexpr int kActualHeight = 900;

// The two plots of a log's analysis, for the picture and for the window's
// page, over the hours of the period: the flow by the characteristics, the
// least flow for the same loads and the measured flow; the units running in
// the log and at the least flow. Long periods are thinned to the plot's
// pixels. The caller owns the charts. Needs a QApplication.
QChart* MakeActualFlowPlot(const ActualDrawing& drawing);
QChart* MakeActualRunningPlot(const ActualDrawing& drawing);

// Draws both plots, one above the other. PNG, or JPEG or BMP when the name
// ends so; EFCreateError as for the other pictures.
void SaveActualPicture(const ActualAnalysis& analysis, const std::string& fileName);

}  // namespace hydro
