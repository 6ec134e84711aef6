// The fast forward pass: the same tables, arrays and errors as the literal
// pass (forward_pass_literal.cpp), which stays as the reference.
//
// A map of how it goes. Before the first stage, RefuseLongPass (pass_work.h)
// estimates the pass and refuses one that would keep the window busy too long.
// Each stage then:
//   1. LookupTables::BeginStage gives StageLookup the values that the lookup
//      tables' texts parse to, made from the numbers; the texts themselves are
//      written only where they can be seen (a scan through them, the end of
//      the pass, or where it stops).
//   2. StageSearch searches the levels side by side, in batches, each level
//      alone (StageSearch::Evaluate), by one of three routes:
//      - by formula, when SumPmax and Pmax_n are exact multiples of a power
//        of two and every allowed load of unit n lies on its grid Pmax_n -
//        (t - 1) * h: every C, D and T is exact, a level's splits are one run
//        of steps t, and their flows come from tables by t and by D's step
//        (+infinity for a load not allowed or a level not reached). The least
//        total is found by FindLeastSplit (all totals summed) or, for levels
//        of many loads, FindLeastSplitPruned, which passes over runs of splits
//        whose lower bound (RunBounds, over the tables with their gaps
//        bridged) shows no total in them can be less than the best found, or
//        equal to it in a later slot. Both give the least total and the last
//        slot holding it, as the step-by-step search does.
//      - by walk, otherwise: the allowed loads are stepped through as the
//        literal pass steps, with lookups from StageLookup.
//      - step by step (needsStepwiseSearch), when a lookup is one only the
//        scan through the texts answers (a flow whose text reads beyond the
//        double range), when a total could overflow, or when the efficiency
//        could fail: the level is left to the literal SearchLevel when its
//        turn comes to be committed, with the texts written first.
//      Each reached level's row goes into the stage table's block of number
//      rows (DeferredRows) as numbers, whose texts are made only when read;
//      SG_2 is written from them only where seen. An unreachable level's row
//      is written at once.
//   3. CommitLevels writes the outcomes into the arrays in level order, so an
//      error at level i leaves exactly what the literal pass leaves there.
//      Between batches the control is asked whether to go on.
//   4. The stage table takes the block of rows, or is filled row by row where
//      a row fails as the literal pass's row would.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "compute/common/parallel_for.h"
#include "compute/pass/deferred_rows.h"
#include "compute/pass/forward_level.h"
#include "compute/pass/forward_pass.h"
#include "compute/pass/forward_steps.h"
#include "compute/pass/lookup_tables.h"
#include "compute/pass/pass_work.h"
#include "compute/pass/stage_lookup.h"
#include "compute/pass/stage_search.h"
#include "compute/pass/stage_tables.h"
#include "tables/errors.h"

namespace hydro {
namespace {

// About how much search work a batch of levels holds: the pass reports to its
// control after each batch.
constexpr double kBatchNanoseconds = 40e6;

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
           const WorkSharing& sharing, const UnitLimits& limits, FastPassMemory& memory,
           PassControl* control)
      : settings_(settings),
        tables_(tables),
        arrays_(arrays),
        sharing_(sharing),
        limits_(limits),
        lookupTables_(memory.lookupTables),
        rows_(memory.rows),
        lookup_(memory.lookup),
        searchMemory_(memory.search),
        outcomes_(memory.outcomes),
        control_(control) {
    lookupTables_.BeginPass(arrays, settings, limits, tables.STG_P, tables.STG_Q, sharing);
    rows_.BeginPass();
    searchMemory_.stagesMissed = 0;  // each pass tries passing over splits afresh
  }

