/*
 * Turns the input tables into the pass's arrays and limits, refuses inputs the pass cannot use,
 * and plans each stage. Both passes call ReadForwardInputs first, because AppendEfficiencyRow,
 * AllowedColumn, PassUnitLoads and BeginStage all read the arrays and limits it fills. BeginStage
 * resizes the stage arrays and SG_2 for each stage. CountUnreachable reads StageFlow after the
 * last stage, and the two note functions turn its count into messages. LookUpFlow is the
 * text-scanning lookup that the literal pass uses and the fast pass falls back on.
 */
#include "compute/pass/forward_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// Parses the text and rounds the result to double once through StoreDouble.
double ParseToDouble(std::string_view text) {
  return StoreDouble(ParseNumber(text));
}

}  // namespace

// With fewer than two units no stage runs, so the result stays at zero levels rather than counting
// entries the stage arrays kept from an earlier pass.
ForwardPassResult CountUnreachable(int N, const ForwardArrays& arrays) {
  ForwardPassResult result;
  if (N < 2) return result;
  result.levels = static_cast<int>(arrays.StageFlow.Length());
  for (int i = 0; i < result.levels; ++i)
    if (arrays.StageFlow[i] != arrays.StageFlow[i]) ++result.unreachableLevels;
  return result;
}

std::string UnreachableNote(const ForwardPassResult& result) {
  // An empty string means every level was reached, so callers can show the note only when it is
  // non-empty.
  if (result.unreachableLevels == 0) return {};
  return "Недостижимых уровней: " + std::to_string(result.unreachableLevels) + " из " +
         std::to_string(result.levels) +
         " — их мощность не дает ни одно сочетание допустимых нагрузок агрегатов "
         "(точки мощности, шаг, ограничения, запретные зоны)";
}

std::string UnreachableStatus(const ForwardPassResult& result) {
  if (result.unreachableLevels == 0) return {};
  return "Уровней без сочетания нагрузок: " + std::to_string(result.unreachableLevels) + " из " +
         std::to_string(result.levels);
}

// Always throws ETooManyLevels; the message gives the count found and the limit it exceeds.
void TooManyLevels(std::int64_t levels, std::int64_t limit) {
  throw ETooManyLevels("Слишком много уровней мощности: " + std::to_string(levels) +
                       " (сумма Pmax, деленная на шаг). Допустимо не более " +
                       std::to_string(limit) + "; увеличьте шаг или проверьте ограничения.");
}

namespace {

// A blank flow cell reads as NaN, so AllowedColumn and RefuseBadInputs can tell it from any parsed
// number.
constexpr double kNoFlow = std::numeric_limits<double>::quiet_NaN();

std::string Quoted(std::string_view text) {
  return "«" + std::string(text) + "»";
}

// The refusals of inputs the pass cannot work with, in reading order: the
// flows unit by unit, then the limits row by row.
void RefuseBadInputs(const ForwardPassSettings& settings, const ForwardPassTables& tables,
                     const ForwardArrays& arrays, const UnitLimits& limits) {
  for (int i = 1; i <= settings.N; ++i) {
    for (int j = 1; j <= settings.M; ++j) {
      const double q = arrays.UnitFlow[i - 1][j - 1];
      // Only a NaN from an empty cell is skipped; a non-empty text that parses to NaN or infinity
      // falls through and is refused as not finite.
      if (std::isnan(q) && tables.SG_1.Cell(j, i).empty()) continue;
      const double p = arrays.PowerPoint[j - 1];
      const std::string where = "Агрегат " + std::to_string(i) + ", мощность " + NumberText(p) +
                                " (строка " + std::to_string(i) + ", столбец " + std::to_string(j) +
                                "): расход " + Quoted(tables.SG_1.Cell(j, i));
      if (!std::isfinite(q)) throw EInvalidInput(where + " не является конечным числом");
      if (q < 0) throw EInvalidInput(where + " отрицателен");
      // A zero flow passes only at a power of 0 or below.
      if (q == 0 && p > 0)
        throw EInvalidInput(where + " равен нулю: при мощности выше нуля агрегат расходует воду");
    }
  }
  // With no limit mode chosen, none of the limits are checked.
  if (settings.mode != 0 && settings.mode != 1) return;
  // Mode 0 has a single shared row of limits; min(N, 1) checks no row at all when N is 0.
  const int rows = settings.mode == 0 ? std::min(settings.N, 1) : settings.N;
  for (int row = 1; row <= rows; ++row) {
    const std::string where = "Ограничения мощности, строка " + std::to_string(row) + ": ";
    const double pmin = limits.Pmin[row - 1];
    const double pmax = limits.Pmax[row - 1];
    if (pmin < 0)
      throw EInvalidInput(where + "Pmin " + Quoted(tables.SG_O.Cell(1, row)) + " меньше нуля");
    if (pmax < 0)
      throw EInvalidInput(where + "Pmax " + Quoted(tables.SG_O.Cell(2, row)) + " меньше нуля");
    if (pmin > pmax)
      throw EInvalidInput(where + "Pmin " + Quoted(tables.SG_O.Cell(1, row)) + " больше Pmax " +
                          Quoted(tables.SG_O.Cell(2, row)));
  }
}

}  // namespace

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
      // Column j of SG_1 is power point j and row i is unit i; row 0 holds the power points
      // themselves.
      const std::string_view text = tables.SG_1.Cell(j, i);
      // A flow beyond the double range reads as infinite and is refused below.
      arrays.UnitFlow[i - 1][j - 1] =
          text.empty() ? kNoFlow : static_cast<double>(ParseNumber(text));
    }
  }
  for (int j = 1; j <= M; ++j) arrays.PowerPoint[j - 1] = ParseToDouble(tables.SG_1.Cell(j, 0));

  if (settings.mode == 0 || settings.mode == 1) {
    for (int i = 1; i <= N; ++i) {
      // In mode 0 every unit reads row 1 of SG_O and SG_Nap.
      const int row = settings.mode == 0 ? 1 : i;
      limits.Pmin[i - 1] = ParseToDouble(tables.SG_O.Cell(1, row));
      limits.Pmax[i - 1] = ParseToDouble(tables.SG_O.Cell(2, row));
      limits.Head[i - 1] = ParseToDouble(tables.SG_Nap.Cell(1, row));
    }
  }
  RefuseBadInputs(settings, tables, arrays, limits);
  return limits;
}

