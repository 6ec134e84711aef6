#include "compute/day/set_family_day.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {

namespace {

// Map: every interval's choices are indices into `choices`; a state's key
// holds the running set (word 0) and the counters of the units with a
// minimum time above one interval (9 of 7 bits in each further word).

using Mask = std::uint64_t;

constexpr int kCounterBits = 7;
constexpr int kCountersPerWord = 9;
constexpr int kLongestCounter = (1 << kCounterBits) - 1;
constexpr double kNoWater = std::numeric_limits<double>::infinity();
// The states per interval of the first, rough search.
constexpr std::size_t kGuessStates = 64;
// Running sets are counted out for a refusal's reason up to this many units.
constexpr int kCountedUnits = 16;

UnitSet SetOf(Mask mask, int N) {
  UnitSet set(static_cast<std::size_t>(N));
  for (int u = 0; u < N; ++u) set[u] = ((mask >> u) & 1) != 0;
  return set;
}

template <int W>
struct Key {
  std::array<std::uint64_t, W> word{};
  bool operator==(const Key& other) const { return word == other.word; }
};

template <int W>
struct KeyHash {
  std::size_t operator()(const Key<W>& key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t w : key.word) h = (h ^ w) * 0xBF58476D1CE4E5B9ull + (h >> 29);
    return static_cast<std::size_t>(h ^ (h >> 31));
  }
};

template <int W>
class FamilyDay {
 public:
  FamilyDay(const Station& station, const DayProfile& profile, const DayContext& day,
            const SetChoices& choices, PassControl* control)
      : station_(station),
        profile_(profile),
        day_(day),
        choices_(choices),
        control_(control),
        N_(station.UnitCount()),
        T_(profile.Intervals()) {
    for (int u = 0; u < N_; ++u) {
      const StationUnit& unit = station.units[u];
      const int run = std::min(unit.minRunning, T_);
      const int stop = std::min(unit.minStopped, T_);
      if (std::max(run, stop) > kLongestCounter)
        throw EDayPlanError("Минимальное время работы или простоя длиннее " +
                            std::to_string(kLongestCounter) + " интервалов не поддерживается");
      minRun_.push_back(run);
      minStop_.push_back(stop);
      startCost_.push_back(unit.startCost);
      if (run > 1 || stop > 1) timed_.push_back(u);
      if (u < static_cast<int>(profile.runningBefore.size()) && profile.runningBefore[u])
        before_ |= Mask{1} << u;
    }
  }

  std::vector<int> Plan(bool refuse) {
    Relaxed();
    // A few states per interval give a plan whose water bounds the search:
    // no state that cannot end below it is kept. Where they find none (a
    // tight day), more of them are tried; then a search that counts no water
    // finds whether any plan is there, and the last search keeps every state.
    Outcome guess = Search(kGuessStates, kNoWater);
    if (guess.picked.empty()) guess = Search(kGuessStates * 64, kNoWater);
    if (guess.picked.empty()) {
      const Outcome any = Search(0, kNoWater, true);
      if (any.picked.empty()) {
        if (refuse) RefuseAt(station_, profile_, day_, any.failed);
        return {};
      }
    }
    Outcome best = Search(0, guess.water);
    if (best.picked.empty()) best = Search(0, kNoWater);
    return best.picked;
  }

 private:
  struct Node {
    Key<W> key;
    double water = 0;
    int parent = -1;  // in the layer before
    int choice = -1;  // into choices_[t]
  };

  static Mask SetMask(const Key<W>& key) { return key.word[0]; }
  // With one word there are no timed units, and so no counters.
  int Counter(const Key<W>& key, int k) const {
    if constexpr (W == 1) {
      return 1;
    } else {
      return static_cast<int>(
          (key.word[1 + k / kCountersPerWord] >> (kCounterBits * (k % kCountersPerWord))) &
          kLongestCounter);
    }
  }
  static void SetCounter(Key<W>& key, int k, int value) {
    if constexpr (W > 1)
      key.word[1 + k / kCountersPerWord] |= static_cast<std::uint64_t>(value)
                                            << (kCounterBits * (k % kCountersPerWord));
  }
  int Need(Mask set, int u) const { return ((set >> u) & 1) != 0 ? minRun_[u] : minStop_[u]; }
  double StartWater(Mask started) const {
    double water = 0;
    for (; started != 0; started &= started - 1) water += startCost_[std::countr_zero(started)];
    return water;
  }
  double Water(int t, int c) const { return choices_[t][c].flow * profile_.minutes * 60.0; }

  // The least water from interval t + 1 to the end after choice c in t,
  // starts counted but minimum times not: no plan from there takes less.
  void Relaxed() {
    after_.assign(static_cast<std::size_t>(T_), {});
    for (int t = T_ - 1; t >= 0; --t) {
      const std::vector<SetChoice>& here = choices_[t];
      after_[t].assign(here.size(), 0);
      if (t == T_ - 1) continue;
      const std::vector<SetChoice>& next = choices_[t + 1];
      for (std::size_t c = 0; c < here.size(); ++c) {
        double least = kNoWater;
        for (std::size_t n = 0; n < next.size(); ++n)
          least = std::min(least, Water(t + 1, static_cast<int>(n)) +
                                      StartWater(next[n].set & ~here[c].set) + after_[t + 1][n]);
        after_[t][c] = least;
      }
    }
  }

