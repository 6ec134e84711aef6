/*
 * Builds, for each penstock that loses head, a table of every combination of its units' loads, and
 * from it one flow characteristic per group at a given gross head. The constructor numbers each
 * combination in mixed radix, with one digit per unit, and sums its power. It then counting-sorts
 * the combinations so that `order` and `starts` give the run of each distinct power.
 * Characteristic, for each power, takes the combination with the least flow at a trial head,
 * solves that combination's own net head with PenstockFixedPoint, and repeats from that head.
 * GroupStation turns the characteristics into a Station with one unit per group.
 */
#include "compute/net_head/penstock_groups.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "tables/errors.h"

namespace hydro {
namespace {

// How many times the search may move to the head of a new combination before
// it keeps the least it has seen; with losses that grow more slowly than the
// flow it settles in two or three.
constexpr int kMostMoves = 50;
// Two flows this close are one: the heads are solved to kHeadSettled.
constexpr double kSameFlow = 1e-10;

}  // namespace

const GroupLoad* GroupCharacteristic::Find(double power) const {
  // Binary search by power, so `loads` must be sorted by rising power; only an exactly equal power
  // is returned.
  auto it = std::lower_bound(loads.begin(), loads.end(), power,
                             [](const GroupLoad& load, double p) { return load.power < p; });
  return it != loads.end() && it->power == power ? &*it : nullptr;
}

PenstockGroups::PenstockGroups(const NetHeadModel& model) : model_(model) {
  std::vector<bool> grouped(static_cast<std::size_t>(model.UnitCount()), false);
  for (const Penstock& penstock : model.Inputs().penstocks) {
    if (penstock.Lossless()) continue;
    Group group;
    group.units = penstock.units;
    group.penstock = &penstock;
    std::int64_t count = 1;
    for (int u : group.units) {
      grouped[u - 1] = true;
      const bool mustRun = model.StationOf().units[u - 1].restriction.mustRun;
      // Choices per unit. A unit with 3 loads that may stop has 4 choices, where digit 0 is
      // stopped and digits 1 to 3 are loads 0 to 2. A unit that must run has 3 choices, with the
      // digit being the load index.
      group.radix.push_back(static_cast<int>(model.Loads(u).size()) + (mustRun ? 0 : 1));
      count *= group.radix.back();
      // Checked after each unit, so the running product never gets near int64 overflow before it
      // throws.
      if (count > kMostCombinations)
        throw ERangeError("Водовод «" + penstock.name +
                          "»: сочетаний нагрузок его агрегатов больше " +
                          std::to_string(kMostCombinations) + "; укрупните шаг точек мощности");
    }
    std::vector<double> power(static_cast<std::size_t>(count));
    std::vector<int> pick(group.units.size());
    for (std::int64_t c = 0; c < count; ++c) {
      Decode(group, c, pick.data());
      double sum = 0;
      for (std::size_t i = 0; i < pick.size(); ++i)
        if (pick[i] >= 0) sum += model.Loads(group.units[i])[pick[i]].power;
      power[static_cast<std::size_t>(c)] = sum;
    }
    // The combinations by rising power: a count of each power, then each
    // combination into its power's place (in combination order within it).
    std::unordered_map<double, std::int64_t> rank;
    // Sums are keyed as doubles, so only exactly equal sums share a power. Sums that differ by
    // rounding become separate runs.
    for (const double p : power) rank.emplace(p, 0);
    group.power.reserve(rank.size());
    for (const auto& entry : rank) group.power.push_back(entry.first);
    std::sort(group.power.begin(), group.power.end());
    std::vector<std::int64_t> place(group.power.size() + 1, 0);
    for (std::size_t r = 0; r < group.power.size(); ++r)
      rank[group.power[r]] = static_cast<std::int64_t>(r);
    std::vector<std::int64_t> rankOf(static_cast<std::size_t>(count));
    for (std::size_t c = 0; c < rankOf.size(); ++c) {
      rankOf[c] = rank[power[c]];
      ++place[static_cast<std::size_t>(rankOf[c]) + 1];
    }
    // Prefix sums turn counts into run starts. For example, rank counts 2, 1, 3 give place 0, 2,
    // 3, 6.
    for (std::size_t r = 1; r < place.size(); ++r) place[r] += place[r - 1];
    group.starts.assign(place.begin(), place.end() - 1);
    group.order.resize(static_cast<std::size_t>(count));
    for (std::size_t c = 0; c < rankOf.size(); ++c)
      group.order[static_cast<std::size_t>(place[static_cast<std::size_t>(rankOf[c])]++)] =
          static_cast<std::int64_t>(c);
    // The total count is the end sentinel, so run r is [starts[r], starts[r+1]).
    group.starts.push_back(count);
    groups_.push_back(std::move(group));
  }
  for (int u = 1; u <= model.UnitCount(); ++u)
    if (!grouped[u - 1]) groups_.push_back(Group{{u}, nullptr, {}, {}, {}, {}});
  // The units in station order, so that the engine's groups follow the units.
  std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
    return a.units.front() < b.units.front();
  });
}

