#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "compute/parallel_for.h"

namespace hydro {

// Bounds over runs of consecutive entries of a sequence x[0..n): the least
// entry, and the least and the greatest step x[k+1] - x[k] inside the run.
// Kept as floats rounded outward (the least ones down, the greatest up), so
// every bound holds for the exact values; a run's bounds come from two
// overlapping windows of a power-of-two length (a sparse table).
class RunBounds {
 public:
  // Runs asked about hold at least this many entries; shorter ones are summed.
  static constexpr int kShortestRun = 8;

  struct Span {
    float least = 0;
    float leastStep = 0;
    float greatestStep = 0;
  };

  // Tables for runs of up to `longestRun` entries of x[0..n). An entry that is
  // not finite bounds nothing: its runs get -inf, -inf and +inf. Long
  // sequences are built in two pieces side by side, as `sharing` allows.
  void Build(const double* x, std::int64_t n, std::int64_t longestRun,
             const WorkSharing& sharing = {});

  // Entries lo..hi, with kShortestRun <= hi - lo + 1 <= longestRun.
  Span Over(std::int64_t lo, std::int64_t hi) const {
    const int level = 63 - __builtin_clzll(static_cast<unsigned long long>(hi - lo + 1));
    const std::vector<Span>& windows = levels_[level - kFirstLevel];
    const Span& x = windows[static_cast<std::size_t>(lo)];
    const Span& y = windows[static_cast<std::size_t>(hi - (std::int64_t{1} << level) + 1)];
    return {x.least < y.least ? x.least : y.least,
            x.leastStep < y.leastStep ? x.leastStep : y.leastStep,
            x.greatestStep > y.greatestStep ? x.greatestStep : y.greatestStep};
  }

  std::size_t Bytes() const;

 private:
  static constexpr int kFirstLevel = 3;  // windows of 2^3 = kShortestRun entries
  static constexpr int kPieces = 2;

  // The windows from entries begin..end - 1 of every level; a piece works on
  // copies of the windows past its end that it needs.
  void BuildPiece(const double* x, std::int64_t n, int top, std::int64_t begin, std::int64_t end,
                  int piece);

  // levels_[j - kFirstLevel][k]: the window of 2^j entries from k.
  std::vector<std::vector<Span>> levels_;
  // A piece's working windows of two levels, and its steps (steps[k]: from
  // entry k to k + 1), counted from its first entry.
  struct Scratch {
    std::vector<Span> windows[2];
    std::vector<Span> steps;
  };
  std::array<Scratch, kPieces> scratch_;
};

}  // namespace hydro
