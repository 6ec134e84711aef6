/*
 * Builds the "charts" part of the output by reading a TForm1 through const references, passing
 * from the form down to each series. ChartsJson covers the form's two charts and two chart
 * windows. WindowJson wraps a window's chart with its visibility and caption. ChartJson gives the
 * title, a summary of each series, the legend mode and both axes. SeriesJson summarises each
 * series.
 */
#include "scenario_charts.h"

#include "app/form1.h"

namespace hydro {
namespace {

using nlohmann::json;

json AxisJson(const ChartAxis& axis) {
  return {{"minimum", axis.Minimum()},
          {"maximum", axis.Maximum()},
          {"automaticMinimum", axis.AutomaticMinimum()},
          {"automaticMaximum", axis.AutomaticMaximum()}};
}

json PointJson(const ChartPoint& point) {
  return json::array({point.x, point.y});
}

json SeriesJson(const Series& series) {
  const auto& points = series.Points();
  json color = nullptr;
  // A series without its own colour reports null rather than a default, so a missing colour is
  // visible in the output.
  if (const auto& c = series.SeriesColor()) color = json::array({c->r, c->g, c->b});
  // Only the point count and the two end points are kept, not every point. An empty series gives 0
  // with null for both ends.
  return {{"name", series.Title()},
          {"color", std::move(color)},
          {"points", points.size()},
          {"first", points.empty() ? json(nullptr) : PointJson(points.front())},
          {"last", points.empty() ? json(nullptr) : PointJson(points.back())}};
}

json ChartJson(const Chart& chart) {
  json series = json::array();
  // Series are listed in index order, 0 through SeriesCount() - 1.
  for (int i = 0; i < chart.SeriesCount(); ++i) series.push_back(SeriesJson(chart.SeriesAt(i)));
  // The legend lists the points of a chart's only series, else one entry a series.
  return {{"title", chart.Titles().chart},
          {"series", std::move(series)},
          {"legend", chart.SeriesCount() == 1 ? "points" : "series"},
          {"bottomAxis", AxisJson(chart.BottomAxis())},
          {"leftAxis", AxisJson(chart.LeftAxis())}};
}

json WindowJson(const TChartWindow& window) {
  return {{"visible", window.Visible()},
          {"caption", window.Caption()},
          {"chart", ChartJson(window.Chart1)}};
}

}  // namespace

json ChartsJson(const TForm1& form) {
  return {{"Chart1", ChartJson(form.Chart1)},
          {"Chart2", ChartJson(form.Chart2)},
          {"FORM2", WindowJson(form.FORM2)},
          {"FORM3", WindowJson(form.FORM3)}};
}

}  // namespace hydro
