#include "tables/float_ops.h"

#include <cmath>
#include <string>

#include "tables/errors.h"

namespace hydro {

namespace float_errors {
void InvalidOp() {
  throw EInvalidOp(std::string(messages::kInvalidOp));
}
void ZeroDivide() {
  throw EZeroDivide(std::string(messages::kZeroDivide));
}
void Overflow() {
  throw EOverflow(std::string(messages::kOverflow));
}
}  // namespace float_errors

std::int64_t RoundHalfEven(long double x) {
  // nearbyint follows the current rounding mode, which is to nearest, ties to even.
  const long double r = std::nearbyint(x);
  if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) float_errors::InvalidOp();
  return static_cast<std::int64_t>(r);
}

}  // namespace hydro
