/*
 * Keeps the two ends of one axis and whether each is automatic. The public setters tell the owning
 * chart through Invalidate. Chart calls FitEnds and FitNothing while repainting, and these change
 * the ends without invalidating.
 */
#include "charts/chart_axis.h"

#include <algorithm>

#include "charts/chart.h"
#include "tables/errors.h"

namespace hydro {

void ChartAxis::SetAutomaticMinimum(bool automatic) {
  automaticMinimum_ = automatic;
  chart_.Invalidate();
}

void ChartAxis::SetAutomaticMaximum(bool automatic) {
  automaticMaximum_ = automatic;
  chart_.Invalidate();
}

void ChartAxis::SetMinimum(double value) {
  // Equal ends are allowed: with a maximum of 10, SetMinimum(10) passes and SetMinimum(10.5)
  // throws.
  if (value > maximum_) throw EChartException(std::string(messages::kAxisMinMax));
  minimum_ = value;
  chart_.Invalidate();
}

void ChartAxis::SetMaximum(double value) {
  if (value < minimum_) throw EChartException(std::string(messages::kAxisMinMax));
  maximum_ = value;
  chart_.Invalidate();
}

void ChartAxis::FitEnds(double least, double greatest) {
  // A manual minimum of 0 stays 0 for least 3 and moves to -2 for least -2.
  minimum_ = automaticMinimum_ ? least : std::min(minimum_, least);
  maximum_ = automaticMaximum_ ? greatest : std::max(maximum_, greatest);
}

void ChartAxis::FitNothing() {
  if (automaticMinimum_) minimum_ = 0;
  if (automaticMaximum_) maximum_ = 0;
}

}  // namespace hydro
