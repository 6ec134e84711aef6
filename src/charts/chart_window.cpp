/*
 * A window that shows one characteristic family on its own chart. Opening it marks it visible and
 * calls the show listener. It then draws the family, repaints to fit the axes to the points,
 * widens both axes and repaints again. Closing it empties the chart but leaves the axis ranges.
 * TFORM2 and TFORM3 fix the family, caption and legend font.
 */
#include "charts/chart_window.h"

#include "charts/characteristic_drawing.h"

namespace hydro {
namespace {

constexpr double kLeftAxisMargin = 5;

}  // namespace

TChartWindow::TChartWindow(Family family, std::string caption, int legendFontPixels)
    : Chart1(FamilyTitles(family)),
      family_(family),
      caption_(std::move(caption)),
      legendFontPixels_(legendFontPixels) {}

void TChartWindow::Open(int unitCount, int step, const TextTable& SG_1, const Owner& owner,
                        const UnitRestriction& firstUnit) {
  visible_ = true;
  // The window shows before drawing, so it is already shown when drawing throws.
  if (showListener_) showListener_();
  DrawFamily(Chart1, family_, unitCount, SG_1, owner, firstUnit);
  Chart1.Repaint();
  // After the first opening both ends are manual, and fitting only widens manual ends, so each
  // opening widens the axes further.
  WidenAxis(Chart1.LeftAxis(), kLeftAxisMargin);
  // Integer division: step 25 widens by 2, and a step below 10 does not widen at all.
  WidenAxis(Chart1.BottomAxis(), step / 10);
  Chart1.Repaint();
}

void TChartWindow::FormClose() {
  // The axes are not reset here, and the next Open widens from the range they keep.
  Chart1.ClearSeries();
  visible_ = false;
}

TFORM2::TFORM2() : TChartWindow(Family::Flow, "График расходных характеристик", 13) {}

TFORM3::TFORM3() : TChartWindow(Family::Working, "График рабочих характеристик", 16) {}

}  // namespace hydro