bool AllowedColumn(const ForwardPassSettings& settings, const ForwardArrays& arrays,
                   const UnitLimits& limits, int u, int c) {
  // c is a 0-based column and u a 1-based unit. A column counts only when it has a flow and its
  // power is an allowed load under the unit's Pmin, Pmax and restriction.
  return !std::isnan(arrays.UnitFlow[u - 1][c]) &&
         IsAllowedLoad(arrays.PowerPoint[c], limits.Pmin[u - 1], limits.Pmax[u - 1],
                       RestrictionOf(settings.restrictions, u));
}

std::vector<UnitLoad> PassUnitLoads(const ForwardPassSettings& settings,
                                    const ForwardArrays& arrays, const UnitLimits& limits, int u) {
  return AllowedLoads(arrays.PowerPoint.Values(), arrays.UnitFlow[u - 1].Values().data(),
                      limits.Pmin[u - 1], limits.Pmax[u - 1],
                      RestrictionOf(settings.restrictions, u));
}

void AppendEfficiencyRow(const ForwardPassSettings& settings, TextTable& SG_1,
                         const ForwardArrays& arrays, const UnitLimits& limits) {
  // Each call adds one new row at the bottom and fills it.
  SG_1.SetRowCount(SG_1.RowCount() + 1);
  const int row = SG_1.RowCount() - 1;
  SG_1.SetCell(0, row, "КПД");
  for (int j = 1; j <= settings.M; ++j) {
    if (settings.N < 1) {
      // No unit 1, so no efficiency: the row shows its label over blank cells
      // rather than texts an older row may have left there.
      SG_1.SetCell(j, row, "");
      continue;
    }
    if (std::isnan(arrays.UnitFlow[0][j - 1])) {
      SG_1.SetCell(j, row, "");  // no flow, no efficiency
      continue;
    }
    SG_1.SetCell(
        j, row,
        FixedText(Efficiency(arrays.PowerPoint[j - 1], limits.Head[0], arrays.UnitFlow[0][j - 1])));
  }
}

// Takes the first column whose power text parses to exactly the power asked for. For example, if
// column 2 of the row reads 30 and 30 is asked for, the flow comes from STG_P's column 2. A power
// that differs in the last bit finds nothing.
bool LookUpFlow(int columns, int row, double power, const TextTable& STG_P, const TextTable& STG_Q,
                double& flow) {
  for (int c = 0; c < columns; ++c) {
    if (ParseNumber(STG_Q.Cell(c, row)) == power) {
      flow = StoreDouble(ParseNumber(STG_P.Cell(c, row)));
      return true;
    }
  }
  return false;
}

StagePlan BeginStage(int n, const UnitLimits& limits, int h, std::int64_t levelsSoFar,
                     ForwardArrays& arrays, TextTable& SG_2) {
  StagePlan plan;
  plan.n = n;
  double sum = 0;
  // Adds the Pmax of units 1..n, storing the sum as a double after each addition.
  for (int u = 1; u <= n; ++u) sum = StoreDouble(CheckedAdd(sum, limits.Pmax[u - 1]));
  plan.sumPmax = sum;
  plan.pmax = limits.Pmax[n - 1];

  // For example, Pmax 100 and 50 with h = 10 give r = 15 levels, with powers 150, 140, …, 10.
  const std::int64_t r = RoundHalfEven(CheckedDiv(sum, h));
  // The split search tries every load of unit n from Pmax_n down in steps of h;
  // that count is bounded like the levels, so odd limits cannot make it endless.
  const long double loads = static_cast<long double>(limits.Pmax[n - 1]) / h;
  // The per-stage limit is checked first, then the pass total, then the count of loads. The last
  // two apply only when the stage has levels.
  if (r > kMaxStageLevels) TooManyLevels(r, kMaxStageLevels);
  if (r > 0 && levelsSoFar + r > kMaxPassLevels) TooManyLevels(levelsSoFar + r, kMaxPassLevels);
  if (r > 0 && loads > kMaxStageLevels) TooManyLevels(RoundHalfEven(loads), kMaxStageLevels);

  for (massiv* a : {&arrays.StagePower, &arrays.StageFlow, &arrays.StageLoad, &arrays.StageKPD,
                    &arrays.SplitFlow})
    a->SetLength(r);
  plan.levels = static_cast<int>(r);

  // SG_2 has two fixed heading rows, so level i goes in row i + 1.
  SG_2.SetRowCount(plan.levels + 2);
  SG_2.SetFixedRows(2);

  // dmax is the most that units 1..n-1 can take together. For example, with Pmax 100, 50 and 80,
  // stage 3 gives 230 - 80 = 150.
  plan.dmax = n == 2 ? static_cast<long double>(limits.Pmax[0])
                     : static_cast<long double>(sum) - limits.Pmax[n - 1];
  return plan;
}

}  // namespace hydro
