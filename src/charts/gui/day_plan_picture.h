#pragma once

#include <string>

#include "charts/day_plan_drawing.h"
#include "compute/day/day_schedule.h"

class QChart;
class QPainter;
class QRectF;

namespace hydro {

// The picture's size in pixels.
inline constexpr int kDayPlanWidth = 1400;
inline constexpr int kDayPlanHeight = 1000;

// The two plots of a planned day, for the picture and for the window's page,
// over the hours of the day: the loads of the units stacked (the top of the
// stack is the power planned) with the total flow on a second axis; and each
// unit's running spells as bars in its own lane, the bar's height its load.
// The caller owns the charts. Needs a QApplication.
QChart* MakeDayLoadsPlot(const DayPlanDrawing& drawing);
QChart* MakeDaySpellsPlot(const DayPlanDrawing& drawing);

// Draws both plots, one above the other, at the picture's size. Written as
// PNG, or JPEG or BMP when the name ends so; EFCreateError as for the
// operating chart's picture.
void SaveDayPlanPicture(const DayResult& result, const DayProfile& profile,
                        const std::string& fileName);

// Draws the same picture into `target` of a painter (a page of a report), as
// lines and areas that stay sharp when printed or zoomed.
void PaintDayPlan(QPainter& painter, const QRectF& target, const DayResult& result,
                  const DayProfile& profile);

}  // namespace hydro
