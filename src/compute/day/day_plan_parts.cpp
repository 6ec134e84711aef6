/*
 * Checks a day profile against the station, maps each interval's power to a level of the running
 * sets' characteristic, and builds the plans that a day plan is compared with. Every refusal is
 * thrown as EDayPlanError, and per-interval refusals are titled by RefuseInterval. CountWater,
 * EmptyPlan, PutDistribution and LevelRow fill and read plans stored interval-major, at index t *
 * units + u. AddComparisons builds three plans: the hour-by-hour plan, which splits each interval
 * alone through a station pass shared by every interval with the same repair pattern; equal
 * loading over all available units; and equal loading over the fewest units. UnkeptRule then
 * checks each plan for broken minimum times or reserve.
 */
#include "compute/day/day_plan_parts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "compute/pass/fast_backward_pass.h"
#include "compute/pass/station_pass.h"
#include "compute/station/allowed_loads.h"
#include "compute/station/equal_loading.h"
#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

std::string Number(double value) {
  return NumberText(value);
}

// "Интервал 3 (02:00)".
std::string IntervalTitle(const DayProfile& profile, int t) {
  // Intervals are shown numbered from 1. The label is added only when one exists for t and is not
  // empty.
  std::string title = "Интервал " + std::to_string(t + 1);
  if (t < static_cast<int>(profile.labels.size()) && !profile.labels[t].empty())
    title += " (" + profile.labels[t] + ")";
  return title;
}

// "<what> для 5 интервалов, а в графике их 24".
void RefuseRowLength(const std::string& what, std::size_t length, int intervals) {
  // Always throws. The message names the row, its length and the interval count.
  throw EDayPlanError(what + " для " + std::to_string(length) + " интервалов, а в графике их " +
                      std::to_string(intervals));
}

// The units in repair in interval t, beside the station's own marks.
std::vector<bool> RepairOf(const Station& station, const DayProfile& profile, int t) {
  // Unit u counts from 1 and is stored at u - 1. Repair joins the station's own flag and the
  // profile's window, as InRepair does.
  std::vector<bool> repair(station.units.size());
  for (int u = 1; u <= station.UnitCount(); ++u) repair[u - 1] = InRepair(station, profile, u, t);
  return repair;
}

Station WithRepair(const Station& station, const std::vector<bool>& repair) {
  // Every mustRun is cleared, so the pass may stop any unit. Repair is only ever added: a unit the
  // station already marks stays in repair.
  Station marked = station;
  for (std::size_t u = 0; u < marked.units.size(); ++u) {
    marked.units[u].restriction.mustRun = false;
    if (repair[u]) marked.units[u].restriction.inRepair = true;
  }
  return marked;
}

}  // namespace

