// Standard normal draws by Brent's method (R. P. Brent, "Algorithm 488: A Gaussian
// pseudo-random number generator", CACM 17, 1974), a refinement of Forsythe's comparison
// method that needs only comparisons and arithmetic.
#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "numerics/random/stream.h"
#include "numerics/random/normal_table.h"

namespace zota {

namespace {

// One normal from the carried uniform u, which is updated for the next draw.
// Inlined into its loops, so that the carried uniform and the block's place stay in
// registers.
// The comparisons from the carried uniform u scaled by its leading ones (i of them): the
// accepted w with the pair (u1, v) that ended its run.
template <class Stream>
[[gnu::always_inline]] inline double BrentAccept(Stream& rng, double u, int i, double& u1, double& v) {
  const double a = kBrentSums.a[i];
  double w;
  for (;;) {
    w = kBrentD[i] * u;
    v = w * (w / 2 - a);
    bool accepted = false;
    for (;;) {
      u1 = rng.Next();
      if (v <= u1) {
        accepted = true;
        break;
      }
      v = rng.Next();
      if (u1 > v) continue;
      break;
    }
    if (accepted) break;
    u = (v - u1) / (1 - u1);
  }
  return w;
}

// The leading ones of u taken off: their count, u left as the loop leaves it, doubled.
[[gnu::always_inline]] inline int TakeLeadingOnes(double& u) {
  // A double below 1 has at most 53 leading one bits, so i stays below the table's 60. Each
  // of the loop's steps u = 2u - 1 is exact, so u 2^i - (2^i - 1) is the u it leaves.
  const int i = LeadingOnes(u);
  assert(i < 60);
  const double scale = std::bit_cast<double>(uint64_t(1023 + i) << 52);
  u = u * scale - (scale - 1);
  u = 2 * u;
  return i;
}

// w - a where upper, else a - w, chosen on the bits: the sign is a coin toss, which a branch
// would mispredict half the time.
[[gnu::always_inline]] inline double Signed(double w, double a, bool upper) {
  const uint64_t mask = uint64_t(0) - uint64_t(upper);
  const uint64_t above = std::bit_cast<uint64_t>(w - a), below = std::bit_cast<uint64_t>(a - w);
  return std::bit_cast<double>((above & mask) | (below & ~mask));
}

// One normal from the carried uniform u, which is updated for the next draw.
// Inlined into its loops, so that the carried uniform and the block's place stay in
// registers.
template <class Stream>
[[gnu::always_inline]] inline double BrentNormal(Stream& rng, double& u) {
  const int i = TakeLeadingOnes(u);
  double u1, v;
  const double w = BrentAccept(rng, u, i, u1, v);
  u = 2 * (u1 - v) / (1 - v);
  const bool upper = u >= 1;
  u = upper ? u - 1 : u;
  return Signed(w, kBrentSums.a[i], upper);
}

// BrentNormal from a uniform of its own, which is not carried on: only the side of
// 2 (u1 - v) / (1 - v) against 1 is wanted, decided without the division where that is
// exact. With y = 1 - v > 0 (the run ended at v <= u1 < 1) and x = 2 (u1 - v): the rounded
// quotient is at least 1 exactly when x >= y (1 - 2^-54) (a quotient that close to 1 rounds
// to 1, the tie to the even 1). For x >= y that holds; below y / 2 it does not; between,
// y - x is exact (Sterbenz) and so is y 2^-54.
template <class Stream>
[[gnu::always_inline]] inline double BrentNormalOnce(Stream& rng, double u) {
  const int i = TakeLeadingOnes(u);
  double u1, v;
  const double w = BrentAccept(rng, u, i, u1, v);
  const double x = 2 * (u1 - v), y = 1 - v;
  // Non-short-circuit: the comparison is the coin toss a branch would mispredict.
  const bool upper = (x >= y) | ((x >= 0.5 * y) & (y - x <= y * 0x1p-54));
  return Signed(w, kBrentSums.a[i], upper);
}

#if defined(__GNUC__) && defined(__x86_64__)
#define ZOTA_NORMAL_AVX2 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// Four bits as four bytes of 0 or 1, the first bit in the first byte.
constexpr uint32_t Spread(int b) {
  return uint32_t(b & 1) | uint32_t((b >> 1) & 1) << 8 | uint32_t((b >> 2) & 1) << 16 | uint32_t((b >> 3) & 1) << 24;
}
constexpr uint32_t kSpread[16] = {Spread(0), Spread(1), Spread(2),  Spread(3),  Spread(4),  Spread(5),
                                  Spread(6), Spread(7), Spread(8),  Spread(9),  Spread(10), Spread(11),
                                  Spread(12), Spread(13), Spread(14), Spread(15)};

// The constants of DrawsAtFour, held in registers across its loop.
struct FourConstants {
  __m256d half, one, two, tiny;
  __m256i exponentBias, top, fraction, three, seven, highOne, sums0, sums4, steps0, steps4;
  __attribute__((target("avx2"))) FourConstants()
      : half(_mm256_set1_pd(0.5)), one(_mm256_set1_pd(1.0)), two(_mm256_set1_pd(2.0)), tiny(_mm256_set1_pd(0x1p-54)),
        exponentBias(_mm256_set1_epi64x(1023)), top(_mm256_set1_epi64x(1022)),
        fraction(_mm256_set1_epi64x(int64_t((uint64_t(1) << 52) - 1))), three(_mm256_set1_epi64x(3)),
        seven(_mm256_set1_epi64x(7)), highOne(_mm256_set1_epi64x(int64_t(1) << 32)),
        sums0(_mm256_castpd_si256(_mm256_loadu_pd(kBrentSums.a))),
        sums4(_mm256_castpd_si256(_mm256_loadu_pd(kBrentSums.a + 4))),
        steps0(_mm256_castpd_si256(_mm256_loadu_pd(kBrentD))), steps4(_mm256_castpd_si256(_mm256_loadu_pd(kBrentD + 4))) {}
};

// The table entries of run lengths i: for lengths under eight, all but one place in 256, the
// first eight entries held in registers, since gathering from memory is slow on some
// processors.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void Entries(const FourConstants& c, __m256i i, __m256d& a, __m256d& d) {
  if (_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(i, c.seven))) != 0) {
    a = _mm256_i64gather_pd(kBrentSums.a, i, 8);
    d = _mm256_i64gather_pd(kBrentD, i, 8);
    return;
  }
  const __m256i j = _mm256_add_epi64(i, i);
  const __m256i pair = _mm256_add_epi64(_mm256_add_epi64(j, _mm256_slli_epi64(j, 32)), c.highOne);
  const __m256d high = _mm256_castsi256_pd(_mm256_cmpgt_epi64(i, c.three));
  a = _mm256_blendv_pd(_mm256_castsi256_pd(_mm256_permutevar8x32_epi32(c.sums0, pair)),
                       _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(c.sums4, pair)), high);
  d = _mm256_blendv_pd(_mm256_castsi256_pd(_mm256_permutevar8x32_epi32(c.steps0, pair)),
                       _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(c.steps4, pair)), high);
}

