#include "compute/pass/run_bounds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace hydro {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The float next below f (f not -inf), and the one next above (f not +inf).
float NextDown(float f) {
  const auto bits = std::bit_cast<std::uint32_t>(f);
  if (f == 0) return -std::numeric_limits<float>::denorm_min();
  return std::bit_cast<float>(f > 0 ? bits - 1 : bits + 1);
}
float NextUp(float f) {
  return -NextDown(-f);
}

// The greatest float at most x, and the least at least x.
float FloatDown(double x) {
  const auto f = static_cast<float>(x);
  return static_cast<double>(f) > x ? NextDown(f) : f;
}
float FloatUp(double x) {
  const auto f = static_cast<float>(x);
  return static_cast<double>(f) < x ? NextUp(f) : f;
}

RunBounds::Span Entry(double x) {
  if (!std::isfinite(x)) return {-kInfinity, -kInfinity, kInfinity};
  return {FloatDown(x), kInfinity, -kInfinity};  // a single entry has no step
}

// The step from `before` to `after`, bounded from below and from above (it
// holds no entry).
RunBounds::Span Step(double before, double after) {
  const double step = after - before;
  if (!std::isfinite(step)) return {kInfinity, -kInfinity, kInfinity};
  // The rounded difference is within 2^-53 of the step, relatively, and the
  // shift by it each way rounds by half as much again: a shift by 2^-50 (and
  // the least double, where it would underflow) puts the bounds on the safe
  // side before they are rounded outward to floats.
  const double slack = std::fabs(step) * 0x1p-50 + std::numeric_limits<double>::denorm_min();
  return {kInfinity, FloatDown(step - slack), FloatUp(step + slack)};
}

}  // namespace

void RunBounds::Build(const double* x, std::int64_t n, std::int64_t longestRun,
                      const WorkSharing& sharing) {
  // Sequences shorter than this are taken on one thread: a second would not
  // pay for its start.
  constexpr std::int64_t kLeastBlocksApart = 1024;
  const std::int64_t blocks = (n + kBlock - 1) / kBlock;
  // A run of longestRun entries holds at most this many whole blocks.
  const std::int64_t widest = std::max<std::int64_t>(1, std::min(blocks, longestRun / kBlock));
  int top = 0;
  while (top + 1 < 62 && (std::int64_t{1} << (top + 1)) <= widest) ++top;
  tails_.resize(static_cast<std::size_t>(n));
  heads_.resize(static_cast<std::size_t>(n));
  levels_.resize(static_cast<std::size_t>(top) + 1);
  std::vector<Span>& whole = levels_[0];
  whole.resize(static_cast<std::size_t>(blocks));
  ParallelFor(
      blocks, sharing.Grain(kLeastBlocksApart), sharing,
      [&](std::int64_t first, std::int64_t last) {
        for (std::int64_t b = first; b < last; ++b) {
          const std::int64_t begin = b * kBlock;
          const auto size = static_cast<int>(std::min(n, begin + kBlock) - begin);
          // The entries of the block, and the steps out of each.
          Span entries[kBlock];
          Span steps[kBlock];
          for (int j = 0; j < size; ++j) {
            const std::int64_t k = begin + j;
            entries[j] = Entry(x[k]);
            steps[j] = k + 1 < n ? Step(x[k], x[k + 1]) : Span{kInfinity, kInfinity, -kInfinity};
          }
          Span* heads = &heads_[static_cast<std::size_t>(begin)];
          Span* tails = &tails_[static_cast<std::size_t>(begin)];
          heads[0] = entries[0];
          for (int j = 1; j < size; ++j)
            heads[j] = Join(Join(heads[j - 1], steps[j - 1]), entries[j]);
          tails[size - 1] = Join(entries[size - 1], steps[size - 1]);
          for (int j = size - 2; j >= 0; --j)
            tails[j] = Join(Join(tails[j + 1], steps[j]), entries[j]);
          whole[static_cast<std::size_t>(b)] = tails[0];
        }
      });
  for (int level = 1; level <= top; ++level) {
    const std::int64_t half = std::int64_t{1} << (level - 1);
    const std::vector<Span>& below = levels_[static_cast<std::size_t>(level) - 1];
    std::vector<Span>& windows = levels_[static_cast<std::size_t>(level)];
    windows.resize(static_cast<std::size_t>(blocks - 2 * half + 1));
    for (std::size_t b = 0; b < windows.size(); ++b) windows[b] = Join(below[b], below[b + half]);
  }
}

std::size_t RunBounds::Bytes() const {
  std::size_t bytes = (tails_.capacity() + heads_.capacity()) * sizeof(Span);
  for (const std::vector<Span>& level : levels_) bytes += level.capacity() * sizeof(Span);
  return bytes;
}

}  // namespace hydro
