#include "tables/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tables/errors.h"
#include "tables/number_text_general.h"

namespace hydro {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The exponent stops taking digits once it reaches this value; any digit left
// over makes the text invalid.
constexpr int kExponentDigitStop = 500;

// 10^0 ... 10^27 are exact in the extended format (5^27 < 2^64).
constexpr int kExactPowers = 27;
const long double* ExactPowersOfTen() {
  static const auto table = [] {
    static long double p[kExactPowers + 1];
    p[0] = 1;
    for (int i = 1; i <= kExactPowers; ++i) p[i] = p[i - 1] * 10;
    return p;
  }();
  return table;
}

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
    // One exact integer and one exact power: a single rounding, so the
    // nearest extended value, without the cost of a general conversion.
    std::uint64_t integer = 0;
    for (std::size_t k = first; k <= last; ++k)
      integer = integer * 10 + static_cast<std::uint64_t>(digitAt(k) - '0');
    const long double power = ExactPowersOfTen()[scale < 0 ? -scale : scale];
    result = scale < 0 ? static_cast<long double>(integer) / power
                       : static_cast<long double>(integer) * power;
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
  std::string_view digits[2] = {intDigits, fracDigits};
  long long scale = static_cast<long long>(exponent) - static_cast<long long>(fracDigits.size());
  value = Scaled(digits, scale, negative);
  return !std::isinf(value);  // beyond the extended range: not a number
}

struct Decimal {
  std::string digits;  // significant digits, no leading zero
  int exponent = 0;    // |x| = 0.d1 d2 ... * 10^exponent
};

// |x| rounded to 18 significant digits, an exact half going to even.
Decimal EighteenDigits(long double x) {
  char buffer[64];
  const long double magnitude = std::fabs(x);
  const double asDouble = static_cast<double>(magnitude);
  if (static_cast<long double>(asDouble) == magnitude) {
    // Exactly a double: the same digits, from a much faster conversion.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, asDouble,
                                   std::chars_format::scientific, 17).ptr;
    *end = '\0';
  } else {
    std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
  }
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

constexpr std::uint64_t kPowers[] = {1ULL,
                                     10ULL,
                                     100ULL,
                                     1000ULL,
                                     10000ULL,
                                     100000ULL,
                                     1000000ULL,
                                     10000000ULL,
                                     100000000ULL,
                                     1000000000ULL,
                                     10000000000ULL,
                                     100000000000ULL,
                                     1000000000000ULL,
                                     10000000000000ULL,
                                     100000000000000ULL,
                                     1000000000000000ULL,
                                     10000000000000000ULL,
                                     100000000000000000ULL,
                                     1000000000000000000ULL,
                                     10000000000000000000ULL};

using Wide = unsigned __int128;

// 10^k for k = 0 ... 38, and the number of bits each takes.
struct WidePowers {
  Wide value[39];
  int bits[39];
  WidePowers() {
    Wide p = 1;
    for (int k = 0; k < 39; ++k) {
      value[k] = p;
      int b = 0;
      for (Wide q = p; q != 0; q >>= 1) ++b;
      bits[k] = b;
      p *= 10;
    }
  }
};
const WidePowers& TenPowers() {
  static const WidePowers powers;
  return powers;
}

// |x| rounded to 18 significant digits (an exact half to even) by integer
// arithmetic: |x| = m * 2^e exactly, and m * 10^k * 2^e is rounded to an
// integer in 128 bits. |x| ~ digits * 10^(X - 18) with 10^17 <= digits < 10^18.
// False where 128 bits do not hold the product; the general conversion then
// gives the digits.
bool ExactEighteenDigits(long double x, std::uint64_t& digits, int& X) {
  // The extended format: 64 mantissa bits with the leading bit explicit, then
  // 15 exponent bits and the sign.
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof x);
  std::uint64_t m = 0;
  std::uint16_t top = 0;
  std::memcpy(&m, bytes, 8);
  std::memcpy(&top, bytes + 8, 2);
  const int biased = top & 0x7FFF;
  if (biased == 0 || biased == 0x7FFF || (m >> 63) == 0) return false;  // 0, tiny, INF, NAN
  const int binaryExponent = biased - 16383 + 1;  // |x| = 0.1m (binary) * 2^binaryExponent
  int e = binaryExponent - 64;
  const int zeros = std::countr_zero(m);
  m >>= zeros;
  e += zeros;
  const int mBits = 64 - std::countl_zero(m);
  // 10^(X-1) <= |x| < 10^X; first guess from the binary exponent (78913 / 2^18
  // is log10(2) from below).
  X = static_cast<int>((static_cast<std::int64_t>(binaryExponent - 1) * 78913) >> 18) + 1;
  const WidePowers& powers = TenPowers();
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = 18 - X;
    if (k < 0 || k > 38 || mBits + powers.bits[k] > 127) return false;
    const Wide product = static_cast<Wide>(m) * powers.value[k];
    Wide whole;
    bool roundUp = false;
    if (e >= 0) {
      if (mBits + powers.bits[k] + e > 127) return false;
      whole = product << e;
    } else {
      const int shift = -e;
      if (shift > 126) return false;
      whole = product >> shift;
      const Wide rest = product - (whole << shift);
      const Wide half = static_cast<Wide>(1) << (shift - 1);
      roundUp = rest > half || (rest == half && (whole & 1) != 0);
    }
    if (whole < kPowers[17]) {
      --X;
      continue;
    }
    if (whole >= kPowers[18]) {
      ++X;
      continue;
    }
    digits = static_cast<std::uint64_t>(whole) + (roundUp ? 1 : 0);
    if (digits == kPowers[18]) {  // the rounding carried into a new decade
      digits = kPowers[17];
      ++X;
    }
    return true;
  }
  return false;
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

