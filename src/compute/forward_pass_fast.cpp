// The forward pass with the lookups answered from the values the lookup
// tables hold and the levels of a stage searched side by side. It leaves the
// same tables, arrays and errors as the literal pass: each level's results
// are committed in level order as the step-by-step search leaves them, a
// level that could fail, or whose lookups only the scan through the texts
// answers, is searched step by step when its turn comes, and the texts of
// SG_2 and the lookup tables that a later stage overwrites are written only
// where they can be seen.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "compute/deferred_rows.h"
#include "compute/forward_level.h"
#include "compute/forward_pass.h"
#include "compute/forward_steps.h"
#include "compute/lookup_tables.h"
#include "compute/parallel_for.h"
#include "compute/stage_lookup.h"
#include "compute/stage_search.h"
#include "compute/stage_tables.h"
#include "tables/errors.h"

namespace hydro {
namespace {

// The working memory of the fast pass. Like the pass's arrays it is kept from
// pass to pass (one for each thread that runs passes), so that a pass does not
// first touch fresh memory for it, which costs more than the work it holds on
// small stations; a pass that made it large lets it go.
struct FastPassMemory {
  LookupTables lookupTables;
  DeferredRows rows;
  StageLookup lookup;
  StageSearch::Memory search;
  std::vector<LevelOutcome> outcomes;  // of the running stage, or the last one

  static constexpr std::size_t kKeptBytes = std::size_t{64} << 20;
  std::size_t Bytes() const {
    return lookupTables.Bytes() + rows.Bytes() + lookup.Bytes() + search.Bytes() +
           outcomes.capacity() * sizeof(LevelOutcome);
  }
};

class FastPass {
 public:
  FastPass(const ForwardPassSettings& settings, ForwardPassTables& tables, ForwardArrays& arrays,
           const WorkSharing& sharing, const UnitLimits& limits, FastPassMemory& memory)
      : settings_(settings),
        tables_(tables),
        arrays_(arrays),
        sharing_(sharing),
        limits_(limits),
        lookupTables_(memory.lookupTables),
        rows_(memory.rows),
        lookup_(memory.lookup),
        searchMemory_(memory.search),
        outcomes_(memory.outcomes) {
    lookupTables_.BeginPass(arrays, settings.M, tables.STG_P, tables.STG_Q, sharing);
    rows_.BeginPass();
  }

  void Run() {
    try {
      std::int64_t levelsSoFar = 0;
      for (int n = 2; n <= settings_.N; ++n) {
        const StagePlan plan =
            BeginStage(n, limits_, settings_.h, levelsSoFar, arrays_, tables_.SG_2);
        levelsSoFar += plan.levels;
        RunStage(plan);
      }
    } catch (...) {
      WriteWaitingTexts();
      throw;
    }
    WriteWaitingTexts();
  }

 private:
  void WriteWaitingTexts() {
    rows_.WriteAll(tables_.SG_2);
    lookupTables_.Write();
  }

  void RunStage(const StagePlan& plan) {
    const int n = plan.n;
    lookupTables_.BeginStage(plan, outcomes_, previousTable_, lookup_);
    stageCells_.clear();
    stageCells_.resize(static_cast<std::size_t>(plan.levels + 2) * 4);
    rows_.BeginStage(n, plan.levels, stageCells_);
    const LevelSearch level{plan, limits_.Pmax[n - 1], limits_.Head[n - 1], settings_.h};
    const StageSearch search(level, lookup_, searchMemory_);
    SearchLevels(plan, search);
    CommitLevels(plan, level, search);
    previousTable_ = &CreateTable(plan);
  }

  void SearchLevels(const StagePlan& plan, const StageSearch& search) {
    outcomes_.resize(static_cast<std::size_t>(plan.levels));
    // Pieces of about 50 microseconds; small stages stay on this thread.
    const double cost = search.LevelCost();
    const auto grain = static_cast<std::int64_t>(std::max(1.0, std::ceil(50000 / cost)));
    const std::int64_t piece = cost * plan.levels < 300000 ? plan.levels : grain;
    ParallelFor(plan.levels, sharing_.Grain(piece), sharing_,
                [&](std::int64_t begin, std::int64_t end) {
                  StageSearch::Hint hint;
                  for (std::int64_t i = begin + 1; i <= end; ++i)
                    search.Evaluate(static_cast<int>(i), outcomes_[i - 1], RowCells(i), hint);
                });
  }

