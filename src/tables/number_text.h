#pragma once

#include <limits>
#include <string>
#include <string_view>

static_assert(std::numeric_limits<long double>::digits == 64,
              "extended precision with a 64-bit mantissa is required");

namespace hydro {

// Number texts use the decimal comma and no thousands separators.
inline constexpr char kDecimalSeparator = ',';

// Text to an extended real; throws EConvertError with the whole text in its
// message. Blanks (the space only) may stand before and after the number.
long double ParseNumber(std::string_view text);

// Like ParseNumber, but gives false instead of throwing.
bool TryParseNumber(std::string_view text, long double& value);

// General format, 15 significant digits: "12,5", "0,0001", "1E-5", "1E15".
std::string NumberText(long double x);

// Fixed format with exactly three decimals: "87,250", "0,000", "-0,001".
std::string FixedText(long double x);

}  // namespace hydro