std::string NumberTextGeneral(long double x) {
  if (!std::isfinite(x)) return SpecialText(x);
  if (x == 0) return "0";
  Decimal d = EighteenDigits(x);
  RoundHalfUp(d, 15);
  DropTrailingZeros(d);
  if (d.digits.empty()) return "0";
  return GeneralText(x < 0, d, 15);
}

std::string FixedTextGeneral(long double x) {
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

std::string NumberText(long double x) {
  // A whole number below 10^15 keeps all its digits: its text is the integer.
  if (x > -1e15L && x < 1e15L && x != 0) {
    const auto whole = static_cast<std::int64_t>(x);
    if (static_cast<long double>(whole) == x) {
      char buffer[24];
      return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, whole).ptr);
    }
  }
  std::uint64_t digits = 0;
  int X = 0;
  if (!ExactEighteenDigits(x, digits, X)) return NumberTextGeneral(x);
  // Half up to 15 digits, trailing zeros dropped.
  std::uint64_t fifteen = digits / 1000 + (digits % 1000 >= 500 ? 1 : 0);
  if (fifteen == kPowers[15]) {
    fifteen = kPowers[14];
    ++X;
  }
  char d[16];
  std::to_chars(d, d + 15, fifteen);
  int count = 15;
  while (d[count - 1] == '0') --count;

  char buffer[40];
  char* p = buffer;
  if (x < 0) *p++ = '-';
  if (X >= -3 && X <= 15) {
    if (X <= 0) {
      *p++ = '0';
      *p++ = kDecimalSeparator;
      for (int k = 0; k < -X; ++k) *p++ = '0';
      p = std::copy(d, d + count, p);
    } else {
      for (int k = 0; k < X; ++k) *p++ = k < count ? d[k] : '0';
      if (count > X) {
        *p++ = kDecimalSeparator;
        p = std::copy(d + X, d + count, p);
      }
    }
  } else {
    *p++ = d[0];
    if (count > 1) {
      *p++ = kDecimalSeparator;
      p = std::copy(d + 1, d + count, p);
    }
    *p++ = 'E';
    const int e = X - 1;
    if (e < 0) *p++ = '-';
    p = std::to_chars(p, buffer + sizeof buffer, e < 0 ? -e : e).ptr;
  }
  return std::string(buffer, p);
}

std::string FixedText(long double x) {
  std::uint64_t digits = 0;
  int X = 0;
  // Up to 10^15 the text has at most 18 digits and no exponent.
  if (!ExactEighteenDigits(x, digits, X) || X > 15) return FixedTextGeneral(x);
  const int keep = X + 3;  // digits up to the third decimal
  std::uint64_t thousandths = 0;
  if (keep >= 0) {
    const int drop = 18 - keep;
    thousandths = digits / kPowers[drop];
    if (drop > 0 && digits % kPowers[drop] >= 5 * kPowers[drop - 1]) ++thousandths;
  }
  if (thousandths == 0) return "0,000";
  char buffer[32];
  char* p = buffer;
  if (x < 0) *p++ = '-';
  p = std::to_chars(p, buffer + sizeof buffer, thousandths / 1000).ptr;
  *p++ = kDecimalSeparator;
  const auto decimals = static_cast<unsigned>(thousandths % 1000);
  *p++ = static_cast<char>('0' + decimals / 100);
  *p++ = static_cast<char>('0' + decimals / 10 % 10);
  *p++ = static_cast<char>('0' + decimals % 10);
  return std::string(buffer, p);
}

}  // namespace hydro
