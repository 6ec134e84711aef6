#include "tables/float_ops.h"

#include <cmath>
#include <string>

#include "tables/errors.h"

namespace hydro {
namespace {

long double Checked(long double result, long double a, long double b) {
  if (std::isnan(result)) throw EInvalidOp(std::string(messages::kInvalidOp));
  if (std::isinf(result) && std::isfinite(a) && std::isfinite(b))
    throw EOverflow(std::string(messages::kOverflow));
  return result;
}

}  // namespace

long double CheckedAdd(long double a, long double b) { return Checked(a + b, a, b); }
long double CheckedSub(long double a, long double b) { return Checked(a - b, a, b); }
long double CheckedMul(long double a, long double b) { return Checked(a * b, a, b); }

long double CheckedDiv(long double a, long double b) {
  if (b == 0) {
    if (a == 0 || std::isnan(a)) throw EInvalidOp(std::string(messages::kInvalidOp));
    throw EZeroDivide(std::string(messages::kZeroDivide));
  }
  return Checked(a / b, a, b);
}

double StoreDouble(long double x) {
  const double d = static_cast<double>(x);
  if (std::isinf(d) && std::isfinite(x)) throw EOverflow(std::string(messages::kOverflow));
  return d;
}

std::int64_t RoundHalfEven(long double x) {
  // nearbyint follows the current rounding mode, which is to nearest, ties to even.
  const long double r = std::nearbyint(x);
  if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L))
    throw EInvalidOp(std::string(messages::kInvalidOp));
  return static_cast<std::int64_t>(r);
}

}  // namespace hydro
