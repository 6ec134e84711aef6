#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hydro {

// The station as one typed description: what every capability beyond the
// window's own text tables (forbidden zones, repair marks, station files,
// families of characteristics, day schedules) reads, and the one thing the
// least-flow engine takes. It is made from the window's inputs in one place
// and written back into them in one place (station_tables.h), so the text
// tables stay the window's record and this stays the program's.

// A load strictly between the two ends (kW) is not allowed; the ends are.
struct ForbiddenZone {
  double from = 0;
  double to = 0;
  bool operator==(const ForbiddenZone&) const = default;
};

// What keeps a unit from a load its characteristic offers: its forbidden
// zones and its repair mark. The passes take one per unit (index u - 1); a
// shorter list leaves the units past its end unrestricted.
struct UnitRestriction {
  std::vector<ForbiddenZone> zones;
  bool inRepair = false;  // takes load 0 in every pass, chart and schedule
  // Takes a load above 0 in every pass (load 0 is not allowed): the passes
  // then give the least flow with this unit running. A level that cannot be
  // met with it loaded is unreachable.
  bool mustRun = false;
  bool operator==(const UnitRestriction&) const = default;
};

struct StationUnit {
  // One flow per power point of the station, in point order; nothing where the
  // unit has no flow (it cannot run at that power).
  std::vector<std::optional<double>> flow;
  double pmin = 0;
  double pmax = 0;
  double head = 0;  // metres
  UnitRestriction restriction;
  double startCost = 0;  // m3 of water a start costs
  // The day's schedule: once started it runs at least minRunning intervals,
  // once stopped it stays stopped minStopped intervals.
  int minRunning = 1;
  int minStopped = 1;
};

struct Station {
  std::vector<double> powerPoints;  // P_1 ... P_M, in column order
  std::vector<StationUnit> units;   // unit u is units[u - 1]
  int step = 1;                     // h, of the total-power grid
  // 0: one set of limits and head for every unit ("одинаковые"); 1: per unit
  // ("разные"); -1: none chosen (every limit and head 0).
  int limitsMode = -1;

  int UnitCount() const { return static_cast<int>(units.size()); }
  int PointCount() const { return static_cast<int>(powerPoints.size()); }
};

// Whether `load` lies strictly inside one of the zones.
inline bool InForbiddenZone(const std::vector<ForbiddenZone>& zones, double load) {
  for (const ForbiddenZone& zone : zones) {
    if (load > zone.from && load < zone.to) return true;
  }
  return false;
}

}  // namespace hydro