  struct Outcome {
    double water = kNoWater;
    std::vector<int> picked;
    int failed = 0;  // the first interval no state reached
  };

  // The programme over the intervals. `beam` above 0 keeps that many states
  // per interval (those likeliest to end cheapest): a plan, not always the
  // least, or none. A finite `bound` drops the states that cannot end at or
  // below it. `costless` counts no water: the states kept are only those
  // freer to change than the others of their set.
  Outcome Search(std::size_t beam, double bound, bool costless = false) {
    const bool bounded = bound < kNoWater;
    const double limit = bound + std::fabs(bound) * 1e-9;  // sums in another order
    // Before the day: every unit has held its state long enough.
    Key<W> start;
    start.word[0] = before_;
    for (int k = 0; k < static_cast<int>(timed_.size()); ++k)
      SetCounter(start, k, Need(before_, timed_[k]));
    std::vector<std::vector<Node>> layers(static_cast<std::size_t>(T_));
    std::vector<Node> previous{{start, 0, -1, -1}};
    for (int t = 0; t < T_; ++t) {
      if (beam == 0 && control_ && !control_->Continue(2, 2, t, T_)) throw PassCancelled();
      std::unordered_map<Key<W>, int, KeyHash<W>> found;
      std::vector<Node>& layer = layers[t];
      const std::vector<SetChoice>& here = choices_[t];
      for (int p = 0; p < static_cast<int>(previous.size()); ++p) {
        const Node& from = previous[p];
        const Mask was = SetMask(from.key);
        Mask held = 0;  // units that may not change state yet
        for (int k = 0; k < static_cast<int>(timed_.size()); ++k)
          if (Counter(from.key, k) < Need(was, timed_[k])) held |= Mask{1} << timed_[k];
        for (int c = 0; c < static_cast<int>(here.size()); ++c) {
          const Mask set = here[c].set;
          if (((set ^ was) & held) != 0) continue;
          const double water = costless ? 0 : from.water + Water(t, c) + StartWater(set & ~was);
          if (bounded && !(water + after_[t][c] <= limit)) continue;
          if (beam > 0 && !(after_[t][c] < kNoWater)) continue;
          Key<W> key;
          key.word[0] = set;
          for (int k = 0; k < static_cast<int>(timed_.size()); ++k) {
            const int u = timed_[k];
            const Mask bit = Mask{1} << u;
            const int counter =
                ((set ^ was) & bit) == 0 ? std::min(Counter(from.key, k) + 1, Need(set, u)) : 1;
            SetCounter(key, k, counter);
          }
          const auto [it, added] = found.try_emplace(key, static_cast<int>(layer.size()));
          if (added) {
            layer.push_back({key, water, p, c});
          } else if (water < layer[it->second].water) {
            layer[it->second].water = water;
            layer[it->second].parent = p;
            layer[it->second].choice = c;
          }
        }
      }
      if (layer.empty()) {
        Outcome none;
        none.failed = t;
        return none;
      }
      Prune(layer);
      if (beam > 0 && layer.size() > beam) {
        std::nth_element(layer.begin(), layer.begin() + static_cast<std::ptrdiff_t>(beam),
                         layer.end(), [&](const Node& a, const Node& b) {
                           return a.water + after_[t][a.choice] < b.water + after_[t][b.choice];
                         });
        layer.resize(beam);
      }
      previous = layer;
    }
    // The cheapest end, then back through the parents.
    int best = 0;
    for (int k = 1; k < static_cast<int>(previous.size()); ++k)
      if (previous[k].water < previous[best].water) best = k;
    Outcome outcome;
    outcome.water = previous[best].water;
    outcome.picked.resize(static_cast<std::size_t>(T_));
    for (int t = T_ - 1; t >= 0; --t) {
      const Node& node = layers[t][best];
      outcome.picked[t] = node.choice;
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
      return sa != sb ? sa < sb : layer[a].water < layer[b].water;
    });
    std::vector<Node> kept;
    std::size_t groupStart = 0;
    for (int k : order) {
      const Node& node = layer[k];
      if (!kept.empty() && SetMask(kept.back().key) != SetMask(node.key)) groupStart = kept.size();
      bool beaten = false;
      for (std::size_t j = groupStart; j < kept.size() && !beaten; ++j) {
        bool freer = true;
        for (int q = 0; q < static_cast<int>(timed_.size()) && freer; ++q)
          freer = Counter(kept[j].key, q) >= Counter(node.key, q);
        beaten = freer;  // kept[j] costs no more: sorted by water
      }
      if (!beaten) kept.push_back(node);
    }
    layer = std::move(kept);
  }

  const Station& station_;
  const DayProfile& profile_;
  const DayContext& day_;
  const SetChoices& choices_;
  PassControl* control_;
  const int N_;
  const int T_;
  std::vector<int> minRun_, minStop_;
  std::vector<double> startCost_;
  std::vector<int> timed_;  // the units with a minimum time above one interval
  Mask before_ = 0;
  std::vector<std::vector<double>> after_;  // [t][choice], see Relaxed
};

