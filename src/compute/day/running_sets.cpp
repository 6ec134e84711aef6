/*
 * Gives, for a set of running units, the least station flow at each level of the station's last
 * stage and the loads that take it. The constructor fixes the levels, their SG_2 texts and each
 * unit's greatest load from one pass over the whole station. Each set then gets its own
 * StationPass over a copy of the station where only its units may run, or a direct search of
 * allowed loads where no whole pass step exists. Results are built outside mutex_ and stored under
 * it, and Prepare fills the flow cache for many sets in parallel.
 */
#include "compute/day/running_sets.h"

#include <atomic>
#include <cmath>
#include <thread>

#include "compute/day/set_combination.h"
#include "compute/pass/forward_level.h"
#include "compute/pass/station_pass.h"
#include "compute/station/allowed_loads.h"
#include "tables/errors.h"

namespace hydro {

// Only the last stage of a set's pass is kept: least[i] belongs to levels_[i], with
// kUnreachableEntry where the set cannot carry that level.
struct RunningSets::Flows {
  std::vector<double> least;  // per level of Levels(), NaN where not reached
};

RunningSets::RunningSets(const Station& station, const WorkSharing& sharing)
    : station_(station), sharing_(sharing) {
  // Clears every mustRun mark the station came with, so that in SetStation only the set's own
  // units are forced to run.
  for (StationUnit& unit : station_.units) unit.restriction.mustRun = false;
  const int N = station_.UnitCount();
  for (int u = 1; u <= N; ++u) {
    const std::vector<UnitLoad> loads = AllowedLoads(station_, u);
    pmax_.push_back(loads.empty() ? 0 : loads.front().power);
  }
  passStep_ = CommonStep(station_);
  // Below two units no whole pass is made and levels_ stays empty, so LevelIndex finds no level
  // and LeastFlow answers only power 0 on the empty set.
  if (N < 2) return;
  whole_ = std::make_unique<const StationPass>(station_, sharing_);
  const ForwardArrays& arrays = whole_->Arrays();
  const TextTable& SG_2 = whole_->Table("SG_2");
  for (int i = 0; i < static_cast<int>(arrays.StagePower.Length()); ++i) {
    levels_.push_back(arrays.StagePower[i]);
    levelTexts_.emplace_back(SG_2.Cell(0, i + 2));
    // Adding 0.0 turns a negative zero into a positive one, so keys stored here and keys looked up
    // in LevelIndex agree.
    levelIndex_.emplace(arrays.StagePower[i] + 0.0, i);
  }
}

RunningSets::~RunningSets() = default;

int RunningSets::LevelIndex(double power) const {
  const auto it = levelIndex_.find(power + 0.0);
  return it == levelIndex_.end() ? -1 : it->second;
}

std::string RunningSets::PowerText(double power) const {
  const int i = LevelIndex(power);
  return i >= 0 ? levelTexts_[i] : std::string("0");
}

std::size_t RunningSets::PassIndex(int i) const {
  // Levels run down from levels_.front(), and a finer pass keeps that top row, so level i lies
  // (front - level) / passStep_ rows down. Example: levels 100, 90, 80 at step 10 with passStep_ 5
  // put level 90 at row (100 - 90) / 5 = 2.
  return static_cast<std::size_t>(std::llround((levels_.front() - levels_[i]) / passStep_));
}

Station RunningSets::SetStation(const UnitSet& set) const {
  Station station = station_;
  station.step = passStep_;
  for (int u = 1; u <= station.UnitCount(); ++u) {
    UnitRestriction& restriction = station.units[u - 1].restriction;
    if (u <= static_cast<int>(set.size()) && set[u - 1])
      restriction.mustRun = true;
    else
      restriction.inRepair = true;
  }
  return station;
}

std::shared_ptr<const RunningSets::Flows> RunningSets::FlowsOf(const UnitSet& set,
                                                               const WorkSharing& sharing) const {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = flows_.find(set);
    if (it != flows_.end()) return it->second;
  }
  // The pass runs unlocked: other sets' passes go on beside it.
  auto flows = std::make_shared<Flows>();
  const StationPass pass(SetStation(set), sharing);
  const ForwardArrays& arrays = pass.Arrays();
  flows->least.assign(levels_.size(), kUnreachableEntry);
  for (std::size_t i = 0; i < levels_.size(); ++i) {
    const std::size_t j = PassIndex(static_cast<int>(i));
    // Ties each station level to the row of the set's pass that holds the same power; where they
    // part, flows cannot be read by level and an error is thrown.
    if (j >= arrays.StagePower.Length() || arrays.StagePower[j] != levels_[i])
      throw EInvalidInput("Уровни мощности набора агрегатов не совпадают с уровнями станции");
    flows->least[i] = arrays.StageFlow[j];
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  // Where another thread stored this set in the meantime, emplace keeps that entry and this
  // thread's flows are dropped, so every caller gets the same Flows.
  return flows_.emplace(set, std::move(flows)).first->second;
}

const std::optional<Distribution>& RunningSets::Combination(const UnitSet& set,
                                                            double power) const {
  const std::pair<UnitSet, double> key{set, power + 0.0};
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = combinations_.find(key);
    if (it != combinations_.end()) return it->second;
  }
  std::optional<Distribution> found = LeastCombination(station_, set, power);
  const std::lock_guard<std::mutex> lock(mutex_);
  // Entries of a std::map stay where they are while others are added.
  return combinations_.emplace(key, std::move(found)).first->second;
}

