#include "charts/chart_axis.h"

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
  if (value > maximum_) throw EChartException(std::string(messages::kAxisMinMax));
  minimum_ = value;
  chart_.Invalidate();
}

void ChartAxis::SetMaximum(double value) {
  if (value < minimum_) throw EChartException(std::string(messages::kAxisMinMax));
  maximum_ = value;
  chart_.Invalidate();
}

void ChartAxis::SetAutomaticEnds(double least, double greatest) {
  if (automaticMinimum_) minimum_ = least;
  if (automaticMaximum_) maximum_ = greatest;
}

}  // namespace hydro
