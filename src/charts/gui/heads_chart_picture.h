#pragma once

#include <string>

#include "compute/chart/heads_chart.h"

namespace hydro {

// The picture's size in pixels.
inline constexpr int kHeadsChartWidth = 1400;
inline constexpr int kHeadsChartHeight = 900;

// Draws the operating chart over heads (DrawHeadsChart): the total power
// across, the head up, the number of units running as coloured regions (one
// colour a count, listed in the legend), the lines of equal efficiency with
// their values. PNG, or JPEG or BMP by the name's extension, as the operating
// chart's picture. Needs a QApplication. Throws EFCreateError naming the file
// when it cannot be written, or for a name asking for SVG.
// `across` names what the chart's columns are (the vertical axis), `title`
// the picture: the chart over upstream levels draws with its own.
void SaveHeadsChartPicture(
    const HeadsChart& chart, const std::string& fileName, const std::string& across = "Напор H, м",
    const std::string& title = "Режимная карта по напорам: агрегаты в работе и КПД ГЭС");

}  // namespace hydro
