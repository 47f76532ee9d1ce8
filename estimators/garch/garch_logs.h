// The logs a GARCH likelihood takes of its variances, four at a time, with the very bits of
// std::log. Each value is formed in double-double precision (error below 2^-60 of it); where
// that value lies clearly inside the rounding interval of a double (within 0.45 of its unit
// in the last place of it), it is the correctly rounded log, and the C library's log, whose
// error is below 0.54 of a unit, rounds to the same double. The other values (about one in
// ten, and everything outside the normal positive range) are std::log's own. Without AVX2
// and FMA, or with a C library whose log lacks that bound, every value is std::log's.
#pragma once

#include <cmath>
#include <cstdint>

#if defined(__x86_64__) && defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
#define ZOTA_GARCH_VECTOR_LOGS 1
#include <immintrin.h>
#endif

namespace zota {

// out[i] = std::log(x[i]) for i in [0, n), bit for bit; four to a vector when `vectors` is
// set and GarchVectorLogs() holds.
void GarchLogs(const double* x, double* out, int64_t n, bool vectors);

// Whether the logs can run four to a vector on this processor.
bool GarchVectorLogs();

#ifdef ZOTA_GARCH_VECTOR_LOGS
// The reduction's table: 128 intervals of z in [0.6875, 1.375), each with a reciprocal c of
// a point in it and -log c in two parts (c = 1 on the two intervals beside 1, so that there
// the reduced argument is z - 1 exactly).
struct GarchLogEntry {
  double invc, logcHi, logcLo, unused;
};
struct GarchLogTable {
  alignas(32) GarchLogEntry entry[128];
};
const GarchLogTable& GarchLogReduction();

namespace garch_logs {

// The four logs of x, and in *certain the lanes (bits 0-3) whose value is std::log's; the
// others must be taken from std::log.
[[gnu::always_inline]] __attribute__((target("avx2,fma"))) inline __m256d Log4(__m256d x, const GarchLogTable& table,
                                                                            int* certainLanes) {
  const __m256i ix = _mm256_castpd_si256(x);
  const __m256i tmp = _mm256_sub_epi64(ix, _mm256_set1_epi64x(0x3fe6000000000000LL));
  const __m256i i = _mm256_and_si256(_mm256_srli_epi64(tmp, 45), _mm256_set1_epi64x(127));
  // The exponent k, tmp >> 52 with its sign, and z = x / 2^k in [0.6875, 1.375).
  const __m256i top = _mm256_srli_epi64(tmp, 52);
  const __m256i k = _mm256_sub_epi64(_mm256_xor_si256(top, _mm256_set1_epi64x(0x800)), _mm256_set1_epi64x(0x800));
  const __m256d magic = _mm256_set1_pd(6755399441055744.0);  // 2^52 + 2^51
  const __m256d kd = _mm256_sub_pd(_mm256_castsi256_pd(_mm256_add_epi64(k, _mm256_castpd_si256(magic))), magic);
  const __m256i iz =
      _mm256_sub_epi64(ix, _mm256_and_si256(tmp, _mm256_set1_epi64x(static_cast<long long>(0xfff0000000000000ULL))));
  const __m256d z = _mm256_castsi256_pd(iz);
  // The four entries as rows, transposed (gathers are slow on some processors).
  const __m128i iLow = _mm256_castsi256_si128(i), iHigh = _mm256_extracti128_si256(i, 1);
  const __m256d r0 = _mm256_load_pd(&table.entry[_mm_cvtsi128_si64(iLow)].invc);
  const __m256d r1 = _mm256_load_pd(&table.entry[_mm_extract_epi64(iLow, 1)].invc);
  const __m256d r2 = _mm256_load_pd(&table.entry[_mm_cvtsi128_si64(iHigh)].invc);
  const __m256d r3 = _mm256_load_pd(&table.entry[_mm_extract_epi64(iHigh, 1)].invc);
  const __m256d t0 = _mm256_unpacklo_pd(r0, r1), t1 = _mm256_unpackhi_pd(r0, r1);
  const __m256d t2 = _mm256_unpacklo_pd(r2, r3), t3 = _mm256_unpackhi_pd(r2, r3);
  const __m256d invc = _mm256_permute2f128_pd(t0, t2, 0x20);
  const __m256d logcHi = _mm256_permute2f128_pd(t1, t3, 0x20);
  const __m256d logcLo = _mm256_permute2f128_pd(t0, t2, 0x31);
  // r = z / c - 1 exactly, as rHi + rLo.
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d p = _mm256_mul_pd(z, invc);
  const __m256d rLo = _mm256_fmsub_pd(z, invc, p);
  const __m256d rHi = _mm256_sub_pd(p, one);
  // rHi^2 exactly, and log1p(r) - r - (-rHi^2 / 2) to degree 9.
  const __m256d s = _mm256_mul_pd(rHi, rHi);
  const __m256d sLo = _mm256_fmsub_pd(rHi, rHi, s);
  // In pairs (a shorter chain than Horner's): 1/3 - r/4 + r^2 (1/5 - r/6) + r^4 (1/7 - r/8 + r^2 / 9).
  const __m256d p01 = _mm256_fmadd_pd(rHi, _mm256_set1_pd(-1.0 / 4), _mm256_set1_pd(1.0 / 3));
  const __m256d p23 = _mm256_fmadd_pd(rHi, _mm256_set1_pd(-1.0 / 6), _mm256_set1_pd(1.0 / 5));
  const __m256d p45 = _mm256_fmadd_pd(rHi, _mm256_set1_pd(-1.0 / 8), _mm256_set1_pd(1.0 / 7));
  const __m256d p456 = _mm256_fmadd_pd(s, _mm256_set1_pd(1.0 / 9), p45);
  const __m256d poly = _mm256_fmadd_pd(_mm256_mul_pd(s, s), p456, _mm256_fmadd_pd(s, p23, p01));
  const __m256d cube = _mm256_mul_pd(s, rHi);
  const __m256d half = _mm256_set1_pd(-0.5);
  // log x = k ln2 + log c + log1p(r): k ln2Hi + logcHi is exact (logcHi is a multiple of
  // 2^-43), and the two sums after it keep their errors (each adds a smaller term, or to
  // zero); the small parts (rLo's own log1p to second order among them) join those errors.
  const __m256d ln2Hi = _mm256_set1_pd(6.93147180369123816490e-01);  // 32 bits: k ln2Hi is exact
  const __m256d ln2Lo = _mm256_set1_pd(1.90821492927058770002e-10);
  const __m256d a = _mm256_fmadd_pd(kd, ln2Hi, logcHi);
  const __m256d b = _mm256_add_pd(a, rHi);
  const __m256d be = _mm256_sub_pd(rHi, _mm256_sub_pd(b, a));
  const __m256d halfS = _mm256_mul_pd(half, s);
  const __m256d c = _mm256_add_pd(b, halfS);
  const __m256d ce = _mm256_sub_pd(halfS, _mm256_sub_pd(c, b));
  __m256d tail = _mm256_fmadd_pd(kd, ln2Lo, logcLo);
  tail = _mm256_fmadd_pd(rLo, _mm256_add_pd(_mm256_sub_pd(one, rHi), s), tail);
  tail = _mm256_fmadd_pd(half, sLo, tail);
  tail = _mm256_fmadd_pd(cube, poly, tail);
  tail = _mm256_add_pd(tail, _mm256_add_pd(be, ce));
  const __m256d y = _mm256_add_pd(c, tail);
  const __m256d yLo = _mm256_sub_pd(tail, _mm256_sub_pd(y, c));
  // Certain where |yLo| < 0.45 ulp(y), y no power of two (nor zero), x normal and finite.
  const __m256i exponentMask = _mm256_set1_epi64x(0x7ff0000000000000LL);
  const __m256i yBits = _mm256_castpd_si256(y);
  const __m256i yExponent = _mm256_and_si256(yBits, exponentMask);
  const __m256d ulp = _mm256_castsi256_pd(_mm256_sub_epi64(yExponent, _mm256_set1_epi64x(52LL << 52)));
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
  const __m256d inside =
      _mm256_cmp_pd(_mm256_and_pd(yLo, absMask), _mm256_mul_pd(_mm256_set1_pd(0.45), ulp), _CMP_LT_OQ);
  const __m256i mantissa = _mm256_and_si256(yBits, _mm256_set1_epi64x(0x000fffffffffffffLL));
  const __m256i power = _mm256_cmpeq_epi64(mantissa, _mm256_setzero_si256());
  const __m256d normal = _mm256_and_pd(_mm256_cmp_pd(x, _mm256_set1_pd(2.2250738585072014e-308), _CMP_GE_OQ),
                                       _mm256_cmp_pd(x, _mm256_set1_pd(1.7976931348623157e308), _CMP_LE_OQ));
  const __m256d certain = _mm256_andnot_pd(_mm256_castsi256_pd(power), _mm256_and_pd(inside, normal));
  *certainLanes = _mm256_movemask_pd(certain);
  return y;
}

// Logs of x[0..n) into out, four to a vector; the uncertain ones listed and taken from
// std::log after the vector pass, so that the pass has no branch on them.
__attribute__((target("avx2,fma"))) inline void LogsAvx2(const double* x, double* out, int64_t n,
                                                       const GarchLogTable& table) {
  // Sixteen vectors at a time, the uncertain lanes as bits of one word.
  int64_t i = 0;
  for (; i + 64 <= n; i += 64) {
    uint64_t redo = 0;
    for (int v = 0; v < 16; ++v) {
      int certain;
      _mm256_storeu_pd(out + i + 4 * v, Log4(_mm256_loadu_pd(x + i + 4 * v), table, &certain));
      redo |= uint64_t(~certain & 0xf) << (4 * v);
    }
    for (; redo != 0; redo &= redo - 1) {
      const int64_t at = i + __builtin_ctzll(redo);
      out[at] = std::log(x[at]);
    }
  }
  for (; i < n; ++i) out[i] = std::log(x[i]);
}

}  // namespace garch_logs
#endif

}  // namespace zota
