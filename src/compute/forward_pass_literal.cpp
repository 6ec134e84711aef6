// The forward pass exactly as the station's procedure states it: every flow is
// looked up by writing the candidates into STG_P / STG_Q as number text and
// scanning them back. Slow (the scan makes it cubic in the levels) but plain;
// the fast engine must give the same tables, arrays and errors.
#include "compute/forward_pass.h"
#include "compute/forward_steps.h"
#include "compute/stage_tables.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

void FillLookupTables(const StagePlan& plan, const ForwardArrays& arrays, int M,
                      TextTable& STG_P, TextTable& STG_Q) {
  const int r = plan.levels;
  const int n = plan.n;
  STG_P.SetColCount(r);
  STG_Q.SetColCount(r);
  for (int c = 0; c < r; ++c) {
    STG_P.ClearColumn(c);
    STG_Q.ClearColumn(c);
    const bool point = c < M;
    if (n == 2) {
      STG_P.SetCell(c, 0, point ? NumberText(arrays.UnitFlow[0][c]) : kNoPointFlow);
    } else {
      STG_P.SetCell(c, 0, NumberText(arrays.StageFlow[c]));
      STG_Q.SetCell(c, 0, NumberText(arrays.StagePower[c]));
    }
    STG_P.SetCell(c, 1, point ? NumberText(arrays.UnitFlow[n - 1][c]) : kNoPointFlow);
    if (n == 2) STG_Q.SetCell(c, 0, point ? NumberText(arrays.PowerPoint[c]) : kNoPointPower);
    STG_Q.SetCell(c, 1, point ? NumberText(arrays.PowerPoint[c]) : kNoPointPower);
  }
}

// A: flow of units 1..n-1 at power D; B: flow of unit n at power C. The first
// matching column wins; every visited power cell is parsed.
void LookUp(int columns, double C, double D, const TextTable& STG_P, const TextTable& STG_Q,
            double& A, double& B) {
  A = 0;
  B = 0;
  bool foundA = false;
  bool foundB = false;
  for (int c = 0; c < columns; ++c) {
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

void SearchLevels(const StagePlan& plan, const UnitLimits& limits, int h, int M,
                  ForwardArrays& arrays, ForwardPassTables& tables) {
  const int n = plan.n;
  const double pmax = limits.Pmax[n - 1];
  const double head = limits.Head[n - 1];
  const int columns = n == 2 ? M : plan.levels;

  for (int i = 1; i <= plan.levels; ++i) {
    const double T = StoreDouble(plan.sumPmax - static_cast<long double>(
                                                    static_cast<std::int64_t>(i - 1) * h));
    arrays.StagePower[i - 1] = T;
    std::int64_t t = 0;
    double best = 1e14;

    for (int j = 1; j <= plan.slots; ++j) {
      double C = 0;
      double D = 0;
      bool split = false;
      while (!split) {
        ++t;
        C = StoreDouble(pmax - static_cast<long double>((t - 1) * h));
        D = StoreDouble(static_cast<long double>(T) - C);
        if (C < 0 || D > plan.dmax) break;
        split = C <= pmax && D >= 0 &&
                static_cast<long double>(C) + static_cast<long double>(D) == T;
      }
      if (!split) break;  // no more splits at this level

      double A = 0;
      double B = 0;
      LookUp(columns, C, D, tables.STG_P, tables.STG_Q, A, B);
      arrays.SplitFlow[j - 1] = StoreDouble(static_cast<long double>(B) + A);

      const double total = arrays.SplitFlow[j - 1];
      if (total <= best) {
        best = total;
        arrays.StageFlow[i - 1] = best;
        const bool tiedWithPrevious = j >= 2 && total == arrays.SplitFlow[j - 2] && C != 0;
        arrays.StageLoad[i - 1] =
            tiedWithPrevious ? StoreDouble(static_cast<long double>(C) + h) : C;
        arrays.StageKPD[i - 1] = StoreDouble(Efficiency(T, head, best));
        TextTable& SG_2 = tables.SG_2;
        SG_2.SetCell(0, i + 1, NumberText(T));
        SG_2.SetCell(1, i + 1, NumberText(best));
        SG_2.SetCell(2, i + 1, NumberText(arrays.StageLoad[i - 1]));
        SG_2.SetCell(3, i + 1, FixedText(arrays.StageKPD[i - 1]));
      }
    }
  }
}

}  // namespace

void ForwardPassLiteral(const ForwardPassSettings& settings, ForwardPassTables& tables,
                        ForwardArrays& arrays) {
  const UnitLimits limits = ReadForwardInputs(settings, tables, arrays);
  AppendEfficiencyRow(settings, tables.SG_1, arrays, limits);
  RemoveStageTables(tables.owner, settings.N);

  std::int64_t levelsSoFar = 0;
  for (int n = 2; n <= settings.N; ++n) {
    const StagePlan plan = BeginStage(n, limits, settings.h, levelsSoFar, arrays, tables.SG_2);
    levelsSoFar += plan.levels;
    FillLookupTables(plan, arrays, settings.M, tables.STG_P, tables.STG_Q);
    SearchLevels(plan, limits, settings.h, settings.M, arrays, tables);
    CreateStageTable(tables.owner, n, plan.levels, arrays, tables.SG_2);
  }
}

}  // namespace hydro
