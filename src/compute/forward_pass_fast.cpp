// The forward pass with the lookups answered from the parsed lookup tables
// and the levels of a stage searched side by side. It leaves the same tables,
// arrays and errors as the literal pass: the lookup tables get the same texts,
// each level's results are written in level order as the step-by-step search
// leaves them, and a level that could fail, or whose lookups only the scan
// through the texts answers, is searched step by step when its turn comes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "compute/forward_level.h"
#include "compute/forward_pass.h"
#include "compute/forward_steps.h"
#include "compute/parallel_for.h"
#include "compute/stage_lookup.h"
#include "compute/stage_search.h"
#include "compute/stage_tables.h"
#include "tables/cell_text.h"
#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// Number texts made on all cores; about a microsecond of work per piece.
constexpr std::int64_t kTextGrain = 4096;

// The texts of the power points, the same at every stage of a pass.
std::vector<CellText> PointTexts(const ForwardArrays& arrays, int M, const WorkSharing& sharing) {
  std::vector<CellText> texts(static_cast<std::size_t>(M));
  ParallelFor(M, sharing.Grain(kTextGrain), sharing, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t c = begin; c < end; ++c) texts[c] = NumberText(arrays.PowerPoint[c]);
  });
  return texts;
}

// Writes the lookup tables as the literal pass does, cell by cell in the same
// order, with the texts made beforehand on all cores.
void FillLookupTables(const StagePlan& plan, const ForwardArrays& arrays, int M,
                      const std::vector<CellText>& pointTexts, const WorkSharing& sharing,
                      TextTable& STG_P, TextTable& STG_Q) {
  const int r = plan.levels;
  const int n = plan.n;
  const int columns = LookupColumns(plan, M);
  // Per column: flow of row 0, power of row 0 (n >= 3), flow of row 1.
  std::vector<CellText> texts(static_cast<std::size_t>(columns) * 3);
  ParallelFor(columns, sharing.Grain(kTextGrain / 2), sharing, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t c = begin; c < end; ++c) {
      const bool point = c < M;
      CellText* column = &texts[static_cast<std::size_t>(c) * 3];
      if (n == 2) {
        column[0] = point ? NumberText(arrays.UnitFlow[0][c]) : kNoPointFlow;
      } else if (c < r) {
        column[0] = NumberText(arrays.StageFlow[c]);
        column[1] = NumberText(arrays.StagePower[c]);
      } else {
        column[0] = kNoPointFlow;
        column[1] = kNoPointPower;
      }
      column[2] = point ? NumberText(arrays.UnitFlow[n - 1][c]) : kNoPointFlow;
    }
  });

  STG_P.SetColCount(columns);
  STG_Q.SetColCount(columns);
  for (int c = 0; c < columns; ++c) {
    STG_P.ClearColumn(c);
    STG_Q.ClearColumn(c);
    const CellText* column = &texts[static_cast<std::size_t>(c) * 3];
    const std::string_view pointText =
        c < M ? pointTexts[c].View() : std::string_view(kNoPointPower);
    STG_P.SetCell(c, 0, column[0].View());
    if (n != 2) STG_Q.SetCell(c, 0, column[1].View());
    STG_P.SetCell(c, 1, column[2].View());
    if (n == 2) STG_Q.SetCell(c, 0, pointText);
    STG_Q.SetCell(c, 1, pointText);
  }
}

class StageRun {
 public:
  StageRun(const StagePlan& plan, const UnitLimits& limits, const ForwardPassSettings& settings,
           const WorkSharing& sharing, ForwardArrays& arrays, ForwardPassTables& tables)
      : plan_(plan),
        search_{plan, limits.Pmax[plan.n - 1], limits.Head[plan.n - 1], settings.h},
        columns_(LookupColumns(plan, settings.M)),
        sharing_(sharing),
        arrays_(arrays),
        tables_(tables) {
    lookup_.Build(tables.STG_P, tables.STG_Q, columns_, sharing);
  }

  void Run() {
    const StageSearch search(search_, lookup_);
    SearchLevels(search);
    CommitLevels(search);
    CreateStageTable(tables_.owner, plan_.n, plan_.levels, arrays_, tables_.SG_2,
                     [this](int i, std::string_view(&texts)[4]) {
                       const LevelOutcome& out = outcomes_[i - 1];
                       if (out.splitBySplit || !out.updated) return false;
                       texts[0] = out.powerText.View();
                       texts[1] = out.stageFlowText.View();
                       texts[2] = out.loadText.View();
                       texts[3] = out.kpdText.View();
                       return true;
                     });
  }

