#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "compute/common/parallel_for.h"
#include "compute/common/pass_control.h"
#include "compute/pass/backward_pass.h"
#include "compute/station/station.h"

namespace hydro {

class StationPass;

// A set of running units: entry u - 1 for unit u.
using UnitSet = std::vector<bool>;

// The least total flow of a station with exactly a given set of units
// running, at the levels of the station's last stage: the least over every
// combination of the set's allowed loads that sums to the level. Each set's
// flows come from one StationPass over the station with the set's units
// marked to run (UnitRestriction::mustRun) and the others in repair, at the
// station's step where every limit and allowed load is a multiple of it, or
// else at the common step that divides them all (set_combination.h): the
// station's levels are levels of that pass too. That pass is made on the
// set's first ask and its last stage kept. Where no whole step divides the
// loads, the set's loads are combined directly. Safe to ask from several
// threads at once.
class RunningSets {
 public:
  // `station`'s own repair marks stay: a set holding a unit in repair carries
  // nothing. Throws what StationPass throws for the station's faults.
  explicit RunningSets(const Station& station, const WorkSharing& sharing = {});
  ~RunningSets();
  RunningSets(const RunningSets&) = delete;
  RunningSets& operator=(const RunningSets&) = delete;

  const Station& Stn() const { return station_; }
  int Units() const { return station_.UnitCount(); }
  // The levels of the station's last stage (every one, reached or not), from
  // the greatest down: SumPmax - (i - 1) * h.
  const std::vector<double>& Levels() const { return levels_; }
  // The index of a level in Levels(), or -1 (0 is no level of the list).
  int LevelIndex(double power) const;
  // The level's text as SG_2 shows it (what the backward pass reads), "0" for 0.
  std::string PowerText(double power) const;
  // The pass over the whole station as given (no unit marked to run, the
  // station's own repair marks), made once here; null below two units.
  const StationPass* WholePass() const { return whole_.get(); }
  // Unit u's greatest allowed load (0 when it has none): what it offers the
  // spinning reserve when running.
  double Pmax(int u) const { return pmax_[u - 1]; }
  // Whether every limit and allowed load is a multiple of the station's
  // step: passes at that step (and so the hour-by-hour pass and chains of
  // nested sets) see every combination of allowed loads.
  bool OnTheStep() const { return passStep_ == station_.step; }
  // The step of the sets' passes: the station's, or a finer one that divides
  // every limit and allowed load; 0 where the loads are combined directly.
  int PassStep() const { return passStep_; }

  // The least total flow of the set at `power` (a level, or 0), or nothing
  // when the set cannot carry it (the empty set carries only 0).
  std::optional<double> LeastFlow(const UnitSet& set, double power) const;
  // Makes the passes of the sets not made yet, side by side on the cores.
  // `control`, when given, hears of them as stage `stage` of `stages` (done
  // of sets) from the calling thread; where it says stop, PassCancelled() is thrown.
  void Prepare(const std::vector<UnitSet>& sets, PassControl* control = nullptr, int stage = 1,
               int stages = 1) const;
  // The loads and flows of the set at `power` as the backward pass splits it
  // (load 0 for every unit outside the set). The set must carry the power.
  Distribution Distribute(const UnitSet& set, double power) const;

 private:
  struct Flows;
  const std::optional<Distribution>& Combination(const UnitSet& set, double power) const;
  std::shared_ptr<const Flows> FlowsOf(const UnitSet& set, const WorkSharing& sharing) const;
  Station SetStation(const UnitSet& set) const;
  // The row index of level i of Levels() in a set's pass (at passStep_).
  std::size_t PassIndex(int i) const;

  Station station_;
  WorkSharing sharing_;
  std::unique_ptr<const StationPass> whole_;
  std::vector<double> levels_;
  std::vector<std::string> levelTexts_;
  std::unordered_map<double, int> levelIndex_;
  std::vector<double> pmax_;
  int passStep_ = 0;  // the sets' passes' step; 0: direct combinations
  mutable std::mutex mutex_;
  mutable std::map<std::pair<UnitSet, double>, std::optional<Distribution>> combinations_;
  mutable std::unordered_map<UnitSet, std::shared_ptr<const Flows>> flows_;
  mutable std::unordered_map<UnitSet, std::shared_ptr<const StationPass>> passes_;
};

}  // namespace hydro