// BrentNormalOnce's draw from four carried uniforms t0, each followed by its x1, x2, x3: the
// normal, and the masks of the runs that end at the first pair (two uniforms read) or
// within the first four. The same arithmetic on the same values (no contraction: the
// target has no fused multiply-add), so the draw is the one BrentNormalOnce makes.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256d DrawsAtFour(
    const FourConstants& c, __m256d t0, __m256d x1, __m256d x2, __m256d x3, __m256d& first, __m256d& four) {
  // TakeLeadingOnes, lane by lane.
  const __m256i bits = _mm256_castpd_si256(_mm256_sub_pd(c.one, t0));
  const __m256i power = _mm256_cmpeq_epi64(_mm256_and_si256(bits, c.fraction), _mm256_setzero_si256());
  __m256i i = _mm256_sub_epi64(_mm256_sub_epi64(c.top, _mm256_srli_epi64(bits, 52)), power);
  i = _mm256_and_si256(i, _mm256_castpd_si256(_mm256_cmp_pd(t0, c.half, _CMP_GE_OQ)));
  const __m256d scale = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_add_epi64(i, c.exponentBias), 52));
  const __m256d t = _mm256_mul_pd(c.two, _mm256_sub_pd(_mm256_mul_pd(t0, scale), _mm256_sub_pd(scale, c.one)));
  __m256d a, d;
  Entries(c, i, a, d);
  const __m256d w0 = _mm256_mul_pd(d, t);
  const __m256d v0 = _mm256_mul_pd(w0, _mm256_sub_pd(_mm256_mul_pd(w0, c.half), a));
  // BrentAccept: accepted at the first pair, or at the second after a descent ...
  first = _mm256_cmp_pd(v0, x1, _CMP_LE_OQ);
  const __m256d descends = _mm256_cmp_pd(x1, x2, _CMP_GT_OQ);
  const __m256d second = _mm256_andnot_pd(first, _mm256_and_pd(descends, _mm256_cmp_pd(x2, x3, _CMP_LE_OQ)));
  // ... or rejected at the first and accepted at once from the uniform that leaves.
  const __m256d t1 = _mm256_div_pd(_mm256_sub_pd(x2, x1), _mm256_sub_pd(c.one, x1));
  const __m256d w1 = _mm256_mul_pd(d, t1);
  const __m256d v1 = _mm256_mul_pd(w1, _mm256_sub_pd(_mm256_mul_pd(w1, c.half), a));
  const __m256d again = _mm256_andnot_pd(_mm256_or_pd(first, descends), _mm256_cmp_pd(v1, x3, _CMP_LE_OQ));
  four = _mm256_or_pd(second, again);
  const __m256d w = _mm256_blendv_pd(w0, w1, again);
  const __m256d u1 = _mm256_blendv_pd(x3, x1, first);
  const __m256d v = _mm256_blendv_pd(_mm256_blendv_pd(x2, v1, again), v0, first);
  // BrentNormalOnce's side.
  const __m256d x = _mm256_mul_pd(c.two, _mm256_sub_pd(u1, v)), y = _mm256_sub_pd(c.one, v);
  const __m256d near = _mm256_and_pd(_mm256_cmp_pd(x, _mm256_mul_pd(c.half, y), _CMP_GE_OQ),
                                     _mm256_cmp_pd(_mm256_sub_pd(y, x), _mm256_mul_pd(y, c.tiny), _CMP_LE_OQ));
  const __m256d upper = _mm256_or_pd(_mm256_cmp_pd(x, y, _CMP_GE_OQ), near);
  return _mm256_blendv_pd(_mm256_sub_pd(a, w), _mm256_sub_pd(w, a), upper);
}

