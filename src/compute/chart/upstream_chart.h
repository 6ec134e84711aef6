#pragma once

#include <vector>

#include "compute/chart/heads_chart.h"
#include "compute/net_head/net_head_levels.h"

namespace hydro {

// The operating chart over upstream levels: for every upstream level and
// every level of power, the least total flow at the net heads the water
// gives (LeastFlowsAtNetHead), the units running and the station's
// efficiency at the flow-weighted mean net head. The chart a control room
// reads by the reservoir's level instead of a head typed by hand.

// The upstream levels of a range (as HeadsOfRange reads a range of heads).
std::vector<double> UpstreamLevelsOfRange(const HeadRange& range);

struct UpstreamChart {
  // The chart's cells, its columns the upstream levels (in `heads`).
  HeadsChart cells;
  // By [upstream level][power], as the cells: the tailwater level of the
  // split, and whether the cell is least to the tolerance (otherwise the
  // least consistent split the passes found, an upper bound).
  std::vector<std::vector<std::optional<double>>> tailwater;
  std::vector<std::vector<bool>> settled;
  int passes = 0;  // engine passes over all columns
};

// Each upstream level's model is checked before any pass runs (the
// refusals of CheckNetHeadInputs, naming the level). The columns are shared
// out over the threads as the chart over heads shares its heads; each
// column's passes follow `options` (its sharing and control are the
// chart's: the control is asked from the calling thread alone).
UpstreamChart BuildUpstreamChart(const Station& station, const HeadFamily& family,
                                 const NetHeadInputs& inputs,
                                 const std::vector<double>& upstreamLevels,
                                 const NetHeadOptions& options = {});

}  // namespace hydro