// The first unit is the least significant digit. For example, radices 4 and 3 with combination 7
// give digits 3 and 1. If the first unit may stop, its pick is 2; if the second must run, its pick
// is 1.
void PenstockGroups::Decode(const Group& group, std::int64_t combination, int* pick) const {
  for (std::size_t i = 0; i < group.units.size(); ++i) {
    const int digit = static_cast<int>(combination % group.radix[i]);
    combination /= group.radix[i];
    const bool mustRun = model_.StationOf().units[group.units[i] - 1].restriction.mustRun;
    pick[i] = mustRun ? digit : digit - 1;
  }
}

GroupCharacteristic PenstockGroups::Characteristic(const Group& group, double grossHead) const {
  GroupCharacteristic result;
  if (!group.penstock) {
    const int u = group.units.front();
    // A lone unit's flow needs no head iteration: its head is the gross head's bracket.
    const HeadBracket bracket = model_.Bracket(u, grossHead);
    const std::vector<UnitLoad>& loads = model_.Loads(u);
    for (int k = static_cast<int>(loads.size()) - 1; k >= 0; --k)
      result.loads.push_back({loads[k].power, {k}, model_.Flow(u, k, bracket)});
    return result;
  }
  const std::size_t m = group.units.size();
  std::vector<int> pick(m);
  std::vector<int> best(m);
  double head = grossHead;  // each power starts from the head of the one below
  for (std::size_t run = 0; run + 1 < group.starts.size(); ++run) {
    GroupLoad load;
    load.power = group.power[run];
    load.flow = std::numeric_limits<double>::infinity();
    double lastOwn = std::numeric_limits<double>::infinity();
    for (int move = 0; move < kMostMoves; ++move) {
      // The combination least at this head ...
      const HeadBracket bracket = model_.Bracket(group.units.front(), head);
      double least = std::numeric_limits<double>::infinity();
      std::int64_t chosen = -1;
      for (std::int64_t i = group.starts[run]; i < group.starts[run + 1]; ++i) {
        Decode(group, group.order[static_cast<std::size_t>(i)], pick.data());
        double flow = 0;
        for (std::size_t j = 0; j < m; ++j)
          if (pick[j] >= 0) flow += model_.Flow(group.units[j], pick[j], bracket);
        if (flow < least) least = flow, chosen = group.order[static_cast<std::size_t>(i)];
      }
      // ... is the answer once the head is its own: no combination then does
      // better at the head the last one gives itself (to the heads' rounding).
      if (least >= lastOwn * (1 - kSameFlow)) break;
      Decode(group, chosen, best.data());
      double ownHead = 0;
      const double own =
          PenstockFixedPoint(model_, *group.penstock, group.units, best.data(), grossHead, ownHead);
      // Keeps the least fixed-point flow seen, so a search that runs out of moves still answers
      // with its best.
      if (own < load.flow) load.flow = own, load.pick = best;
      lastOwn = own;
      head = ownHead;
    }
    result.loads.push_back(std::move(load));
  }
  return result;
}

std::vector<GroupCharacteristic> PenstockGroups::At(double grossHead,
                                                    const WorkSharing& sharing) const {
  std::vector<GroupCharacteristic> result(groups_.size());
  // Each index writes only its own result slot, so the workers share no written state.
  ParallelFor(static_cast<std::int64_t>(groups_.size()), 1, sharing,
              [&](std::int64_t begin, std::int64_t end) {
                for (std::int64_t g = begin; g < end; ++g)
                  result[static_cast<std::size_t>(g)] =
                      Characteristic(groups_[static_cast<std::size_t>(g)], grossHead);
              });
  return result;
}

Station PenstockGroups::GroupStation(const std::vector<GroupCharacteristic>& groups,
                                     double grossHead) const {
  Station station;
  station.step = model_.StationOf().step;
  station.limitsMode = 1;
  // Load 0 is every unit's stop, no point of its characteristic.
  for (const GroupCharacteristic& group : groups)
    for (const GroupLoad& load : group.loads)
      if (load.power > 0) station.powerPoints.push_back(load.power);
  std::sort(station.powerPoints.begin(), station.powerPoints.end());
  // Several groups may have the same power, and the engine needs each point once.
  station.powerPoints.erase(std::unique(station.powerPoints.begin(), station.powerPoints.end()),
                            station.powerPoints.end());
  for (std::size_t g = 0; g < groups.size(); ++g) {
    StationUnit unit;
    unit.head = grossHead;
    unit.flow.resize(station.powerPoints.size());
    for (const GroupLoad& load : groups[g].loads) {
      if (load.power <= 0) continue;
      const auto at =
          std::lower_bound(station.powerPoints.begin(), station.powerPoints.end(), load.power);
      // Slots for powers this group has no load at keep the zero flow from the resize.
      unit.flow[static_cast<std::size_t>(at - station.powerPoints.begin())] = load.flow;
    }
    for (int u : groups_[g].units) {
      const StationUnit& member = model_.StationOf().units[u - 1];
      // The group's limit is the sum of its units' Pmax, and it must run if any member must.
      unit.pmax += member.pmax;
      unit.restriction.mustRun = unit.restriction.mustRun || member.restriction.mustRun;
    }
    station.units.push_back(std::move(unit));
  }
  return station;
}

}  // namespace hydro
