#pragma once

#include <string>
#include <vector>

#include "compute/pass/forward_arrays.h"
#include "compute/pass/forward_pass.h"
#include "tables/owner.h"
#include "tables/text_table.h"

namespace hydro::testing {

// The inputs of a station as the user types them.
struct StationInput {
  std::vector<std::string> points;              // SG_1 row 0, columns 1..M
  std::vector<std::vector<std::string>> flows;  // SG_1 rows 1..N
  std::vector<std::string> pmin;                // SG_O column 1, rows 1..
  std::vector<std::string> pmax;                // SG_O column 2, rows 1..
  std::vector<std::string> heads;               // SG_Nap column 1, rows 1..
  int h = 1;
  int mode = 1;
  std::vector<UnitRestriction> restrictions;  // forbidden zones and repair marks
};

// The tables the forward pass works on, shaped as the window has them, with
// an owner for the stage tables.
struct StationTables {
  StationTables();
  StationTables(const StationTables&) = delete;

  // Writes the inputs into the tables and sets the counts as the input rules do.
  void Fill(const StationInput& input);
  ForwardPassSettings Settings() const { return settings; }
  ForwardPassTables Tables() { return {owner, SG_1, SG_O, SG_Nap, SG_2, STG_P, STG_Q}; }

  Owner owner;
  TextTable& SG_1;
  TextTable& SG_O;
  TextTable& SG_Nap;
  TextTable& SG_2;
  TextTable& STG_P;
  TextTable& STG_Q;
  ForwardPassSettings settings;
  ForwardArrays arrays;
};

// A station of `units` units with the same limits 0..pmax, power points
// 0, step, 2*step, ... pmax, and flows rising smoothly with power.
StationInput SmoothStation(int units, int pmax, int step, int h);

}  // namespace hydro::testing
