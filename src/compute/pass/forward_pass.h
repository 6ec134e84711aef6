#pragma once

#include <string>
#include <vector>

#include "compute/common/parallel_for.h"
#include "compute/common/pass_control.h"
#include "compute/pass/forward_arrays.h"
#include "compute/station/station.h"
#include "tables/owner.h"
#include "tables/text_table.h"

namespace hydro {

// What the forward pass reads from the controls, at its start.
struct ForwardPassSettings {
  int N = 0;      // units (seNA)
  int M = 0;      // power points (seKRV)
  int h = 1;      // step of the total-power grid (seSHVC)
  int mode = -1;  // rbKO: 0 one set of limits, 1 limits per unit, -1 none chosen
  std::vector<UnitRestriction> restrictions;  // forbidden zones and repair marks
};

// The tables the forward pass reads and writes; stage tables are created in
// `owner` with `stageParent` as their parent.
struct ForwardPassTables {
  Owner& owner;
  TextTable& SG_1;
  TextTable& SG_O;
  TextTable& SG_Nap;
  TextTable& SG_2;
  TextTable& STG_P;
  TextTable& STG_Q;
};

// What a completed pass tells besides its tables: how many levels of the last
// stage (those SG_2 shows) no allowed loads of the units reach, of how many.
struct ForwardPassResult {
  int unreachableLevels = 0;
  int levels = 0;
};

// Counts the unreachable levels of the last stage from the stage arrays.
ForwardPassResult CountUnreachable(int N, const ForwardArrays& arrays);

// What the batch tool says of them: how many and why; empty when every level
// is reached.
std::string UnreachableNote(const ForwardPassResult& result);
// The same, short enough for the window's status bar ("Уровней без сочетания
// нагрузок: 4 из 8").
std::string UnreachableStatus(const ForwardPassResult& result);

// The literal forward pass: every lookup goes through the text of STG_P and
// STG_Q. Throws at the first error, leaving what was written so far. A
// `control`, when given, is asked before every level of a stage.
ForwardPassResult ForwardPassLiteral(const ForwardPassSettings& settings, ForwardPassTables& tables,
                                     ForwardArrays& arrays, PassControl* control = nullptr);

// The forward pass as the command runs it: the same tables, arrays and errors
// as ForwardPassLiteral, with the lookups answered from the parsed lookup
// tables and the levels of a stage searched on all cores. A `control`, when
// given, is asked at the start of each stage and between batches of levels;
// where it says stop, the pass leaves what the literal pass leaves when its
// control says stop before the same level.
ForwardPassResult ForwardPass(const ForwardPassSettings& settings, ForwardPassTables& tables,
                              ForwardArrays& arrays, const WorkSharing& sharing = {},
                              PassControl* control = nullptr);

}  // namespace hydro