// Throws at the first failed check, so the order decides which message is seen. An empty labels,
// reserve or runningBefore row means the value is absent.
void CheckProfile(const Station& station, const DayProfile& profile) {
  const int T = profile.Intervals();
  const int N = station.UnitCount();
  if (N < 2) throw EDayPlanError("Суточный график строится для станции из двух и более агрегатов");
  if (T == 0) throw EDayPlanError("В суточном графике нет ни одного интервала");
  if (profile.minutes <= 0)
    throw EDayPlanError("Длительность интервала должна быть больше нуля минут");
  if (!profile.labels.empty() && static_cast<int>(profile.labels.size()) != T)
    RefuseRowLength("Метки времени заданы", profile.labels.size(), T);
  if (!profile.reserve.empty() && static_cast<int>(profile.reserve.size()) != T)
    RefuseRowLength("Резерв задан", profile.reserve.size(), T);
  if (!profile.runningBefore.empty() && static_cast<int>(profile.runningBefore.size()) != N)
    throw EDayPlanError("Состояние до начала суток задано для " +
                        std::to_string(profile.runningBefore.size()) + " агрегатов, а их " +
                        std::to_string(N));
  // A profile may give repair rows for fewer units than the station has, but not for more. Each
  // row is either empty or T long.
  if (static_cast<int>(profile.repair.size()) > N)
    throw EDayPlanError("Ремонт задан для " + std::to_string(profile.repair.size()) +
                        " агрегатов, а их " + std::to_string(N));
  for (std::size_t u = 0; u < profile.repair.size(); ++u)
    if (!profile.repair[u].empty() && static_cast<int>(profile.repair[u].size()) != T)
      RefuseRowLength("Ремонт агрегата " + std::to_string(u + 1) + " задан",
                      profile.repair[u].size(), T);
  for (int t = 0; t < T; ++t) {
    const double power = profile.power[t];
    // NaN and infinities fail isfinite and are refused with the negatives. Power 0 passes, meaning
    // every unit stopped.
    if (!std::isfinite(power) || power < 0)
      RefuseInterval(profile, t,
                     "мощность " + Number(power) + " должна быть числом не меньше нуля");
    if (!profile.reserve.empty() && (!std::isfinite(profile.reserve[t]) || profile.reserve[t] < 0))
      RefuseInterval(profile, t,
                     "резерв " + Number(profile.reserve[t]) + " должен быть числом не меньше нуля");
  }
  for (int u = 1; u <= N; ++u) {
    const StationUnit& unit = station.units[u - 1];
    const std::string name = "Агрегат " + std::to_string(u) + ": ";
    // At least one interval is required, because UnkeptRule compares the intervals a state has
    // been held against these values.
    if (unit.minRunning < 1)
      throw EDayPlanError(name + "минимальное время работы " + std::to_string(unit.minRunning) +
                          " меньше одного интервала");
    if (unit.minStopped < 1)
      throw EDayPlanError(name + "минимальное время простоя " + std::to_string(unit.minStopped) +
                          " меньше одного интервала");
    if (!std::isfinite(unit.startCost) || unit.startCost < 0)
      throw EDayPlanError(name + "стоимость пуска " + Number(unit.startCost) +
                          " должна быть числом не меньше нуля");
  }
}

// u counts from 1.
bool InRepair(const Station& station, const DayProfile& profile, int u, int t) {
  return station.units[u - 1].restriction.inRepair || profile.InRepairWindow(u, t);
}

// Always throws.
void RefuseInterval(const DayProfile& profile, int t, const std::string& why) {
  throw EDayPlanError(IntervalTitle(profile, t) + ": " + why);
}

// Adds level 0 to the sets' levels, then sorts and dedupes them. Each power that equals a level is
// kept. Any other power is refused unless round is set; then it goes to the nearer level, and a
// tie goes to the lower one. With levels 0, 100, 150: 120 gives 100 (20 < 30), 125 gives 100
// (tie), and 200 gives 150 (no upper). Each changed interval is recorded in rounded.
std::vector<double> LevelPowers(const RunningSets& sets, const DayProfile& profile, bool round,
                                std::vector<RoundedPower>& rounded) {
  std::vector<double> levels = sets.Levels();
  levels.push_back(0);  // every unit stopped
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  std::vector<double> powers;
  rounded.clear();
  for (int t = 0; t < profile.Intervals(); ++t) {
    const double power = profile.power[t];
    const auto above = std::lower_bound(levels.begin(), levels.end(), power);
    if (above != levels.end() && *above == power) {
      powers.push_back(power);
      continue;
    }
    // Powers are checked not below 0, so a lower level (0 at least) is there.
    const double lower = *(above - 1);
    const bool hasUpper = above != levels.end();
    const double upper = hasUpper ? *above : lower;
    if (!round) {
      const std::string nearest = hasUpper
                                      ? "ближайшие уровни: " + Number(lower) + " и " + Number(upper)
                                      : "ближайший уровень: " + Number(lower);
      RefuseInterval(profile, t,
                     "мощность " + Number(power) +
                         " не является уровнем эквивалентной характеристики станции; " + nearest);
    }
    const double level = hasUpper && (upper - power) < (power - lower) ? upper : lower;
    rounded.push_back({t, power, level});
    powers.push_back(level);
  }
  return powers;
}

