/*
 * Builds, from a station, each unit's limits, restriction and flows at the power points, every
 * value as the pass's number text reads it back, and keeps an EqualLoading made from them. Flow
 * asks that loading for one unit's flow at a load. Units are numbered from 1 throughout.
 */
#include "compute/actual/logged_flow.h"

#include <cmath>

#include "tables/number_text.h"

namespace hydro {
namespace {

// What the pass reads back from the number text it writes.
double AsRead(double x) {
  long double value = 0;
  // Where NumberTextValue gives no value, the double is kept as it is.
  return NumberTextValue(x, value) ? static_cast<double>(value) : x;
}

}  // namespace

LoggedCharacteristics::LoggedCharacteristics(const Station& station) {
  const int N = station.UnitCount();
  std::vector<double> points;
  for (double p : station.powerPoints) points.push_back(AsRead(p));
  std::vector<std::vector<double>> flows(N);
  for (int u = 1; u <= N; ++u) {
    const StationUnit& unit = station.units[u - 1];
    // One row of limits for all ("одинаковые"), the unit's own ("разные").
    const StationUnit& limits = station.limitsMode == 0 ? station.units[0] : unit;
    pmin_.push_back(AsRead(limits.pmin));
    pmax_.push_back(AsRead(limits.pmax));
    restrictions_.push_back(unit.restriction);
    for (std::size_t j = 0; j < points.size(); ++j) {
      const bool has = j < unit.flow.size() && unit.flow[j];
      // A point with no flow for this unit becomes NaN, which Flow turns into nothing.
      flows[u - 1].push_back(has ? AsRead(*unit.flow[j]) : std::nan(""));
    }
  }
  loading_.emplace(points, flows, pmin_, pmax_, restrictions_);
}

std::optional<double> LoggedCharacteristics::Flow(int u, double load) const {
  if (load == 0) return 0.0;
  const std::optional<double> flow = loading_->CharacteristicFlow(u - 1, load);
  if (!flow || std::isnan(*flow)) return std::nullopt;
  return flow;
}

}  // namespace hydro
