#pragma once

#include <cstdint>

namespace hydro {

// Checked arithmetic at extended precision. Division of a non-zero value by
// zero throws EZeroDivide, 0/0 and other invalid operations EInvalidOp, a
// result beyond the range EOverflow. Underflow and inexact results are not
// errors.
long double CheckedAdd(long double a, long double b);
long double CheckedSub(long double a, long double b);
long double CheckedMul(long double a, long double b);
long double CheckedDiv(long double a, long double b);

// Stores an extended value into a double, rounding to nearest (ties to even);
// a value beyond the double range throws EOverflow.
double StoreDouble(long double x);

// Nearest integer, an exact half going to the even one (2.5 -> 2, -2.5 -> -2);
// a value outside the 64-bit integer range throws EInvalidOp.
std::int64_t RoundHalfEven(long double x);

}  // namespace hydro
