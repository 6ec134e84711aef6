/*
 * Finds the least flow of a set of running units at a power by searching each unit's allowed
 * loads, and finds the whole pass step at which the engine's passes would see every such
 * combination. LeastCombination builds one table of partial sums per member unit, keyed by SumKey,
 * and keeps for each sum the least flow and a link back to the sum before it.
 */
#include "compute/day/set_combination.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <unordered_map>

#include "compute/station/allowed_loads.h"

namespace hydro {

namespace {

// Partial sums are keyed to a millionth of a kW: sums of the same loads in
// another order meet.
long long SumKey(double sum) {
  // Example: 0.1 + 0.2 gives 0.30000000000000004, which keys to 300000 just as 0.3 does.
  return std::llround(sum * 1e6);
}

struct Partial {
  double sum = 0;
  double flow = 0;
  int load = -1;       // index into the unit's allowed loads
  long long from = 0;  // the key of the partial sum before this unit
};

}  // namespace

int CommonStep(const Station& station) {
  long long step = station.step;
  if (step < 1) return 0;
  const auto fold = [&](double value) {
    const double whole = std::round(value);
    // A value more than a billionth (relative) away from a whole number has no whole divisor, so
    // the result is 0. Example: step 10 with loads 25 and 40 gives gcd 5, then still 5, while a
    // load of 12.5 gives 0.
    if (std::fabs(value - whole) > 1e-9 * std::max(1.0, std::fabs(value))) return false;
    step = std::gcd(step, std::llabs(static_cast<long long>(whole)));
    return true;
  };
  for (int u = 1; u <= station.UnitCount(); ++u) {
    const StationUnit& unit = station.units[u - 1];
    if (station.limitsMode >= 0 && !fold(unit.pmax)) return 0;
    for (const UnitLoad& load : AllowedLoads(station, u))
      if (!fold(load.power)) return 0;
  }
  if (station.limitsMode < 0)
    for (double point : station.powerPoints)
      if (!fold(point)) return 0;
  return static_cast<int>(step);
}

std::optional<Distribution> LeastCombination(const Station& station, const std::vector<bool>& set,
                                             double power) {
  const int N = station.UnitCount();
  std::vector<int> members;
  std::vector<std::vector<UnitLoad>> loads;
  for (int u = 1; u <= N; ++u) {
    if (u > static_cast<int>(set.size()) || !set[u - 1]) continue;
    members.push_back(u);
    loads.push_back(AllowedLoads(station, u));
    if (loads.back().empty()) return std::nullopt;
  }
  Distribution d;
  d.load.SetLength(N);
  d.flow.SetLength(N);
  if (members.empty()) {
    if (power != 0) return std::nullopt;
    return d;
  }
  const int n = static_cast<int>(members.size());
  // What the units after k can add at most: partial sums that cannot reach
  // the power are dropped.
  std::vector<double> rest(n + 1, 0);
  // rest[k] adds up the first allowed load of each unit from k on, taken as its greatest.
  for (int k = n - 1; k >= 0; --k) rest[k] = rest[k + 1] + loads[k].front().power;
  const double slack = 1e-9 * std::max(1.0, std::fabs(power));
  std::vector<std::unordered_map<long long, Partial>> stages(n + 1);
  stages[0].emplace(SumKey(0), Partial{});
  for (int k = 0; k < n; ++k) {
    for (const auto& [key, partial] : stages[k]) {
      for (int j = 0; j < static_cast<int>(loads[k].size()); ++j) {
        const double sum = partial.sum + loads[k][j].power;
        // Example: two units each allowed 30 or 20, at power 50. After the first unit both 30 and
        // 20 stay, since 30 more can follow. Then 30 + 30 = 60 is over, 20 + 20 = 40 falls short,
        // and 30 + 20 and 20 + 30 meet at one key, which keeps the lesser flow.
        if (sum > power + slack || sum + rest[k + 1] < power - slack) continue;
        const double flow = partial.flow + loads[k][j].flow;
        const auto [at, added] = stages[k + 1].try_emplace(SumKey(sum), Partial{sum, flow, j, key});
        if (!added && flow < at->second.flow) at->second = Partial{sum, flow, j, key};
      }
    }
  }
  auto at = stages[n].find(SumKey(power));
  if (at == stages[n].end()) return std::nullopt;
  d.flowSum = at->second.flow;
  for (int k = n - 1; k >= 0; --k) {
    const Partial& partial = at->second;
    const UnitLoad& load = loads[k][partial.load];
    d.load[members[k] - 1] = load.power;
    d.flow[members[k] - 1] = load.flow;
    // Each Partial records the key it came from, so the walk goes from the last member back to the
    // first, one table per step.
    at = stages[k].find(partial.from);
  }
  return d;
}

}  // namespace hydro
