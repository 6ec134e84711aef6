/*
 * Steps of the forward pass: reading unit flows, power points and limits from the input tables,
 * appending the efficiency row, scanning text tables for flows, and opening a stage.
 * ReadForwardInputs fills UnitFlow and PowerPoint and returns the limits that BeginStage then uses
 * to count a stage's levels, size the stage arrays and SG_2, and bound the split search.
 */
#include "compute/forward_steps.h"

#include <string>

#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

double ParseToDouble(std::string_view text) {
  return StoreDouble(ParseNumber(text));
}

}  // namespace

void TooManyLevels(std::int64_t levels, std::int64_t limit) {
  throw ETooManyLevels("Слишком много уровней мощности: " + std::to_string(levels) +
                       " (сумма Pmax, деленная на шаг). Допустимо не более " +
                       std::to_string(limit) + "; увеличьте шаг или проверьте ограничения.");
}

UnitLimits ReadForwardInputs(const ForwardPassSettings& settings, ForwardPassTables& tables,
                             ForwardArrays& arrays) {
  const int N = settings.N;
  const int M = settings.M;
  arrays.UnitFlow.SetLength(N, M);
  arrays.PowerPoint.SetLength(M);
  UnitLimits limits;
  limits.Pmin.SetLength(N);
  limits.Pmax.SetLength(N);
  limits.Head.SetLength(N);

  for (int i = 1; i <= N; ++i) {
    for (int j = 1; j <= M; ++j) {
      const std::string_view text = tables.SG_1.Cell(j, i);
      // An empty flow cell counts as 0 and is written back as the text of 0, so SG_1 shows the
      // value used.
      if (text.empty()) {
        arrays.UnitFlow[i - 1][j - 1] = 0;
        tables.SG_1.SetCell(j, i, NumberText(0));
      } else {
        arrays.UnitFlow[i - 1][j - 1] = ParseToDouble(text);
      }
    }
  }
  // Power points come from row 0 of SG_1, above the units' rows.
  for (int j = 1; j <= M; ++j) arrays.PowerPoint[j - 1] = ParseToDouble(tables.SG_1.Cell(j, 0));

  // Mode 0 gives every unit the limits and head of row 1; mode 1 reads row i for unit i; any other
  // mode reads no limits.
  if (settings.mode == 0 || settings.mode == 1) {
    for (int i = 1; i <= N; ++i) {
      const int row = settings.mode == 0 ? 1 : i;
      limits.Pmin[i - 1] = ParseToDouble(tables.SG_O.Cell(1, row));
      limits.Pmax[i - 1] = ParseToDouble(tables.SG_O.Cell(2, row));
      limits.Head[i - 1] = ParseToDouble(tables.SG_Nap.Cell(1, row));
    }
  }
  return limits;
}

void AppendEfficiencyRow(const ForwardPassSettings& settings, TextTable& SG_1,
                         const ForwardArrays& arrays, const UnitLimits& limits) {
  SG_1.SetRowCount(SG_1.RowCount() + 1);
  const int row = SG_1.RowCount() - 1;
  SG_1.SetCell(0, row, "КПД");
  for (int j = 1; j <= settings.M; ++j) {
    // With N below 1 there is no Head[0] or UnitFlow[0] to read.
    if (settings.N < 1) {
      // No unit 1, so no efficiency: the row shows its label over blank cells
      // rather than texts an older row may have left there.
      SG_1.SetCell(j, row, "");
      continue;
    }
    SG_1.SetCell(
        j, row,
        FixedText(Efficiency(arrays.PowerPoint[j - 1], limits.Head[0], arrays.UnitFlow[0][j - 1])));
  }
}

void LookUpFlows(int columns, double C, double D, const TextTable& STG_P, const TextTable& STG_Q,
                 double& A, double& B) {
  A = 0;
  B = 0;
  bool foundA = false;
  bool foundB = false;
  for (int c = 0; c < columns; ++c) {
    // Parsed text must equal D or C exactly, and the first matching column wins for each. For
    // example, D = 30 over row-0 powers "10", "30", "30" reads column 1. A value no column matches
    // leaves its flow at 0.
    if (ParseNumber(STG_Q.Cell(c, 0)) == D && !foundA) {
      A = StoreDouble(ParseNumber(STG_P.Cell(c, 0)));
      foundA = true;
    }
    if (ParseNumber(STG_Q.Cell(c, 1)) == C && !foundB) {
      B = StoreDouble(ParseNumber(STG_P.Cell(c, 1)));
      foundB = true;
    }
    if (foundA && foundB) return;
  }
}

StagePlan BeginStage(int n, const UnitLimits& limits, int h, std::int64_t levelsSoFar,
                     ForwardArrays& arrays, TextTable& SG_2) {
  StagePlan plan;
  plan.n = n;
  double sum = 0;
  // Each partial sum is checked and stored as a double before the next unit is added.
  for (int u = 1; u <= n; ++u) sum = StoreDouble(CheckedAdd(sum, limits.Pmax[u - 1]));
  plan.sumPmax = sum;

  // Levels are sumPmax / h rounded half to even: sum 250 and h 20 give 12.5, so 12 levels.
  const std::int64_t r = RoundHalfEven(CheckedDiv(sum, h));
  // The split search tries every load of unit n from Pmax_n down in steps of h;
  // that count is bounded like the levels, so odd limits cannot make it endless.
  const long double loads = static_cast<long double>(limits.Pmax[n - 1]) / h;
  if (r > kMaxStageLevels) TooManyLevels(r, kMaxStageLevels);
  // The pass total and the split-load count are checked only when the stage has levels.
  if (r > 0 && levelsSoFar + r > kMaxPassLevels) TooManyLevels(levelsSoFar + r, kMaxPassLevels);
  if (r > 0 && loads > kMaxStageLevels) TooManyLevels(RoundHalfEven(loads), kMaxStageLevels);

  for (massiv* a : {&arrays.StagePower, &arrays.StageFlow, &arrays.StageLoad, &arrays.StageKPD,
                    &arrays.SplitFlow})
    a->SetLength(r);
  plan.levels = static_cast<int>(r);

  SG_2.SetRowCount(plan.levels + 2);
  SG_2.SetFixedRows(2);

  // dmax is the most that units 1..n-1 can carry together. For example, with Pmax 100, 80 and 60
  // at n = 3, it is 240 - 60 = 180.
  plan.dmax = n == 2 ? static_cast<long double>(limits.Pmax[0])
                     : static_cast<long double>(sum) - limits.Pmax[n - 1];
  // slots is half the levels rounded up: 12 levels give 6 and 13 give 7.
  plan.slots = plan.levels / 2 + plan.levels % 2;
  return plan;
}

}  // namespace hydro
