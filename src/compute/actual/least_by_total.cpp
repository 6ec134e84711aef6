/*
 * Finds least flows by total load. The totals are grouped by repair set, and each set with at
 * least one total gets a copy of the station with those units put in repair, then one StationPass.
 * From that pass's SG_2, LeastOfSet gathers the reached levels in descending power, adding the
 * level 0 when no unit must run. It then finds by binary search where each total falls and
 * distributes only the levels needed, in parallel, with the backward walk. Each answer is written
 * into the shared vector at its total's index.
 */
#include "compute/actual/least_by_total.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "compute/common/parallel_for.h"
#include "compute/pass/fast_backward_pass.h"
#include "compute/pass/station_pass.h"
#include "compute/station/allowed_loads.h"

namespace hydro {
namespace {

// A level some allowed loads reach: its power and its row in the pass's
// levels (-1 for every unit stopped, the level 0).
struct ReachedLevel {
  double power = 0;
  // The level 0 is never walked, so its flow and running stay 0.
  long index = -1;
  double flow = 0;
  int running = 0;
};

// One set's pass and the totals that read it.
void LeastOfSet(const Station& station, const std::vector<std::size_t>& asks,
                const std::vector<double>& totals, PassControl* control,
                std::vector<LeastAtTotal>& answers) {
  const StationPass pass(station, {}, control);
  const ForwardArrays& arrays = pass.Arrays();
  const TextTable& SG_2 = pass.Table("SG_2");
  // The level 0 is left out when any unit must run.
  bool zeroAllowed = true;  // every unit stopped, unless one must run
  for (const StationUnit& unit : station.units)
    zeroAllowed = zeroAllowed && !unit.restriction.mustRun;
  // The reached levels from the greatest down (a level no allowed loads
  // reach shows so in SG_2), every unit stopped last.
  std::vector<ReachedLevel> reached;
  for (std::size_t i = 0; i < arrays.StagePower.Length(); ++i) {
    const double power = arrays.StagePower[i];
    // Level i is row i + 2 of SG_2: column 1 shows whether it is reached, column 0 holds the text
    // the walk distributes. Only levels of positive power are taken.
    if (power > 0 && SG_2.Cell(1, static_cast<int>(i) + 2) != kUnreachable)
      reached.push_back({power, static_cast<long>(i)});
  }
  if (zeroAllowed) reached.push_back({0.0, -1});

  // Where each total falls: the reached level it equals (`above` alone), or
  // the two around it.
  std::vector<std::pair<long, long>> places(asks.size(), {-1, -1});
  std::vector<bool> needed(reached.size(), false);
  for (std::size_t k = 0; k < asks.size(); ++k) {
    const double total = totals[asks[k]];
    // `reached` must descend in power for this binary search to work: the predicate holds for a
    // prefix only. Example: with powers 90, 60, 30, 0, a total of 45 stops at 30 (at 2) and takes
    // levels 1 and 2; 60 is exact at 1; 100 gives at 0 and gets no answer.
    const auto first = std::partition_point(
        reached.begin(), reached.end(), [total](const ReachedLevel& l) { return l.power > total; });
    const long at = static_cast<long>(first - reached.begin());
    if (first != reached.end() && first->power == total) {
      places[k] = {at, -1};
    } else if (at > 0 && first != reached.end()) {
      places[k] = {at - 1, at};
    } else {
      // There is no answer above the greatest level or below the least one. Without the level 0,
      // that includes totals under the lowest reached power.
      continue;
    }
    for (long i : {places[k].first, places[k].second})
      if (i >= 0) needed[i] = true;
  }
  // Each needed level walked once by the backward pass.
  std::vector<std::size_t> walks;
  for (std::size_t i = 0; i < reached.size(); ++i)
    if (needed[i] && reached[i].index >= 0) walks.push_back(i);
  const BackwardPassTables tables = pass.DistributionTables();
  const BackwardWalk walk(pass.DistributionSettings(), tables);
  // Each j writes only reached[walks[j]], and the indices in `walks` are distinct.
  ParallelFor(static_cast<std::int64_t>(walks.size()), 64, {},
              [&](std::int64_t first, std::int64_t last) {
                for (std::int64_t j = first; j < last; ++j) {
                  ReachedLevel& level = reached[walks[j]];
                  const std::string text(SG_2.Cell(0, static_cast<int>(level.index) + 2));
                  const Distribution d = walk.Distribute(text);
                  level.flow = d.flowSum;
                  for (std::size_t u = 0; u < d.load.Length(); ++u) level.running += d.load[u] != 0;
                }
              });

  for (std::size_t k = 0; k < asks.size(); ++k) {
    const auto [a, b] = places[k];
    if (a < 0) continue;
    LeastAtTotal& answer = answers[asks[k]];
    const ReachedLevel& high = reached[a];
    if (b < 0) {
      answer = {high.flow, high.running};
      continue;
    }
    const ReachedLevel& low = reached[b];
    const double total = totals[asks[k]];
    answer.flow =
        low.flow + (high.flow - low.flow) * (total - low.power) / (high.power - low.power);
    // The running units of the nearer level are taken; a total halfway goes to the lower one.
    answer.running = high.power - total < total - low.power ? high.running : low.running;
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
  // repairSet[i] must be a valid index into repairSets.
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
