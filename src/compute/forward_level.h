#pragma once

#include <cstdint>

#include "compute/forward_arrays.h"
#include "compute/forward_steps.h"
#include "compute/starting_best.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"
#include "tables/text_table.h"

namespace hydro {

// What the split search of one stage needs besides the lookups.
struct LevelSearch {
  const StagePlan& plan;
  double pmax = 0;  // Pmax of unit n
  double head = 0;  // H of unit n
  int h = 1;
};

// The total power of level i (from 1): SumPmax - (i - 1) * h.
inline double LevelPower(double sumPmax, int h, int i) {
  return StoreDouble(sumPmax - static_cast<long double>(static_cast<std::int64_t>(i - 1) * h));
}
inline double LevelPower(const LevelSearch& s, int i) {
  return LevelPower(s.plan.sumPmax, s.h, i);
}

// The split of step t of a level of power T: unit n takes C, units 1..n-1 take D.
inline void SplitAt(const LevelSearch& s, double T, std::int64_t t, double& C, double& D) {
  C = StoreDouble(s.pmax - static_cast<long double>((t - 1) * s.h));
  D = StoreDouble(static_cast<long double>(T) - C);
}

// Steps t on to the next valid split of the level (an invalid one is passed
// over). False when the level has no further split.
inline bool NextSplit(const LevelSearch& s, double T, std::int64_t& t, double& C, double& D) {
  for (;;) {
    ++t;
    SplitAt(s, T, t, C, D);
    if (C < 0 || D > s.plan.dmax) return false;
    if (C <= s.pmax && D >= 0 && static_cast<long double>(C) + static_cast<long double>(D) == T)
      return true;
  }
}

// Searches level i split by split, as the station's procedure states it:
// every split's total goes to SplitFlow, and every split at least as good as
// the best so far rewrites the level's entries and its row of SG_2.
// lookUp(C, D, A, B) gives A, the flow of units 1..n-1 at D, and B, the flow
// of unit n at C.
template <class LookUp>
void SearchLevel(const LevelSearch& s, int i, LookUp&& lookUp, ForwardArrays& arrays,
                 TextTable& SG_2) {
  const double T = LevelPower(s, i);
  arrays.StagePower[i - 1] = T;
  std::int64_t t = 0;
  double best = kStartingBest;
  for (int j = 1; j <= s.plan.slots; ++j) {
    double C = 0;
    double D = 0;
    if (!NextSplit(s, T, t, C, D)) break;

    double A = 0;
    double B = 0;
    lookUp(C, D, A, B);
    arrays.SplitFlow[j - 1] = StoreDouble(static_cast<long double>(B) + A);

    const double total = arrays.SplitFlow[j - 1];
    if (total <= best) {
      best = total;
      arrays.StageFlow[i - 1] = best;
      const bool tiedWithPrevious = j >= 2 && total == arrays.SplitFlow[j - 2] && C != 0;
      arrays.StageLoad[i - 1] =
          tiedWithPrevious ? StoreDouble(static_cast<long double>(C) + s.h) : C;
      arrays.StageKPD[i - 1] = StoreDouble(Efficiency(T, s.head, best));
      SG_2.SetCell(0, i + 1, NumberText(T));
      SG_2.SetCell(1, i + 1, NumberText(best));
      SG_2.SetCell(2, i + 1, NumberText(arrays.StageLoad[i - 1]));
      SG_2.SetCell(3, i + 1, FixedText(arrays.StageKPD[i - 1]));
    }
  }
}

}  // namespace hydro
