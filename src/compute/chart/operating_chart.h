#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compute/common/pass_control.h"
#include "compute/pass/backward_pass.h"
#include "compute/station/equal_loading.h"

namespace hydro {

// What the operating chart reads: the backward pass's tables and the heads.
struct OperatingChartTables {
  const Owner& owner;
  const TextTable& SG_O;
  const TextTable& SG_1;
  const TextTable& SG_2;
  const TextTable& SG_Nap;
};

// For every reached level of the last stage (rows 2 ... of SG_2; a level no
// allowed loads reach has no distribution and is left out), what the
// backward pass gives when that level's text is the power to distribute, and
// the figures that go with it.
struct OperatingChart {
  int units = 0;
  std::vector<std::string> powerText;  // the level as SG_2 shows it
  std::vector<double> power;           // that text read as the backward pass reads it
  std::vector<double> load;            // level-major: entry level * units + (u - 1)
  std::vector<double> flow;            // likewise
  std::vector<double> flowSum;
  // Station efficiency, per cent: P / ((9.81 * H) * Q) * 100 with the units'
  // head, or the flow-weighted mean head when the heads differ; nothing when
  // a head or the flow makes it meaningless.
  std::vector<std::optional<double>> efficiency;
  std::vector<std::optional<double>> equalFlow;           // EqualLoading::TotalFlow
  std::vector<std::optional<FewestUnitsLoading>> fewest;  // EqualLoading::FewestUnits
  // Each unit's forbidden zones and repair mark, as the chart was built with.
  std::vector<UnitRestriction> restrictions;

  std::size_t Levels() const { return power.size(); }
  double Load(std::size_t level, int u) const { return load[level * units + (u - 1)]; }
  double Flow(std::size_t level, int u) const { return flow[level * units + (u - 1)]; }
  // The units the distribution loads (a load other than 0).
  int Running(std::size_t level) const;
  std::vector<int> running;  // by level, kept instead of the loads (OperatingChartFigures::Running)
  // Against all units equally loaded, and against the fewest units equally loaded.
  std::optional<WaterSaved> Saved(std::size_t level) const;
  std::optional<WaterSaved> SavedAgainstFewest(std::size_t level) const;
};

// The units' characteristics (SG_1) and limits (SG_O) as the backward pass
// reads them, for the equal-loading figure; nothing when a cell does not
// parse or no limits mode is chosen.
std::optional<EqualLoading> ReadEqualLoading(const BackwardPassSettings& settings,
                                             const TextTable& SG_O, const TextTable& SG_1);

// Builds the chart from the tables the forward pass left. Each level's loads,
// flows and flow sum are exactly those DistributeLoad gives for its text; the
// stage tables are read once and searched by value, so a level costs a few
// lookups per unit. The first level at which the backward pass fails stops
// the chart with that error; one unit stops it as the backward pass stops
// (SingleUnitDistribution). settings.powerText is not read. A `control`,
// when given, is asked between batches of levels (as stage 1 of 1); where it
// says stop, the chart throws PassCancelled().
// With OperatingChartFigures::Distributions the figures of the equal
// loadings (equalFlow, fewest) are left out (nothing at every level). With
// OperatingChartFigures::Running the units' loads and flows are left out too
// (load and flow stay empty): each level keeps its flow sum, efficiency and
// the number of units running, all the chart over heads reads.
enum class OperatingChartFigures { All, Distributions, Running };
OperatingChart BuildOperatingChart(const BackwardPassSettings& settings,
                                   const OperatingChartTables& tables,
                                   PassControl* control = nullptr,
                                   OperatingChartFigures figures = OperatingChartFigures::All);

}  // namespace hydro