// Fails when any unit of the set is in repair, or when the spare Pmax falls short of the reserve.
// Only then does it ask whether the set can carry the power at all.
bool MeetsInterval(const Station& station, const DayProfile& profile, const DayContext& day, int t,
                   const UnitSet& set) {
  double offered = 0;
  for (int u = 1; u <= station.UnitCount(); ++u) {
    if (!set[u - 1]) continue;
    if (InRepair(station, profile, u, t)) return false;
    offered += day.sets.Pmax(u);
  }
  const double reserve = profile.reserve.empty() ? 0 : profile.reserve[t];
  // Example: two units of Pmax 60 carrying 100 leave 20, which fails a reserve of 30.
  if (offered - day.power[t] < reserve) return false;
  return day.sets.LeastFlow(set, day.power[t]).has_value();
}

// Returns an empty string when some candidate carries the power with the reserve. Otherwise, in
// this order: every unit in repair (only if power or reserve is asked), no candidate carries the
// power, or the reserve is short, quoting the best spare among the sets that carry.
std::string IntervalFault(const Station& station, const DayProfile& profile, const DayContext& day,
                          int t, const std::vector<UnitSet>& candidates) {
  const int N = station.UnitCount();
  const double power = day.power[t];
  const double reserve = profile.reserve.empty() ? 0 : profile.reserve[t];
  bool anyAvailable = false;
  for (int u = 1; u <= N; ++u) anyAvailable = anyAvailable || !InRepair(station, profile, u, t);
  if (!anyAvailable && (power > 0 || reserve > 0)) return "все агрегаты в ремонте";
  bool carried = false;
  // Starts at -1 so the first carrying set replaces it. It is read only when carried is true.
  double bestReserve = -1;
  for (const UnitSet& set : candidates) {
    bool available = true;
    double offered = 0;
    for (int u = 1; u <= N; ++u) {
      if (!set[u - 1]) continue;
      if (InRepair(station, profile, u, t)) available = false;
      offered += day.sets.Pmax(u);
    }
    if (!available || !day.sets.LeastFlow(set, power)) continue;
    if (offered - power >= reserve) return {};
    carried = true;
    bestReserve = std::max(bestReserve, offered - power);
  }
  if (!carried)
    return "мощность " + Number(power) +
           " не дает ни одно сочетание работающих агрегатов (допустимые нагрузки, запретные "
           "зоны, ремонт)";
  return "резерв " + Number(reserve) + " недостижим: при мощности " + Number(power) +
         " работающие агрегаты дают не более " + Number(bestReserve);
}

// Water is flowSum times the interval's seconds, summed over intervals. A start is counted each
// time a unit runs in t and did not run in t - 1. Before interval 0 that comes from runningBefore,
// and a missing entry means stopped. Each start adds the unit's startCost.
void CountWater(const Station& station, const DayProfile& profile, DayPlan& plan) {
  const int N = plan.units;
  const double seconds = profile.minutes * 60.0;
  plan.flowWater = plan.startWater = 0;
  plan.starts = 0;
  for (int t = 0; t < plan.Intervals(); ++t) {
    plan.flowWater += plan.flowSum[t] * seconds;
    for (int u = 1; u <= N; ++u) {
      const bool before = t == 0 ? (u <= static_cast<int>(profile.runningBefore.size()) &&
                                    profile.runningBefore[u - 1])
                                 : plan.Runs(t - 1, u);
      if (!plan.Runs(t, u) || before) continue;
      ++plan.starts;
      plan.startWater += station.units[u - 1].startCost;
    }
  }
}

