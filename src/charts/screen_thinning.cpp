/*
 * Thins a series column by column in a single walk. Consecutive points that fall in the same pixel
 * column form a group, and each group keeps its first, lowest, highest and last point, in series
 * order, with repeated indices dropped.
 */
#include "charts/screen_thinning.h"

#include <algorithm>
#include <cmath>

namespace hydro {

std::vector<ChartPoint> ThinForScreen(const std::vector<ChartPoint>& points, double xMin,
                                      double xMax, int columns) {
  // The series comes back whole when there are no columns, when the range is empty or reversed, or
  // when there are at most four points a column. Example: 800 columns leave 3200 points untouched.
  if (columns < 1 || !(xMax > xMin) || points.size() <= 4 * static_cast<std::size_t>(columns))
    return points;
  const double scale = columns / (xMax - xMin);
  // Column -1 gathers everything left of the range, `columns` everything right.
  auto columnOf = [&](double x) {
    const double c = std::floor((x - xMin) * scale);
    // An x equal to xMax lands in column `columns`, together with the points right of the range.
    return static_cast<long>(std::clamp(c, -1.0, static_cast<double>(columns)));
  };
  std::vector<ChartPoint> kept;
  kept.reserve(4 * static_cast<std::size_t>(columns) + 8);
  std::size_t begin = 0;
  while (begin < points.size()) {
    const long column = columnOf(points[begin].x);
    std::size_t end = begin + 1;
    std::size_t low = begin, high = begin;
    // A group is a run of consecutive points, so a column that the series comes back to later
    // starts a new group.
    while (end < points.size() && columnOf(points[end].x) == column) {
      if (points[end].y < points[low].y) low = end;
      if (points[end].y > points[high].y) high = end;
      ++end;
    }
    const std::size_t last = end - 1;
    // In the order of the series, each index once.
    std::size_t picks[4] = {begin, std::min(low, high), std::max(low, high), last};
    std::size_t previous = points.size();
    for (std::size_t index : picks) {
      if (index == previous) continue;
      kept.push_back(points[index]);
      previous = index;
    }
    begin = end;
  }
  return kept;
}

}  // namespace hydro
