#pragma once

#include <cstdint>
#include <vector>

#include "compute/common/parallel_for.h"

namespace hydro {

// Bounds over runs of consecutive entries of a sequence x[0..n): the least
// entry, and the least and the greatest step x[k+1] - x[k] inside the run.
// Kept as floats rounded outward (the least ones down, the greatest up), so
// every bound holds for the exact values. The entries are taken in blocks of
// kBlock: a run is its part of its first block (`tails_`), the blocks wholly
// inside it (two overlapping windows of a power-of-two count of blocks, from
// a sparse table over the blocks) and its part of its last block (`heads_`),
// so a sequence costs a few words an entry rather than one per window length.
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
  // not finite bounds nothing: its runs get -inf, -inf and +inf. The blocks
  // of long sequences are made side by side, as `sharing` allows.
  void Build(const double* x, std::int64_t n, std::int64_t longestRun,
             const WorkSharing& sharing = {});

  // Entries lo..hi, with kShortestRun <= hi - lo + 1 <= longestRun.
  Span Over(std::int64_t lo, std::int64_t hi) const {
    const std::int64_t first = lo >> kBlockShift;
    const std::int64_t last = hi >> kBlockShift;
    const Span& head = heads_[static_cast<std::size_t>(hi)];
    if (first == last) return head;  // lo starts the block
    Span span = Join(tails_[static_cast<std::size_t>(lo)], head);
    if (last - first >= 2) span = Join(span, Blocks(first + 1, last - 1));
    return span;
  }

  std::size_t Bytes() const;

 private:
  static constexpr int kBlockShift = 3;
  static constexpr std::int64_t kBlock = std::int64_t{1} << kBlockShift;

  static Span Join(const Span& x, const Span& y) {
    return {x.least < y.least ? x.least : y.least,
            x.leastStep < y.leastStep ? x.leastStep : y.leastStep,
            x.greatestStep > y.greatestStep ? x.greatestStep : y.greatestStep};
  }
  // Blocks first..last whole: their entries and the steps out of each entry.
  Span Blocks(std::int64_t first, std::int64_t last) const {
    const int level = 63 - __builtin_clzll(static_cast<unsigned long long>(last - first + 1));
    const std::vector<Span>& windows = levels_[static_cast<std::size_t>(level)];
    return Join(windows[static_cast<std::size_t>(first)],
                windows[static_cast<std::size_t>(last - (std::int64_t{1} << level) + 1)]);
  }

  // tails_[k]: entries k to the end of k's block and the steps out of each
  // (the step out of the block included); heads_[k]: entries from the start
  // of k's block to k and the steps between them.
  std::vector<Span> tails_;
  std::vector<Span> heads_;
  // levels_[j][b]: the window of 2^j blocks from block b.
  std::vector<std::vector<Span>> levels_;
};

}  // namespace hydro