  void Run() {
    try {
      std::int64_t levelsSoFar = 0;
      for (int n = 2; n <= settings_.N; ++n) {
        AskToContinueStage(n);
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
    rows_.BeginStage(n, NewStageRows(plan.levels, plan.sumPmax, settings_.h, limits_.Head[n - 1]));
    const std::vector<UnitLoad> loads = PassUnitLoads(settings_, arrays_, limits_, n);
    const LevelSearch level =
        StageLevelSearch(plan, loads, limits_.Head[n - 1], settings_.h, settings_.restrictions);
    const StageSearch search(level, lookup_, searchMemory_, sharing_);
    outcomes_.resize(static_cast<std::size_t>(plan.levels));
    StageCommit commit{plan, level};
    // Levels are searched and committed in batches of about kBatchNanoseconds
    // of work, so that whoever waits hears of the pass that often.
    const double cost = search.LevelCost();
    const auto batch = static_cast<int>(sharing_.Grain(
        static_cast<std::int64_t>(std::clamp(kBatchNanoseconds / cost, 1024.0, 1e9))));
    for (int first = 1; first <= plan.levels;) {
      const int last = std::min(plan.levels, first + (batch - 1));
      SearchLevels(first, last, cost, search);
      CommitLevels(first, last, commit);
      if (last < plan.levels) AskToContinue(plan, last);
      first = last + 1;
    }
    previousTable_ = &CreateTable(plan);
  }

  // Tells the control that stage n begins; a pass told to stop ends there as
  // an error at the stage's start (before SG_2 takes its levels) would end it.
  void AskToContinueStage(int n) {
    if (control_ && !control_->Continue(n, settings_.N, 0, 0)) throw PassCancelled();
  }

  // Tells the control where the pass is: levels 1..done of the stage are
  // committed. A pass told to stop ends there as an error before level
  // done + 1 would end it.
  void AskToContinue(const StagePlan& plan, int done) {
    if (control_ && !control_->Continue(plan.n, settings_.N, done, plan.levels))
      throw PassCancelled();
  }

  void SearchLevels(int first, int last, double cost, const StageSearch& search) {
    const int levels = last - first + 1;
    // Pieces of about 50 microseconds; small batches stay on this thread.
    const auto grain = static_cast<std::int64_t>(std::max(1.0, std::ceil(50000 / cost)));
    const std::int64_t piece = cost * levels < 300000 ? levels : grain;
    ParallelFor(levels, sharing_.Grain(piece), sharing_, [&](std::int64_t begin, std::int64_t end) {
      StageSearch::Hint hint;
      NumberRows& rows = rows_.StageRows();
      for (std::int64_t i = first + begin; i < first + end; ++i) {
        LevelOutcome& out = outcomes_[i - 1];
        search.Evaluate(static_cast<int>(i), out, hint);
        if (out.acceptedBest && !out.needsStepwiseSearch) {
          const double kept[kStageKeptNumbers] = {out.best, out.load};
          rows.SetNumbers(static_cast<int>(i - 1), kept);
        }
      }
      search.Record(hint);
    });
  }

  // What committing a stage's levels needs.
  struct StageCommit {
    const StagePlan& plan;
    const LevelSearch& level;
  };

  // Commits levels first..last in order. A level marked for the step-by-step
  // search is searched so now, and its error, if any, ends the stage there.
  void CommitLevels(int first, int last, StageCommit& commit) {
    const int columns = LookupColumns(commit.plan, settings_.M);
    auto lookUp = [&](int row, double power, double& flow) {
      const StageLookup::Found found = lookup_.Find(row, power, flow);
      if (found != StageLookup::Found::kUnsure) return found == StageLookup::Found::kFlow;
      lookupTables_.Write();  // the scan reads this stage's texts
      return LookUpFlow(columns, row, power, tables_.STG_P, tables_.STG_Q, flow);
    };

    for (int i = first; i <= last; ++i) {
      const LevelOutcome& out = outcomes_[i - 1];
      if (!out.needsStepwiseSearch && out.acceptedBest) {
        arrays_.StagePower[i - 1] = out.T;
        arrays_.StageFlow[i - 1] = out.best;
        arrays_.StageLoad[i - 1] = out.load;
        arrays_.StageKPD[i - 1] = out.kpd;
        rows_.Settle(i);
        continue;
      }
      rows_.Write(i, tables_.SG_2);  // a row an earlier stage left waiting goes first
      if (!out.needsStepwiseSearch) {
        WriteLevel(commit.level, i, out.T, false, 0, 0, arrays_, tables_.SG_2);
        continue;
      }
      SearchLevel(commit.level, i, lookUp, arrays_, tables_.SG_2);
    }
  }

  // The stage table takes the cell store the search filled, once the rows of
  // the levels it did not settle are made from the arrays and SG_2 as the
  // table reads them. When one of those fails, the table is filled row by
  // row instead and fails the same way at that row.
  TextTable& CreateTable(const StagePlan& plan) {
    const int n = plan.n;
    int failing = 0;
    for (int i = 1; i <= plan.levels && failing == 0; ++i) {
      const LevelOutcome& out = outcomes_[i - 1];
      if (!out.needsStepwiseSearch && out.acceptedBest) continue;
      rows_.Write(i, tables_.SG_2);  // the row reads SG_2
      try {
        MakeStageRow(i, arrays_, tables_.SG_2, rows_.StageRows().TextRow(i - 1));
      } catch (const Exception&) {
        failing = i;
      }
    }
    TextTable& table = NewStageTable(tables_.owner, n, plan.levels);
    if (failing == 0) {
      WriteStageTableHeadings(table, n);
      rows_.HandOver(table);
    } else {
      table.ReserveRows(plan.levels + 2);
      WriteStageTableHeadings(table, n);
      const NumberRows& rows = rows_.StageRows();
      for (int i = 1; i < failing; ++i)
        for (int col = 0; col < kStageColumns; ++col)
          table.SetCell(col, i + 1, rows.Text(i - 1, col));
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
  PassControl* control_;
  const TextTable* previousTable_ = nullptr;
};

}  // namespace

ForwardPassResult ForwardPass(const ForwardPassSettings& settings, ForwardPassTables& tables,
                              ForwardArrays& arrays, const WorkSharing& sharing,
                              PassControl* control) {
  const UnitLimits limits = ReadForwardInputs(settings, tables, arrays);
  RefuseLongPass(settings, limits);
  AppendEfficiencyRow(settings, tables.SG_1, arrays, limits);
  RemoveStageTables(tables.owner, settings.N);
  if (settings.N < 2) return {};
  thread_local FastPassMemory memory;
  struct LetGoWhenLarge {
    FastPassMemory& memory;
    ~LetGoWhenLarge() {
      if (memory.Bytes() > FastPassMemory::kKeptBytes) memory = FastPassMemory{};
    }
  } letGo{memory};
  FastPass(settings, tables, arrays, sharing, limits, memory, control).Run();
  return CountUnreachable(settings.N, arrays);
}

}  // namespace hydro
