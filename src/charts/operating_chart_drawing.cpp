/*
 * Turns an operating chart into the lines its plot draws. LevelsByPower puts the levels in
 * ascending power first, and every line is then built over that same order, from the lesser of 0
 * and the least power up to the greatest power, and thinned by ThinForScreen to the same columns.
 * The units are walked from 1 to N. Each unit's zone strips are built from the running sum
 * `below`, and only then is that unit's load added, so each band sits on top of the ones before
 * it. Last come the total flow and the two flow lines split into runs, and all three raise
 * greatestFlow.
 */
#include "charts/operating_chart_drawing.h"

#include <algorithm>
#include <numeric>

#include "charts/screen_thinning.h"

namespace hydro {
namespace {

// A flow line in runs where the level has a value.
template <typename ValueAt>
std::vector<std::vector<ChartPoint>> Runs(const OperatingChart& chart,
                                          const std::vector<std::size_t>& order, ValueAt valueAt,
                                          double xMin, double xMax, int columns, double& greatest) {
  std::vector<std::vector<ChartPoint>> runs;
  std::vector<ChartPoint> run;
  // Thins and stores the open run, then clears it. An empty run is skipped, so several levels in a
  // row without a value leave no empty runs. Example: values 5, none, none, 7, 8 give the runs {5}
  // and {7, 8}.
  auto close = [&] {
    if (!run.empty()) runs.push_back(ThinForScreen(run, xMin, xMax, columns));
    run.clear();
  };
  // `order` ascends in power, so each run's x ascends, as ThinForScreen expects.
  for (std::size_t i : order) {
    const std::optional<double> y = valueAt(i);
    if (!y) {
      close();
      continue;
    }
    // Only levels that have a value raise `greatest`; the caller's maximum is carried on, never
    // reset.
    greatest = std::max(greatest, *y);
    run.push_back({chart.power[i], *y});
  }
  // Flushes the run still open after the last level.
  close();
  return runs;
}

}  // namespace

std::vector<std::size_t> LevelsByPower(const OperatingChart& chart) {
  std::vector<std::size_t> order(chart.Levels());
  std::iota(order.begin(), order.end(), 0);
  // Levels come from the top down: reversed, they are mostly in order already.
  std::reverse(order.begin(), order.end());
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // Levels of equal power go by ascending index, so the order does not depend on the reversed
    // start. Example: powers 30, 20, 20 at levels 0, 1, 2 give the order 1, 2, 0.
    return chart.power[a] < chart.power[b] || (chart.power[a] == chart.power[b] && a < b);
  });
  return order;
}

OperatingChartDrawing DrawOperatingChart(const OperatingChart& chart, int columns,
                                         PassControl* control) {
  OperatingChartDrawing d;
  d.units = chart.units;
  const std::vector<std::size_t> order = LevelsByPower(chart);
  // A chart with no levels gives a drawing with only `units` set and no lines.
  if (order.empty()) return d;
  // The x range always takes in 0. Example: powers from 5000 to 90000 give the range 0 to 90000.
  d.leastPower = std::min(0.0, chart.power[order.front()]);
  d.greatestPower = chart.power[order.back()];
  const double xMin = d.leastPower;
  const double xMax = d.greatestPower;

  // below[k] is the sum of the loads of the units already drawn at level order[k], so the first
  // unit's band starts on the axis.
  std::vector<double> below(order.size(), 0);
  std::vector<ChartPoint> line(order.size());
  for (int u = 1; u <= chart.units; ++u) {
    // The control is asked before each unit's work, at stage u of chart.units.
    if (control && !control->Continue(u, chart.units, 0, 0)) throw PassCancelled();
    const std::vector<ForbiddenZone>& zones = chart.restrictions[u - 1].zones;
    for (const ForbiddenZone& zone : zones) {
      OperatingChartDrawing::ZoneStrip strip{u, zone, {}, {}};
      for (std::size_t k = 0; k < order.size(); ++k) {
        const double load = chart.Load(order[k], u);
        // Example: below 1000, load 30000, zone 20000 to 35000 give a lower edge of 21000 and an
        // upper edge of 31000; a load of 10000 puts both edges at 11000, which gives a strip of no
        // height.
        line[k] = {chart.power[order[k]], below[k] + std::min(load, zone.from)};
      }
      // ThinForScreen returns its own vector by value, so `line` can be overwritten for the upper
      // edge.
      strip.lower = ThinForScreen(line, xMin, xMax, columns);
      for (std::size_t k = 0; k < order.size(); ++k) {
        const double load = chart.Load(order[k], u);
        line[k] = {chart.power[order[k]], below[k] + std::min(load, zone.to)};
      }
      strip.upper = ThinForScreen(line, xMin, xMax, columns);
      d.zones.push_back(std::move(strip));
    }
    // This comes after the zones, because the strips are measured from this unit's lower edge,
    // which `below` still holds here.
    for (std::size_t k = 0; k < order.size(); ++k) {
      below[k] += chart.Load(order[k], u);
      line[k] = {chart.power[order[k]], below[k]};
    }
    d.stackTop.push_back(ThinForScreen(line, xMin, xMax, columns));
  }

  // The total flow line takes every level; greatestFlow starts from 0.
  for (std::size_t k = 0; k < order.size(); ++k) {
    line[k] = {chart.power[order[k]], chart.flowSum[order[k]]};
    d.greatestFlow = std::max(d.greatestFlow, chart.flowSum[order[k]]);
  }
  d.totalFlow = ThinForScreen(line, xMin, xMax, columns);
  d.allUnitsFlow = Runs(
      chart, order, [&](std::size_t i) { return chart.equalFlow[i]; }, xMin, xMax, columns,
      d.greatestFlow);
  d.fewestFlow = Runs(
      chart, order,
      [&](std::size_t i) {
        // A level without a fewest loading has no value, so it breaks the run.
        return chart.fewest[i] ? std::optional(chart.fewest[i]->flow) : std::nullopt;
      },
      xMin, xMax, columns, d.greatestFlow);
  return d;
}

}  // namespace hydro