  // Commits the levels in order. A level marked for the step-by-step search
  // is searched so now, and its error, if any, ends the stage there.
  void CommitLevels(const StagePlan& plan, const LevelSearch& level, const StageSearch& search) {
    const int columns = LookupColumns(plan, settings_.M);
    int pending = 1;  // first level whose SplitFlow entries are not written yet
    auto writePendingSplitFlows = [&](int last) {
      // Each slot keeps the total of the last level that evaluated it.
      int covered = 0;
      for (int l = last; l >= pending && covered < plan.slots; --l) {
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
      lookupTables_.Write();  // the scan reads this stage's texts
      LookUpFlows(columns, C, D, tables_.STG_P, tables_.STG_Q, A, B);
    };

    for (int i = 1; i <= plan.levels; ++i) {
      const LevelOutcome& out = outcomes_[i - 1];
      if (!out.splitBySplit) {
        arrays_.StagePower[i - 1] = out.T;
        if (out.updated) {
          arrays_.StageFlow[i - 1] = out.best;
          arrays_.StageLoad[i - 1] = out.load;
          arrays_.StageKPD[i - 1] = out.kpd;
          rows_.Settle(i);
        }
        continue;
      }
      writePendingSplitFlows(i - 1);
      rows_.Write(i, tables_.SG_2);  // the search leaves it as it is when no split is accepted
      SearchLevel(level, i, lookUp, arrays_, tables_.SG_2);
      pending = i + 1;
    }
    writePendingSplitFlows(plan.levels);
  }

  // The cells of the stage table's data row of level i in its cell store.
  CellText* RowCells(std::int64_t i) { return &stageCells_[static_cast<std::size_t>(i + 1) * 4]; }

  // The stage table takes the cell store the search filled, once the rows of
  // the levels it did not settle are made from the arrays and SG_2 as the
  // table reads them. When one of those fails, the table is filled row by
  // row instead and fails the same way at that row.
  TextTable& CreateTable(const StagePlan& plan) {
    const int n = plan.n;
    int failing = 0;
    for (int i = 1; i <= plan.levels && failing == 0; ++i) {
      const LevelOutcome& out = outcomes_[i - 1];
      if (!out.splitBySplit && out.updated) continue;
      rows_.Write(i, tables_.SG_2);  // the row reads SG_2
      try {
        MakeStageRow(i, arrays_, tables_.SG_2, RowCells(i));
      } catch (const Exception&) {
        failing = i;
      }
    }
    TextTable& table = NewStageTable(tables_.owner, n, plan.levels);
    if (failing == 0) {
      const std::array<std::string, 8> headings = StageHeadings(n);
      for (int k = 0; k < 8; ++k) stageCells_[k] = headings[k];
      table.AdoptCells(std::move(stageCells_));
      stageCells_.clear();
      rows_.SetStageTable(n, table);
    } else {
      table.ReserveRows(plan.levels + 2);
      WriteStageTableHeadings(table, n);
      for (int i = 1; i < failing; ++i)
        for (int col = 0; col < 4; ++col) table.SetCell(col, i + 1, RowCells(i)[col]);
      WriteStageRow(table, failing, arrays_, tables_.SG_2);  // throws
    }
    table.Repaint();
    return table;
  }

  const ForwardPassSettings& settings_;
  ForwardPassTables& tables_;
  ForwardArrays& arrays_;
  const WorkSharing& sharing_;
  const UnitLimits& limits_;
  LookupTables& lookupTables_;
  DeferredRows& rows_;
  StageLookup& lookup_;
  StageSearch::Memory& searchMemory_;
  std::vector<LevelOutcome>& outcomes_;
  std::vector<CellText> stageCells_;  // the running stage's table, until it has them
  const TextTable* previousTable_ = nullptr;
};

}  // namespace

void ForwardPass(const ForwardPassSettings& settings, ForwardPassTables& tables,
                 ForwardArrays& arrays, const WorkSharing& sharing, PassControl* control) {
  (void)control;  // told of progress by the stage loop once it reports
  const UnitLimits limits = ReadForwardInputs(settings, tables, arrays);
  AppendEfficiencyRow(settings, tables.SG_1, arrays, limits);
  RemoveStageTables(tables.owner, settings.N);
  if (settings.N < 2) return;
  thread_local FastPassMemory memory;
  struct LetGoWhenLarge {
    FastPassMemory& memory;
    ~LetGoWhenLarge() {
      if (memory.Bytes() > FastPassMemory::kKeptBytes) memory = FastPassMemory{};
    }
  } letGo{memory};
  FastPass(settings, tables, arrays, sharing, limits, memory).Run();
}

}  // namespace hydro
