#pragma once

#include <QImage>
#include <QSize>
#include <string>

#include "compute/chart/heads_chart.h"

class QPainter;
class QRectF;

namespace hydro {

// The picture's size in pixels.
inline constexpr int kHeadsChartWidth = 1400;
inline constexpr int kHeadsChartHeight = 900;

// The vertical axis and the title of the chart over heads; the chart over
// upstream levels draws with its own.
inline constexpr const char* kHeadsAcross = "Напор H, м";
inline constexpr const char* kHeadsTitle = "Режимная карта по напорам: агрегаты в работе и КПД ГЭС";

// The operating chart over heads drawn at `size` onto white: the picture
// below, for the window's page as for the file.
QImage HeadsChartImage(const HeadsChart& chart, QSize size,
                       const std::string& across = kHeadsAcross,
                       const std::string& title = kHeadsTitle);

// Draws the operating chart over heads (DrawHeadsChart): the total power
// across, the head up, the number of units running as coloured regions (one
// colour a count, listed in the legend), the lines of equal efficiency with
// their values. PNG, or JPEG or BMP by the name's extension, as the operating
// chart's picture. Needs a QApplication. Throws EFCreateError naming the file
// when it cannot be written, or for a name asking for SVG.
// `across` names what the chart's columns are (the vertical axis), `title`
// the picture: the chart over upstream levels draws with its own.
void SaveHeadsChartPicture(const HeadsChart& chart, const std::string& fileName,
                           const std::string& across = kHeadsAcross,
                           const std::string& title = kHeadsTitle);

// Draws the same picture into `target` of a painter (a page of a report), as
// areas, lines and text that stay sharp when printed or zoomed.
void PaintHeadsChart(QPainter& painter, const QRectF& target, const HeadsChart& chart);

}  // namespace hydro
