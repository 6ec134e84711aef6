#pragma once

namespace hydro {

// The total of a split: the extended sum of two flows, rounded once to a
// double (not the double sum, which can differ in the last bit).
inline double SplitTotal(double b, double a) {
  return static_cast<double>(static_cast<long double>(b) + a);
}

struct LeastSplit {
  int slot = -1;  // -1 when no total is at most the ceiling
  double total = 0;
};

// The last slot m of 0..count-1 whose total SplitTotal(b[m], a[m]) is least,
// among totals at most `ceiling`: where a search that keeps every total at
// most the best so far (starting from `ceiling`) ends. No total may overflow.
LeastSplit FindLeastSplit(const double* b, const double* a, int count, double ceiling);

}  // namespace hydro
