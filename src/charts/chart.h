#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "charts/chart_axis.h"
#include "charts/chart_color.h"
#include "charts/series.h"

namespace hydro {

// What a chart on screen is told by its model.
class ChartView {
 public:
  virtual ~ChartView() = default;
  // Something changed: draw again when the event loop comes round.
  virtual void ChartChanged() = 0;
  // Draw now (when showing).
  virtual void ChartRepaint() = 0;
};

struct ChartTitles {
  std::string chart;
  std::string bottomAxis;
  std::string leftAxis;
};

// A stretch of the bottom axis shaded over the whole height of the plot,
// behind the lines: a unit's forbidden zone, or the powers of a unit in repair.
struct ChartBand {
  double from = 0;
  double to = 0;
  Rgb color;
  bool hatched = false;  // hatched instead of filled: a unit in repair
  friend bool operator==(const ChartBand&, const ChartBand&) = default;
};

struct LegendEntry {
  std::string text;
  Rgb color;
};

// A line chart: its series, its two axes and its titles. Drawing it computes
// every automatic axis end from the points; the model does the same in
// Repaint, so that it runs and is tested without a window.
class Chart {
 public:
  explicit Chart(ChartTitles titles = {});
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;

  const ChartTitles& Titles() const { return titles_; }
  static constexpr Rgb kPanelColor = colors::kSilver;

  ChartAxis& LeftAxis() { return leftAxis_; }
  ChartAxis& BottomAxis() { return bottomAxis_; }
  const ChartAxis& LeftAxis() const { return leftAxis_; }
  const ChartAxis& BottomAxis() const { return bottomAxis_; }

  int SeriesCount() const { return static_cast<int>(seriesList_.size()); }
  // The series at that place, counted from 0 (std::out_of_range beyond).
  Series& SeriesAt(int index);
  const Series& SeriesAt(int index) const;

  // Takes every series out of the chart, and the bands with them.
  void ClearSeries();
  // Appends the series; one without a colour gets the default colour.
  Series& Attach(std::unique_ptr<Series> series);
  // The first colour of the default list that no series here has and that is
  // not the panel colour; red when none is free.
  Rgb DefaultColor() const;

  // The shaded stretches; they take no part in the axis ends.
  const std::vector<ChartBand>& Bands() const { return bands_; }
  void SetBands(std::vector<ChartBand> bands);

  // Computes the axis ends and draws the chart at once when it shows.
  void Repaint();
  // The ends as drawing computes them: an automatic end takes the least or
  // greatest x of all points for the bottom axis, y for the left axis; a
  // manual end that would hide points moves just far enough to show them, and
  // stays where it is otherwise. With no point at all an automatic end becomes
  // 0, so an empty chart shows the same range whatever it held before.
  void FitAxisEnds();

  // One entry per series (its title) when there are two or more; for a single
  // series one entry per point, its y value as number text, in point order.
  // At most maxEntries entries.
  std::vector<LegendEntry> LegendEntries(
      std::size_t maxEntries = std::numeric_limits<std::size_t>::max()) const;

  void SetView(ChartView* view) { view_ = view; }
  // Changes whenever anything drawn changes.
  std::uint64_t Revision() const { return revision_; }
  void Invalidate();

 private:
  ChartTitles titles_;
  ChartAxis leftAxis_{*this};
  ChartAxis bottomAxis_{*this};
  std::vector<std::unique_ptr<Series>> seriesList_;
  std::vector<ChartBand> bands_;
  ChartView* view_ = nullptr;
  std::uint64_t revision_ = 0;
};

// Both ends become manual, then Minimum -= margin and Maximum += margin.
void WidenAxis(ChartAxis& axis, double margin);

}  // namespace hydro
