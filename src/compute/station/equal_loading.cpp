/*
 * Computes the two equal-loading references: the flow when every unit takes P / N, and the fewest
 * leading running units that can each take P / k. The constructor sorts and dedups the power
 * points once, lays each unit's flows onto them, and records the running units with prefix limit
 * bounds. TotalFlow and FewestUnits both read flows through ShareFlow, which checks limits and
 * zones before interpolating. SavedAgainstEqual turns either reference into the water saved.
 */
#include "compute/station/equal_loading.h"

#include <algorithm>
#include <numeric>

namespace hydro {

EqualLoading::EqualLoading(const std::vector<double>& points,
                           const std::vector<std::vector<double>>& flows, std::vector<double> pmin,
                           std::vector<double> pmax, std::vector<UnitRestriction> restrictions)
    : flows_(flows.size()),
      pmin_(std::move(pmin)),
      pmax_(std::move(pmax)),
      restrictions_(std::move(restrictions)) {
  // Pads a shorter restriction list with unrestricted entries, so restrictions_[u] exists for
  // every unit.
  restrictions_.resize(flows.size());
  // Columns by ascending power, a repeated power keeping its last column.
  std::vector<std::size_t> order(points.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return points[a] < points[b]; });
  std::vector<std::size_t> kept;
  // Keeps an entry only when the next in sorted order has another power, so of equal powers the
  // last column survives: points {10, 20, 10} give order {0, 2, 1} and keep indexes 2 and 1.
  for (std::size_t k = 0; k < order.size(); ++k) {
    const bool repeatedLater = k + 1 < order.size() && points[order[k + 1]] == points[order[k]];
    if (!repeatedLater) kept.push_back(order[k]);
  }
  for (std::size_t c : kept) points_.push_back(points[c]);
  for (std::size_t u = 0; u < flows.size(); ++u)
    for (std::size_t c : kept) flows_[u].push_back(flows[u][c]);
  for (std::size_t u = 0; u < flows.size(); ++u) {
    if (restrictions_[u].inRepair) continue;
    // prefixPmin_[i] and prefixPmax_[i] cover running_[0..i]; e.g. running units with Pmin 50 then
    // 80 give 50, 80.
    prefixPmin_.push_back(running_.empty() ? pmin_[u] : std::max(prefixPmin_.back(), pmin_[u]));
    prefixPmax_.push_back(running_.empty() ? pmax_[u] : std::min(prefixPmax_.back(), pmax_[u]));
    running_.push_back(u);
  }
}

std::optional<double> EqualLoading::ShareFlow(std::size_t u, double share) const {
  if (share < pmin_[u] || share > pmax_[u]) return std::nullopt;
  if (InForbiddenZone(restrictions_[u].zones, share)) return std::nullopt;
  return InterpolatedFlow(points_, flows_[u], share);
}

std::optional<double> EqualLoading::TotalFlow(double power) const {
  const std::size_t units = flows_.size();
  if (units == 0) return std::nullopt;
  if (running_.size() != units) return std::nullopt;  // a unit in repair cannot take a share
  // E.g. 300 kW over 3 units gives each a share of 100.
  const double share = power / static_cast<double>(units);
  double total = 0;
  for (std::size_t u = 0; u < units; ++u) {
    const std::optional<double> flow = ShareFlow(u, share);
    if (!flow) return std::nullopt;
    total += *flow;
  }
  return total;
}

std::optional<FewestUnitsLoading> EqualLoading::FewestUnits(double power) const {
  if (power == 0) return FewestUnitsLoading{};
  if (points_.empty()) return std::nullopt;
  for (std::size_t k = 1; k <= running_.size(); ++k) {
    const double share = power / static_cast<double>(k);
    // Limits and power points first: they rule out most counts at once.
    if (share < prefixPmin_[k - 1] || share > prefixPmax_[k - 1]) continue;
    if (share < points_.front() || share > points_.back()) continue;
    double total = 0;
    bool carried = true;
    for (std::size_t i = 0; i < k && carried; ++i) {
      const std::optional<double> flow = ShareFlow(running_[i], share);
      if (flow) total += *flow;
      carried = flow.has_value();
    }
    // k counts running units only, so a unit in repair ahead of them is passed over, not counted.
    if (carried) return FewestUnitsLoading{static_cast<int>(k), total};
  }
  return std::nullopt;
}

std::optional<double> InterpolatedFlow(const std::vector<double>& points,
                                       const std::vector<double>& flows, double power) {
  if (points.empty() || power < points.front() || power > points.back()) return std::nullopt;
  // The first point not below the power: the power itself, or the right neighbour.
  const auto right = std::lower_bound(points.begin(), points.end(), power);
  const std::size_t b = static_cast<std::size_t>(right - points.begin());
  // Past this b is at least 1, since a power equal to the first point returns here; e.g. points
  // 100, 200 with flows 10, 30 give 20 at 150.
  if (points[b] == power) return flows[b];
  const std::size_t a = b - 1;
  return flows[a] + (flows[b] - flows[a]) * (power - points[a]) / (points[b] - points[a]);
}

std::optional<WaterSaved> SavedAgainstEqual(std::optional<double> equalFlow,
                                            std::span<const double> loads,
                                            std::span<const double> flows, double optimalFlow) {
  if (!equalFlow) return std::nullopt;
  for (std::size_t u = 0; u < loads.size() && u < flows.size(); ++u)
    if (loads[u] != 0 && flows[u] == 0) return std::nullopt;
  WaterSaved saved;
  saved.flow = *equalFlow - optimalFlow;
  // E.g. an equal flow of 120 against an optimal 114 gives 6 and 5 per cent; an equal flow of 0
  // leaves percent empty.
  if (*equalFlow != 0) saved.percent = saved.flow / *equalFlow * 100;
  return saved;
}

}  // namespace hydro
