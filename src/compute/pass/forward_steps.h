#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "compute/pass/forward_arrays.h"
#include "compute/pass/forward_pass.h"
#include "compute/station/allowed_loads.h"
#include "tables/arrays.h"
#include "tables/float_ops.h"

namespace hydro {

// The steps of the forward pass that every engine shares.

// Limits and head of each unit, read anew by every pass (all 0 when no limits
// mode is chosen).
struct UnitLimits {
  massiv Pmin;
  massiv Pmax;
  massiv Head;
};

// Reads the flows (an empty flow cell is a point without a flow: NaN in
// UnitFlow, the cell stays empty), the power points and the limits and heads;
// resizes UnitFlow and PowerPoint. Then refuses, naming the cell, a flow that
// is negative, not finite or 0 at a power above 0, a negative limit and Pmin
// above Pmax (EInvalidInput), before anything is written.
UnitLimits ReadForwardInputs(const ForwardPassSettings& settings, ForwardPassTables& tables,
                             ForwardArrays& arrays);

// The allowed loads above 0 of unit u (from 1) as the pass has read them.
std::vector<UnitLoad> PassUnitLoads(const ForwardPassSettings& settings,
                                    const ForwardArrays& arrays, const UnitLimits& limits, int u);

// Whether column c (from 0) of unit u is an allowed load above 0 with a flow:
// the columns the lookup tables show for the unit.
bool AllowedColumn(const ForwardPassSettings& settings, const ForwardArrays& arrays,
                   const UnitLimits& limits, int u, int c);

// Appends the row "КПД" with unit 1's efficiency at each power point (empty
// where the unit has no flow).
void AppendEfficiencyRow(const ForwardPassSettings& settings, TextTable& SG_1,
                         const ForwardArrays& arrays, const UnitLimits& limits);

// The efficiency in per cent, P / ((9.81 * H) * Q) * 100 at extended precision.
// A stopped unit (power 0 at flow 0) has none: NaN, whose cell stays empty.
inline long double Efficiency(long double power, double head, double flow) {
  if (power == 0 && flow == 0) return std::numeric_limits<long double>::quiet_NaN();
  const long double divisor = CheckedMul(CheckedMul(9.81L, head), flow);
  return CheckedMul(CheckedDiv(power, divisor), 100);
}

// The most levels one stage may have, and all stages of a pass together:
// beyond them the tables would not fit in memory.
inline constexpr std::int64_t kMaxStageLevels = 2'000'000;
inline constexpr std::int64_t kMaxPassLevels = 20'000'000;

// Refuses a pass of too many levels (`levels`, where `limit` would do), with
// the message that tells the user to raise the step.
[[noreturn]] void TooManyLevels(std::int64_t levels, std::int64_t limit);

// What a stage fixes before its levels are searched.
struct StagePlan {
  int n = 0;             // the stage: units 1..n
  double sumPmax = 0;    // Pmax_1 + ... + Pmax_n, each partial sum a double
  double pmax = 0;       // Pmax_n
  int levels = 0;        // r
  long double dmax = 0;  // the greatest power units 1..n-1 can take
};

// Sums the limits, fixes r, resizes the stage arrays and shapes SG_2.
// `levelsSoFar` counts the levels of the earlier stages of this pass.
StagePlan BeginStage(int n, const UnitLimits& limits, int h, std::int64_t levelsSoFar,
                     ForwardArrays& arrays, TextTable& SG_2);

// The lookup through the tables: in row 0 the flow of units 1..n-1 at a power
// (a level of the stage before, or at stage 2 an allowed load of unit 1), in
// row 1 the flow of unit n at an allowed load, scanning columns
// 0..columns-1 of STG_Q for the power and taking the flow from STG_P. The
// first matching column wins. False when no column holds the power (the
// level is unreachable, the load not allowed).
bool LookUpFlow(int columns, int row, double power, const TextTable& STG_P, const TextTable& STG_Q,
                double& flow);

// The columns of the lookup tables at a stage: one per level and one per power
// point, whichever are more. Points denser than the step would otherwise be
// cut off, and the scan would read cells this stage never wrote.
inline int LookupColumns(const StagePlan& plan, int M) {
  return std::max(plan.levels, M);
}

// The texts that fill a lookup-table cell that no level or characteristic
// point backs: they parse, and the power is negative, so it never equals the
// load of a split.
inline constexpr const char* kNoPointPower = "-1";
inline constexpr const char* kNoPointFlow = "0";

}  // namespace hydro
