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

void RunBounds::Build(const double* x, std::int64_t n, std::int64_t longestRun) {
  int top = kFirstLevel - 1;
  while (top + 1 < 62 && (std::int64_t{1} << (top + 1)) <= std::min(n, longestRun)) ++top;
  levels_.resize(static_cast<std::size_t>(std::max(0, top - kFirstLevel + 1)));
  if (top < kFirstLevel) return;

  steps_.resize(static_cast<std::size_t>(n - 1));
  for (std::int64_t k = 0; k + 1 < n; ++k) steps_[k] = Step(x[k], x[k + 1]);
  std::vector<Span>* below = &scratch_[0];
  below->resize(static_cast<std::size_t>(n));
  for (std::int64_t k = 0; k < n; ++k) (*below)[k] = Entry(x[k]);
  for (int level = 1; level <= top; ++level) {
    const std::int64_t half = std::int64_t{1} << (level - 1);
    const std::int64_t count = n - 2 * half + 1;
    std::vector<Span>* windows =
        level >= kFirstLevel ? &levels_[level - kFirstLevel] : &scratch_[level % 2];
    windows->resize(static_cast<std::size_t>(count));
    for (std::int64_t k = 0; k < count; ++k)
      (*windows)[k] = Join((*below)[k], (*below)[k + half], steps_[k + half - 1]);
    below = windows;
  }
}

std::size_t RunBounds::Bytes() const {
  std::size_t bytes =
      (scratch_[0].capacity() + scratch_[1].capacity() + steps_.capacity()) * sizeof(Span);
  for (const std::vector<Span>& level : levels_) bytes += level.capacity() * sizeof(Span);
  return bytes;
}

}  // namespace hydro