// Level rows start at row 2 with the top level in column 0, so the guess assumes levels fall by h
// per row. Example: top 300, h 10, power 270 gives guess 5. Otherwise the table is scanned row by
// row. Returns 0 when no row equals the power exactly, or when the table has no level rows.
int LevelRow(const TextTable& stage, double power, double h) {
  const int rows = stage.RowCount();
  if (rows < 3) return 0;
  const double top = static_cast<double>(ParseNumber(stage.Cell(0, 2)));
  const long long guess = 2 + std::llround((top - power) / h);
  if (guess >= 2 && guess < rows && ParseNumber(stage.Cell(0, static_cast<int>(guess))) == power)
    return static_cast<int>(guess);
  for (int row = 2; row < rows; ++row)
    if (ParseNumber(stage.Cell(0, row)) == static_cast<long double>(power)) return row;
  return 0;
}

// Every load, flow and sum is zero, which stands for all units stopped.
DayPlan EmptyPlan(int N, int T) {
  DayPlan plan;
  plan.units = N;
  plan.load.assign(static_cast<std::size_t>(T) * N, 0);
  plan.flow.assign(static_cast<std::size_t>(T) * N, 0);
  plan.flowSum.assign(T, 0);
  return plan;
}

// Interval t of the plan: each unit's load and flow and their sum.
void PutDistribution(const Distribution& d, int t, DayPlan& plan) {
  // u counts from 0 here, and d must hold at least plan.units entries.
  const std::size_t first = static_cast<std::size_t>(t) * plan.units;
  for (int u = 0; u < plan.units; ++u) {
    plan.load[first + u] = d.load[u];
    plan.flow[first + u] = d.flow[u];
  }
  plan.flowSum[t] = d.flowSum;
}

