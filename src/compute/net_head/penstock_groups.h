#pragma once

#include <cstdint>
#include <vector>

#include "compute/common/parallel_for.h"
#include "compute/net_head/net_head_model.h"
#include "compute/station/station.h"

namespace hydro {

// The station seen as groups of units that share a head loss: each penstock
// that loses head is one group, every other unit a group of its own. At a
// given gross head (upstream less tailwater) each group has one flow
// characteristic over its loads, the least flow of its units at the net head
// that flow gives, so the one engine can split a power between the groups.

// A group's load: the sum of its units' loads, and the least combination
// giving it at one gross head.
struct GroupLoad {
  double power = 0;
  std::vector<int> pick;  // an index into Loads(u) for each unit of the group, -1 stopped
  double flow = 0;        // the combination's flow at its own net head
};

struct GroupCharacteristic {
  std::vector<GroupLoad> loads;  // by rising power, each power once
  // The load of `power`, or nullptr.
  const GroupLoad* Find(double power) const;
};

class PenstockGroups {
 public:
  // Lays out the groups and every combination of a penstock's loads. A
  // penstock with more than kMostCombinations of them throws ERangeError
  // naming it.
  explicit PenstockGroups(const NetHeadModel& model);
  static constexpr std::int64_t kMostCombinations = 20'000'000;

  int GroupCount() const { return static_cast<int>(groups_.size()); }
  const std::vector<int>& UnitsOf(int g) const { return groups_[g].units; }

  // Every group's characteristic at `grossHead`: for each load, the
  // combination whose own net head gives the least flow. Exact: the least
  // over combinations of each one's fixed point is the fixed point of the
  // least at a common head (the combinations of a penstock share its head),
  // and the search stops only where the combination least at a head is the
  // one whose own flow gives that head.
  std::vector<GroupCharacteristic> At(double grossHead, const WorkSharing& sharing) const;

  // The station of groups for the engine: one unit a group, its flows at
  // its loads, limits 0 ... the sum of its units' Pmax (so the levels are the
  // station's), must run where one of its units must.
  Station GroupStation(const std::vector<GroupCharacteristic>& groups, double grossHead) const;

 private:
  struct Group {
    std::vector<int> units;
    const Penstock* penstock = nullptr;  // nullptr: one unit with no loss
    std::vector<int> radix;  // choices per unit (its loads, and stopped unless it must run)
    std::vector<std::int64_t> order;   // the combinations by rising power
    std::vector<std::int64_t> starts;  // the first of each power in `order`, and the end
    std::vector<double> power;         // the power of each run
  };
  GroupCharacteristic Characteristic(const Group& group, double grossHead) const;
  void Decode(const Group& group, std::int64_t combination, int* pick) const;

  const NetHeadModel& model_;
  std::vector<Group> groups_;
};

}  // namespace hydro
