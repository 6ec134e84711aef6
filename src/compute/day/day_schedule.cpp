#include "compute/day/day_schedule.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "compute/day/day_plan_large.h"
#include "compute/day/day_plan_parts.h"
#include "compute/day/running_sets.h"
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

using Mask = std::uint32_t;
using Key = std::uint64_t;

constexpr int kCounterBits = 7;
constexpr int kLongestCounter = (1 << kCounterBits) - 1;
constexpr double kNoPlan = std::numeric_limits<double>::infinity();
// The states per interval of the first, rough search.
constexpr std::size_t kGuessStates = 64;

UnitSet SetOf(Mask mask, int N) {
  UnitSet set(N);
  for (int u = 0; u < N; ++u) set[u] = ((mask >> u) & 1) != 0;
  return set;
}

// The exact plan: a dynamic programme over the intervals whose states are a
// running set with, per unit, how many intervals it has held its state
// (counted up to the minimum time that state asks, where it may change).
class ExactDay {
 public:
  ExactDay(const Station& station, const DayProfile& profile, const DayContext& day,
           PassControl* control)
      : station_(station),
        profile_(profile),
        day_(day),
        control_(control),
        N_(station.UnitCount()),
        T_(profile.Intervals()) {
    for (const StationUnit& unit : station.units) {
      const int run = std::min(unit.minRunning, T_);
      const int stop = std::min(unit.minStopped, T_);
      if (std::max(run, stop) > kLongestCounter)
        throw EDayPlanError("Минимальное время работы или простоя длиннее " +
                            std::to_string(kLongestCounter) + " интервалов не поддерживается");
      minRun_.push_back(run);
      minStop_.push_back(stop);
      startCost_.push_back(unit.startCost);
    }
    for (int u = 0; u < N_; ++u)
      if (u < static_cast<int>(profile.runningBefore.size()) && profile.runningBefore[u])
        before_ |= Mask{1} << u;
  }

  std::vector<UnitSet> Plan() {
    Costs();
    Relaxed();
    // A few states per interval give a plan whose water bounds the search:
    // no state that cannot end below it is kept. Where they find none (a
    // tight day), more of them are tried; then a search that counts no water
    // refuses a day no plan meets at the first interval none reaches, and
    // the last search keeps every state.
    Outcome guess = Search(kGuessStates, kNoPlan);
    if (guess.sets.empty()) guess = Search(kGuessStates * 64, kNoPlan);
    if (guess.sets.empty()) Search(0, kNoPlan, true);
    Outcome best = Search(0, guess.cost);
    if (best.sets.empty()) best = Search(0, kNoPlan);
    std::vector<UnitSet> sets;
    for (Mask set : best.sets) sets.push_back(SetOf(set, N_));
    return sets;
  }

 private:
  struct Node {
    Key key = 0;
    double cost = 0;
    int parent = -1;  // in the layer before
  };

  Mask SetMask(Key key) const { return static_cast<Mask>(key & 0xFF); }
  int Counter(Key key, int u) const {
    return static_cast<int>((key >> (8 + kCounterBits * u)) & kLongestCounter);
  }
  int Need(Mask set, int u) const { return ((set >> u) & 1) != 0 ? minRun_[u] : minStop_[u]; }

  // The water of each running set in each interval it meets: flow x length.
  void Costs() {
    const Mask all = (Mask{1} << N_) - 1;
    std::vector<bool> wanted(all + 1, false);
    std::vector<std::vector<Mask>> usable(T_);
    for (int t = 0; t < T_; ++t) {
      const double power = day_.power[t];
      const double reserve = profile_.reserve.empty() ? 0 : profile_.reserve[t];
      for (Mask set = 0; set <= all; ++set) {
        double offered = 0;
        bool available = true;
        for (int u = 1; u <= N_; ++u) {
          if (((set >> (u - 1)) & 1) == 0) continue;
          available = available && !InRepair(station_, profile_, u, t);
          offered += day_.sets.Pmax(u);
        }
        if (!available || offered < power || offered - power < reserve) continue;
        if ((set == 0) != (power == 0)) continue;
        usable[t].push_back(set);
        wanted[set] = set != 0;
      }
    }
    std::vector<UnitSet> sets;
    for (Mask set = 1; set <= all; ++set)
      if (wanted[set]) sets.push_back(SetOf(set, N_));
    day_.sets.Prepare(sets, control_, 1, 2);
    const double seconds = profile_.minutes * 60.0;
    meets_.assign(T_, {});
    cost_.assign(T_, std::vector<double>(all + 1, kNoPlan));
    for (int t = 0; t < T_; ++t) {
      for (Mask set : usable[t]) {
        const std::optional<double> flow = day_.sets.LeastFlow(SetOf(set, N_), day_.power[t]);
        if (!flow) continue;
        meets_[t].push_back(set);
        cost_[t][set] = *flow * seconds;
      }
    }
  }

