// The forward pass in its plainest form: at every level each allowed load of
// the last unit is tried, and every flow is looked up by writing the
// candidates into STG_P / STG_Q as number text and scanning them back. Slow
// (the scan makes it cubic in the levels) but plain; the fast engine must give
// the same tables, arrays and errors.
#include "compute/pass/forward_level.h"
#include "compute/pass/forward_pass.h"
#include "compute/pass/forward_steps.h"
#include "compute/pass/pass_work.h"
#include "compute/pass/stage_tables.h"
#include "tables/errors.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// Row 0 shows what units 1..n-1 can take: at stage 2 unit 1's allowed loads,
// later the reached levels of the stage before; row 1 unit n's allowed loads.
// A column with nothing to show there reads as a power no split asks for.
void FillLookupTables(const StagePlan& plan, const ForwardPassSettings& settings,
                      const UnitLimits& limits, const ForwardArrays& arrays, TextTable& STG_P,
                      TextTable& STG_Q) {
  const int M = settings.M;
  const int r = plan.levels;
  const int n = plan.n;
  const int columns = LookupColumns(plan, M);
  STG_P.SetColCount(columns);
  STG_Q.SetColCount(columns);
  for (int c = 0; c < columns; ++c) {
    STG_P.ClearColumn(c);
    STG_Q.ClearColumn(c);
    if (n == 2) {
      const bool shown = c < M && AllowedColumn(settings, arrays, limits, 1, c);
      STG_P.SetCell(c, 0, shown ? NumberText(arrays.UnitFlow[0][c]) : kNoPointFlow);
      STG_Q.SetCell(c, 0, shown ? NumberText(arrays.PowerPoint[c]) : kNoPointPower);
    } else {
      const bool shown = c < r && Reached(arrays.StageFlow[c]);
      STG_P.SetCell(c, 0, shown ? NumberText(arrays.StageFlow[c]) : kNoPointFlow);
      STG_Q.SetCell(c, 0, shown ? NumberText(arrays.StagePower[c]) : kNoPointPower);
    }
    const bool shown = c < M && AllowedColumn(settings, arrays, limits, n, c);
    STG_P.SetCell(c, 1, shown ? NumberText(arrays.UnitFlow[n - 1][c]) : kNoPointFlow);
    STG_Q.SetCell(c, 1, shown ? NumberText(arrays.PowerPoint[c]) : kNoPointPower);
  }
}

void SearchLevels(const StagePlan& plan, const ForwardPassSettings& settings,
                  const UnitLimits& limits, ForwardArrays& arrays, ForwardPassTables& tables,
                  PassControl* control) {
  const int n = plan.n;
  const std::vector<UnitLoad> loads = PassUnitLoads(settings, arrays, limits, n);
  const LevelSearch search =
      StageLevelSearch(plan, loads, limits.Head[n - 1], settings.h, settings.restrictions);
  const int columns = LookupColumns(plan, settings.M);
  auto lookUp = [&](int row, double power, double& flow) {
    return LookUpFlow(columns, row, power, tables.STG_P, tables.STG_Q, flow);
  };
  for (int i = 1; i <= plan.levels; ++i) {
    if (control && !control->Continue(n, settings.N, i - 1, plan.levels)) throw PassCancelled();
    SearchLevel(search, i, lookUp, arrays, tables.SG_2);
  }
}

}  // namespace

ForwardPassResult ForwardPassLiteral(const ForwardPassSettings& settings, ForwardPassTables& tables,
                                     ForwardArrays& arrays, PassControl* control) {
  const UnitLimits limits = ReadForwardInputs(settings, tables, arrays);
  RefuseLongPass(settings, limits);
  AppendEfficiencyRow(settings, tables.SG_1, arrays, limits);
  RemoveStageTables(tables.owner, settings.N);

  std::int64_t levelsSoFar = 0;
  for (int n = 2; n <= settings.N; ++n) {
    if (control && !control->Continue(n, settings.N, 0, 0)) throw PassCancelled();
    const StagePlan plan = BeginStage(n, limits, settings.h, levelsSoFar, arrays, tables.SG_2);
    levelsSoFar += plan.levels;
    FillLookupTables(plan, settings, limits, arrays, tables.STG_P, tables.STG_Q);
    SearchLevels(plan, settings, limits, arrays, tables, control);
    CreateStageTable(tables.owner, n, plan.levels, arrays, tables.SG_2);
  }
  return CountUnreachable(settings.N, arrays);
}

}  // namespace hydro
