#pragma once

#include <vector>

#include "charts/series.h"

namespace hydro {

// The points of a series, in ascending x, reduced for drawing on a plot that
// is `columns` pixels wide over [xMin, xMax]: within each pixel column only the
// first and last point and those with the least and greatest y stay, so the
// line drawn through them covers the same pixels as the line through all of
// them. Points left or right of the range fall into the outermost columns, so
// the lines that enter the plot keep their slope. A series of no more than four
// points a column comes back whole.
std::vector<ChartPoint> ThinForScreen(const std::vector<ChartPoint>& points, double xMin,
                                      double xMax, int columns);

}  // namespace hydro
