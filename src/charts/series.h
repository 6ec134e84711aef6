#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "charts/chart_color.h"

namespace hydro {

class Chart;

struct ChartPoint {
  double x = 0;
  double y = 0;
};

// A line series: straight lines joining its points in ascending order of x,
// drawn without point markers.
class Series {
 public:
  Series() = default;
  Series(const Series&) = delete;
  Series& operator=(const Series&) = delete;

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);

  // None until set, or until a chart gives it its default colour on attaching.
  const std::optional<Rgb>& SeriesColor() const { return color_; }
  void SetSeriesColor(Rgb color);

  int LineWidth() const { return lineWidth_; }
  void SetLineWidth(int pixels);

  // Inserts the point among the others by ascending x; a point whose x equals
  // that of points already there goes after them.
  void AddXY(double x, double y);

  // The points in ascending order of x.
  const std::vector<ChartPoint>& Points() const;
  std::size_t Count() const { return points_.size(); }

  Chart* ParentChart() const { return parent_; }

 private:
  friend class Chart;
  void Changed();

  std::string title_;
  std::optional<Rgb> color_;
  int lineWidth_ = 1;
  // Points are appended as they come and put in order when next read: a
  // stable sort gives exactly the order that inserting each point after every
  // point with an x not above its own gives, without the quadratic cost of
  // inserting into the middle (tables are often read from the highest power down).
  mutable std::vector<ChartPoint> points_;
  mutable bool sorted_ = true;
  Chart* parent_ = nullptr;
};

}  // namespace hydro
