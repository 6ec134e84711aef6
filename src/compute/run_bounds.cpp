#include "compute/run_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hydro {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The greatest float at most x, and the least at least x.
float FloatDown(long double x) {
  float f = static_cast<float>(x);
  if (static_cast<long double>(f) > x) f = std::nextafter(f, -kInfinity);
  return f;
}
float FloatUp(long double x) {
  float f = static_cast<float>(x);
  if (static_cast<long double>(f) < x) f = std::nextafter(f, kInfinity);
  return f;
}

RunBounds::Span Entry(double x) {
  if (!std::isfinite(x)) return {-kInfinity, -kInfinity, kInfinity};
  return {FloatDown(x), kInfinity, -kInfinity};  // a single entry has no step
}

// The step from `before` to `after`, bounded from below and from above.
RunBounds::Span Step(double before, double after) {
  if (!std::isfinite(before) || !std::isfinite(after)) return {0, -kInfinity, kInfinity};
  // The extended difference is within 2^-64 of the step, relatively; the
  // shift by 2^-60 puts the bounds on the safe side of it before rounding.
  const long double step = static_cast<long double>(after) - before;
  const long double slack = std::fabs(step) * 0x1p-60L;
  return {0, FloatDown(step - slack), FloatUp(step + slack)};
}

// Two neighbouring windows joined by the step between them.
RunBounds::Span Join(const RunBounds::Span& x, const RunBounds::Span& y,
                     const RunBounds::Span& step) {
  return {std::min(x.least, y.least), std::min({x.leastStep, y.leastStep, step.leastStep}),
          std::max({x.greatestStep, y.greatestStep, step.greatestStep})};
}

}  // namespace

void RunBounds::Build(const double* x, std::int64_t n, std::int64_t longestRun,
                      const WorkSharing& sharing) {
  // Sequences shorter than this are built in one piece: a thread would not pay.
  constexpr std::int64_t kLeastPiece = 4096;
  int top = kFirstLevel - 1;
  while (top + 1 < 62 && (std::int64_t{1} << (top + 1)) <= std::min(n, longestRun)) ++top;
  levels_.resize(static_cast<std::size_t>(std::max(0, top - kFirstLevel + 1)));
  if (top < kFirstLevel) return;
  for (int level = kFirstLevel; level <= top; ++level)
    levels_[level - kFirstLevel].resize(
        static_cast<std::size_t>(n - (std::int64_t{1} << level) + 1));

  const int pieces = n >= 2 * kLeastPiece ? kPieces : 1;
  const std::int64_t share = (n + pieces - 1) / pieces;
  ParallelFor(pieces, 1, sharing, [&](std::int64_t first, std::int64_t last) {
    for (auto piece = static_cast<int>(first); piece < last; ++piece)
      BuildPiece(x, n, top, piece * share, std::min(n, (piece + 1) * share), piece);
  });
}

void RunBounds::BuildPiece(const double* x, std::int64_t n, int top, std::int64_t begin,
                           std::int64_t end, int piece) {
  // The windows from entries begin..end - 1 reach 2^top - 1 entries further.
  const std::int64_t stop = std::min(n, end + (std::int64_t{1} << top));
  Scratch& scratch = scratch_[static_cast<std::size_t>(piece)];
  scratch.steps.resize(static_cast<std::size_t>(stop - begin));
  for (std::int64_t k = begin; k + 1 < stop; ++k) scratch.steps[k - begin] = Step(x[k], x[k + 1]);
  std::vector<Span>* below = &scratch.windows[0];
  below->resize(static_cast<std::size_t>(stop - begin));
  for (std::int64_t k = begin; k < stop; ++k) (*below)[k - begin] = Entry(x[k]);
  std::int64_t belowEnd = stop;  // the windows below run from begin to here
  for (int level = 1; level <= top; ++level) {
    const std::int64_t half = std::int64_t{1} << (level - 1);
    const std::int64_t windowsEnd = belowEnd - half;  // each joins two windows below
    if (windowsEnd <= begin) return;  // the levels from here hold no window of this piece
    std::vector<Span>* windows = &scratch.windows[level % 2];
    windows->resize(static_cast<std::size_t>(windowsEnd - begin));
    for (std::int64_t k = 0; k < windowsEnd - begin; ++k)
      (*windows)[k] = Join((*below)[k], (*below)[k + half], scratch.steps[k + half - 1]);
    if (level >= kFirstLevel) {
      std::vector<Span>& stored = levels_[level - kFirstLevel];
      const std::int64_t storedEnd = std::min<std::int64_t>(end, stored.size());
      if (storedEnd > begin)
        std::copy(windows->begin(), windows->begin() + (storedEnd - begin), stored.begin() + begin);
    }
    below = windows;
    belowEnd = windowsEnd;
  }
}

std::size_t RunBounds::Bytes() const {
  std::size_t bytes = 0;
  for (const Scratch& scratch : scratch_)
    bytes +=
        (scratch.windows[0].capacity() + scratch.windows[1].capacity() + scratch.steps.capacity()) *
        sizeof(Span);
  for (const std::vector<Span>& level : levels_) bytes += level.capacity() * sizeof(Span);
  return bytes;
}

}  // namespace hydro
