#pragma once

// The decimal digits of a number as one integer, and how the fast number texts
// get them. Every rounding of digits goes through CarryIntoNewDecade, every
// drop of trailing zeros through DropTrailingZeros.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace hydro {

// 10^0 ... 10^19.
inline constexpr std::uint64_t kPowersOfTen[] = {1ULL,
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

// 10^0 ... 10^27 are exact in the extended format (5^27 < 2^64).
inline constexpr int kExactPowers = 27;
inline constexpr auto kExactPowersOfTen = [] {
  std::array<long double, kExactPowers + 1> p{};
  p[0] = 1;
  for (int i = 1; i <= kExactPowers; ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// integer * 10^scale for |scale| <= 27: one exact integer and one exact
// power, so a single rounding and the nearest extended value.
inline long double ScaleExactly(std::uint64_t integer, long long scale) {
  const long double power = kExactPowersOfTen[scale < 0 ? -scale : scale];
  return scale < 0 ? static_cast<long double>(integer) / power
                   : static_cast<long double>(integer) * power;
}

// The significant figures that the number texts work with: 18 from the exact
// conversion, 15 shown by the general format.
inline constexpr int kExactFigures = 18;
inline constexpr int kShownFigures = 15;

// |x| ~ 0.d1 d2 ... d(count) * 10^X, the digits d1 ... d(count) as one integer:
// |x| ~ integer * 10^(X - count).
struct DecimalDigits {
  std::uint64_t integer = 0;
  int count = 0;
  int X = 0;
};

// After a rounding up to `count` digits: digits that reached 10^count carried
// into a new decade and become 10^(count - 1) one decade higher.
inline void CarryIntoNewDecade(DecimalDigits& d) {
  if (d.integer == kPowersOfTen[d.count]) {
    d.integer = kPowersOfTen[d.count - 1];
    ++d.X;
  }
}

namespace detail {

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
  constexpr std::uint64_t kPowerOfFive = kPowersOfTen[k] >> k;
  constexpr std::uint64_t kInverse = InverseOfPowerOfFive(k);
  if ((x & ((std::uint64_t{1} << k) - 1)) != 0) return false;
  const std::uint64_t quotient = (x >> k) * kInverse;
  if (quotient > ~std::uint64_t{0} / kPowerOfFive) return false;
  x = quotient;
  return true;
}

}  // namespace detail

// Drops the trailing zeros of digits of at most 15 figures (fewer than 16
// zeros), keeping the count.
inline void DropTrailingZeros(DecimalDigits& d) {
  if (detail::DivideByPowerOfTen<8>(d.integer)) d.count -= 8;
  if (detail::DivideByPowerOfTen<4>(d.integer)) d.count -= 4;
  if (detail::DivideByPowerOfTen<2>(d.integer)) d.count -= 2;
  if (detail::DivideByPowerOfTen<1>(d.integer)) d.count -= 1;
}

// The 15 figures the general format keeps of 18 (half up), trailing zeros
// dropped.
inline DecimalDigits ShownOfEighteen(const DecimalDigits& eighteen) {
  DecimalDigits d{(eighteen.integer + 500) / 1000, kShownFigures, eighteen.X};
  CarryIntoNewDecade(d);
  DropTrailingZeros(d);
  return d;
}

// The thousandths the fixed format keeps of 18 figures (half up), for X <= 15.
std::uint64_t ThousandthsOfEighteen(const DecimalDigits& eighteen);

// The integer nearest to x (an exact half to the even one), for |x| < 2^62,
// without a conversion instruction: adding 1.5 * 2^63 leaves a sum whose
// last mantissa bit is worth 1, so the sum is rounded to an integer and its
// mantissa holds that integer plus 1.5 * 2^63.
inline long double NearestInteger(long double x, std::int64_t& integer) {
  constexpr long double kShift = 0x1.8p63L;
  const long double shifted = x + kShift;
  std::uint64_t mantissa = 0;
  std::memcpy(&mantissa, &shifted, sizeof mantissa);
  integer = static_cast<std::int64_t>(mantissa - 0xC000000000000000ULL);
  return shifted - kShift;
}

// A whole number below 10^15 in magnitude keeps all its figures in the
// general format: its text is the integer. A double converts to an integer
// with one instruction; an extended value is rounded without the x87
// conversion, which changes the rounding mode twice.
inline bool WholeBelow1e15(double x, std::int64_t& whole) {
  if (!(x > -1e15 && x < 1e15)) return false;
  whole = static_cast<std::int64_t>(x);
  return static_cast<double>(whole) == x;
}
inline bool WholeBelow1e15(long double x, std::int64_t& whole) {
  if (!(x > -1e15L && x < 1e15L)) return false;
  return NearestInteger(x, whole) == x;
}

// |x| rounded to 18 figures (an exact half to even) by integer arithmetic, for
// a normal extended x; false where 128 bits do not hold the product, and the
// general conversion then gives the digits.
bool ExactEighteenDigits(long double x, DecimalDigits& eighteen);

// The same digits for a finite double, without the generality a double does
// not need; false outside 0.01 <= |x| < 2^52.
bool DoubleEighteenDigits(double magnitude, DecimalDigits& eighteen);

// The mantissa (64 bits, the leading one explicit) and the biased exponent
// (15 bits) of a normal extended value; false for 0, tiny values, INF and NAN.
inline bool DecodeExtended(long double x, std::uint64_t& mantissa, int& biased) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof x);
  std::uint16_t top = 0;
  std::memcpy(&mantissa, bytes, 8);
  std::memcpy(&top, bytes + 8, 2);
  biased = top & 0x7FFF;
  return biased != 0 && biased != 0x7FFF && (mantissa >> 63) != 0;
}

