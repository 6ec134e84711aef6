#pragma once

#include <functional>

#include "charts/characteristic_family.h"
#include "charts/chart.h"
#include "charts/series_color_draw.h"
#include "compute/station/station.h"
#include "tables/errors.h"
#include "tables/owner.h"
#include "tables/text_table.h"

namespace hydro {

// The shading of unit 1's own characteristic (position 1; the later positions
// are stages, sums of units, where one unit's zones have no place): a band in
// the colour of its series for each forbidden zone, and, for a unit in
// repair, a hatched band over the powers of its points. Bands of no width are
// left out.
std::vector<ChartBand> FirstUnitBands(const Series& series, const UnitRestriction& firstUnit);

// The main window's drawing: both charts are cleared, then for each position
// j = 1 ... unitCount a colour is drawn and series j goes onto flowChart and
// then onto workingChart, titled and coloured alike, series 1 with the bands
// of `firstUnit`; both charts are repainted at the end. A bad cell or a
// missing stage table stops it there: the series being read is not attached,
// those attached before stay, nothing is repainted. `proceed`, when given, is
// told after each position how many of unitCount are drawn; when it answers
// false the drawing stops the same way with ChartsCancelled().
using DrawingProgress = std::function<bool(int done, int total)>;
void DrawMainCharts(Chart& flowChart, Chart& workingChart, SeriesColorDraw& colorDraw,
                    int unitCount, const TextTable& SG_1, const Owner& owner,
                    const UnitRestriction& firstUnit = {}, const DrawingProgress& proceed = {});

// "Построение графиков прервано пользователем"
ECancelled ChartsCancelled();

// A chart window's drawing: the chart is cleared and gets series 1 ... unitCount
// of the family in their default colours, series 1 with the bands of
// `firstUnit`. Stops like DrawMainCharts; does not repaint.
void DrawFamily(Chart& chart, Family family, int unitCount, const TextTable& SG_1,
                const Owner& owner, const UnitRestriction& firstUnit = {});

// The margin by which the main window widens its axes.
inline constexpr double kAxisMargin = 5;

// The main window's axis widening: the left, then the bottom axis of each chart
// by kAxisMargin, then both charts are repainted.
void WidenMainChartAxes(Chart& flowChart, Chart& workingChart);

}  // namespace hydro
