#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "compute/pass/forward_arrays.h"
#include "compute/pass/forward_steps.h"
#include "compute/station/allowed_loads.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"
#include "tables/text_table.h"

namespace hydro {

// What the split search of one stage needs besides the lookups.
struct LevelSearch {
  const StagePlan& plan;
  const std::vector<UnitLoad>& loads;  // allowed loads of unit n above 0, greatest first
  double head = 0;                     // H of unit n
  int h = 1;
  // Whether unit n may stop, and whether units 1..n-1 may all stop: not
  // where one of them must run (UnitRestriction::mustRun).
  bool unitMayStop = true;
  bool restMayStop = true;
};

// The search of stage n of a pass with these restrictions.
inline LevelSearch StageLevelSearch(const StagePlan& plan, const std::vector<UnitLoad>& loads,
                                    double head, int h,
                                    const std::vector<UnitRestriction>& restrictions) {
  LevelSearch search{plan, loads, head, h};
  search.unitMayStop = !RestrictionOf(restrictions, plan.n).mustRun;
  for (int u = 1; u < plan.n; ++u)
    if (RestrictionOf(restrictions, u).mustRun) search.restMayStop = false;
  return search;
}

// The entries of the stage arrays of a level that no allowed loads reach.
inline constexpr double kUnreachableEntry = std::numeric_limits<double>::quiet_NaN();

// Whether a level's entries say it was reached.
inline bool Reached(double stageFlow) {
  return stageFlow == stageFlow;
}

// The total power of level i (from 1): SumPmax - (i - 1) * h.
inline double LevelPower(double sumPmax, int h, int i) {
  return StoreDouble(sumPmax - static_cast<long double>(static_cast<std::int64_t>(i - 1) * h));
}
inline double LevelPower(const LevelSearch& s, int i) {
  return LevelPower(s.plan.sumPmax, s.h, i);
}

// The power that units 1..n-1 take when unit n takes C of the level T, or
// false when the split does not sum to T exactly or leaves them a power out
// of their reach (below 0, above Dmax).
inline bool SplitRemainder(const LevelSearch& s, double T, double C, double& D) {
  D = StoreDouble(static_cast<long double>(T) - C);
  return D >= 0 && D <= s.plan.dmax &&
         static_cast<long double>(C) + static_cast<long double>(D) == T;
}

// The total of a split, the flows added at extended precision and stored once.
inline double SplitSum(double B, double A) {
  return StoreDouble(static_cast<long double>(B) + A);
}

// Writes level i's entries and its row of SG_2: the least total flow, the
// load of unit n and the efficiency, or the marks of an unreachable level.
inline void WriteLevel(const LevelSearch& s, int i, double T, bool reached, double best,
                       double load, ForwardArrays& arrays, TextTable& SG_2) {
  arrays.StagePower[i - 1] = T;
  SG_2.SetCell(0, i + 1, NumberText(T));
  if (!reached) {
    arrays.StageFlow[i - 1] = kUnreachableEntry;
    arrays.StageLoad[i - 1] = kUnreachableEntry;
    arrays.StageKPD[i - 1] = kUnreachableEntry;
    for (int col = 1; col <= 3; ++col) SG_2.SetCell(col, i + 1, kUnreachable);
    return;
  }
  arrays.StageFlow[i - 1] = best;
  arrays.StageLoad[i - 1] = load;
  arrays.StageKPD[i - 1] = StoreDouble(Efficiency(T, s.head, best));
  SG_2.SetCell(1, i + 1, NumberText(best));
  SG_2.SetCell(2, i + 1, NumberText(load));
  SG_2.SetCell(3, i + 1, FixedText(arrays.StageKPD[i - 1]));
}

// Searches level i split by split: unit n takes each of its allowed loads
// from the greatest down and at last 0 (stopped, unless it must run); units
// 1..n-1 take the rest, at no flow when it is 0 (unless one of them must run). The least total
// wins, and of equal totals the later split. lookUp(row, power, flow) gives in row 0 the flow of
// units 1..n-1 at a power, in row 1 that of unit n at an allowed load, and is false where there is
// none.
template <class LookUp>
void SearchLevel(const LevelSearch& s, int i, LookUp&& lookUp, ForwardArrays& arrays,
                 TextTable& SG_2) {
  const double T = LevelPower(s, i);
  bool reached = false;
  double best = 0;
  double load = 0;
  auto consider = [&](double C, bool stopped) {
    double D = 0;
    if (!SplitRemainder(s, T, C, D)) return;
    double B = 0;
    if (!stopped && !lookUp(1, C, B)) return;
    double A = 0;
    if (D == 0 && !s.restMayStop) return;
    if (D != 0 && !lookUp(0, D, A)) return;
    const double total = SplitSum(B, A);
    if (!reached || total <= best) {
      best = total;
      load = C;
      reached = true;
    }
  };
  for (const UnitLoad& unitLoad : s.loads) consider(unitLoad.power, false);
  if (s.unitMayStop) consider(0, true);
  WriteLevel(s, i, T, reached, best, load, arrays, SG_2);
}

}  // namespace hydro