std::optional<double> RunningSets::LeastFlow(const UnitSet& set, double power) const {
  bool any = false;
  for (bool runs : set) any = any || runs;
  if (!any) return power == 0 ? std::optional<double>(0) : std::nullopt;
  const int i = LevelIndex(power);
  if (i < 0) return std::nullopt;
  if (passStep_ == 0) {
    const std::optional<Distribution>& made = Combination(set, power);
    return made ? std::optional<double>(made->flowSum) : std::nullopt;
  }
  const double least = FlowsOf(set, sharing_)->least[i];
  if (!Reached(least)) return std::nullopt;
  return least;
}

void RunningSets::Prepare(const std::vector<UnitSet>& sets, PassControl* control, int stage,
                          int stages) const {
  std::vector<const UnitSet*> missing;
  if (passStep_ > 0) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const UnitSet& set : sets)
      if (flows_.find(set) == flows_.end()) missing.push_back(&set);
  }
  const auto total = static_cast<long long>(missing.size());
  if (control && !control->Continue(stage, stages, 0, total)) throw PassCancelled();
  // Only the thread that called Prepare reports progress to control; the pool's other threads skip
  // the report.
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<long long> done{0};
  std::atomic<bool> stop{false};
  // One set's pass per thread at a time, each on its own thread.
  const WorkSharing one{1, false};
  ParallelFor(total, 1, sharing_, [&](std::int64_t first, std::int64_t last) {
    // Once stop is set, each worker leaves its loop before its next set; passes already made stay
    // in flows_.
    for (std::int64_t k = first; k < last && !stop; ++k) {
      FlowsOf(*missing[k], one);
      const long long now = ++done;
      if (control && std::this_thread::get_id() == caller &&
          !control->Continue(stage, stages, now, total))
        stop = true;
    }
  });
  if (stop) throw PassCancelled();
}

Distribution RunningSets::Distribute(const UnitSet& set, double power) const {
  if (passStep_ == 0) {
    const std::optional<Distribution>& made = Combination(set, power);
    if (!made) throw EInvalidInput("Набор агрегатов не несет мощность " + PowerText(power));
    return *made;
  }
  // The whole pass of each set is kept in passes_, apart from flows_, which holds only the last
  // stage's flows.
  std::shared_ptr<const StationPass> pass;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = passes_.find(set);
    if (it != passes_.end()) pass = it->second;
  }
  if (!pass) {
    pass = std::make_shared<const StationPass>(SetStation(set), sharing_);
    const std::lock_guard<std::mutex> lock(mutex_);
    pass = passes_.emplace(set, pass).first->second;
  }
  // On the station's own step, a set's pass has the same rows as the whole pass, so the text from
  // PowerText names the right row.
  if (OnTheStep()) return pass->Distribute(PowerText(power));
  // The level's text as the finer pass's own SG_2 shows it.
  const int i = LevelIndex(power);
  return pass->Distribute(pass->Table("SG_2").Cell(0, static_cast<int>(PassIndex(i)) + 2));
}

}  // namespace hydro