 private:
  void SearchLevels(const StageSearch& search) {
    outcomes_.resize(static_cast<std::size_t>(plan_.levels));
    // Pieces of about 50 microseconds; small stages stay on this thread.
    const double cost = search.LevelCost();
    const auto grain = static_cast<std::int64_t>(std::max(1.0, std::ceil(50000 / cost)));
    const std::int64_t piece = cost * plan_.levels < 300000 ? plan_.levels : grain;
    ParallelFor(plan_.levels, sharing_.Grain(piece), sharing_,
                [&](std::int64_t begin, std::int64_t end) {
                  for (std::int64_t i = begin + 1; i <= end; ++i)
                    search.Evaluate(static_cast<int>(i), outcomes_[i - 1]);
                });
  }

  // Writes the levels in order. A level marked for the step-by-step search is
  // searched so now, and its error, if any, ends the stage there.
  void CommitLevels(const StageSearch& search) {
    int pending = 1;  // first level whose SplitFlow entries are not written yet
    auto writePendingSplitFlows = [&](int last) {
      // Each slot keeps the total of the last level that evaluated it.
      int covered = 0;
      for (int l = last; l >= pending && covered < plan_.slots; --l) {
        const LevelOutcome& out = outcomes_[l - 1];
        if (out.splits > covered) {
          search.WriteSplitFlows(l, out, covered + 1, out.splits, arrays_.SplitFlow);
          covered = out.splits;
        }
      }
      pending = last + 1;
    };
    auto lookUp = [&](double C, double D, double& A, double& B) {
      if (lookup_.Flow(0, D, A) && lookup_.Flow(1, C, B)) return;
      LookUpFlows(columns_, C, D, tables_.STG_P, tables_.STG_Q, A, B);
    };

    for (int i = 1; i <= plan_.levels; ++i) {
      LevelOutcome& out = outcomes_[i - 1];
      if (!out.splitBySplit) {
        try {
          CommitLevel(i, out);
          continue;
        } catch (const Exception&) {
          // Writing the row failed; the step-by-step search fails the same
          // way at the level's first accepted split.
          out.splitBySplit = true;
        }
      }
      writePendingSplitFlows(i - 1);
      SearchLevel(search_, i, lookUp, arrays_, tables_.SG_2);
      pending = i + 1;
    }
    writePendingSplitFlows(plan_.levels);
  }

  void CommitLevel(int i, const LevelOutcome& out) {
    arrays_.StagePower[i - 1] = out.T;
    if (!out.updated) return;
    arrays_.StageFlow[i - 1] = out.best;
    arrays_.StageLoad[i - 1] = out.load;
    arrays_.StageKPD[i - 1] = out.kpd;
    TextTable& SG_2 = tables_.SG_2;
    SG_2.SetCell(0, i + 1, out.powerText.View());
    SG_2.SetCell(1, i + 1, out.flowText.View());
    SG_2.SetCell(2, i + 1, out.loadText.View());
    SG_2.SetCell(3, i + 1, out.kpdText.View());
  }

  const StagePlan& plan_;
  const LevelSearch search_;
  const int columns_;
  const WorkSharing& sharing_;
  ForwardArrays& arrays_;
  ForwardPassTables& tables_;
  StageLookup lookup_;
  std::vector<LevelOutcome> outcomes_;
};

}  // namespace

void ForwardPass(const ForwardPassSettings& settings, ForwardPassTables& tables,
                 ForwardArrays& arrays, const WorkSharing& sharing) {
  const UnitLimits limits = ReadForwardInputs(settings, tables, arrays);
  AppendEfficiencyRow(settings, tables.SG_1, arrays, limits);
  RemoveStageTables(tables.owner, settings.N);

  const std::vector<CellText> pointTexts =
      settings.N >= 2 ? PointTexts(arrays, settings.M, sharing) : std::vector<CellText>{};
  std::int64_t levelsSoFar = 0;
  for (int n = 2; n <= settings.N; ++n) {
    const StagePlan plan = BeginStage(n, limits, settings.h, levelsSoFar, arrays, tables.SG_2);
    levelsSoFar += plan.levels;
    FillLookupTables(plan, arrays, settings.M, pointTexts, sharing, tables.STG_P, tables.STG_Q);
    StageRun(plan, limits, settings, sharing, arrays, tables).Run();
  }
}

}  // namespace hydro
