#pragma once

#include <optional>
#include <span>
#include <vector>

#include "compute/station/station.h"

namespace hydro {

std::optional<double> InterpolatedFlow(const std::vector<double>& points,
                                       const std::vector<double>& flows, double power);

// The fewest units that carry a power shared equally, and their flow.
struct FewestUnitsLoading {
  int units = 0;    // how many, the first ones in unit number order
  double flow = 0;  // their flows summed in unit order
};

// The two ways of running a station that an operator compares the optimal
// distribution with, each unit's flow at a power between two of its power
// points read off the straight line through them:
// - all units equally loaded: each of the N units takes P / N;
// - the fewest units equally loaded: units are taken in unit number order
//   (a unit in repair is skipped), one more at a time, until k of them can
//   each take P / k; the others stand still and take no water.
// A share "can be taken" by a unit when it lies within the unit's Pmin ... Pmax
// and its power points and not strictly inside one of its forbidden zones.
class EqualLoading {
 public:
  // points: the power points in column order; flows[u]: unit u + 1's flows at
  // them; pmin, pmax: each unit's limits; restrictions[u]: unit u + 1's zones
  // and repair mark (a shorter list leaves the others unrestricted). Where a
  // power point repeats, its last column gives the flow (as in the backward
  // pass).
  EqualLoading(const std::vector<double>& points, const std::vector<std::vector<double>>& flows,
               std::vector<double> pmin, std::vector<double> pmax,
               std::vector<UnitRestriction> restrictions = {});

  // All units: their flows summed in unit order, or nothing ("—") when a unit
  // cannot take its share or is in repair.
  std::optional<double> TotalFlow(double power) const;

  // The fewest units, or nothing ("—") when no number of them can carry the
  // power. A power of 0 needs no unit.
  std::optional<FewestUnitsLoading> FewestUnits(double power) const;

  // Unit u's (from 0) flow at a load on its characteristic, its limits and
  // zones not asked: nothing outside its points, NaN beside a point without
  // a flow. What a logged load passed.
  std::optional<double> CharacteristicFlow(std::size_t u, double load) const {
    return InterpolatedFlow(points_, flows_[u], load);
  }

 private:
  // Unit u's (from 0) flow at the share, or nothing when it cannot take it.
  std::optional<double> ShareFlow(std::size_t u, double share) const;

  std::vector<double> points_;              // ascending, each once
  std::vector<std::vector<double>> flows_;  // per unit, at points_
  std::vector<double> pmin_;
  std::vector<double> pmax_;
  std::vector<UnitRestriction> restrictions_;  // one per unit
  std::vector<std::size_t> running_;           // the units not in repair, in number order
  // Over the first k + 1 of running_: the greatest Pmin and the least Pmax.
  std::vector<double> prefixPmin_;
  std::vector<double> prefixPmax_;
};

// Unit u's flow at `power` on its characteristic through (points[k],
// flows[k]), points ascending: the flow of an equal point, else the straight
// line between the two neighbours; nothing outside the points.
std::optional<double> InterpolatedFlow(const std::vector<double>& points,
                                       const std::vector<double>& flows, double power);

// The water the optimal distribution saves against a way of equal loading, in
// м3/с and in per cent of that way's flow.
struct WaterSaved {
  double flow = 0;
  std::optional<double> percent;  // nothing when the equal-loading flow is 0
};
// Nothing when there is no equal-loading flow, or when the distribution gave a
// unit a load without a flow (a load that is no power point gets the flow 0 in
// the backward pass, and its total is then no flow the station would pass).
std::optional<WaterSaved> SavedAgainstEqual(std::optional<double> equalFlow,
                                            std::span<const double> loads,
                                            std::span<const double> flows, double optimalFlow);
inline std::optional<WaterSaved> SavedAgainstEqual(std::optional<double> equalFlow,
                                                   const std::vector<double>& loads,
                                                   const std::vector<double>& flows,
                                                   double optimalFlow) {
  return SavedAgainstEqual(equalFlow, std::span<const double>(loads),
                           std::span<const double>(flows), optimalFlow);
}

}  // namespace hydro
