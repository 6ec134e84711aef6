/*
 * Builds the operating chart over upstream levels. It makes a net-head model for each level and
 * solves each one as a column with LeastFlowsAtNetHead on shared threads. It then turns each
 * column into per-power figures, joins the columns into one table with JoinColumns, and marks each
 * cell with its tailwater level and settled flag. UpstreamLevelsOfRange reads a range as
 * HeadsOfRange does and renames its error.
 */
#include "compute/chart/upstream_chart.h"

#include <algorithm>
#include <map>
#include <memory>

#include "tables/errors.h"

namespace hydro {
namespace {

// The station's efficiency at the split's flow-weighted mean net head.
std::optional<double> Efficiency(double power, const NetHeadSplit& split) {
  // Idle units add nothing to the flow-weighted head: heads 20 and 30 with flows 6 and 4 give 240
  // / 10 = 24, and a power of 1883.52 then gives 1883.52 / (9.81 * 24 * 10) * 100 = 80.
  long double headFlow = 0;
  for (std::size_t u = 0; u < split.flow.size(); ++u) headFlow += split.head[u] * split.flow[u];
  // The tests are written as negations so that a NaN sum yields nothing, just as a zero or
  // negative sum does.
  if (!(split.totalFlow > 0) || !(headFlow > 0)) return std::nullopt;
  const long double head = headFlow / split.totalFlow;
  return static_cast<double>(power / (9.81L * head * split.totalFlow) * 100);
}

}  // namespace

std::vector<double> UpstreamLevelsOfRange(const HeadRange& range) {
  try {
    return HeadsOfRange(range);
  } catch (const ERangeError& e) {
    std::string message = e.Message();
    const std::string said = "Диапазон напоров";
    // Only a message that starts with the head-range wording is renamed; any other message is
    // thrown again unchanged, as the same error type.
    if (message.rfind(said, 0) == 0)
      message.replace(0, said.size(), "Диапазон отметок верхнего бьефа");
    throw ERangeError(message);
  }
}

UpstreamChart BuildUpstreamChart(const Station& station, const HeadFamily& family,
                                 const NetHeadInputs& inputs,
                                 const std::vector<double>& upstreamLevels,
                                 const NetHeadOptions& options) {
  // Every level's refusal before any pass.
  std::vector<std::unique_ptr<NetHeadModel>> models;
  for (double level : upstreamLevels)
    models.push_back(std::make_unique<NetHeadModel>(station, family, inputs, level));
  const std::size_t count = upstreamLevels.size();
  std::vector<NetHeadLevels> solved(count);
  ForEachColumn(static_cast<long long>(count), options.sharing,
                [&](std::int64_t i, const WorkSharing& sharing) {
                  // Each column gets its own copy of the options, with the sharing handed to it
                  // and no control, and writes only its own slot of solved.
                  NetHeadOptions column = options;
                  column.sharing = sharing;
                  column.control = nullptr;
                  solved[static_cast<std::size_t>(i)] =
                      LeastFlowsAtNetHead(*models[static_cast<std::size_t>(i)], column);
                });
  UpstreamChart chart;
  std::vector<ChartColumn> columns(count);
  for (std::size_t i = 0; i < count; ++i) {
    chart.passes += solved[i].passes;
    const std::vector<NetHeadLevel>& levels = solved[i].levels;
    // Levels are read back to front, so each column reverses the order the solver gives them in.
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
      ChartColumn& column = columns[i];
      column.power.push_back(it->power);
      column.powerText.push_back(it->powerText);
      column.flow.push_back(it->split.totalFlow);
      column.running.push_back(static_cast<int>(std::count_if(
          it->split.load.begin(), it->split.load.end(), [](double x) { return x != 0; })));
      column.efficiency.push_back(Efficiency(it->power, it->split));
    }
  }
  chart.cells = JoinColumns(upstreamLevels, columns);
  const std::size_t L = chart.cells.power.size();
  chart.tailwater.assign(count, std::vector<std::optional<double>>(L));
  chart.settled.assign(count, std::vector<bool>(L, false));
  for (std::size_t i = 0; i < count; ++i) {
    std::map<double, std::size_t> row;
    for (std::size_t r = 0; r < L; ++r) row.emplace(chart.cells.power[r], r);
    for (const NetHeadLevel& level : solved[i].levels) {
      // at throws std::out_of_range unless the level's power exactly equals one of the joined
      // rows; the map keeps the first row of a repeated power.
      const std::size_t r = row.at(level.power);
      chart.tailwater[i][r] = level.split.tailwaterLevel;
      chart.settled[i][r] = level.settled;
    }
  }
  return chart;
}

}  // namespace hydro
