#pragma once

#include <cmath>
#include <string>

#include "compute/forward_pass.h"
#include "tables/number_text.h"
#include "tables/owner.h"

namespace hydro::bench {

// The station's tables as the window has them, filled with `units` units of
// limits 0..pmax, power points 0, 1, ..., pmax and convex flow curves rounded
// to 0.01, step 1.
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

  Station(int units, int pmax) {
    const int M = pmax + 1;
    SG_1 = &CreateNamedTable(owner, "SG_1", M + 1, units + 1, 1, 1);
    SG_O = &CreateNamedTable(owner, "SG_O", 3, units + 1, 1, 1);
    SG_Nap = &CreateNamedTable(owner, "SG_Nap", 2, units + 1, 1, 1);
    SG_2 = &CreateNamedTable(owner, "SG_2", 4, 2, 1, 1);
    STG_P = &CreateNamedTable(owner, "STG_P", 16, 2, 0, 0);
    STG_Q = &CreateNamedTable(owner, "STG_Q", 16, 2, 0, 0);
    for (int p = 0; p <= pmax; ++p) SG_1->SetCell(p + 1, 0, std::to_string(p));
    for (int u = 1; u <= units; ++u) {
      for (int p = 0; p <= pmax; ++p) {
        const double q = 5.0 + u + p * (0.9 + 0.02 * u) + p * p * (0.0004 + 0.0001 * (u % 3));
        SG_1->SetCell(p + 1, u, NumberText(std::round(q * 100) / 100));
      }
      SG_O->SetCell(1, u, "0");
      SG_O->SetCell(2, u, std::to_string(pmax));
      SG_Nap->SetCell(1, u, std::to_string(60 + u));
    }
    settings = {units, M, 1, 1};
  }
  ForwardPassTables Tables() { return {owner, *SG_1, *SG_O, *SG_Nap, *SG_2, *STG_P, *STG_Q}; }
};

}  // namespace hydro::bench