  // The least water from interval t + 1 to the end after running `set` in
  // t, starts counted but minimum times not: no plan from there takes less.
  void Relaxed() {
    const Mask all = (Mask{1} << N_) - 1;
    startWater_.assign(all + 1, 0);
    for (Mask set = 1; set <= all; ++set) {
      const int u = std::countr_zero(set);
      startWater_[set] = startWater_[set & (set - 1)] + startCost_[u];
    }
    after_.assign(T_, std::vector<double>(all + 1, 0));
    for (int t = T_ - 2; t >= 0; --t) {
      for (Mask set = 0; set <= all; ++set) {
        double least = kNoPlan;
        for (Mask next : meets_[t + 1])
          least =
              std::min(least, cost_[t + 1][next] + startWater_[next & ~set] + after_[t + 1][next]);
        after_[t][set] = least;
      }
    }
  }

  struct Outcome {
    double cost = kNoPlan;
    std::vector<Mask> sets;
  };

  // The programme over the intervals. `beam` above 0 keeps that many states
  // per interval (those likeliest to end cheapest): a plan, not always the
  // least, or none. A finite `bound` drops the states that cannot end at or
  // below it; without one, a day no plan meets is refused at the first
  // interval no state reaches. `costless` counts no water: the states kept
  // are only those freer to change than the others of their set.
  Outcome Search(std::size_t beam, double bound, bool costless = false) {
    const bool bounded = bound < kNoPlan;
    const double limit = bound + std::fabs(bound) * 1e-9;  // sums in another order
    // Before the day: every unit has held its state long enough.
    Key start = before_;
    for (int u = 0; u < N_; ++u)
      start |= static_cast<Key>(Need(before_, u)) << (8 + kCounterBits * u);
    std::vector<std::vector<Node>> layers(T_);
    std::vector<Node> previous{{start, 0, -1}};
    for (int t = 0; t < T_; ++t) {
      if (beam == 0 && control_ && !control_->Continue(2, 2, t, T_)) throw PassCancelled();
      std::unordered_map<Key, int> found;
      std::vector<Node>& layer = layers[t];
      for (int p = 0; p < static_cast<int>(previous.size()); ++p) {
        const Node& from = previous[p];
        const Mask was = SetMask(from.key);
        Mask held = 0;  // units that may not change state yet
        for (int u = 0; u < N_; ++u)
          if (Counter(from.key, u) < Need(was, u)) held |= Mask{1} << u;
        for (Mask set : meets_[t]) {
          if (((set ^ was) & held) != 0) continue;
          const double cost = costless ? 0 : from.cost + cost_[t][set] + startWater_[set & ~was];
          if (bounded && !(cost + after_[t][set] <= limit)) continue;
          if (beam > 0 && !(after_[t][set] < kNoPlan)) continue;
          Key key = set;
          for (int u = 0; u < N_; ++u) {
            const Mask bit = Mask{1} << u;
            const int counter =
                ((set ^ was) & bit) == 0 ? std::min(Counter(from.key, u) + 1, Need(set, u)) : 1;
            key |= static_cast<Key>(counter) << (8 + kCounterBits * u);
          }
          const auto [it, added] = found.try_emplace(key, static_cast<int>(layer.size()));
          if (added) {
            layer.push_back({key, cost, p});
          } else if (cost < layer[it->second].cost) {
            layer[it->second].cost = cost;
            layer[it->second].parent = p;
          }
        }
      }
      if (layer.empty()) {
        if (beam > 0 || bounded) return {};
        Refuse(t);
      }
      Prune(layer);
      if (beam > 0 && layer.size() > beam) {
        std::nth_element(layer.begin(), layer.begin() + static_cast<std::ptrdiff_t>(beam),
                         layer.end(), [&](const Node& a, const Node& b) {
                           return a.cost + after_[t][SetMask(a.key)] <
                                  b.cost + after_[t][SetMask(b.key)];
                         });
        layer.resize(beam);
      }
      previous = layer;
    }
    // The cheapest end, then back through the parents.
    int best = 0;
    for (int k = 1; k < static_cast<int>(previous.size()); ++k)
      if (previous[k].cost < previous[best].cost) best = k;
    Outcome outcome;
    outcome.cost = previous[best].cost;
    outcome.sets.resize(T_);
    for (int t = T_ - 1; t >= 0; --t) {
      const Node& node = layers[t][best];
      outcome.sets[t] = SetMask(node.key);
      best = node.parent;
    }
    return outcome;
  }

