#include "compute/pass/least_split.h"

#include <immintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace hydro {
namespace {

// Every total lies next to its double sum b[m] + a[m]: both are one of the
// two doubles around the exact sum. So the least total is at most the double
// after the least double sum, and every slot holding it has a double sum at
// most one double above that: only those slots need their total.

struct Search {
  const double* b;
  const double* a;
  double best;
  int slot = -1;

  void Consider(int m) {
    const double total = SplitTotal(b[m], a[m]);
    if (total <= best) {
      best = total;
      slot = m;
    }
  }
};

// The next double above x, as std::nextafter(x, +infinity) gives it.
double NextUp(double x) {
  if (!(x < std::numeric_limits<double>::infinity())) return x;
  if (x == 0) return std::numeric_limits<double>::denorm_min();
  const auto bits = std::bit_cast<std::uint64_t>(x);
  return std::bit_cast<double>(x > 0 ? bits + 1 : bits - 1);
}

double Bound(double leastSum) {
  return NextUp(NextUp(leastSum));
}

// Whether every sum is +infinity (a level no allowed split reaches) while only
// finite totals may be taken: then no slot needs its total.
bool NothingTaken(const Search& s, double leastSum) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  return leastSum == kInfinity && s.best < kInfinity;
}

// For processors without AVX2: two lanes at a time take about half the time
// of plain loops (0.6 against 1.2 ns a split, measured with AVX2 left unused).
void SearchSse2(Search& s, int count) {
  const double* b = s.b;
  const double* a = s.a;
  __m128d least0 = _mm_set1_pd(std::numeric_limits<double>::infinity());
  __m128d least1 = least0;
  int m = 0;
  for (; m + 4 <= count; m += 4) {
    least0 = _mm_min_pd(least0, _mm_add_pd(_mm_loadu_pd(b + m), _mm_loadu_pd(a + m)));
    least1 = _mm_min_pd(least1, _mm_add_pd(_mm_loadu_pd(b + m + 2), _mm_loadu_pd(a + m + 2)));
  }
  double lanes[2];
  _mm_storeu_pd(lanes, _mm_min_pd(least0, least1));
  double least = lanes[0] < lanes[1] ? lanes[0] : lanes[1];
  for (int k = m; k < count; ++k) {
    const double sum = b[k] + a[k];
    if (sum < least) least = sum;
  }
  if (NothingTaken(s, least)) return;

  const double bound = Bound(least);
  const __m128d bounds = _mm_set1_pd(bound);
  m = 0;
  for (; m + 2 <= count; m += 2) {
    const __m128d sums = _mm_add_pd(_mm_loadu_pd(b + m), _mm_loadu_pd(a + m));
    for (int mask = _mm_movemask_pd(_mm_cmple_pd(sums, bounds)); mask != 0; mask &= mask - 1)
      s.Consider(m + std::countr_zero(static_cast<unsigned>(mask)));
  }
  for (; m < count; ++m)
    if (b[m] + a[m] <= bound) s.Consider(m);
}

// Lanes 0 .. rest-1 of four, for the last piece of an array.
constexpr std::int64_t kTailMasks[8] = {-1, -1, -1, -1, 0, 0, 0, 0};

__attribute__((target("avx2"))) __m256i TailMask(int rest) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kTailMasks + 4 - rest));
}

__attribute__((target("avx2"))) void SearchAvx2(Search& s, int count) {
  const double* b = s.b;
  const double* a = s.a;
  const __m256d infinity = _mm256_set1_pd(std::numeric_limits<double>::infinity());
  __m256d least0 = infinity;
  __m256d least1 = infinity;
  int m = 0;
  for (; m + 8 <= count; m += 8) {
    least0 = _mm256_min_pd(least0, _mm256_add_pd(_mm256_loadu_pd(b + m), _mm256_loadu_pd(a + m)));
    least1 = _mm256_min_pd(least1,
                           _mm256_add_pd(_mm256_loadu_pd(b + m + 4), _mm256_loadu_pd(a + m + 4)));
  }
  if (m + 4 <= count) {
    least0 = _mm256_min_pd(least0, _mm256_add_pd(_mm256_loadu_pd(b + m), _mm256_loadu_pd(a + m)));
    m += 4;
  }
  if (m < count) {
    // Lanes past the end read as nothing and count as infinity.
    const __m256i mask = TailMask(count - m);
    const __m256d sums =
        _mm256_add_pd(_mm256_maskload_pd(b + m, mask), _mm256_maskload_pd(a + m, mask));
    least1 = _mm256_min_pd(least1, _mm256_blendv_pd(infinity, sums, _mm256_castsi256_pd(mask)));
  }
  const __m256d least4 = _mm256_min_pd(least0, least1);
  __m128d least2 = _mm_min_pd(_mm256_castpd256_pd128(least4), _mm256_extractf128_pd(least4, 1));
  least2 = _mm_min_sd(least2, _mm_unpackhi_pd(least2, least2));

  if (NothingTaken(s, _mm_cvtsd_f64(least2))) return;
  const __m256d bounds = _mm256_set1_pd(Bound(_mm_cvtsd_f64(least2)));
  m = 0;
  // Eight at a time, looked at closer only where one is at most the bound.
  for (; m + 8 <= count; m += 8) {
    const __m256d low = _mm256_add_pd(_mm256_loadu_pd(b + m), _mm256_loadu_pd(a + m));
    const __m256d high = _mm256_add_pd(_mm256_loadu_pd(b + m + 4), _mm256_loadu_pd(a + m + 4));
    const __m256d lowBelow = _mm256_cmp_pd(low, bounds, _CMP_LE_OQ);
    const __m256d highBelow = _mm256_cmp_pd(high, bounds, _CMP_LE_OQ);
    if (_mm256_testz_pd(_mm256_or_pd(lowBelow, highBelow), _mm256_or_pd(lowBelow, highBelow)))
      continue;
    const int mask = _mm256_movemask_pd(lowBelow) | (_mm256_movemask_pd(highBelow) << 4);
    for (int rest = mask; rest != 0; rest &= rest - 1)
      s.Consider(m + std::countr_zero(static_cast<unsigned>(rest)));
  }
  for (; m + 4 <= count; m += 4) {
    const __m256d sums = _mm256_add_pd(_mm256_loadu_pd(b + m), _mm256_loadu_pd(a + m));
    for (int mask = _mm256_movemask_pd(_mm256_cmp_pd(sums, bounds, _CMP_LE_OQ)); mask != 0;
         mask &= mask - 1)
      s.Consider(m + std::countr_zero(static_cast<unsigned>(mask)));
  }
  if (m < count) {
    const __m256i tail = TailMask(count - m);
    const __m256d sums =
        _mm256_add_pd(_mm256_maskload_pd(b + m, tail), _mm256_maskload_pd(a + m, tail));
    const __m256d below =
        _mm256_and_pd(_mm256_cmp_pd(sums, bounds, _CMP_LE_OQ), _mm256_castsi256_pd(tail));
    for (int mask = _mm256_movemask_pd(below); mask != 0; mask &= mask - 1)
      s.Consider(m + std::countr_zero(static_cast<unsigned>(mask)));
  }
}

bool HasAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

}  // namespace

LeastSplit FindLeastSplit(const double* b, const double* a, int count, double ceiling) {
  Search s{b, a, ceiling};
  if (count > 0) {
    if (HasAvx2()) {
      SearchAvx2(s, count);
    } else {
      SearchSse2(s, count);
    }
  }
  LeastSplit found;
  found.slot = s.slot;
  found.total = s.best;
  return found;
}

}  // namespace hydro
