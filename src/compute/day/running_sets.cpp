#include "compute/day/running_sets.h"

#include <atomic>
#include <thread>

#include "compute/pass/forward_level.h"
#include "compute/pass/station_pass.h"
#include "compute/station/allowed_loads.h"
#include "tables/errors.h"

namespace hydro {

struct RunningSets::Flows {
  std::vector<double> least;  // per level of Levels(), NaN where not reached
};

RunningSets::RunningSets(const Station& station, const WorkSharing& sharing)
    : station_(station), sharing_(sharing) {
  for (StationUnit& unit : station_.units) unit.restriction.mustRun = false;
  const int N = station_.UnitCount();
  for (int u = 1; u <= N; ++u) {
    const std::vector<UnitLoad> loads = AllowedLoads(station_, u);
    pmax_.push_back(loads.empty() ? 0 : loads.front().power);
  }
  if (N < 2) return;
  whole_ = std::make_unique<const StationPass>(station_, sharing_);
  const ForwardArrays& arrays = whole_->Arrays();
  const TextTable& SG_2 = whole_->Table("SG_2");
  for (int i = 0; i < static_cast<int>(arrays.StagePower.Length()); ++i) {
    levels_.push_back(arrays.StagePower[i]);
    levelTexts_.emplace_back(SG_2.Cell(0, i + 2));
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

Station RunningSets::SetStation(const UnitSet& set) const {
  Station station = station_;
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
  if (arrays.StageFlow.Length() != levels_.size())
    throw EInvalidInput("Уровни мощности набора агрегатов не совпадают с уровнями станции");
  flows->least.assign(levels_.size(), kUnreachableEntry);
  for (std::size_t i = 0; i < levels_.size(); ++i) flows->least[i] = arrays.StageFlow[i];
  const std::lock_guard<std::mutex> lock(mutex_);
  return flows_.emplace(set, std::move(flows)).first->second;
}

std::optional<double> RunningSets::LeastFlow(const UnitSet& set, double power) const {
  bool any = false;
  for (bool runs : set) any = any || runs;
  if (!any) return power == 0 ? std::optional<double>(0) : std::nullopt;
  const int i = LevelIndex(power);
  if (i < 0) return std::nullopt;
  const double least = FlowsOf(set, sharing_)->least[i];
  if (!Reached(least)) return std::nullopt;
  return least;
}

void RunningSets::Prepare(const std::vector<UnitSet>& sets, PassControl* control, int stage,
                          int stages) const {
  std::vector<const UnitSet*> missing;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const UnitSet& set : sets)
      if (flows_.find(set) == flows_.end()) missing.push_back(&set);
  }
  const auto total = static_cast<long long>(missing.size());
  if (control && !control->Continue(stage, stages, 0, total)) throw PassCancelled();
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<long long> done{0};
  std::atomic<bool> stop{false};
  // One set's pass per thread at a time, each on its own thread.
  const WorkSharing one{1, false};
  ParallelFor(total, 1, sharing_, [&](std::int64_t first, std::int64_t last) {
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
  return pass->Distribute(PowerText(power));
}

}  // namespace hydro