// The binary exponent E of a finite non-zero extended value, 2^(E-1) <= |x| < 2^E,
// and whether the value is normal.
inline bool BinaryExponent(long double x, int& E) {
  std::uint64_t m = 0;
  int biased = 0;
  if (!DecodeExtended(x, m, biased)) return false;
  E = biased - 16382;
  return true;
}

// The integer nearest to a non-negative `scaled` below 2^50, known to within
// 2^-15, or false when `scaled` lies within 0.001 of a half.
inline bool NearestWhole(long double scaled, std::uint64_t& whole) {
  std::int64_t integer = 0;
  const long double fraction = scaled - NearestInteger(scaled, integer);  // exact
  if (fraction > 0.499L || fraction < -0.499L) return false;
  whole = static_cast<std::uint64_t>(integer);
  return true;
}

// |x| to 15 figures as the general format rounds it, for 10^-13 <= |x| <
// 10^15: |x| * 10^(15 - X) is formed with one rounding (the power is exact),
// which puts it within 2^-14 of the exact product in [10^14, 10^15). The
// 18-figure rounding moves it by at most 0.0005 more, so when the product is
// not within 0.001 of a half, both roundings of the text end on the integer
// nearest to it. False otherwise; the exact conversion then decides.
inline bool FastFifteenDigits(long double magnitude, DecimalDigits& fifteen) {
  int E = 0;
  if (!BinaryExponent(magnitude, E)) return false;
  // 10^(X-1) <= |x| < 10^X; 78913 / 2^18 is log10(2) from below.
  int X = static_cast<int>((static_cast<std::int64_t>(E - 1) * 78913) >> 18) + 1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = kShownFigures - X;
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
    fifteen = {0, kShownFigures, X};
    if (!NearestWhole(scaled, fifteen.integer)) return false;
    CarryIntoNewDecade(fifteen);
    return true;
  }
  return false;
}

// The digits the general format shows for a finite non-zero x that is no
// whole number below 10^15, or false when only the reference conversion
// gives them. Inline, like the steps above it: the fast texts of extended
// values are made in a loop of the forward pass.
inline bool ShownDigits(long double x, DecimalDigits& shown) {
  if (FastFifteenDigits(std::fabs(x), shown)) {
    DropTrailingZeros(shown);
    return true;
  }
  DecimalDigits eighteen;
  if (!ExactEighteenDigits(x, eighteen)) return false;
  shown = ShownOfEighteen(eighteen);
  return true;
}

}  // namespace hydro
