#pragma once

#include <cmath>
#include <cstdint>

namespace hydro {

namespace float_errors {
// The errors of the checked operations, thrown out of line so that the checks
// stay small enough to inline.
[[noreturn]] void InvalidOp();
[[noreturn]] void ZeroDivide();
[[noreturn]] void Overflow();

inline long double Checked(long double result, long double a, long double b) {
  if (std::isnan(result)) InvalidOp();
  if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) Overflow();
  return result;
}
}  // namespace float_errors

// Checked arithmetic at extended precision. Division of a non-zero value by
// zero throws EZeroDivide, 0/0 and other invalid operations EInvalidOp, a
// result beyond the range EOverflow. Underflow and inexact results are not
// errors.
inline long double CheckedAdd(long double a, long double b) {
  return float_errors::Checked(a + b, a, b);
}
inline long double CheckedSub(long double a, long double b) {
  return float_errors::Checked(a - b, a, b);
}
inline long double CheckedMul(long double a, long double b) {
  return float_errors::Checked(a * b, a, b);
}
inline long double CheckedDiv(long double a, long double b) {
  if (b == 0) {
    if (a == 0 || std::isnan(a)) float_errors::InvalidOp();
    float_errors::ZeroDivide();
  }
  return float_errors::Checked(a / b, a, b);
}

// Stores an extended value into a double, rounding to nearest (ties to even);
// a value beyond the double range throws EOverflow.
inline double StoreDouble(long double x) {
  const double d = static_cast<double>(x);
  if (std::isinf(d) && std::isfinite(x)) float_errors::Overflow();
  return d;
}

// Whether x is a whole number smaller in size than `bound` (NaN is not).
inline bool IsWholeBelow(long double x, long double bound) {
  return std::fabs(x) < bound && std::trunc(x) == x;
}

// Nearest integer, an exact half going to the even one (2.5 -> 2, -2.5 -> -2);
// a value outside the 64-bit integer range throws EInvalidOp.
std::int64_t RoundHalfEven(long double x);

}  // namespace hydro
