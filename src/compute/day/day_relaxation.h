#pragma once

#include <limits>
#include <vector>

#include "compute/common/parallel_for.h"
#include "compute/day/day_schedule.h"
#include "compute/station/station.h"

namespace hydro {

// The day as the large-station method sees it: each unit's allowed loads cut
// down to their lower convex hull, its start cost, minimum times, state
// before the day and repair windows. Running sets are ranked here by an
// estimate (the hulls shared at one marginal flow); the plan's loads and
// flows always come from the engine.
struct DayUnit {
  std::vector<double> hullLoad;  // the lower convex hull of the allowed (load, flow), load rising
  std::vector<double> hullFlow;
  std::vector<double> hullRise;  // flow per kW along each hull segment, rising
  double pmin = 0;               // least allowed load above 0
  double pmax = 0;               // greatest allowed load (0: the unit never runs)
  double startCost = 0;
  int minRunning = 1;
  int minStopped = 1;
  bool runningBefore = false;
  std::vector<char> available;  // per interval: not in repair

  bool CanRun() const { return pmax > 0; }
  // The hull vertex that takes least of flow - slope * load: its index.
  int VertexAt(double slope) const;
  // The same vertex, searched outward from `hint` (a vertex near it).
  int VertexNear(double slope, int hint) const;
};

struct DayModel {
  int intervals = 0;
  double seconds = 3600;       // one interval's length
  std::vector<double> power;   // kW per interval
  std::vector<double> needed;  // power + reserve: the running Pmax must reach it
  std::vector<DayUnit> units;  // unit u is units[u - 1]

  int UnitCount() const { return static_cast<int>(units.size()); }
};

DayModel MakeDayModel(const Station& station, const DayProfile& profile,
                      const std::vector<double>& power);

inline constexpr double kNoPlan = std::numeric_limits<double>::infinity();

// The least cost of one unit's day when running in interval t costs
// runCost[t] (a start adds the unit's start cost): a dynamic programme over the
// intervals on its state (running or stopped, and for how long, up to the
// minimum times). Fills runs[t] (1 running) with a least plan.
double BestUnitDay(const DayUnit& unit, const double* runCost, int intervals, char* runs);

// Whether a unit's running intervals keep its minimum times and repairs.
bool KeepsUnitRules(const DayUnit& unit, const char* runs, int intervals);

// The flow (m3/s) of the running set runs[0 .. N-1] at `power` shared by the
// hulls at one marginal flow: what the engine gives where the characteristics
// are convex, never more than it. kNoPlan where the set cannot carry the power.
double SetEstimate(const DayModel& model, const char* runs, double power);

// The Lagrangian relaxation of the power balance (a price per kW in each
// interval, of either sign) and of the reserve (a price of at least 0): each
// unit then plans its own day. Every value it returns is a lower bound on the
// water of any feasible plan.
class DayRelaxation {
 public:
  explicit DayRelaxation(const DayModel& model) : model_(model) {}

  struct Point {
    double value = -kNoPlan;
    std::vector<char> runs;          // interval-major: t * N + (u - 1)
    std::vector<double> gradLambda;  // power - loads, per interval
    std::vector<double> gradMu;      // needed - running Pmax, per interval
  };
  // The relaxation's value at (lambda, mu): lambda in m3 per kW of an interval.
  // Each unit's vertices are searched from those of the call before (prices
  // move little between steps): one call at a time.
  Point Evaluate(const std::vector<double>& lambda, const std::vector<double>& mu,
                 const WorkSharing& sharing) const;

 private:
  const DayModel& model_;
  mutable std::vector<int> vertices_;  // [u * T + t]: the vertex of the call before
};

}  // namespace hydro
