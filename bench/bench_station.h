#pragma once

#include <cmath>
#include <random>
#include <string>

#include "compute/pass/forward_pass.h"
#include "compute/station/station.h"
#include "tables/number_text.h"
#include "tables/owner.h"

namespace hydro::bench {

// How the flows of a station's units rise with power.
enum class Flows {
  Smooth,  // convex curves rounded to 0.01
  Random,  // no order at all: every value between 5 and 1000, to 0.01
};

// The station's tables as the window has them, filled with `units` units of
// limits 0..pmax, power points 0, 1, ..., pmax and flows of the given kind,
// step 1.
struct Station {
  Owner owner;
  TextTable* SG_1 = nullptr;
  TextTable* SG_O = nullptr;
  TextTable* SG_Nap = nullptr;
  TextTable* SG_2 = nullptr;
  TextTable* STG_P = nullptr;
  TextTable* STG_Q = nullptr;
  ForwardPassSettings settings;
  ForwardArrays arrays;

  // With `zones`, every unit has three forbidden zones (a tenth of its range
  // in all) at the same places.
  Station(int units, int pmax, Flows flows = Flows::Smooth, bool zones = false) {
    const int M = pmax + 1;
    SG_1 = &CreateNamedTable(owner, "SG_1", M + 1, units + 1, 1, 1);
    SG_O = &CreateNamedTable(owner, "SG_O", 3, units + 1, 1, 1);
    SG_Nap = &CreateNamedTable(owner, "SG_Nap", 2, units + 1, 1, 1);
    SG_2 = &CreateNamedTable(owner, "SG_2", 4, 2, 1, 1);
    STG_P = &CreateNamedTable(owner, "STG_P", 16, 2, 0, 0);
    STG_Q = &CreateNamedTable(owner, "STG_Q", 16, 2, 0, 0);
    for (int p = 0; p <= pmax; ++p) SG_1->SetCell(p + 1, 0, std::to_string(p));
    std::mt19937_64 random(units * 7919 + pmax);
    for (int u = 1; u <= units; ++u) {
      for (int p = 0; p <= pmax; ++p) {
        const double q = flows == Flows::Smooth
                             ? 5.0 + u + p * (0.9 + 0.02 * u) +
                                   static_cast<double>(p) * p * (0.0004 + 0.0001 * (u % 3))
                             : 5.0 + static_cast<double>(random() % 99500) / 100;
        SG_1->SetCell(p + 1, u, NumberText(std::round(q * 100) / 100));
      }
      SG_O->SetCell(1, u, "0");
      SG_O->SetCell(2, u, std::to_string(pmax));
      SG_Nap->SetCell(1, u, std::to_string(60 + u));
    }
    settings = {units, M, 1, 1};
    if (zones) {
      UnitRestriction r;
      for (const double from : {0.15, 0.45, 0.75})
        r.zones.push_back({std::round(from * pmax), std::round((from + 0.033) * pmax)});
      settings.restrictions.assign(static_cast<std::size_t>(units), r);
    }
  }
  ForwardPassTables Tables() { return {owner, *SG_1, *SG_O, *SG_Nap, *SG_2, *STG_P, *STG_Q}; }
};

// The same station as a typed description: units of limits 0..pmax ("разные"),
// power points 0, 1, ..., pmax and the flows Station gives them, step 1.
inline hydro::Station TypedStation(int units, int pmax, Flows flows = Flows::Smooth) {
  Station tables(units, pmax, flows);
  hydro::Station station;
  station.step = 1;
  station.limitsMode = 1;
  for (int p = 0; p <= pmax; ++p) station.powerPoints.push_back(p);
  for (int u = 1; u <= units; ++u) {
    StationUnit unit;
    for (int p = 0; p <= pmax; ++p)
      unit.flow.emplace_back(static_cast<double>(ParseNumber(tables.SG_1->Cell(p + 1, u))));
    unit.pmin = 0;
    unit.pmax = pmax;
    unit.head = 60 + u;
    station.units.push_back(unit);
  }
  return station;
}

}  // namespace hydro::bench
