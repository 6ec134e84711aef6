#pragma once

#include <functional>

#include "charts/characteristic_family.h"
#include "charts/chart.h"
#include "charts/series_color_draw.h"
#include "tables/errors.h"
#include "tables/owner.h"
#include "tables/text_table.h"

namespace hydro {

// The main window's drawing: both charts are cleared, then for each position
// j = 1 ... unitCount a colour is drawn and series j goes onto flowChart and
// then onto workingChart, titled and coloured alike; both charts are repainted
// at the end. A bad cell or a missing stage table stops it there: the series
// being read is not attached, those attached before stay, nothing is repainted.
// `proceed`, when given, is told after each position how many of unitCount are
// drawn; when it answers false the drawing stops the same way with
// ChartsCancelled().
using DrawingProgress = std::function<bool(int done, int total)>;
void DrawMainCharts(Chart& flowChart, Chart& workingChart, SeriesColorDraw& colorDraw,
                    int unitCount, const TextTable& SG_1, const Owner& owner,
                    const DrawingProgress& proceed = {});

// "Построение графиков прервано пользователем"
ECancelled ChartsCancelled();

// A chart window's drawing: the chart is cleared and gets series 1 ... unitCount
// of the family in their default colours. Stops like DrawMainCharts; does not
// repaint.
void DrawFamily(Chart& chart, Family family, int unitCount, const TextTable& SG_1,
                const Owner& owner);

// The margin by which the main window widens its axes.
inline constexpr double kAxisMargin = 5;

// The main window's axis widening: the left, then the bottom axis of each chart
// by kAxisMargin, then both charts are repainted.
void WidenMainChartAxes(Chart& flowChart, Chart& workingChart);

}  // namespace hydro
