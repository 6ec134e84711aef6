#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "compute/forward_level.h"
#include "compute/least_split.h"
#include "compute/parallel_for.h"
#include "compute/run_bounds.h"
#include "compute/stage_lookup.h"
#include "tables/arrays.h"
#include "tables/cell_text.h"

namespace hydro {

// What the search of one level leaves, computed apart from the tables so that
// levels can be searched side by side and their results written in order.
struct LevelOutcome {
  double T = 0;
  double best = 0;
  double load = 0;
  double kpd = 0;
  // ParseNumber(NumberText(best)) stored as a double, and whether that text
  // parses: the flow the next stage's lookups read at this level's power.
  double flowRead = 0;
  std::int64_t firstStep = 0;  // t of slot 1, for stages searched by formula
  int splits = 0;              // slots evaluated
  bool flowParsed = false;
  bool needsStepwiseSearch = false;  // only the step-by-step search gives this level exactly
  bool acceptedBest = false;         // some split was accepted as best
};

// The split search of one stage over parsed lookup tables. A level's outcome
// is what the step-by-step search leaves once the level is done. A level where
// that search could stop with an error, or where only it knows the answer, is
// marked needsStepwiseSearch instead: a lookup that only the scan through the
// texts answers, a total that could overflow, an efficiency that could fail for the
// last best or for an earlier one.
class StageSearch {
 public:
  // What the search of one level tells the next one searched on the same
  // thread: where its least split was, and whether passing over splits pays.
  struct Hint {
    std::int64_t lastStep = 0;  // t of the last least split found, 0: none
    int plainLevels = 0;        // levels to search without passing over splits
    int passedOver = 0;         // levels that passed over most of their splits
    int missed = 0;             // levels that had to sum most of them
  };

  // The tables a stage's search fills, kept for the next stage.
  struct Memory {
    std::vector<double> A;
    std::vector<double> fallingA;
    std::vector<double> B;
    std::vector<int> unsureA;
    std::vector<int> unsureB;
    RunBounds bRuns;
    RunBounds aRuns;
    // Stages in a row whose levels mostly could not pass over splits: the
    // stages after such a one sum all splits, trying again every few stages.
    int stagesMissed = 0;
    std::size_t Bytes() const;
  };

  StageSearch(const LevelSearch& search, const StageLookup& lookup, Memory& memory,
              const WorkSharing& sharing = {});
  StageSearch(const StageSearch&) = delete;
  // Tells the next stage whether passing over splits paid in this one.
  ~StageSearch();

  // Counts what the levels searched with `hint` found (once per piece).
  void Record(const Hint& hint) const {
    passedOver_ += hint.passedOver;
    missed_ += hint.missed;
  }

  // Evaluates level i. A level that accepts a best without the step-by-step
  // search shows in its row of SG_2 and the stage table NumberText of T, best
  // and load and FixedText of kpd; `out.flowRead` is what that flow text
  // parses to. (The stage table's flow is the SG_2 text parsed and written again,
  // which gives the same text: a 15-digit text parses to within 2^-64 of its
  // value, far closer than the half unit of an 18th digit that would change it.)
  void Evaluate(int i, LevelOutcome& out, Hint& hint) const;

  // SplitFlow entries of slots from..to (1-based) as level i writes them; the
  // level must have been evaluated without being marked needsStepwiseSearch.
  void WriteSplitFlows(int i, const LevelOutcome& out, int from, int to, massiv& SplitFlow) const;

  // A rough cost of one level, in nanoseconds, for sharing the work out.
  double LevelCost() const;

 private:
  void SearchByFormula(int i, LevelOutcome& out, Hint& hint) const;
  void SearchByWalk(LevelOutcome& out) const;
  void Finish(double C, bool tied, LevelOutcome& out) const;
  double TotalAt(std::int64_t t, std::int64_t e) const { return SplitTotal(B_[t], A_[e]); }

  const LevelSearch& search_;
  const StageLookup& lookup_;

  // Exact powers: D = (SumPmax - Pmax_n) - e * h with e = i - t, so the flows
  // of units 1..n-1 come from a table by e and those of unit n from one by t.
  bool byFormula_ = false;
  bool pruning_ = false;           // levels long enough to pass over runs of splits
  std::int64_t spareSteps_ = -1;   // floor((SumPmax - Pmax_n) / h), -1 when negative
  std::int64_t loadSteps_ = 0;     // the last t with C >= 0
  std::vector<double>& A_;         // by e
  std::vector<double>& fallingA_;  // by e from the last: runs with t
  std::vector<double>& B_;         // by t (entry 0 unused)
  std::vector<int>& unsureA_;      // running count of lookups only the scan answers
  std::vector<int>& unsureB_;
  RunBounds& bRuns_;  // over B_ by t
  RunBounds& aRuns_;  // over fallingA_
  int& stagesMissed_;
  mutable std::atomic<int> passedOver_{0};
  mutable std::atomic<int> missed_{0};
};

}  // namespace hydro
