#include "tables/number_text.h"

#include <algorithm>
#include <array>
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

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The exponent stops taking digits once it reaches this value; any digit left
// over makes the text invalid.
constexpr int kExponentDigitStop = 500;

// 10^0 ... 10^27 are exact in the extended format (5^27 < 2^64).
constexpr int kExactPowers = 27;
constexpr auto kExactPowersOfTen = [] {
  std::array<long double, kExactPowers + 1> p{};
  p[0] = 1;
  for (int i = 1; i <= kExactPowers; ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// integer * 10^scale for |scale| <= 27: one exact integer and one exact
// power, so a single rounding and the nearest extended value.
long double ScaleExactly(std::uint64_t integer, long long scale) {
  const long double power = kExactPowersOfTen[scale < 0 ? -scale : scale];
  return scale < 0 ? static_cast<long double>(integer) / power
                   : static_cast<long double>(integer) * power;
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
                                   std::chars_format::scientific, 17)
                         .ptr;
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

// The mantissa (64 bits, the leading one explicit) and the biased exponent
// (15 bits) of a normal extended value; false for 0, tiny values, INF and NAN.
bool DecodeExtended(long double x, std::uint64_t& mantissa, int& biased) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof x);
  std::uint16_t top = 0;
  std::memcpy(&mantissa, bytes, 8);
  std::memcpy(&top, bytes + 8, 2);
  biased = top & 0x7FFF;
  return biased != 0 && biased != 0x7FFF && (mantissa >> 63) != 0;
}

// |x| rounded to 18 significant digits (an exact half to even) by integer
// arithmetic: |x| = m * 2^e exactly, and m * 10^k * 2^e is rounded to an
// integer in 128 bits. |x| ~ digits * 10^(X - 18) with 10^17 <= digits < 10^18.
// False where 128 bits do not hold the product; the general conversion then
// gives the digits.
bool ExactEighteenDigits(long double x, std::uint64_t& digits, int& X) {
  std::uint64_t m = 0;
  int biased = 0;
  if (!DecodeExtended(x, m, biased)) return false;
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

// A number text made on the stack; the longest is a general text of an
// extended value, well below the capacity.
struct TextBuffer {
  char data[48];
  char* end = data;
  std::string_view View() const { return {data, static_cast<std::size_t>(end - data)}; }
  void Put(std::string_view text) { end = std::copy(text.begin(), text.end(), end); }
};

// The digits a text shows: |x| ~ 0.d1 d2 ... d(count) * 10^X, the digits as
// one integer without trailing zeros.
struct ShownDigits {
  std::uint64_t integer = 0;
  int count = 0;
  int X = 0;
};

// The binary exponent E of a finite non-zero extended value, 2^(E-1) <= |x| < 2^E,
// and whether the value is normal.
bool BinaryExponent(long double x, int& E) {
  std::uint64_t m = 0;
  int biased = 0;
  if (!DecodeExtended(x, m, biased)) return false;
  E = biased - 16382;
  return true;
}

// The integer nearest to x (an exact half to the even one), for |x| < 2^62,
// without a conversion instruction: adding 1.5 * 2^63 leaves a sum whose
// last mantissa bit is worth 1, so the sum is rounded to an integer and its
// mantissa holds that integer plus 1.5 * 2^63.
long double NearestInteger(long double x, std::int64_t& integer) {
  constexpr long double kShift = 0x1.8p63L;
  const long double shifted = x + kShift;
  std::uint64_t mantissa = 0;
  std::memcpy(&mantissa, &shifted, sizeof mantissa);
  integer = static_cast<std::int64_t>(mantissa - 0xC000000000000000ULL);
  return shifted - kShift;
}

// The integer nearest to a non-negative `scaled` below 2^50, known to within
// 2^-15, or false when `scaled` lies too close to a half to tell which way an
// exact rounding goes: within 0.001 of it, which covers both this
// conversion's rounding and the 18-digit rounding that NumberText and
// FixedText make first.
bool NearestWhole(long double scaled, std::uint64_t& whole) {
  std::int64_t integer = 0;
  const long double fraction = scaled - NearestInteger(scaled, integer);  // exact
  if (fraction > 0.499L || fraction < -0.499L) return false;
  whole = static_cast<std::uint64_t>(integer);
  return true;
}

// |x| to 15 significant digits as NumberText rounds it, for 10^-13 <= |x| <
// 10^15: |x| * 10^(15 - X) is formed with one rounding (the power is exact),
// which puts it within 2^-14 of the exact product in [10^14, 10^15). The
// 18-digit rounding moves it by at most 0.0005 more, so when the product is
// not within 0.001 of a half, both roundings of the text end on the integer
// nearest to it. False otherwise; the exact conversion then decides.
bool FastFifteenDigits(long double magnitude, std::uint64_t& fifteen, int& X) {
  int E = 0;
  if (!BinaryExponent(magnitude, E)) return false;
  // 10^(X-1) <= |x| < 10^X; 78913 / 2^18 is log10(2) from below.
  X = static_cast<int>((static_cast<std::int64_t>(E - 1) * 78913) >> 18) + 1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = 15 - X;
    if (k < 0 || k > kExactPowers) return false;
    const long double scaled = magnitude * kExactPowersOfTen[k];
    if (scaled >= 1e15L) {
      ++X;
      continue;
    }
    if (scaled < 1e14L) {
      --X;
      continue;
    }
    if (!NearestWhole(scaled, fifteen)) return false;
    if (fifteen == kPowers[15]) {  // rounded up into the next decade
      fifteen = kPowers[14];
      ++X;
    }
    return true;
  }
  return false;
}

