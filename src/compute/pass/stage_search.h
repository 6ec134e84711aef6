#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "compute/common/parallel_for.h"
#include "compute/pass/forward_level.h"
#include "compute/pass/least_split.h"
#include "compute/pass/run_bounds.h"
#include "compute/pass/stage_lookup.h"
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
  bool flowParsed = false;
  bool needsStepwiseSearch = false;  // only the step-by-step search gives this level exactly
  bool acceptedBest = false;         // the level is reached: best and load hold its split
};

// The split search of one stage over parsed lookup tables. A level's outcome
// is what the step-by-step search leaves once the level is done. A level where
// that search could stop with an error, or where only it knows the answer, is
// marked needsStepwiseSearch instead: a lookup that only the scan through the
// texts answers, a total that could overflow, an efficiency that could fail.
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
    std::vector<double> boundA;  // fallingA and B with every gap bridged (see Bridge)
    std::vector<double> boundB;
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

  // Evaluates level i. A level reached without the step-by-step search shows
  // in its row of SG_2 and the stage table NumberText of T, best and load and
  // FixedText of kpd; `out.flowRead` is what that flow text parses to. (The
  // stage table's flow is the SG_2 text parsed and written again, which gives
  // the same text: a 15-digit text parses to within 2^-64 of its value, far
  // closer than the half unit of an 18th digit that would change it.)
  void Evaluate(int i, LevelOutcome& out, Hint& hint) const;

  // A rough cost of one level, in nanoseconds, for sharing the work out.
  double LevelCost() const;

 private:
  void SearchByFormula(int i, LevelOutcome& out, Hint& hint) const;
  void SearchByWalk(LevelOutcome& out) const;
  void Finish(double C, LevelOutcome& out) const;

  const LevelSearch& search_;
  const StageLookup& lookup_;

  // Exact powers, and every allowed load of unit n on its grid Pmax_n - (t - 1)
  // * h down to 0: D = (SumPmax - Pmax_n) - e * h with e = i - t, so the flows
  // of units 1..n-1 come from a table by e and those of unit n from one by t.
  // A load that is not allowed, a power units 1..n-1 cannot take, and a stop
  // that a unit which must run forbids, has the flow +infinity there, so that
  // no split holding it is ever least.
  bool byFormula_ = false;
  bool pruning_ = false;           // levels long enough to pass over runs of splits
  std::int64_t spareSteps_ = -1;   // floor((SumPmax - Pmax_n) / h), -1 when negative
  std::int64_t loadSteps_ = 0;     // the last t with C >= 0
  std::vector<double>& A_;         // by e
  std::vector<double>& fallingA_;  // by e from the last: runs with t
  std::vector<double>& B_;         // by t (entry 0 unused)
  std::vector<double>& boundA_;
  std::vector<double>& boundB_;
  std::vector<int>& unsureA_;  // running count of lookups only the scan answers
  std::vector<int>& unsureB_;
  RunBounds& bRuns_;  // over B_ by t
  RunBounds& aRuns_;  // over fallingA_
  int& stagesMissed_;
  mutable std::atomic<int> passedOver_{0};
  mutable std::atomic<int> missed_{0};
};

}  // namespace hydro
