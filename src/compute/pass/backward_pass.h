#pragma once

#include <string_view>
#include <vector>

#include "compute/station/station.h"
#include "tables/arrays.h"
#include "tables/owner.h"
#include "tables/text_table.h"

namespace hydro {

// What the backward pass reads from the controls.
struct BackwardPassSettings {
  int N = 0;                                  // units (seNA)
  int M = 0;                                  // power points of SG_1 (seKRV)
  int h = 1;                                  // step of the total-power grid (seSHVC)
  int mode = -1;                              // rbKO: 0 one limits row, 1 a row per unit, -1 none
  std::string_view powerText;                 // eRM: the power to distribute
  std::vector<UnitRestriction> restrictions;  // forbidden zones and repair marks
};

// The tables it reads; the stage tables are found in `owner` by name.
struct BackwardPassTables {
  const Owner& owner;
  const TextTable& SG_O;
  const TextTable& SG_1;
  const TextTable& SG_2;
};

// Each unit's load and flow (entry u - 1 for unit u) and the sum of the flows.
struct Distribution {
  massiv load;
  massiv flow;
  double flowSum = 0;
};

// Splits the power between the units by walking the stage tables from the
// last unit towards the first, then looks up each unit's flow in SG_1. Reads
// only: it throws at the first error, before anything is written.
Distribution DistributeLoad(const BackwardPassSettings& settings, const BackwardPassTables& tables);

// Loads into column 1 and flows into column 2 of rows 1 ... N of SG_3, the
// sum into column 2 of row N + 1.
void WriteDistribution(const Distribution& distribution, TextTable& SG_3);

}  // namespace hydro