// The digits NumberText shows for a finite non-zero x that is no whole number
// below 10^15, or false when only the general conversion gives them.
bool NumberDigits(long double x, ShownDigits& d) {
  std::uint64_t fifteen = 0;
  int X = 0;
  if (!FastFifteenDigits(std::fabs(x), fifteen, X)) {
    std::uint64_t digits = 0;
    if (!ExactEighteenDigits(x, digits, X)) return false;
    // Half up to 15 digits.
    fifteen = digits / 1000 + (digits % 1000 >= 500 ? 1 : 0);
    if (fifteen == kPowers[15]) {
      fifteen = kPowers[14];
      ++X;
    }
  }
  int count = 15;
  for (int zeros : {8, 4, 2, 1}) {
    if (fifteen % kPowers[zeros] == 0) {
      fifteen /= kPowers[zeros];
      count -= zeros;
    }
  }
  d = {fifteen, count, X};
  return true;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the `count` decimal digits of `digits` so that digit k (from the
// left, from 0) lands at out[k], or at out[k + 1] from k = gap on. Narrow
// stores only, exactly where the text goes: the text is read right after.
void PutDigitRun(char* out, std::uint64_t digits, int count, int gap) {
  int k = count;
  while (k >= 2) {
    const auto pair = static_cast<unsigned>(digits % 100);
    digits /= 100;
    k -= 2;
    out[k + (k >= gap ? 1 : 0)] = kDigitPairs[2 * pair];
    out[k + 1 + (k + 1 >= gap ? 1 : 0)] = kDigitPairs[2 * pair + 1];
  }
  if (k == 1) out[gap <= 0 ? 1 : 0] = static_cast<char>('0' + digits);
}

// The general format of the digits at p, returning the end: fixed notation
// for -3 <= X <= 15, scientific notation otherwise.
char* PutDigits(bool negative, const ShownDigits& d, char* p) {
  const int count = d.count;
  const int X = d.X;
  if (negative) *p++ = '-';
  if (X >= -3 && X <= 15) {
    if (X <= 0) {
      *p++ = '0';
      *p++ = kDecimalSeparator;
      for (int k = 0; k < -X; ++k) *p++ = '0';
      PutDigitRun(p, d.integer, count, count);
      return p + count;
    }
    if (count <= X) {  // a whole number, zeros past the last digit
      PutDigitRun(p, d.integer, count, count);
      p += count;
      for (int k = count; k < X; ++k) *p++ = '0';
      return p;
    }
    PutDigitRun(p, d.integer, count, X);
    p[X] = kDecimalSeparator;
    return p + count + 1;
  }
  PutDigitRun(p, d.integer, count, 1);
  if (count > 1) {
    p[1] = kDecimalSeparator;
    p += count + 1;
  } else {
    p += 1;
  }
  *p++ = 'E';
  const int e = X - 1;
  if (e < 0) *p++ = '-';
  return std::to_chars(p, p + 8, e < 0 ? -e : e).ptr;
}

// 10^-2 ... 10^19 as doubles (those below 1 the nearest).
constexpr double kDoublePowersOfTen[] = {1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                         1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                         1e14, 1e15, 1e16, 1e17, 1e18, 1e19};

// |x| of a finite double rounded to 18 significant digits, an exact half to
// even, by integer arithmetic: |x| = m / 2^s exactly, and m * 10^(18 - X) fits
// in 128 bits, so whole18 ~ |x| * 10^(18 - X) with 10^17 <= whole18 <= 10^18
// comes out exact. The same digits as ExactEighteenDigits, without the
// generality a double does not need. False outside 0.01 <= |x| < 2^52.
bool DoubleEighteenDigits(double magnitude, std::uint64_t& whole18, int& X) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0 || biased >= 0x7FF) return false;  // 0, tiny, INF, NAN
  const std::uint64_t m = (bits & 0xFFFFFFFFFFFFFULL) | (1ULL << 52);
  const int s = 1075 - biased;  // |x| = m / 2^s
  if (s <= 0 || s > 127) return false;
  // 10^(X-1) <= |x| < 10^X: a guess from the binary exponent, one below or
  // right, set by the powers of ten as doubles; the exact test follows.
  X = static_cast<int>((static_cast<std::int64_t>(biased - 1023) * 78913) >> 18) + 1;
  if (X >= -2 && X <= 19 && magnitude >= kDoublePowersOfTen[X + 2]) ++X;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = 18 - X;
    if (k < 0 || k > 19) return false;
    const Wide product = static_cast<Wide>(m) * kPowers[k];
    if (s < 64) {
      // The usual magnitudes (from about 2^-12 up): the same steps in 64 bits.
      const auto high = static_cast<std::uint64_t>(product >> 64);
      const auto low = static_cast<std::uint64_t>(product);
      if ((high >> s) != 0) {  // 2^64 or more: beyond 10^18
        ++X;
        continue;
      }
      const std::uint64_t whole = (high << 1 << (63 - s)) | (low >> s);
      if (whole < kPowers[17]) {
        --X;
        continue;
      }
      if (whole >= kPowers[18]) {
        ++X;
        continue;
      }
      const std::uint64_t rest = low & ((std::uint64_t{1} << s) - 1);
      const std::uint64_t half = std::uint64_t{1} << (s - 1);
      whole18 = whole + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0);
      if (whole18 == kPowers[18]) {
        whole18 = kPowers[17];
        ++X;
      }
      return true;
    }
    const Wide whole = product >> s;
    if (whole < kPowers[17]) {
      --X;
      continue;
    }
    if (whole >= kPowers[18]) {
      ++X;
      continue;
    }
    const Wide rest = product - (whole << s);
    const Wide half = static_cast<Wide>(1) << (s - 1);
    whole18 = static_cast<std::uint64_t>(whole);
    if (rest > half || (rest == half && (whole18 & 1) != 0)) ++whole18;
    if (whole18 == kPowers[18]) {  // the rounding carried into a new decade
      whole18 = kPowers[17];
      ++X;
    }
    return true;
  }
  return false;
}

