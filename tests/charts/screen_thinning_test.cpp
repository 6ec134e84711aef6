/*
 * Tests ThinForScreen, which cuts a series down to the points that a given number of pixel columns
 * would show. ColumnExtent sums up any series by column as its first, least, greatest and last y.
 * The thinned series must give the same summary as the full one, stay sorted by x and keep the
 * first and last points. Small series and ranges with no width come back whole, and points that
 * share one column shrink to the first and last.
 */
#include "charts/screen_thinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace hydro {
namespace {

// Per pixel column: first y, least y, greatest y, last y.
using Extent = std::map<long, std::vector<double>>;

Extent ColumnExtent(const std::vector<ChartPoint>& points, double xMin, double xMax, int columns) {
  Extent extent;
  for (const ChartPoint& p : points) {
    // The column comes from x scaled onto the range. Points left of xMin clamp to -1 and points
    // right of xMax clamp to columns, so points outside the range are still compared as two extra
    // columns. For example, with range 0 to 11000 and 600 columns, x 5500 gives column 300.
    const long c = std::clamp(static_cast<long>(std::floor((p.x - xMin) * columns / (xMax - xMin))),
                              -1L, static_cast<long>(columns));
    // The first point in a column sets all four values; later points update the least and greatest
    // and replace the last.
    auto [it, fresh] = extent.try_emplace(c, std::vector<double>{p.y, p.y, p.y, p.y});
    if (fresh) continue;
    it->second[1] = std::min(it->second[1], p.y);
    it->second[2] = std::max(it->second[2], p.y);
    it->second[3] = p.y;
  }
  return extent;
}

TEST(ScreenThinning, KeepsWhatEachPixelColumnShows) {
  std::vector<ChartPoint> points;
  for (int i = 0; i < 22000; ++i) points.push_back({i * 0.5, std::sin(i * 0.37) * 100 + i % 7});
  // This point has the same x as the last one, so it falls in the same column and must come
  // through as the final y.
  points.push_back({points.back().x, -500});  // an equal x, far down
  for (auto [xMin, xMax] : {std::pair{0.0, 11000.0}, std::pair{2000.0, 3000.0}}) {
    const auto thin = ThinForScreen(points, xMin, xMax, 600);
    // 600 columns plus the two outside ones, with at most four points each.
    EXPECT_LE(thin.size(), 4u * 602u);
    EXPECT_TRUE(std::is_sorted(thin.begin(), thin.end(),
                               [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; }));
    EXPECT_EQ(ColumnExtent(thin, xMin, xMax, 600), ColumnExtent(points, xMin, xMax, 600));
    EXPECT_EQ(thin.front().x, points.front().x);
    EXPECT_EQ(thin.back().y, -500);
  }
}

TEST(ScreenThinning, SmallSeriesAndDegenerateRangesComeBackWhole) {
  const std::vector<ChartPoint> few = {{1, 1}, {2, 5}, {3, 2}};
  EXPECT_EQ(ThinForScreen(few, 0, 10, 1).size(), 3u);
  std::vector<ChartPoint> many(100, ChartPoint{4, 4});
  EXPECT_EQ(ThinForScreen(many, 4, 4, 10).size(), 100u);  // no x range
  // All points sit at x 4, which is one column; only its first and last are kept, since the least
  // and greatest equal them.
  EXPECT_EQ(ThinForScreen(many, 0, 10, 10).size(), 2u);   // one column: first and last
}

}  // namespace
}  // namespace hydro
