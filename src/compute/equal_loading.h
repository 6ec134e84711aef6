#pragma once

#include <optional>
#include <vector>

namespace hydro {

// The flow of the station when a total power is shared equally between its
// units: each unit takes P / N, and its flow at a power between two of its
// power points is read off the straight line through them. A share outside a
// unit's limits, or outside the power points it has flows for, has no flow.
class EqualLoading {
 public:
  // points: the power points in column order; flows[u]: unit u + 1's flows at
  // them; pmin, pmax: each unit's limits. Where a power point repeats, its
  // last column gives the flow (as in the backward pass).
  EqualLoading(const std::vector<double>& points, const std::vector<std::vector<double>>& flows,
               std::vector<double> pmin, std::vector<double> pmax);

  // The units' flows summed in unit order, or nothing ("—").
  std::optional<double> TotalFlow(double power) const;

 private:
  std::vector<double> points_;              // ascending, each once
  std::vector<std::vector<double>> flows_;  // per unit, at points_
  std::vector<double> pmin_;
  std::vector<double> pmax_;
};

// Unit u's flow at `power` on its characteristic through (points[k],
// flows[k]), points ascending: the flow of an equal point, else the straight
// line between the two neighbours; nothing outside the points.
std::optional<double> InterpolatedFlow(const std::vector<double>& points,
                                       const std::vector<double>& flows, double power);

// The water the optimal distribution saves against equal loading, in м3/с and
// in per cent of the equal-loading flow.
struct WaterSaved {
  double flow = 0;
  std::optional<double> percent;  // nothing when the equal-loading flow is 0
};
// Nothing when there is no equal-loading flow, or when the distribution gave a
// unit a load without a flow (a load that is no power point gets the flow 0 in
// the backward pass, and its total is then no flow the station would pass).
std::optional<WaterSaved> SavedAgainstEqual(std::optional<double> equalFlow,
                                            const std::vector<double>& loads,
                                            const std::vector<double>& flows, double optimalFlow);

}  // namespace hydro
