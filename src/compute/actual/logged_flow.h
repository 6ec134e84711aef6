#pragma once

#include <optional>
#include <vector>

#include "compute/station/equal_loading.h"
#include "compute/station/station.h"

namespace hydro {

// The station's characteristics and limits as the engine reads them (each
// value through its number text, as the pass's tables hold it), for the
// loads a log shows: each unit's flow at any load between two of its power
// points on the straight line through them, as the equal loadings read it.
class LoggedCharacteristics {
 public:
  explicit LoggedCharacteristics(const Station& station);

  int Units() const { return static_cast<int>(pmin_.size()); }
  double Pmin(int u) const { return pmin_[u - 1]; }
  double Pmax(int u) const { return pmax_[u - 1]; }
  const UnitRestriction& Restriction(int u) const { return restrictions_[u - 1]; }
  // Unit u's flow at `load` (0 at load 0), or nothing where its
  // characteristic gives none.
  std::optional<double> Flow(int u, double load) const;

 private:
  std::vector<double> pmin_, pmax_;
  std::vector<UnitRestriction> restrictions_;
  std::optional<EqualLoading> loading_;
};

}  // namespace hydro
