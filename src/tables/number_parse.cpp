// Number texts to values: the digits as one integer scaled by one exact power
// where they fit, the general conversion of the C library otherwise.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tables/decimal_digits.h"
#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The exponent stops taking digits once it reaches this value; any digit left
// over makes the text invalid.
constexpr int kExponentDigitStop = 500;

// The value of the decimal digits (integer part, then fraction) times 10^scale.
long double Scaled(const std::string_view (&parts)[2], long long scale, bool negative) {
  const std::size_t total = parts[0].size() + parts[1].size();
  auto digitAt = [&](std::size_t k) {
    return k < parts[0].size() ? parts[0][k] : parts[1][k - parts[0].size()];
  };
  std::size_t first = 0;
  while (first < total && digitAt(first) == '0') ++first;
  if (first == total) return negative ? -0.0L : 0.0L;
  std::size_t last = total - 1;
  while (digitAt(last) == '0') --last;
  scale += static_cast<long long>(total - 1 - last);
  const std::size_t count = last - first + 1;

  long double result;
  if (count <= 19 && scale >= -kExactPowers && scale <= kExactPowers) {
    // Without the cost of a general conversion.
    std::uint64_t integer = 0;
    for (std::size_t k = first; k <= last; ++k)
      integer = integer * 10 + static_cast<std::uint64_t>(digitAt(k) - '0');
    result = ScaleExactly(integer, scale);
  } else {
    std::string text;
    text.reserve(count + 24);
    for (std::size_t k = first; k <= last; ++k) text += digitAt(k);
    text += 'e';
    text += std::to_string(scale);
    result = std::strtold(text.c_str(), nullptr);
  }
  return negative ? -result : result;
}

}  // namespace

bool TryParseNumber(std::string_view text, long double& value) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  const size_t intStart = i;
  while (i < n && IsDigit(text[i])) ++i;
  const std::string_view intDigits = text.substr(intStart, i - intStart);

  bool separator = false;
  std::string_view fracDigits;
  if (i < n && text[i] == kDecimalSeparator) {
    separator = true;
    ++i;
    const size_t fracStart = i;
    while (i < n && IsDigit(text[i])) ++i;
    fracDigits = text.substr(fracStart, i - fracStart);
  }
  if (intDigits.empty() && !separator && fracDigits.empty()) return false;

  long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    while (i < n && IsDigit(text[i]) && exponent < kExponentDigitStop) {
      exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (negativeExponent) exponent = -exponent;
  }

  while (i < n && text[i] == ' ') ++i;
  if (i != n) return false;

  // The digits form one integer scaled by 10^(exponent - fraction digits); the
  // result is the extended value nearest to that decimal number.
  std::string_view digits[2] = {intDigits, fracDigits};
  long long scale = static_cast<long long>(exponent) - static_cast<long long>(fracDigits.size());
  value = Scaled(digits, scale, negative);
  return !std::isinf(value);  // beyond the extended range: not a number
}

long double ParseNumber(std::string_view text) {
  long double value = 0;
  if (!TryParseNumber(text, value)) throw NotAFloat(text);
  return value;
}

}  // namespace hydro
