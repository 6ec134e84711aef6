#pragma once

#include <functional>
#include <string>

#include "charts/characteristic_family.h"
#include "charts/chart.h"
#include "compute/station/station.h"
#include "tables/owner.h"
#include "tables/text_table.h"

namespace hydro {

// A window that shows one family of characteristics on a chart of its own. It
// lives for the whole run, hidden until opened; closing it empties the chart
// and hides it, its axes keeping their ranges.
class TChartWindow {
 public:
  TChartWindow(Family family, std::string caption, int legendFontPixels);
  TChartWindow(const TChartWindow&) = delete;
  TChartWindow& operator=(const TChartWindow&) = delete;

  Family family() const { return family_; }
  const std::string& Caption() const { return caption_; }
  int LegendFontPixels() const { return legendFontPixels_; }
  bool Visible() const { return visible_; }

  Chart Chart1;

  // Opening from the main window: the window shows (or comes to the front),
  // the chart is drawn afresh from the tables, repainted, and its axes are
  // widened, the left one by 5 at each end and the bottom one by step div 10.
  // The widening goes on from whatever range the axes hold, opening after
  // opening. A bad cell or a missing stage table stops it after the series
  // read before it were attached; the axes are then left as they were.
  // Unit 1's characteristic carries the bands of `firstUnit`.
  void Open(int unitCount, int step, const TextTable& SG_1, const Owner& owner,
            const UnitRestriction& firstUnit = {});

  // The user closes the window.
  void FormClose();

  // Called when the window is to show or come to the front.
  void SetShowListener(std::function<void()> listener) { showListener_ = std::move(listener); }

 private:
  Family family_;
  std::string caption_;
  int legendFontPixels_;
  bool visible_ = false;
  std::function<void()> showListener_;
};

// The window of the flow characteristics, opened by "Расходные характеристики".
class TFORM2 : public TChartWindow {
 public:
  TFORM2();
};

// The window of the working characteristics, opened by "Рабочие характеристики".
class TFORM3 : public TChartWindow {
 public:
  TFORM3();
};

}  // namespace hydro
