#include "tables/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tables/errors.h"

namespace hydro {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The exponent stops taking digits once it reaches this value; any digit left
// over makes the text invalid.
constexpr int kExponentDigitStop = 500;

bool Parse(std::string_view text, long double& value) {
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
  std::string digits;
  digits.reserve(intDigits.size() + fracDigits.size() + 24);
  digits.append(intDigits);
  digits.append(fracDigits);
  const size_t firstNonZero = digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos) {
    value = negative ? -0.0L : 0.0L;
    return true;
  }
  digits.erase(0, firstNonZero);
  const long long scale = static_cast<long long>(exponent) -
                          static_cast<long long>(fracDigits.size());
  digits += 'e';
  digits += std::to_string(scale);

  errno = 0;
  long double result = std::strtold(digits.c_str(), nullptr);
  if (std::isinf(result)) return false;  // beyond the extended range
  value = negative ? -result : result;
  return true;
}

struct Decimal {
  std::string digits;  // significant digits, no leading zero
  int exponent = 0;    // |x| = 0.d1 d2 ... * 10^exponent
};

// |x| rounded to 18 significant digits, an exact half going to even.
Decimal EighteenDigits(long double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(x));
  Decimal d;
  for (const char* p = buffer; *p && *p != 'e'; ++p)
    if (IsDigit(*p)) d.digits += *p;
  d.exponent = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
  return d;
}

// Keeps the first `keep` digits, rounding half up on the magnitude; a carry
// out of the first digit gives "1" one decade higher.
void RoundHalfUp(Decimal& d, int keep) {
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  if (static_cast<size_t>(keep) >= d.digits.size()) return;
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i >= 0) {
    ++d.digits[i];
  } else {
    d.digits.insert(d.digits.begin(), '1');
    d.digits.resize(keep > 0 ? keep : 1);
    ++d.exponent;
  }
}

void DropTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

std::string SpecialText(long double x) {
  if (std::isnan(x)) return "NAN";
  return x > 0 ? "INF" : "-INF";
}

std::string GeneralText(bool negative, const Decimal& d, int precision) {
  std::string text;
  if (negative) text += '-';
  const int X = d.exponent;
  const int count = static_cast<int>(d.digits.size());
  if (X >= -3 && X <= precision) {
    if (X <= 0) {
      text += '0';
      text += kDecimalSeparator;
      text.append(static_cast<size_t>(-X), '0');
      text += d.digits;
    } else {
      for (int k = 0; k < X; ++k) text += k < count ? d.digits[k] : '0';
      if (count > X) {
        text += kDecimalSeparator;
        text.append(d.digits, static_cast<size_t>(X));
      }
    }
    return text;
  }
  text += d.digits[0];
  if (count > 1) {
    text += kDecimalSeparator;
    text.append(d.digits, 1);
  }
  text += 'E';
  const int e = X - 1;
  if (e < 0) text += '-';
  text += std::to_string(e < 0 ? -e : e);
  return text;
}

}  // namespace

bool TryParseNumber(std::string_view text, long double& value) { return Parse(text, value); }

long double ParseNumber(std::string_view text) {
  long double value = 0;
  if (!Parse(text, value)) throw NotAFloat(text);
  return value;
}

std::string NumberText(long double x) {
  if (!std::isfinite(x)) return SpecialText(x);
  if (x == 0) return "0";
  Decimal d = EighteenDigits(x);
  RoundHalfUp(d, 15);
  DropTrailingZeros(d);
  if (d.digits.empty()) return "0";
  return GeneralText(x < 0, d, 15);
}

std::string FixedText(long double x) {
  if (!std::isfinite(x)) return SpecialText(x);
  if (x == 0) return "0,000";
  Decimal d = EighteenDigits(x);
  const int keep = d.exponent + 3 < 18 ? d.exponent + 3 : 18;
  RoundHalfUp(d, keep);
  DropTrailingZeros(d);
  if (d.digits.empty()) return "0,000";
  if (d.exponent > 18) return GeneralText(x < 0, d, 18);

  std::string text;
  if (x < 0) text += '-';
  const int X = d.exponent;
  const int count = static_cast<int>(d.digits.size());
  if (X <= 0) {
    text += '0';
  } else {
    for (int k = 0; k < X; ++k) text += k < count ? d.digits[k] : '0';
  }
  text += kDecimalSeparator;
  for (int k = 0; k < 3; ++k) {
    const int index = X + k;
    text += (index >= 0 && index < count) ? d.digits[index] : '0';
  }
  return text;
}

}  // namespace hydro