int TimedUnits(const Station& station, int intervals) {
  int timed = 0;
  for (const StationUnit& unit : station.units)
    if (std::min(unit.minRunning, intervals) > 1 || std::min(unit.minStopped, intervals) > 1)
      ++timed;
  return timed;
}

}  // namespace

SetChoices EveryChoice(const Station& station, const DayProfile& profile, const DayContext& day,
                       PassControl* control) {
  const int N = station.UnitCount();
  const int T = profile.Intervals();
  const Mask all = (Mask{1} << N) - 1;
  std::vector<bool> wanted(all + 1, false);
  std::vector<std::vector<Mask>> usable(static_cast<std::size_t>(T));
  for (int t = 0; t < T; ++t) {
    const double power = day.power[t];
    const double reserve = profile.reserve.empty() ? 0 : profile.reserve[t];
    for (Mask set = 0; set <= all; ++set) {
      double offered = 0;
      bool available = true;
      for (int u = 1; u <= N && available; ++u) {
        if (((set >> (u - 1)) & 1) == 0) continue;
        available = !InRepair(station, profile, u, t);
        offered += day.sets.Pmax(u);
      }
      if (!available || offered < power || offered - power < reserve) continue;
      if ((set == 0) != (power == 0)) continue;
      usable[t].push_back(set);
      wanted[set] = set != 0;
    }
  }
  std::vector<UnitSet> sets;
  for (Mask set = 1; set <= all; ++set)
    if (wanted[set]) sets.push_back(SetOf(set, N));
  day.sets.Prepare(sets, control, 1, 2);
  SetChoices choices(static_cast<std::size_t>(T));
  for (int t = 0; t < T; ++t) {
    for (Mask set : usable[t]) {
      const std::optional<double> flow = day.sets.LeastFlow(SetOf(set, N), day.power[t]);
      if (flow) choices[t].push_back({set, *flow, nullptr});
    }
  }
  return choices;
}

void RefuseAt(const Station& station, const DayProfile& profile, const DayContext& day, int t) {
  const int N = station.UnitCount();
  std::vector<UnitSet> sets;
  if (N <= kCountedUnits) {
    for (Mask set = 0; set < (Mask{1} << N); ++set) sets.push_back(SetOf(set, N));
  } else {
    // The most running power there is: every unit not in repair.
    UnitSet available(static_cast<std::size_t>(N), false);
    for (int u = 1; u <= N; ++u) available[u - 1] = !InRepair(station, profile, u, t);
    sets.push_back(available);
  }
  std::string why = IntervalFault(station, profile, day, t, sets);
  if (why.empty())
    why = "мощность " + NumberText(day.power[t]) +
          " нельзя нести, соблюдая минимальное время работы и простоя агрегатов";
  RefuseInterval(profile, t, why);
}

std::vector<int> PlanOverChoices(const Station& station, const DayProfile& profile,
                                 const DayContext& day, const SetChoices& choices,
                                 PassControl* control, bool refuse) {
  const int words =
      1 + (TimedUnits(station, profile.Intervals()) + kCountersPerWord - 1) / kCountersPerWord;
  if (words <= 1) return FamilyDay<1>(station, profile, day, choices, control).Plan(refuse);
  if (words <= 2) return FamilyDay<2>(station, profile, day, choices, control).Plan(refuse);
  if (words <= 4) return FamilyDay<4>(station, profile, day, choices, control).Plan(refuse);
  return FamilyDay<1 + (kFamilyUnits + kCountersPerWord - 1) / kCountersPerWord>(
             station, profile, day, choices, control)
      .Plan(refuse);
}

DayPlan PlanOfChoices(const Station& station, const DayProfile& profile, const DayContext& day,
                      const SetChoices& choices, const std::vector<int>& picked) {
  const int N = station.UnitCount();
  const int T = profile.Intervals();
  DayPlan plan = EmptyPlan(N, T);
  for (int t = 0; t < T; ++t) {
    const SetChoice& choice = choices[t][picked[t]];
    if (choice.from) {
      const std::size_t first = static_cast<std::size_t>(t) * N;
      std::copy_n(choice.from->load.begin() + first, N, plan.load.begin() + first);
      std::copy_n(choice.from->flow.begin() + first, N, plan.flow.begin() + first);
      plan.flowSum[t] = choice.from->flowSum[t];
    } else if (choice.set != 0) {
      PutDistribution(day.sets.Distribute(SetOf(choice.set, N), day.power[t]), t, plan);
    }
  }
  CountWater(station, profile, plan);
  return plan;
}

}  // namespace hydro
