#include "compute/actual/least_by_total.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "compute/common/parallel_for.h"
#include "compute/pass/fast_backward_pass.h"
#include "compute/pass/station_pass.h"
#include "compute/station/allowed_loads.h"

namespace hydro {
namespace {

// Where a total falls among the levels (descending): `at` the level it
// equals, else the levels `above` and `below` it (-1: none; below may be the
// level 0 of every unit stopped, `belowZero`).
struct Place {
  long at = -1;
  long above = -1;
  long below = -1;
  bool belowZero = false;
};

Place PlaceOf(const std::vector<double>& levels, double total) {
  Place place;
  const auto first = std::partition_point(levels.begin(), levels.end(),
                                          [total](double level) { return level > total; });
  const long k = static_cast<long>(first - levels.begin());
  if (first != levels.end() && *first == total) {
    place.at = k;
    return place;
  }
  place.above = k - 1;
  place.below = first != levels.end() ? k : -1;
  place.belowZero = first == levels.end();
  return place;
}

// One set's pass and the totals that read it.
void LeastOfSet(const Station& station, const std::vector<std::size_t>& asks,
                const std::vector<double>& totals, PassControl* control,
                std::vector<LeastAtTotal>& answers) {
  const StationPass pass(station, {}, control);
  const ForwardArrays& arrays = pass.Arrays();
  const TextTable& SG_2 = pass.Table("SG_2");
  std::vector<double> levels(arrays.StagePower.Length());
  for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = arrays.StagePower[i];
  bool zeroAllowed = true;  // every unit stopped, unless one must run
  for (const StationUnit& unit : station.units)
    zeroAllowed = zeroAllowed && !unit.restriction.mustRun;

  // A level no allowed loads reach shows so in SG_2.
  const auto reached = [&](long i) { return SG_2.Cell(1, i + 2) != kUnreachable; };
  // The reached levels the totals need, each walked once.
  std::vector<Place> places(asks.size());
  std::vector<long> needed;
  for (std::size_t k = 0; k < asks.size(); ++k) {
    places[k] = PlaceOf(levels, totals[asks[k]]);
    for (long i : {places[k].at, places[k].above, places[k].below})
      if (i >= 0 && levels[i] != 0 && reached(i)) needed.push_back(i);
  }
  std::sort(needed.begin(), needed.end());
  needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
  std::vector<double> flow(levels.size(), std::nan(""));
  std::vector<int> running(levels.size(), 0);
  const BackwardPassTables tables = pass.DistributionTables();
  const BackwardWalk walk(pass.DistributionSettings(), tables);
  ParallelFor(static_cast<std::int64_t>(needed.size()), 64, {},
              [&](std::int64_t first, std::int64_t last) {
                for (std::int64_t j = first; j < last; ++j) {
                  const long i = needed[j];
                  const std::string text(SG_2.Cell(0, i + 2));
                  const Distribution d = walk.Distribute(text);
                  flow[i] = d.flowSum;
                  for (std::size_t u = 0; u < d.load.Length(); ++u) running[i] += d.load[u] != 0;
                }
              });

  // A level 0 is every unit stopped, whatever its row says.
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (levels[i] == 0 && zeroAllowed) flow[i] = 0;
  const auto known = [&](long i) { return i >= 0 && !std::isnan(flow[i]); };
  for (std::size_t k = 0; k < asks.size(); ++k) {
    const Place& p = places[k];
    const double total = totals[asks[k]];
    LeastAtTotal& answer = answers[asks[k]];
    if (total == 0) {
      if (zeroAllowed) answer.flow = 0.0;
      continue;
    }
    if (p.at >= 0) {
      if (known(p.at)) answer = {flow[p.at], running[p.at]};
      continue;
    }
    const bool lowKnown = p.belowZero ? zeroAllowed : known(p.below);
    if (!known(p.above) || !lowKnown) continue;
    const double low = p.belowZero ? 0.0 : levels[p.below];
    const double lowFlow = p.belowZero ? 0.0 : flow[p.below];
    const int lowRunning = p.belowZero ? 0 : running[p.below];
    const double high = levels[p.above];
    answer.flow = lowFlow + (flow[p.above] - lowFlow) * (total - low) / (high - low);
    answer.running = high - total < total - low ? running[p.above] : lowRunning;
  }
}

}  // namespace

std::vector<LeastAtTotal> LeastFlowsByTotal(const Station& station,
                                            const std::vector<std::vector<bool>>& repairSets,
                                            const std::vector<int>& repairSet,
                                            const std::vector<double>& totals,
                                            PassControl* control) {
  std::vector<LeastAtTotal> answers(totals.size());
  std::vector<std::vector<std::size_t>> asks(repairSets.size());
  for (std::size_t i = 0; i < totals.size(); ++i) asks[repairSet[i]].push_back(i);
  for (std::size_t s = 0; s < repairSets.size(); ++s) {
    if (asks[s].empty()) continue;
    Station stopped = station;
    for (int u = 1; u <= stopped.UnitCount(); ++u)
      if (u <= static_cast<int>(repairSets[s].size()) && repairSets[s][u - 1])
        stopped.units[u - 1].restriction.inRepair = true;
    LeastOfSet(stopped, asks[s], totals, control, answers);
  }
  return answers;
}

}  // namespace hydro