namespace {

// Intervals are grouped by repair pattern, so one pass is built per distinct pattern. Each
// interval is split alone, with no minimum times or reserve; AddComparisons checks those
// afterwards. Intervals with power 0 keep the zeros of EmptyPlan.
DayPlan HourByHour(const Station& station, const DayProfile& profile, const DayContext& day,
                   const WorkSharing& sharing) {
  const int N = station.UnitCount();
  const int T = profile.Intervals();
  DayPlan plan = EmptyPlan(N, T);
  std::map<std::vector<bool>, std::vector<int>> byRepair;
  for (int t = 0; t < T; ++t) byRepair[RepairOf(station, profile, t)].push_back(t);
  // At the step the running sets' passes take, every combination of allowed
  // loads is seen (limits off the station's step included).
  const int step = day.sets.PassStep() > 0 ? day.sets.PassStep() : station.step;
  std::vector<int> uncarried;
  for (const auto& [repair, intervals] : byRepair) {
    // Without repair windows the station is the one of the running sets,
    // whose whole pass is made already.
    bool ownMarks = step == station.step;
    for (std::size_t u = 0; u < repair.size(); ++u)
      ownMarks = ownMarks && repair[u] == station.units[u].restriction.inRepair;
    std::unique_ptr<const StationPass> made;
    // When WholePass gives null, a pass is built as for any other pattern.
    const StationPass* pass = ownMarks ? day.sets.WholePass() : nullptr;
    if (!pass) {
      Station marked = WithRepair(station, repair);
      marked.step = step;
      // made owns the group's pass, and pass points at it or at the shared whole pass for the rest
      // of the iteration.
      made = std::make_unique<const StationPass>(marked, sharing);
      pass = made.get();
    }
    const TextTable& SG_2 = pass->Table("SG_2");
    const BackwardWalk walk(pass->DistributionSettings(), pass->DistributionTables());
    for (int t : intervals) {
      if (day.power[t] == 0) continue;  // every unit stopped
      const int row = LevelRow(SG_2, day.power[t], step);
      // A power with no row in SG_2, or whose row holds kUnreachable in column 1, is left at zero
      // and reported.
      if (row == 0 || SG_2.Cell(1, row) == kUnreachable) {
        uncarried.push_back(t);
        continue;
      }
      // The level's own text from column 0 is passed, so it matches the table's key exactly.
      PutDistribution(walk.Distribute(SG_2.Cell(0, row)), t, plan);
    }
  }
  CountWater(station, profile, plan);
  if (!uncarried.empty())
    plan.unkept =
        "мощность — " + profile.IntervalName(*std::min_element(uncarried.begin(), uncarried.end()));
  return plan;
}

// The units' characteristics for equal loading, or nothing when a unit has
// no flow at a power point (its curve has a gap).
struct EqualCurves {
  std::vector<double> points;
  std::vector<std::vector<double>> flows;
  std::vector<double> pmin, pmax;
  std::vector<EqualLoading> single;  // one per unit, for its flow at a share
};

// Returns nothing as soon as any unit lacks a flow at any station power point; AddComparisons then
// builds neither equal-loading plan. A negative limitsMode passes 0 for both limits. Each unit
// also gets its own single-unit EqualLoading that carries only its zones.
std::optional<EqualCurves> ReadCurves(const Station& station) {
  EqualCurves curves;
  curves.points = station.powerPoints;
  for (const StationUnit& unit : station.units) {
    std::vector<double> flows;
    for (std::size_t k = 0; k < station.powerPoints.size(); ++k) {
      if (k >= unit.flow.size() || !unit.flow[k]) return std::nullopt;
      flows.push_back(*unit.flow[k]);
    }
    curves.flows.push_back(flows);
    curves.pmin.push_back(station.limitsMode < 0 ? 0 : unit.pmin);
    curves.pmax.push_back(station.limitsMode < 0 ? 0 : unit.pmax);
    UnitRestriction zones;
    zones.zones = unit.restriction.zones;
    curves.single.emplace_back(curves.points, std::vector<std::vector<double>>{flows},
                               std::vector<double>{curves.pmin.back()},
                               std::vector<double>{curves.pmax.back()},
                               std::vector<UnitRestriction>{zones});
  }
  return curves;
}

// Each of `units` (from 1) takes power / their count; nothing when one cannot.
bool LoadEqually(const EqualCurves& curves, const std::vector<int>& units, double power, int t,
                 DayPlan& plan) {
  // Power 0 succeeds and leaves the zeros. A positive power with no units fails.
  if (power == 0) return true;
  if (units.empty()) return false;
  // Example: 90 over three units gives 30 each. A unit with no flow at its share fails the whole
  // interval, and entries already written stay in the plan.
  const double share = power / static_cast<double>(units.size());
  double sum = 0;
  for (int u : units) {
    const std::optional<double> flow = curves.single[u - 1].TotalFlow(share);
    if (!flow) return false;
    plan.load[static_cast<std::size_t>(t) * plan.units + (u - 1)] = share;
    plan.flow[static_cast<std::size_t>(t) * plan.units + (u - 1)] = *flow;
    sum += *flow;
  }
  plan.flowSum[t] = sum;
  return true;
}

}  // namespace

