/*
 * The setters store their value and call Changed, which invalidates the parent chart when the
 * series is attached. Points sorts lazily on its next read.
 */
#include "charts/series.h"

#include <algorithm>

#include "charts/chart.h"

namespace hydro {

void Series::SetTitle(std::string title) {
  title_ = std::move(title);
  Changed();
}

void Series::SetSeriesColor(Rgb color) {
  color_ = color;
  Changed();
}

void Series::SetLineWidth(int pixels) {
  lineWidth_ = pixels;
  Changed();
}

void Series::AddXY(double x, double y) {
  // A point whose x equals the last point's x leaves the series sorted.
  if (sorted_ && !points_.empty() && x < points_.back().x) sorted_ = false;
  points_.push_back({x, y});
  Changed();
}

const std::vector<ChartPoint>& Series::Points() const {
  if (!sorted_) {
    // The stable sort keeps points of equal x in the order they arrived.
    std::stable_sort(points_.begin(), points_.end(),
                     [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
    sorted_ = true;
  }
  return points_;
}

void Series::Changed() {
  if (parent_ != nullptr) parent_->Invalidate();
}

}  // namespace hydro