// The draw as if it started at each even place 2j of the m places of u (m a multiple of
// eight; the two values after the last place are there to be read): z[j] and the pairs of
// uniforms it reads, 1 or 2 where its run ends within the first four, else 0 for the draw
// itself to take on. A draw reads an even count of uniforms, so a stretch started at place 0 starts
// every draw at an even place. The places run side by side where one draw after another
// waits on a mispredicted branch.
__attribute__((target("avx2"))) void DrawsAtEvenPlaces(const double* u, int m, double* z, uint8_t* steps) {
  const FourConstants c;
  for (int q = 0; q < m; q += 8) {
    // Lanes in the order of places q, q+4, q+2, q+6, as the unpacking leaves them.
    const __m256d p0 = _mm256_loadu_pd(u + q), p4 = _mm256_loadu_pd(u + q + 4);
    const __m256d p2 = _mm256_loadu_pd(u + q + 2), p6 = _mm256_loadu_pd(u + q + 6);
    __m256d first, four;
    const __m256d draws = DrawsAtFour(c, _mm256_unpacklo_pd(p0, p4), _mm256_unpackhi_pd(p0, p4),
                                      _mm256_unpacklo_pd(p2, p6), _mm256_unpackhi_pd(p2, p6), first, four);
    // Back in the places' order.
    _mm256_storeu_pd(z + q / 2, _mm256_permute4x64_pd(draws, 0xd8));
    first = _mm256_permute4x64_pd(first, 0xd8), four = _mm256_permute4x64_pd(four, 0xd8);
    const uint32_t r = kSpread[_mm256_movemask_pd(first)] + kSpread[_mm256_movemask_pd(four)] * 2;
    std::memcpy(steps + q / 2, &r, sizeof r);
  }
}
#pragma GCC diagnostic pop

// The draws one by one from the table of DrawsAtEvenPlaces, the rare longer runs drawn
// themselves.
void NormalsFromPlaces(UniformBlocks& rng, double* x, long n) {
  constexpr int kPlaces = 1024;
  double z[kPlaces / 2];
  uint8_t steps[kPlaces / 2];
  long k = 0;
  while (k < n) {
    int unread;
    const double* u = rng.Unread(unread);
    // About 3.5 uniforms a draw: the places looked at are about those the draws read.
    const int m = int(std::min<long>(unread - 2, (n - k) * 4 + 8)) & ~7;
    if (m <= 0) {
      x[k++] = BrentNormalOnce(rng, rng.Next());
      continue;
    }
    DrawsAtEvenPlaces(u, m, z, steps);
    const unsigned block = rng.Blocks();
    // The draws' starts j pairs of uniforms on: the loop waits on one load a draw.
    int j = 0;
    while (k < n && j < m / 2) {
      const int step = steps[j];
      if (step != 0) {
        x[k++] = z[j];
        j += step;
        continue;
      }
      rng.ReadTo(u + 2 * j);
      x[k++] = BrentNormalOnce(rng, rng.Next());
      if (rng.Blocks() != block) break;
      j = int(rng.Unread(unread) - u) / 2;
    }
    if (rng.Blocks() == block) rng.ReadTo(u + 2 * j);
  }
}
#endif

// Brent's method takes about 2.5 uniforms a normal after the carried one.
long ExpectedUniforms(long normals) { return normals * 5 / 2 + 16; }

}  // namespace

void randomNormals(double* x, long n) {
  UniformBlocks rng(ExpectedUniforms(n));
  CurrentRandomState().randomLogKernel = 0;
  double u = rng.Next();  // drawn even for n = 0: part of the stream's contract
  double kernel = 0;
  for (long k = 0; k < n; ++k) {
    const double z = BrentNormal(rng, u);
    x[k] = z;
    kernel -= z * z / 2;
  }
  CurrentRandomState().randomLogKernel = kernel;
  rng.Store();
}

void randomNormalsOneByOne(double* x, long n) {
  if (n <= 0) return;
  // Kept from call to call: a column of draws comes a stretch of entries at a time.
  static thread_local UniformBlocks rng;
  rng.Resume(ExpectedUniforms(n) + n);
#ifdef ZOTA_NORMAL_AVX2
  if (VectorStepsAvailable()) {
    NormalsFromPlaces(rng, x, n);
  } else
#endif
    for (long k = 0; k < n; ++k) x[k] = BrentNormalOnce(rng, rng.Next());
  CurrentRandomState().randomLogKernel = 0.0 - x[n - 1] * x[n - 1] / 2;
  rng.Store();
}

}  // namespace zota