// The inverse of 5^k modulo 2^64 (5^k is odd), by Newton's iteration.
constexpr std::uint64_t InverseOfPowerOfFive(int k) {
  std::uint64_t p = 1;
  for (int i = 0; i < k; ++i) p *= 5;
  std::uint64_t inverse = p;  // right in the lowest 3 bits
  for (int i = 0; i < 5; ++i) inverse *= 2 - p * inverse;
  return inverse;
}

// Divides x by 10^k when it is a multiple of it: x = 2^k * y with y a
// multiple of 5^k exactly when y times the inverse of 5^k, the quotient,
// is at most (2^64 - 1) / 5^k.
template <int k>
bool DivideByPowerOfTen(std::uint64_t& x) {
  constexpr std::uint64_t kPowerOfFive = kPowers[k] >> k;
  constexpr std::uint64_t kInverse = InverseOfPowerOfFive(k);
  if ((x & ((std::uint64_t{1} << k) - 1)) != 0) return false;
  const std::uint64_t quotient = (x >> k) * kInverse;
  if (quotient > ~std::uint64_t{0} / kPowerOfFive) return false;
  x = quotient;
  return true;
}

// The 15 digits NumberText keeps of 18 (half up), trailing zeros dropped.
ShownDigits FifteenOfEighteen(std::uint64_t whole18, int X) {
  std::uint64_t fifteen = (whole18 + 500) / 1000;
  if (fifteen == kPowers[15]) {
    fifteen = kPowers[14];
    ++X;
  }
  int count = 15;
  if (DivideByPowerOfTen<8>(fifteen)) count -= 8;
  if (DivideByPowerOfTen<4>(fifteen)) count -= 4;
  if (DivideByPowerOfTen<2>(fifteen)) count -= 2;
  if (DivideByPowerOfTen<1>(fifteen)) count -= 1;
  return {fifteen, count, X};
}

