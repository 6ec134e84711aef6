/*
 * A model of a line chart, with no window behind it. The chart owns its series, its bands and its
 * two axes. Every change goes through Invalidate, which bumps the revision and tells the view, if
 * one is set. Repaint first fits the axis ends to all points, then asks the view to draw at once.
 * Attach gives a series without a colour the first free default colour. LegendEntries lists titles
 * for several series, or the y values for a single series.
 */
#include "charts/chart.h"

#include <algorithm>
#include <stdexcept>

#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {

Chart::Chart(ChartTitles titles) : titles_(std::move(titles)) {}

Series& Chart::SeriesAt(int index) {
  // A negative index becomes a huge unsigned value, so at() throws std::out_of_range for it too.
  return *seriesList_.at(static_cast<std::size_t>(index));
}

const Series& Chart::SeriesAt(int index) const {
  return *seriesList_.at(static_cast<std::size_t>(index));
}

void Chart::ClearSeries() {
  seriesList_.clear();
  // The bands go with the series because they are built from series 1.
  bands_.clear();
  Invalidate();
}

void Chart::SetBands(std::vector<ChartBand> bands) {
  bands_ = std::move(bands);
  Invalidate();
}

Rgb Chart::DefaultColor() const {
  for (const Rgb& candidate : kDefaultSeriesColors) {
    // The panel colour is skipped, so a series never gets it even though it is on the list.
    if (candidate == kPanelColor) continue;
    const bool taken = std::any_of(seriesList_.begin(), seriesList_.end(),
                                   [&](const auto& s) { return s->SeriesColor() == candidate; });
    if (!taken) return candidate;
  }
  // Red is the fallback, for example once all 15 colours other than the panel colour are taken.
  return colors::kRed;
}

Series& Chart::Attach(std::unique_ptr<Series> series) {
  // Only a series without a colour is changed; the parent is set before the series is stored.
  if (!series->SeriesColor()) series->color_ = DefaultColor();
  series->parent_ = this;
  seriesList_.push_back(std::move(series));
  Invalidate();
  // The reference stays valid after the vector grows, because the series itself lives behind its
  // unique_ptr.
  return *seriesList_.back();
}

void Chart::FitAxisEnds() {
  bool any = false;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const auto& series : seriesList_) {
    for (const ChartPoint& p : series->Points()) {
      // The first point seeds all four ends, so the starting zeros never take part.
      if (!any) {
        minX = maxX = p.x;
        minY = maxY = p.y;
        any = true;
        continue;
      }
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  }
  // This covers a chart with no series as well as one whose series all have no points.
  if (!any) {
    bottomAxis_.FitNothing();
    leftAxis_.FitNothing();
    return;
  }
  bottomAxis_.FitEnds(minX, maxX);
  leftAxis_.FitEnds(minY, maxY);
}

void Chart::Repaint() {
  FitAxisEnds();
  // FitAxisEnds changes the ends without Invalidate, so Repaint bumps the revision itself.
  ++revision_;
  if (view_ != nullptr) view_->ChartRepaint();
}

std::vector<LegendEntry> Chart::LegendEntries(std::size_t maxEntries) const {
  std::vector<LegendEntry> entries;
  auto colorOf = [](const Series& s) { return s.SeriesColor().value_or(colors::kBlack); };
  // With a single series of 3 points and maxEntries 2, the legend shows the first two y values.
  if (seriesList_.size() == 1) {
    const Series& only = *seriesList_.front();
    const auto& points = only.Points();
    const std::size_t count = std::min(points.size(), maxEntries);
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
      entries.push_back({NumberText(points[i].y), colorOf(only)});
    return entries;
  }
  for (const auto& series : seriesList_) {
    if (entries.size() >= maxEntries) break;
    entries.push_back({series->Title(), colorOf(*series)});
  }
  return entries;
}

void Chart::Invalidate() {
  ++revision_;
  if (view_ != nullptr) view_->ChartChanged();
}

void WidenAxis(ChartAxis& axis, double margin) {
  axis.SetAutomaticMinimum(false);
  axis.SetAutomaticMaximum(false);
  // The range is computed in long double; axis 0 ... 100 with margin 5 becomes -5 ... 105. For a
  // non-negative margin the minimum only goes down and the maximum only up, so neither setter's
  // check can throw.
  axis.SetMinimum(StoreDouble(static_cast<long double>(axis.Minimum()) - margin));
  axis.SetMaximum(StoreDouble(static_cast<long double>(axis.Maximum()) + margin));
}

}  // namespace hydro
