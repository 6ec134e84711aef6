/*
 * Lists the loads above 0 that a unit may take: each power point with a flow that passes
 * IsAllowedLoad, sorted greatest first with each power kept once, from either a raw column list or
 * a Station's unit.
 */
#include "compute/station/allowed_loads.h"

#include <algorithm>
#include <limits>

namespace hydro {

const UnitRestriction& RestrictionOf(const std::vector<UnitRestriction>& restrictions, int u) {
  // Returned for a u below 1 or past the list's end, meaning no zones and not in repair; e.g. with
  // two restrictions, u = 3 gets this.
  static const UnitRestriction kNone;
  return u >= 1 && u <= static_cast<int>(restrictions.size()) ? restrictions[u - 1] : kNone;
}

std::vector<UnitLoad> AllowedLoads(const std::vector<double>& points, const double* flows,
                                   double pmin, double pmax, const UnitRestriction& restriction) {
  std::vector<UnitLoad> loads;
  if (restriction.inRepair) return loads;
  for (std::size_t k = 0; k < points.size(); ++k) {
    // A NaN flow marks a column without a flow, and flows must hold at least points.size()
    // entries.
    if (std::isnan(flows[k]) || !IsAllowedLoad(points[k], pmin, pmax, restriction)) continue;
    loads.push_back({points[k] + 0.0, flows[k], static_cast<int>(k) + 1});
  }
  // Greatest first; of equal powers the first column stays.
  std::stable_sort(loads.begin(), loads.end(),
                   [](const UnitLoad& a, const UnitLoad& b) { return a.power > b.power; });
  loads.erase(std::unique(loads.begin(), loads.end(),
                          [](const UnitLoad& a, const UnitLoad& b) { return a.power == b.power; }),
              loads.end());
  return loads;
}

std::vector<UnitLoad> AllowedLoads(const Station& station, int u) {
  const StationUnit& unit = station.units[u - 1];
  // u runs from 1 to UnitCount(); columns past the unit's flow list, or with an empty flow, stay
  // NaN and are skipped.
  std::vector<double> flows(station.powerPoints.size(), std::numeric_limits<double>::quiet_NaN());
  for (std::size_t k = 0; k < flows.size() && k < unit.flow.size(); ++k)
    if (unit.flow[k]) flows[k] = *unit.flow[k];
  return AllowedLoads(station.powerPoints, flows.data(), unit.pmin, unit.pmax, unit.restriction);
}

}  // namespace hydro