// ParseNumber of the text of the digits, computed from them as the parse
// would: one exact integer times or divided by one exact power. False when
// that does not apply (scales beyond 10^27, which doubles do not reach).
bool DigitsValue(bool negative, const ShownDigits& d, long double& value) {
  const long long scale = static_cast<long long>(d.X) - d.count;
  if (scale < -kExactPowers || scale > kExactPowers) return false;
  const long double magnitude = ScaleExactly(d.integer, scale);
  value = negative ? -magnitude : magnitude;
  return true;
}

// NumberText of a double by integer arithmetic, at most 23 bytes at `out`,
// and when `value` is given ParseNumber of that text. The length, or 0 where
// only the extended conversion gives the text.
std::size_t PutDoubleText(double x, char* out, long double* value) {
  if (std::fabs(x) < 1e15) {
    const auto whole = static_cast<std::int64_t>(x);
    if (static_cast<double>(whole) == x) {                  // its text is the integer
      if (value) *value = static_cast<long double>(whole);  // "0" reads as +0
      return static_cast<std::size_t>(std::to_chars(out, out + 17, whole).ptr - out);
    }
  }
  std::uint64_t whole18 = 0;
  int X = 0;
  if (!DoubleEighteenDigits(std::fabs(x), whole18, X)) return 0;
  const ShownDigits d = FifteenOfEighteen(whole18, X);
  if (value && !DigitsValue(x < 0, d, *value)) return 0;
  return static_cast<std::size_t>(PutDigits(x < 0, d, out) - out);
}

// NumberText of any extended value into `out`; when `value` is given, also
// ParseNumber of that text (false when it does not parse).
bool MakeExtendedText(long double x, TextBuffer& out, long double* value) {
  const auto asDouble = static_cast<double>(x);
  if (static_cast<long double>(asDouble) == x) {
    const std::size_t size = PutDoubleText(asDouble, out.end, value);
    if (size > 0) {
      out.end += size;
      return true;
    }
  }
  // A whole number below 10^15 keeps all its digits: its text is the integer.
  if (x > -1e15L && x < 1e15L) {
    std::int64_t whole = 0;
    if (NearestInteger(x, whole) == x) {
      out.end = std::to_chars(out.end, out.data + sizeof out.data, whole).ptr;
      if (value) *value = whole == 0 ? 0.0L : x;  // "0" reads as +0
      return true;
    }
  }
  ShownDigits d;
  if (std::isfinite(x) && NumberDigits(x, d)) {
    char* const start = out.end;
    out.end = PutDigits(x < 0, d, out.end);
    if (!value || DigitsValue(x < 0, d, *value)) return true;
    return Parse(std::string_view(start, static_cast<std::size_t>(out.end - start)), *value);
  }
  const std::string text = NumberTextGeneral(x);
  out.Put(text);
  return !value || Parse(text, *value);
}

// The thousandths FixedText keeps of 18 digits (half up) for X <= 15.
std::uint64_t ThousandthsOfEighteen(std::uint64_t digits, int X) {
  const int keep = X + 3;  // digits up to the third decimal
  if (keep < 0) return 0;
  const int drop = 18 - keep;
  std::uint64_t thousandths = digits / kPowers[drop];
  if (drop > 0 && digits % kPowers[drop] >= 5 * kPowers[drop - 1]) ++thousandths;
  return thousandths;
}

// FixedText of thousandths below 10^18 at p, returning the end.
char* PutThousandths(bool negative, std::uint64_t thousandths, char* p) {
  if (thousandths == 0) {
    std::memcpy(p, "0,000", 5);
    return p + 5;
  }
  if (negative) *p++ = '-';
  p = std::to_chars(p, p + 16, thousandths / 1000).ptr;
  *p = kDecimalSeparator;
  PutDigitRun(p + 1, thousandths % 1000, 3, 3);
  return p + 4;
}

