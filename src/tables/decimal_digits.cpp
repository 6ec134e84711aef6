#include "tables/decimal_digits.h"

#include <bit>
#include <cmath>

namespace hydro {
namespace {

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

// 10^-2 ... 10^19 as doubles (those below 1 the nearest).
constexpr double kDoublePowersOfTen[] = {1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                         1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                         1e14, 1e15, 1e16, 1e17, 1e18, 1e19};

// Where a guessed decade X put the whole part of |x| * 10^(18 - X): -1 when
// below 18 figures (X is one too high), +1 when above, 0 when right.
template <class Whole>
int DecadeMiss(Whole whole) {
  if (whole < kPowersOfTen[kExactFigures - 1]) return -1;
  if (whole >= kPowersOfTen[kExactFigures]) return 1;
  return 0;
}

// Rounds a whole part and the rest below it (out of 2^shift) to the nearest,
// an exact half to even, into 18 figures at decade X.
template <class Rest>
DecimalDigits RoundedEighteen(std::uint64_t whole, Rest rest, int shift, int X) {
  const Rest half = static_cast<Rest>(1) << (shift - 1);
  DecimalDigits d{whole, kExactFigures, X};
  if (rest > half || (rest == half && (whole & 1) != 0)) ++d.integer;
  CarryIntoNewDecade(d);
  return d;
}

}  // namespace

// |x| = m * 2^e exactly, and m * 10^k * 2^e is rounded to an integer in 128
// bits: |x| ~ digits * 10^(X - 18) with 10^17 <= digits < 10^18.
bool ExactEighteenDigits(long double x, DecimalDigits& eighteen) {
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
  int X = static_cast<int>((static_cast<std::int64_t>(binaryExponent - 1) * 78913) >> 18) + 1;
  const WidePowers& powers = TenPowers();
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = kExactFigures - X;
    if (k < 0 || k > 38 || mBits + powers.bits[k] > 127) return false;
    const Wide product = static_cast<Wide>(m) * powers.value[k];
    Wide whole;
    Wide rest = 0;
    int shift = 0;
    if (e >= 0) {
      if (mBits + powers.bits[k] + e > 127) return false;
      whole = product << e;
    } else {
      shift = -e;
      if (shift > 126) return false;
      whole = product >> shift;
      rest = product - (whole << shift);
    }
    if (const int miss = DecadeMiss(whole); miss != 0) {
      X += miss;
      continue;
    }
    if (shift == 0) {
      eighteen = {static_cast<std::uint64_t>(whole), kExactFigures, X};
      return true;
    }
    eighteen = RoundedEighteen(static_cast<std::uint64_t>(whole), rest, shift, X);
    return true;
  }
  return false;
}

// |x| = m / 2^s exactly, and m * 10^(18 - X) fits in 128 bits, so the whole
// part of |x| * 10^(18 - X), 10^17 <= whole < 10^18, and the rest come out exact.
bool DoubleEighteenDigits(double magnitude, DecimalDigits& eighteen) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0 || biased >= 0x7FF) return false;  // 0, tiny, INF, NAN
  const std::uint64_t m = (bits & 0xFFFFFFFFFFFFFULL) | (1ULL << 52);
  const int s = 1075 - biased;  // |x| = m / 2^s
  if (s <= 0 || s > 127) return false;
  // 10^(X-1) <= |x| < 10^X: a guess from the binary exponent, one below or
  // right, set by the powers of ten as doubles; the exact test follows.
  int X = static_cast<int>((static_cast<std::int64_t>(biased - 1023) * 78913) >> 18) + 1;
  if (X >= -2 && X <= 19 && magnitude >= kDoublePowersOfTen[X + 2]) ++X;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = kExactFigures - X;
    if (k < 0 || k > 19) return false;
    const Wide product = static_cast<Wide>(m) * kPowersOfTen[k];
    if (s < 64) {
      // The usual magnitudes (from about 2^-12 up): the same steps in 64 bits.
      const auto high = static_cast<std::uint64_t>(product >> 64);
      const auto low = static_cast<std::uint64_t>(product);
      if ((high >> s) != 0) {  // 2^64 or more: beyond 10^18
        ++X;
        continue;
      }
      const std::uint64_t whole = (high << 1 << (63 - s)) | (low >> s);
      if (const int miss = DecadeMiss(whole); miss != 0) {
        X += miss;
        continue;
      }
      const std::uint64_t rest = low & ((std::uint64_t{1} << s) - 1);
      eighteen = RoundedEighteen(whole, rest, s, X);
      return true;
    }
    const Wide whole = product >> s;
    if (const int miss = DecadeMiss(whole); miss != 0) {
      X += miss;
      continue;
    }
    eighteen = RoundedEighteen(static_cast<std::uint64_t>(whole), product - (whole << s), s, X);
    return true;
  }
  return false;
}

std::uint64_t ThousandthsOfEighteen(const DecimalDigits& eighteen) {
  const int keep = eighteen.X + 3;  // figures up to the third decimal
  if (keep < 0) return 0;
  const int drop = kExactFigures - keep;
  std::uint64_t thousandths = eighteen.integer / kPowersOfTen[drop];
  if (drop > 0 && eighteen.integer % kPowersOfTen[drop] >= 5 * kPowersOfTen[drop - 1])
    ++thousandths;
  return thousandths;
}

}  // namespace hydro