// Replays each unit's on/off state from runningBefore. held counts the intervals spent in the
// current state. Changing state before held reaches minRunning or minStopped returns that rule,
// with the unit and interval. Example: minRunning 3, start at t = 2, stop at t = 4: held is 2, so
// the rule is broken at t = 4. The reserve is checked each interval as the running units' Pmax
// minus their loads. Returns an empty string when every rule is kept.
std::string UnkeptRule(const Station& station, const DayProfile& profile, const DayContext& day,
                       const DayPlan& plan) {
  const int N = station.UnitCount();
  const int T = plan.Intervals();
  const auto unitAt = [&](int u, int t) {
    return "агрегата " + std::to_string(u) + " — " + profile.IntervalName(t);
  };
  // The state each unit holds and for how many intervals, from before the day.
  std::vector<bool> running(N);
  // Half of max lets the state before the day count as held long enough, and incrementing it never
  // overflows.
  std::vector<int> held(N, std::numeric_limits<int>::max() / 2);
  for (int u = 1; u <= N; ++u)
    running[u - 1] =
        u <= static_cast<int>(profile.runningBefore.size()) && profile.runningBefore[u - 1];
  for (int t = 0; t < T; ++t) {
    double spare = 0;
    for (int u = 1; u <= N; ++u) {
      const bool runs = plan.Runs(t, u);
      if (runs) spare += day.sets.Pmax(u) - plan.Load(t, u);
      const StationUnit& unit = station.units[u - 1];
      if (runs != running[u - 1]) {
        const int least = running[u - 1] ? unit.minRunning : unit.minStopped;
        if (held[u - 1] < least)
          return std::string(running[u - 1] ? "минимальное время работы "
                                            : "минимальное время простоя ") +
                 unitAt(u, t);
        running[u - 1] = runs;
        held[u - 1] = 0;
      }
      ++held[u - 1];
    }
    // A reserve row shorter than the plan counts as 0 for the intervals it lacks.
    const double reserve = t < static_cast<int>(profile.reserve.size()) ? profile.reserve[t] : 0;
    if (spare < reserve) return "резерв — " + profile.IntervalName(t);
  }
  return {};
}

void AddComparisons(const Station& station, const DayProfile& profile, const DayContext& day,
                    const WorkSharing& sharing, DayResult& result) {
  // An uncarried power already recorded by HourByHour stands; the rules are checked only when it
  // left none.
  result.hourByHour = HourByHour(station, profile, day, sharing);
  if (result.hourByHour.unkept.empty())
    result.hourByHour.unkept = UnkeptRule(station, profile, day, result.hourByHour);
  // Both are cleared first, so a plan that cannot be built leaves no earlier value in result.
  result.equalLoading.reset();
  result.fewestUnits.reset();
  const std::optional<EqualCurves> curves = ReadCurves(station);
  if (!curves) return;
  const int N = station.UnitCount();
  const int T = profile.Intervals();
  DayPlan equal = EmptyPlan(N, T);
  DayPlan fewest = EmptyPlan(N, T);
  bool equalCarries = true;
  bool fewestCarries = true;
  for (int t = 0; t < T; ++t) {
    const double power = day.power[t];
    std::vector<int> available;
    std::vector<UnitRestriction> restrictions;
    for (int u = 1; u <= N; ++u) {
      UnitRestriction r;
      r.zones = station.units[u - 1].restriction.zones;
      r.inRepair = InRepair(station, profile, u, t);
      if (!r.inRepair) available.push_back(u);
      restrictions.push_back(r);
    }
    equalCarries = equalCarries && LoadEqually(*curves, available, power, t, equal);
    // After the first failure no later interval is tried, and the fewest-units plan is dropped.
    // Power 0 keeps its zeros.
    if (!fewestCarries || power == 0) continue;
    // A new EqualLoading per interval carries the zones and this interval's repair.
    const EqualLoading loading(curves->points, curves->flows, curves->pmin, curves->pmax,
                               restrictions);
    const std::optional<FewestUnitsLoading> least = loading.FewestUnits(power);
    if (!least) {
      fewestCarries = false;
      continue;
    }
    // The count that FewestUnits returns is given to the lowest-numbered available units.
    const std::vector<int> first(available.begin(), available.begin() + least->units);
    // fewestCarries is known true here, so plain assignment keeps the same result as combining it.
    fewestCarries = LoadEqually(*curves, first, power, t, fewest);
  }
  if (equalCarries) {
    CountWater(station, profile, equal);
    equal.unkept = UnkeptRule(station, profile, day, equal);
    result.equalLoading = std::move(equal);
  }
  if (fewestCarries) {
    CountWater(station, profile, fewest);
    fewest.unkept = UnkeptRule(station, profile, day, fewest);
    result.fewestUnits = std::move(fewest);
  }
}

}  // namespace hydro