// FixedText of a double by integer arithmetic, at most 23 bytes at `out`: the
// length, or 0 where only the extended conversion gives the text.
std::size_t PutDoubleFixedText(double x, char* out) {
  std::uint64_t whole18 = 0;
  int X = 0;
  if (!DoubleEighteenDigits(std::fabs(x), whole18, X) || X > 15) return 0;
  return static_cast<std::size_t>(PutThousandths(x < 0, ThousandthsOfEighteen(whole18, X), out) -
                                  out);
}

void MakeExtendedFixedText(long double x, TextBuffer& out) {
  const auto asDouble = static_cast<double>(x);
  if (static_cast<long double>(asDouble) == x) {
    const std::size_t size = PutDoubleFixedText(asDouble, out.end);
    if (size > 0) {
      out.end += size;
      return;
    }
  }
  // Below 10^12 the thousandths come from one exact scaling, like the digits
  // of FastFifteenDigits: |x| * 1000 lies within 2^-14 of the exact product,
  // and the 18-digit rounding moves it by at most 0.0005.
  std::uint64_t thousandths = 0;
  const long double magnitude = std::fabs(x);
  if (!(magnitude < 1e12L) || !NearestWhole(magnitude * 1000, thousandths)) {
    std::uint64_t digits = 0;
    int X = 0;
    // Up to 10^15 the text has at most 18 digits and no exponent.
    if (!ExactEighteenDigits(x, digits, X) || X > 15) {
      out.Put(FixedTextGeneral(x));
      return;
    }
    thousandths = ThousandthsOfEighteen(digits, X);
  }
  out.end = PutThousandths(x < 0, thousandths, out.end);
}

}  // namespace

bool TryParseNumber(std::string_view text, long double& value) {
  return Parse(text, value);
}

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
  TextBuffer out;
  MakeExtendedText(x, out, nullptr);
  return std::string(out.View());
}

std::string FixedText(long double x) {
  TextBuffer out;
  MakeExtendedFixedText(x, out);
  return std::string(out.View());
}

bool WriteNumberText(double x, CellText& text, long double& value) {
  text.Compose([&](char* bytes) { return PutDoubleText(x, bytes, &value); });
  if (!text.Empty()) return true;
  TextBuffer out;
  const bool parsed = MakeExtendedText(x, out, &value);
  text = out.View();
  return parsed;
}

bool WriteNumberText(long double x, CellText& text, long double& value) {
  TextBuffer out;
  const bool parsed = MakeExtendedText(x, out, &value);
  text = out.View();
  return parsed;
}

void WriteNumberText(double x, CellText& text) {
  text.Compose([&](char* bytes) { return PutDoubleText(x, bytes, nullptr); });
  if (!text.Empty()) return;
  TextBuffer out;
  MakeExtendedText(x, out, nullptr);
  text = out.View();
}

void WriteFixedText(double x, CellText& text) {
  text.Compose([&](char* bytes) { return PutDoubleFixedText(x, bytes); });
  if (!text.Empty()) return;
  TextBuffer out;
  MakeExtendedFixedText(x, out);
  text = out.View();
}

CellText NumberCell(long double x) {
  TextBuffer out;
  MakeExtendedText(x, out, nullptr);
  return CellText(out.View());
}

CellText NumberCell(double x) {
  CellText text;
  WriteNumberText(x, text);
  return text;
}

CellText FixedCell(long double x) {
  TextBuffer out;
  MakeExtendedFixedText(x, out);
  return CellText(out.View());
}

CellText FixedCell(double x) {
  CellText text;
  WriteFixedText(x, text);
  return text;
}

bool NumberTextValue(long double x, long double& value) {
  TextBuffer out;
  return MakeExtendedText(x, out, &value);
}

bool NumberTextValue(double x, long double& value) {
  if (std::fabs(x) < 1e15) {
    const auto whole = static_cast<std::int64_t>(x);
    if (static_cast<double>(whole) == x) {
      value = static_cast<long double>(whole);  // "0" reads as +0
      return true;
    }
  }
  std::uint64_t whole18 = 0;
  int X = 0;
  if (DoubleEighteenDigits(std::fabs(x), whole18, X) &&
      DigitsValue(x < 0, FifteenOfEighteen(whole18, X), value))
    return true;
  return NumberTextValue(static_cast<long double>(x), value);
}

}  // namespace hydro
