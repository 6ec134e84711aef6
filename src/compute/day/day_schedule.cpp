#include "compute/day/day_schedule.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

#include "compute/day/day_plan_large.h"
#include "compute/day/day_plan_parts.h"
#include "compute/day/running_sets.h"
#include "compute/day/set_family_day.h"
#include "compute/station/allowed_loads.h"
#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {

bool DayProfile::InRepairWindow(int u, int t) const {
  if (u < 1 || u > static_cast<int>(repair.size())) return false;
  const std::vector<bool>& row = repair[u - 1];
  return t >= 0 && t < static_cast<int>(row.size()) && row[t];
}

std::string DayProfile::IntervalName(int t) const {
  std::string name = "интервал " + std::to_string(t + 1);
  if (t >= 0 && t < static_cast<int>(labels.size()) && !labels[t].empty())
    name += " (" + labels[t] + ")";
  return name;
}

int DayPlan::Running(int t) const {
  int running = 0;
  for (int u = 1; u <= units; ++u) running += Runs(t, u) ? 1 : 0;
  return running;
}

double DayResult::Gap() const {
  const double water = plan.Water();
  return water > 0 ? (water - lowerBound) / water : 0;
}

namespace {

// The neighbours of a large plan's running sets tried: at most this many,
// and at most this much of the engine's work (levels x allowed loads a pass).
constexpr double kNeighbourSets = 96;
constexpr double kNeighbourWork = 1e9;

// Whether every running set can be counted out and its flows made within a
// few seconds: the sets' passes, each about levels x loads of work, and the
// programme over them.
bool EveryChoiceAffordable(const Station& station, const RunningSets& sets) {
  const int N = station.UnitCount();
  if (N <= kExactUnits) return true;
  if (N > kExactUnitsMost) return false;
  double loads = 0;
  for (int u = 1; u <= N; ++u) loads += static_cast<double>(AllowedLoads(station, u).size());
  const double levels = static_cast<double>(sets.Levels().size()) + 1;
  return static_cast<double>(std::uint64_t{1} << N) * levels * loads <= kExactWork;
}

// The running sets of a plan, interval by interval, as choices that take
// their loads from it: those that hold the reserve (a NaN flow: no split).
void AddChoicesOf(const Station& station, const DayProfile& profile, const DayContext& day,
                  const DayPlan& plan, SetChoices& choices) {
  const int N = station.UnitCount();
  for (int t = 0; t < plan.Intervals(); ++t) {
    std::uint64_t set = 0;
    double offered = 0;
    bool available = true;
    for (int u = 1; u <= N; ++u) {
      if (!plan.Runs(t, u)) continue;
      set |= std::uint64_t{1} << (u - 1);
      offered += day.sets.Pmax(u);
      available = available && !InRepair(station, profile, u, t);
    }
    const double reserve = profile.reserve.empty() ? 0 : profile.reserve[t];
    if (std::isnan(plan.flowSum[t]) || !available || offered - day.power[t] < reserve) continue;
    std::vector<SetChoice>& here = choices[t];
    const auto same =
        std::find_if(here.begin(), here.end(), [&](const SetChoice& c) { return c.set == set; });
    if (same == here.end())
      here.push_back({set, plan.flowSum[t], &plan});
    else if (plan.flowSum[t] < same->flow)
      *same = {set, plan.flowSum[t], &plan};
  }
}

// The running sets a unit away from those a plan uses most (one more unit,
// one less), as choices wherever they meet an interval: as many as a budget
// of the engine's work allows, each set one pass.
void AddNeighbours(const Station& station, const DayProfile& profile, const DayContext& day,
                   const DayPlan& plan, SetChoices& choices) {
  const int N = station.UnitCount();
  const int T = profile.Intervals();
  double loads = 0;
  for (int u = 1; u <= N; ++u) loads += static_cast<double>(AllowedLoads(station, u).size());
  const double ratio = day.sets.PassStep() > 0 ? station.step / day.sets.PassStep() : 1.0;
  const double work = static_cast<double>(day.sets.Levels().size()) * ratio * loads;
  const auto most = static_cast<std::size_t>(std::min(kNeighbourSets, kNeighbourWork / (work + 1)));
  std::set<std::uint64_t> known;
  for (const std::vector<SetChoice>& here : choices)
    for (const SetChoice& choice : here) known.insert(choice.set);
  std::map<std::uint64_t, int> used;
  for (int t = 0; t < T; ++t) {
    std::uint64_t set = 0;
    for (int u = 1; u <= N; ++u)
      if (plan.Runs(t, u)) set |= std::uint64_t{1} << (u - 1);
    if (set != 0) ++used[set];
  }
  std::vector<std::pair<int, std::uint64_t>> order;
  for (const auto& [set, count] : used) order.emplace_back(-count, set);
  std::sort(order.begin(), order.end());
  std::vector<std::uint64_t> fresh;
  for (const auto& entry : order) {
    for (int u = 0; u < N && fresh.size() < most; ++u) {
      const std::uint64_t next = entry.second ^ (std::uint64_t{1} << u);
      if (next != 0 && known.insert(next).second) fresh.push_back(next);
    }
  }
  std::vector<UnitSet> sets;
  for (const std::uint64_t mask : fresh) {
    UnitSet set(static_cast<std::size_t>(N));
    for (int u = 0; u < N; ++u) set[u] = ((mask >> u) & 1) != 0;
    sets.push_back(std::move(set));
  }
  day.sets.Prepare(sets);
  for (std::size_t k = 0; k < sets.size(); ++k)
    for (int t = 0; t < T; ++t)
      if (MeetsInterval(station, profile, day, t, sets[k]))
        choices[t].push_back({fresh[k], *day.sets.LeastFlow(sets[k], day.power[t]), nullptr});
}

// The exact plan over every running set, refused where none meets the day.
void PlanExactly(const Station& station, const DayProfile& profile, const DayPlanOptions& options,
                 const DayContext& day, DayResult& result) {
  const SetChoices every = EveryChoice(station, profile, day, options.control);
  result.plan = PlanOfChoices(station, profile, day, every,
                              PlanOverChoices(station, profile, day, every, options.control, true));
  result.exact = true;
  result.lowerBound = result.plan.Water();
  AddComparisons(station, profile, day, options.sharing, result);
}

// A larger station: the large method's plan, then the least plan made of its
// running sets and those of the comparisons, interval by interval.
void PlanLarge(const Station& station, const DayProfile& profile, const DayPlanOptions& options,
               const DayContext& day, DayResult& result) {
  const int T = profile.Intervals();
  DayResult large;
  std::vector<DayPlan> setDays;
  try {
    large = PlanLargeDay(station, profile, options, day, &setDays);
  } catch (const EDayPlanError&) {
    // Its repairs found no plan; counted out, the sets say whether one is there.
    if (!EveryChoiceAffordable(station, day.sets)) throw;
    PlanExactly(station, profile, options, day, result);
    return;
  }
  AddComparisons(station, profile, day, options.sharing, result);
  result.lowerBound = large.lowerBound;
  // Each interval's least flow over every running set, summed (the
  // hour-by-hour pass sees every combination at the sets' step): no plan of
  // allowed loads takes less water.
  if (day.sets.PassStep() > 0)
    result.lowerBound = std::max(result.lowerBound, result.hourByHour.flowWater);
  result.plan = large.plan;
  if (station.UnitCount() > kFamilyUnits) return;
  SetChoices choices(static_cast<std::size_t>(T));
  AddChoicesOf(station, profile, day, large.plan, choices);
  for (const DayPlan& setDay : setDays) AddChoicesOf(station, profile, day, setDay, choices);
  AddChoicesOf(station, profile, day, result.hourByHour, choices);
  if (result.equalLoading) AddChoicesOf(station, profile, day, *result.equalLoading, choices);
  if (result.fewestUnits) AddChoicesOf(station, profile, day, *result.fewestUnits, choices);
  // The programme over the choices, then again with the neighbours of its plan.
  for (int round = 0; round < 2; ++round) {
    if (round > 0) AddNeighbours(station, profile, day, result.plan, choices);
    const std::vector<int> picked =
        PlanOverChoices(station, profile, day, choices, options.control, false);
    if (picked.empty()) return;
    DayPlan best = PlanOfChoices(station, profile, day, choices, picked);
    if (best.Water() < result.plan.Water()) result.plan = std::move(best);
  }
}

// Where a comparison keeps every rule and takes less water (equal shares
// read between power points), it is the plan.
void TakeBetterComparison(DayResult& result) {
  for (const std::optional<DayPlan>& way :
       {std::optional<DayPlan>(result.hourByHour), result.equalLoading, result.fewestUnits}) {
    if (!way || !way->unkept.empty() || !(way->Water() < result.plan.Water())) continue;
    result.plan = *way;
    result.exact = false;
  }
  result.lowerBound = std::min(result.lowerBound, result.plan.Water());
}

}  // namespace

DayResult PlanDay(const Station& station, const DayProfile& profile,
                  const DayPlanOptions& options) {
  CheckProfile(station, profile);
  const RunningSets sets(station, options.sharing);
  DayContext day{{}, {}, sets};
  day.power = LevelPowers(sets, profile, options.roundToLevels, day.rounded);
  DayResult result;
  if (!options.largeMethod && EveryChoiceAffordable(station, sets)) {
    PlanExactly(station, profile, options, day, result);
  } else {
    PlanLarge(station, profile, options, day, result);
  }
  TakeBetterComparison(result);
  result.power = day.power;
  result.rounded = day.rounded;
  if (options.control && !options.control->Continue(2, 2, profile.Intervals(), profile.Intervals()))
    throw PassCancelled();
  return result;
}

}  // namespace hydro
