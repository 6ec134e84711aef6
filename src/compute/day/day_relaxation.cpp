/*
 * Builds the per-unit model for the large-station day method and evaluates its Lagrangian
 * relaxation. MakeDayModel turns each unit's allowed loads into the lower convex hull of flow over
 * load, with segment rises, pmin and pmax, minimum times, start cost and per-interval
 * availability. Evaluate turns the per-interval prices into a hull vertex and a running cost per
 * unit and interval, lets BestUnitDay choose each unit's running intervals, then sums the value
 * and the balance gradients. SetEstimate shares one power over a running set by bisecting on a
 * common marginal slope. VertexNear searches outward from the vertex a previous call found, so
 * repeated calls with nearby slopes stay cheap.
 */
#include "compute/day/day_relaxation.h"

#include <algorithm>
#include <cmath>

#include "compute/station/allowed_loads.h"

namespace hydro {

namespace {

// The lower convex hull of points sorted by load (each load once).
void LowerHull(const std::vector<UnitLoad>& rising, DayUnit& unit) {
  // The hull is built straight into the unit's vectors, so they must start empty, as a fresh
  // DayUnit has them.
  std::vector<double>& x = unit.hullLoad;
  std::vector<double>& y = unit.hullFlow;
  for (const UnitLoad& load : rising) {
    while (x.size() >= 2) {
      const std::size_t n = x.size();
      // Drop the last vertex when it lies on or above the line from the one
      // before it to the new point.
      const double cross = (x[n - 1] - x[n - 2]) * (load.flow - y[n - 2]) -
                           (y[n - 1] - y[n - 2]) * (load.power - x[n - 2]);
      // A cross product of 0 or less means the last vertex is not strictly below the chord, so
      // collinear points go too: (0,0),(1,1),(2,2) gives 1*2 - 1*2 = 0 and drops (1,1). Rises
      // therefore strictly increase.
      if (cross > 0) break;
      x.pop_back();
      y.pop_back();
    }
    x.push_back(load.power);
    y.push_back(load.flow);
  }
  // Loads must be distinct or this divides by zero. Vertices (5,2),(10,5),(20,20) give rises 0.6
  // and 1.5.
  for (std::size_t i = 1; i < x.size(); ++i)
    unit.hullRise.push_back((y[i] - y[i - 1]) / (x[i] - x[i - 1]));
}

}  // namespace

// The result lies in 0 .. hullRise.size(), always a vertex index, since the hull has one vertex
// more than rises. With rises 0.6 and 1.5 and slope 1, it gives 1: vertex (10,5), where flow -
// load is -5, against -3 and 0.
int DayUnit::VertexAt(double slope) const {
  // The first vertex whose next segment rises at least as steeply as `slope`.
  return static_cast<int>(std::lower_bound(hullRise.begin(), hullRise.end(), slope) -
                          hullRise.begin());
}

int DayUnit::VertexNear(double slope, int hint) const {
  const int n = static_cast<int>(hullRise.size());
  // n itself is a valid hint: the last vertex.
  hint = std::clamp(hint, 0, n);
  const auto rise = hullRise.begin();
  // The answer is the first index whose rise is not below the slope, as VertexAt finds it.
  if (hint < n && hullRise[hint] < slope) {
    // Every index up to lo - 1 rises less than the slope: gallop up.
    int lo = hint + 1;
    int step = 1;
    // Probes at lo, lo+1, lo+3, lo+7, doubling, until a rise reaches the slope or the end.
    while (lo + step - 1 < n && hullRise[lo + step - 1] < slope) {
      lo += step;
      step *= 2;
    }
    // hi is n or an index whose rise is not below the slope, so a lower_bound that finds nothing
    // in [lo, hi) still returns the right index.
    const int hi = std::min(n, lo + step - 1);
    return static_cast<int>(std::lower_bound(rise + lo, rise + hi, slope) - rise);
  }
  // Every index from hi on rises at least as steeply (or hi = n): gallop down.
  int hi = hint;
  int step = 1;
  while (hi - step >= 0 && !(hullRise[hi - step] < slope)) {
    hi -= step;
    step *= 2;
  }
  // lo - 1 is an index whose rise is below the slope, or lo is 0.
  const int lo = std::max(0, hi - step + 1);
  return static_cast<int>(std::lower_bound(rise + lo, rise + hi, slope) - rise);
}

DayModel MakeDayModel(const Station& station, const DayProfile& profile,
                      const std::vector<double>& power) {
  DayModel model;
  model.intervals = static_cast<int>(power.size());
  // In seconds, so that lambda / seconds is a slope in flow per kW.
  model.seconds = profile.minutes * 60.0;
  model.power = power;
  // Reserve entries missing from the profile count as 0.
  model.needed = power;
  for (int t = 0; t < model.intervals; ++t) {
    if (t < static_cast<int>(profile.reserve.size())) model.needed[t] += profile.reserve[t];
  }
  const int N = station.UnitCount();
  model.units.resize(static_cast<std::size_t>(N));
  for (int u = 1; u <= N; ++u) {
    const StationUnit& source = station.units[u - 1];
    DayUnit& unit = model.units[u - 1];
    std::vector<UnitLoad> loads = AllowedLoads(station, u);
    // Reversed to rising load, which LowerHull and the pmin and pmax reads below need.
    std::reverse(loads.begin(), loads.end());
    LowerHull(loads, unit);
    if (!loads.empty()) {
      unit.pmin = loads.front().power;
      unit.pmax = loads.back().power;
    }
    unit.startCost = source.startCost;
    // At least 1, so the programme has one running state and one stopped state or more.
    unit.minRunning = std::max(1, source.minRunning);
    unit.minStopped = std::max(1, source.minStopped);
    unit.runningBefore =
        u <= static_cast<int>(profile.runningBefore.size()) && profile.runningBefore[u - 1];
    // A unit that can never run is unavailable in every interval.
    unit.available.assign(static_cast<std::size_t>(model.intervals), unit.CanRun() ? 1 : 0);
    if (u <= static_cast<int>(profile.repair.size())) {
      const std::vector<bool>& repair = profile.repair[u - 1];
      for (int t = 0; t < model.intervals && t < static_cast<int>(repair.size()); ++t)
        if (repair[t]) unit.available[t] = 0;
    }
  }
  return model;
}

double BestUnitDay(const DayUnit& unit, const double* runCost, int intervals, char* runs) {
  // States: 0 .. R-1 running for 1 .. R intervals (R: long enough to stop),
  // R .. R+S-1 stopped for 1 .. S intervals (S: long enough to start).
  const int R = unit.minRunning;
  const int S = unit.minStopped;
  const int states = R + S;
  const int longRun = R - 1;
  const int longStop = R + S - 1;
  std::vector<double> cost(static_cast<std::size_t>(states), kNoPlan);
  std::vector<double> next(cost.size());
  // Back-pointers per interval and state are shorts, so R + S must fit in a short.
  std::vector<short> from(static_cast<std::size_t>(intervals) * states, -1);
  // The state held before the day counts as held long enough: a unit running before the day may
  // stop at once, a stopped one may start at once.
  cost[unit.runningBefore ? longRun : longStop] = 0;
  for (int t = 0; t < intervals; ++t) {
    short* step = &from[static_cast<std::size_t>(t) * states];
    const bool can = unit.available[t] != 0;
    const double run = runCost[t];
    std::fill(next.begin(), next.end(), kNoPlan);
    auto offer = [&](int to, int source, double add) {
      const double value = cost[source] + add;
      if (value < next[to]) {
        next[to] = value;
        step[to] = static_cast<short>(source);
      }
    };
    for (int s = 0; s < states; ++s) {
      if (cost[s] == kNoPlan) continue;
      if (s < R) {  // running
        if (can) offer(std::min(s + 1, longRun), s, run);
        // Stopping is allowed only from the last running state. With R=2, S=3: states 0 and 1 run,
        // 2 to 4 are stopped; 1 goes to 2, and only 4 may restart into 0, paying the start cost.
        if (s == longRun) offer(R, s, 0);
      } else {  // stopped
        offer(std::min(s + 1, longStop), s, 0);
        if (s == longStop && can) offer(0, s, unit.startCost + run);
      }
    }
    cost.swap(next);
  }
  // Any end state is allowed: the day's end cuts a spell short without fault.
  int state = static_cast<int>(std::min_element(cost.begin(), cost.end()) - cost.begin());
  const double best = cost[state];
  for (int t = intervals - 1; t >= 0; --t) {
    runs[t] = state < R ? 1 : 0;
    state = from[static_cast<std::size_t>(t) * states + state];
  }
  return best;
}

bool KeepsUnitRules(const DayUnit& unit, const char* runs, int intervals) {
  bool running = unit.runningBefore;
  // Starts above either minimum, so the state before the day counts as held long enough.
  int held = intervals + std::max(unit.minRunning, unit.minStopped);  // long enough
  for (int t = 0; t < intervals; ++t) {
    const bool now = runs[t] != 0;
    if (now && !unit.available[t]) return false;
    if (now != running) {
      // A switch is refused when the spell ending now is shorter than that state's minimum.
      if (held < (running ? unit.minRunning : unit.minStopped)) return false;
      running = now;
      held = 0;
    }
    ++held;
  }
  return true;
}

double SetEstimate(const DayModel& model, const char* runs, double power) {
  const int N = model.UnitCount();
  double least = 0;
  double most = 0;
  double lowSlope = 0;
  double highSlope = 0;
  bool any = false;
  for (int u = 0; u < N; ++u) {
    if (!runs[u]) continue;
    const DayUnit& unit = model.units[u];
    if (!unit.CanRun()) return kNoPlan;
    least += unit.pmin;
    most += unit.pmax;
    if (!unit.hullRise.empty()) {
      const double first = unit.hullRise.front();
      const double last = unit.hullRise.back();
      lowSlope = any ? std::min(lowSlope, first) : first;
      highSlope = any ? std::max(highSlope, last) : last;
      any = true;
    }
  }
  // Relative tolerance, at least 1e-9 kW.
  const double slack = 1e-9 * std::max(1.0, std::abs(power));
  if (power < least - slack || power > most + slack) return kNoPlan;
  // Each unit's vertex at the slope before: the bisection's slopes close in.
  std::vector<int> vertices(static_cast<std::size_t>(N), 0);
  auto loaded = [&](double slope, double* flow) {
    double sum = 0;
    double flows = 0;
    for (int u = 0; u < N; ++u) {
      if (!runs[u]) continue;
      const DayUnit& unit = model.units[u];
      int& v = vertices[u];
      v = unit.VertexNear(slope, v);
      sum += unit.hullLoad[v];
      flows += unit.hullFlow[v];
    }
    if (flow) *flow = flows;
    return sum;
  };
  // Below every rise, each unit sits at its first vertex; above every rise, at its last.
  double lo = lowSlope - 1;
  double hi = highSlope + 1;
  double flowLo = 0;
  if (loaded(lo, &flowLo) >= power - slack) return flowLo;
  // Keeps loaded(lo) below the power and loaded(hi) at or above it; at most 60 halvings.
  for (int i = 0; i < 60 && hi - lo > 1e-10 * (1 + std::abs(hi)); ++i) {
    const double mid = 0.5 * (lo + hi);
    if (loaded(mid, nullptr) >= power - slack) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  const double at = loaded(lo, &flowLo);
  // The rest of the power goes at the marginal rise hi. For hull (5,2),(10,5),(20,20) and power
  // 15: 5 + 5 * 1.5 = 12.5, the hull's value at 15.
  return flowLo + (power - at) * hi;
}

DayRelaxation::Point DayRelaxation::Evaluate(const std::vector<double>& lambda,
                                             const std::vector<double>& mu,
                                             const WorkSharing& sharing) const {
  const int T = model_.intervals;
  const int N = model_.UnitCount();
  Point point;
  point.runs.assign(static_cast<std::size_t>(T) * N, 0);
  std::vector<double> unitValue(static_cast<std::size_t>(N), 0);
  std::vector<double> load(static_cast<std::size_t>(T) * N, 0);
  // resize keeps the previous call's vertices as hints.
  vertices_.resize(static_cast<std::size_t>(T) * N, 0);
  // Units are independent; each chunk writes only its own units' slots.
  ParallelFor(N, sharing.Grain(8), sharing, [&](std::int64_t begin, std::int64_t end) {
    std::vector<double> runCost(static_cast<std::size_t>(T));
    std::vector<double> best(static_cast<std::size_t>(T));
    std::vector<char> runs(static_cast<std::size_t>(T));
    for (auto u = static_cast<int>(begin); u < end; ++u) {
      const DayUnit& unit = model_.units[u];
      if (!unit.CanRun()) continue;
      for (int t = 0; t < T; ++t) {
        int& v = vertices_[static_cast<std::size_t>(u) * T + t];
        v = unit.VertexNear(lambda[t] / model_.seconds, v);
        best[t] = unit.hullLoad[v];
        // Water of the interval, less the power price of the load, less the reserve price of the
        // unit's pmax, which counts toward the reserve.
        runCost[t] = unit.hullFlow[v] * model_.seconds - lambda[t] * best[t] - mu[t] * unit.pmax;
      }
      unitValue[u] = BestUnitDay(unit, runCost.data(), T, runs.data());
      for (int t = 0; t < T; ++t) {
        if (!runs[t]) continue;
        point.runs[static_cast<std::size_t>(t) * N + u] = 1;
        load[static_cast<std::size_t>(t) * N + u] = best[t];
      }
    }
  });
  double value = 0;
  point.gradLambda.assign(static_cast<std::size_t>(T), 0);
  point.gradMu.assign(static_cast<std::size_t>(T), 0);
  for (int t = 0; t < T; ++t) {
    // The terms of the Lagrangian that do not depend on any unit's plan.
    value += lambda[t] * model_.power[t] + mu[t] * model_.needed[t];
    double sum = 0;
    double capacity = 0;
    for (int u = 0; u < N; ++u) {
      sum += load[static_cast<std::size_t>(t) * N + u];
      if (point.runs[static_cast<std::size_t>(t) * N + u]) capacity += model_.units[u].pmax;
    }
    // Subgradients: the power left unloaded and the reserve left uncovered.
    point.gradLambda[t] = model_.power[t] - sum;
    point.gradMu[t] = model_.needed[t] - capacity;
  }
  for (int u = 0; u < N; ++u) value += unitValue[u];
  point.value = value;
  return point;
}

}  // namespace hydro
