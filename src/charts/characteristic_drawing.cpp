/*
 * Draws the characteristics of the units and stages onto charts. For each position, a series is
 * read with ReadCharacteristic, attached, titled and coloured. Only the series at position 1 gets
 * the bands that FirstUnitBands builds from the unit restriction. DrawMainCharts fills the flow
 * chart and the working chart together and repaints them at the end. DrawFamily fills one chart
 * and leaves repainting to the caller. WidenMainChartAxes moves both ends of each axis outward.
 */
#include "charts/characteristic_drawing.h"

namespace hydro {

std::vector<ChartBand> FirstUnitBands(const Series& series, const UnitRestriction& firstUnit) {
  // A series without a colour gives black bands.
  const Rgb color = series.SeriesColor().value_or(colors::kBlack);
  std::vector<ChartBand> bands;
  for (const ForbiddenZone& zone : firstUnit.zones)
    if (zone.from < zone.to) bands.push_back({zone.from, zone.to, color, false});
  const auto& points = series.Points();
  // The repair band runs from the first stored point's x to the last one's, so it needs at least
  // one point and a first x below the last.
  if (firstUnit.inRepair && !points.empty() && points.front().x < points.back().x)
    bands.push_back({points.front().x, points.back().x, color, true});
  return bands;
}

ECancelled ChartsCancelled() {
  return ECancelled("Построение графиков прервано пользователем");
}

void DrawMainCharts(Chart& flowChart, Chart& workingChart, SeriesColorDraw& colorDraw,
                    int unitCount, const TextTable& SG_1, const Owner& owner,
                    const UnitRestriction& firstUnit, const DrawingProgress& proceed) {
  flowChart.ClearSeries();
  workingChart.ClearSeries();
  for (int j = 1; j <= unitCount; ++j) {
    // One colour is drawn per position and used on both charts, so series j matches on the two
    // charts and colorDraw advances unitCount times.
    const Rgb color = colorDraw.Next();
    for (auto [chart, family] :
         {std::pair{&flowChart, Family::Flow}, std::pair{&workingChart, Family::Working}}) {
      chart->Attach(ReadCharacteristic(family, j, SG_1, owner));
      // Index j - 1 is the series just attached, because both charts were cleared above and each
      // position attaches exactly one series per chart.
      Series& series = chart->SeriesAt(j - 1);
      series.SetTitle(SeriesTitle(j));
      series.SetSeriesColor(color);
      // The bands are built after SetSeriesColor so that they take the colour just given to the
      // series.
      if (j == 1) chart->SetBands(FirstUnitBands(series, firstUnit));
    }
    // Cancellation is checked only after both charts hold series j, and the throw skips the
    // repaints below.
    if (proceed && !proceed(j, unitCount)) throw ChartsCancelled();
  }
  flowChart.Repaint();
  workingChart.Repaint();
}

void DrawFamily(Chart& chart, Family family, int unitCount, const TextTable& SG_1,
                const Owner& owner, const UnitRestriction& firstUnit) {
  chart.ClearSeries();
  for (int j = 1; j <= unitCount; ++j) {
    chart.Attach(ReadCharacteristic(family, j, SG_1, owner));
    chart.SeriesAt(j - 1).SetTitle(SeriesTitle(j));
    // Here the bands take the colour that Attach gave from DefaultColor.
    if (j == 1) chart.SetBands(FirstUnitBands(chart.SeriesAt(0), firstUnit));
  }
}

void WidenMainChartAxes(Chart& flowChart, Chart& workingChart) {
  WidenAxis(flowChart.LeftAxis(), kAxisMargin);
  WidenAxis(flowChart.BottomAxis(), kAxisMargin);
  WidenAxis(workingChart.LeftAxis(), kAxisMargin);
  WidenAxis(workingChart.BottomAxis(), kAxisMargin);
  flowChart.Repaint();
  workingChart.Repaint();
}

}  // namespace hydro
