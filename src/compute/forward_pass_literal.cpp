// The forward pass exactly as the station's procedure states it: every flow is
// looked up by writing the candidates into STG_P / STG_Q as number text and
// scanning them back. Slow (the scan makes it cubic in the levels) but plain;
// the fast engine must give the same tables, arrays and errors.
#include "compute/forward_level.h"
#include "compute/forward_pass.h"
#include "compute/forward_steps.h"
#include "compute/pass_work.h"
#include "compute/stage_tables.h"
#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// Fills the text tables the literal lookup scans: in each column, STG_Q holds power points as text
// and STG_P holds the flows at them, with row 0 for units 1..n-1 (D) and row 1 for unit n (C).
void FillLookupTables(const StagePlan& plan, const ForwardArrays& arrays, int M, TextTable& STG_P,
                      TextTable& STG_Q) {
  const int r = plan.levels;
  const int n = plan.n;
  const int columns = LookupColumns(plan, M);
  STG_P.SetColCount(columns);
  STG_Q.SetColCount(columns);
  for (int c = 0; c < columns; ++c) {
    STG_P.ClearColumn(c);
    STG_Q.ClearColumn(c);
    // Columns past the M power points, or past plan.levels in row 0 from stage 3 on, get the
    // no-point texts rather than numbers.
    const bool point = c < M;
    // At stage 2, units 1..n-1 are unit 1 alone, so row 0 takes its flows at the power points;
    // later stages take StageFlow and StagePower as they stand.
    if (n == 2) {
      STG_P.SetCell(c, 0, point ? NumberText(arrays.UnitFlow[0][c]) : kNoPointFlow);
    } else {
      const bool level = c < r;
      STG_P.SetCell(c, 0, level ? NumberText(arrays.StageFlow[c]) : kNoPointFlow);
      STG_Q.SetCell(c, 0, level ? NumberText(arrays.StagePower[c]) : kNoPointPower);
    }
    STG_P.SetCell(c, 1, point ? NumberText(arrays.UnitFlow[n - 1][c]) : kNoPointFlow);
    if (n == 2) STG_Q.SetCell(c, 0, point ? NumberText(arrays.PowerPoint[c]) : kNoPointPower);
    STG_Q.SetCell(c, 1, point ? NumberText(arrays.PowerPoint[c]) : kNoPointPower);
  }
}

// Searches every level in order through SearchLevel, each lookup scanning the text tables filled
// above.
void SearchLevels(const StagePlan& plan, const UnitLimits& limits, int h, int M, int N,
                  ForwardArrays& arrays, ForwardPassTables& tables, PassControl* control) {
  const int n = plan.n;
  const LevelSearch search{plan, limits.Pmax[n - 1], limits.Head[n - 1], h};
  const int columns = LookupColumns(plan, M);
  auto lookUp = [&](double C, double D, double& A, double& B) {
    LookUpFlows(columns, C, D, tables.STG_P, tables.STG_Q, A, B);
  };
  for (int i = 1; i <= plan.levels; ++i) {
    // Before each level, control is told how many of the stage's levels are done, and a false
    // answer ends the pass with PassCancelled.
    if (control && !control->Continue(n, N, i - 1, plan.levels)) throw PassCancelled();
    SearchLevel(search, i, lookUp, arrays, tables.SG_2);
  }
}

}  // namespace

void ForwardPassLiteral(const ForwardPassSettings& settings, ForwardPassTables& tables,
                        ForwardArrays& arrays, PassControl* control) {
  const UnitLimits limits = ReadForwardInputs(settings, tables, arrays);
  // Refused here, a long pass stops before SG_1 gains its efficiency row and the earlier stage
  // tables are removed.
  RefuseLongPass(settings, limits);
  AppendEfficiencyRow(settings, tables.SG_1, arrays, limits);
  RemoveStageTables(tables.owner, settings.N);

  std::int64_t levelsSoFar = 0;
  // Stages run upwards from 2, because each stage's lookups read the arrays left by the one before
  // it, and levelsSoFar lets BeginStage bound the whole pass.
  for (int n = 2; n <= settings.N; ++n) {
    if (control && !control->Continue(n, settings.N, 0, 0)) throw PassCancelled();
    const StagePlan plan = BeginStage(n, limits, settings.h, levelsSoFar, arrays, tables.SG_2);
    levelsSoFar += plan.levels;
    FillLookupTables(plan, arrays, settings.M, tables.STG_P, tables.STG_Q);
    SearchLevels(plan, limits, settings.h, settings.M, settings.N, arrays, tables, control);
    // The stage table is made from the arrays and SG_2 only after every level of the stage is
    // searched.
    CreateStageTable(tables.owner, n, plan.levels, arrays, tables.SG_2);
  }
}

}  // namespace hydro