  // Drops the states another state of the same set beats: no dearer, and each
  // unit at least as free to change.
  void Prune(std::vector<Node>& layer) const {
    if (layer.size() < 2) return;
    std::vector<int> order(layer.size());
    for (int k = 0; k < static_cast<int>(order.size()); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const Mask sa = SetMask(layer[a].key), sb = SetMask(layer[b].key);
      return sa != sb ? sa < sb : layer[a].cost < layer[b].cost;
    });
    std::vector<Node> kept;
    std::size_t groupStart = 0;
    for (int k : order) {
      const Node& node = layer[k];
      if (!kept.empty() && SetMask(kept.back().key) != SetMask(node.key)) groupStart = kept.size();
      bool beaten = false;
      for (std::size_t j = groupStart; j < kept.size() && !beaten; ++j) {
        bool freer = true;
        for (int u = 0; u < N_ && freer; ++u)
          freer = Counter(kept[j].key, u) >= Counter(node.key, u);
        beaten = freer;  // kept[j] costs no more: sorted by cost
      }
      if (!beaten) kept.push_back(node);
    }
    layer = std::move(kept);
  }

  [[noreturn]] void Refuse(int t) const {
    std::vector<UnitSet> all;
    for (Mask set = 0; set < (Mask{1} << N_); ++set) all.push_back(SetOf(set, N_));
    std::string why = IntervalFault(station_, profile_, day_, t, all);
    if (why.empty())
      why = "мощность " + NumberText(day_.power[t]) +
            " нельзя нести, соблюдая минимальное время работы и простоя агрегатов";
    RefuseInterval(profile_, t, why);
  }

  const Station& station_;
  const DayProfile& profile_;
  const DayContext& day_;
  PassControl* control_;
  const int N_;
  const int T_;
  std::vector<int> minRun_, minStop_;
  std::vector<double> startCost_;
  Mask before_ = 0;
  std::vector<std::vector<Mask>> meets_;    // per interval, the sets that meet it
  std::vector<std::vector<double>> cost_;   // [t][set]
  std::vector<double> startWater_;          // by the set of units started
  std::vector<std::vector<double>> after_;  // [t][set], see Relaxed
};

}  // namespace

DayResult PlanDay(const Station& station, const DayProfile& profile,
                  const DayPlanOptions& options) {
  CheckProfile(station, profile);
  const RunningSets sets(station, options.sharing);
  DayContext day{{}, {}, sets};
  day.power = LevelPowers(sets, profile, options.roundToLevels, day.rounded);
  DayResult result;
  if (station.UnitCount() > kExactUnits) {
    result = PlanLargeDay(station, profile, options, day);
  } else {
    ExactDay exact(station, profile, day, options.control);
    result.plan = PlanOfSets(station, profile, day, exact.Plan());
    result.exact = true;
    result.lowerBound = result.plan.Water();
  }
  result.power = day.power;
  result.rounded = day.rounded;
  AddComparisons(station, profile, day, options.sharing, result);
  if (options.control && !options.control->Continue(2, 2, profile.Intervals(), profile.Intervals()))
    throw PassCancelled();
  return result;
}

}  // namespace hydro
