// Mixed-radix FFT of any length: decimation in frequency (Sande-Tukey; Gentleman and Sande,
// "Fast Fourier transforms for fun and profit", AFIPS 1966) over radices 5, 4, 3 and 2, one
// stage for the cofactor left over, and a digit-reversal copy into natural order.
#include "numerics/timeseries/fft.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/large_block.h"
#include "base/memory.h"
#include "base/thread.h"

namespace zota {

namespace {

struct FactorRecord {
  long radix;
  long stride;
};

// A pass per factor; lengths that fit in memory need far fewer than this.
constexpr int kMaxFactors = 64;

// ---- Radix passes ------------------------------------------------------------------------
// Each butterfly reads x_m = a[i + m L], forms the r-point transform and stores y_s w^s.
// The twiddles of a chunk of l at a time go into a small table, so that the butterflies of a
// chunk are independent and the compiler can vectorise them. Each twiddle is the product of
// two factors computed from exactly reduced angles, e^(-i s l0 theta) for the chunk and
// e^(-i s q theta) for the place in it: a running product over a whole pass would lose about
// one digit per factor of ten in length.

constexpr long kChunk = 64;

// Twiddle table of a chunk: w^s for s = 1..4 at [s - 1][q].
struct ChunkTwiddles {
  double r[4][kChunk], i[4][kChunk];
};

// The legs of the butterflies of one chunk address disjoint runs (a chunk is never longer
// than L), hence restrict; as parameters so that the compiler honours it.
using Leg = double* __restrict;
using TwLeg = const double* __restrict;

// y -> y w^s (the l = 0 butterfly applies no factor).
#define ZOTA_TWIDDLE(s, yr, yi, dr, di)                \
  do {                                                 \
    if constexpr (Twiddled) {                          \
      const double wr_ = w##s##r[q], wi_ = w##s##i[q]; \
      dr = (yr)*wr_ - (yi)*wi_;                        \
      di = (yr)*wi_ + (yi)*wr_;                        \
    } else {                                           \
      dr = (yr), di = (yi);                            \
    }                                                  \
  } while (0)

template <bool Twiddled>
[[gnu::always_inline]] inline void Chunk2(long count, Leg r0, Leg i0, Leg r1, Leg i1, TwLeg w1r,
                                          TwLeg w1i) {
  for (long q = 0; q < count; ++q) {
    const double x0r = r0[q], x0i = i0[q], x1r = r1[q], x1i = i1[q];
    r0[q] = x0r + x1r, i0[q] = x0i + x1i;
    ZOTA_TWIDDLE(1, x0r - x1r, x0i - x1i, r1[q], i1[q]);
  }
}

template <bool Twiddled>
[[gnu::always_inline]] inline void Chunk3(long count, Leg r0, Leg i0, Leg r1, Leg i1, Leg r2,
                                          Leg i2, TwLeg w1r, TwLeg w1i, TwLeg w2r, TwLeg w2i) {
  constexpr double kSin60 = 0.8660254037844386;
  for (long q = 0; q < count; ++q) {
    const double x0r = r0[q], x0i = i0[q];
    const double tr = r1[q] + r2[q], ti = i1[q] + i2[q];
    const double dr = kSin60 * (r1[q] - r2[q]), di = kSin60 * (i1[q] - i2[q]);
    const double mr = x0r - tr / 2, mi = x0i - ti / 2;
    r0[q] = x0r + tr, i0[q] = x0i + ti;
    ZOTA_TWIDDLE(1, mr + di, mi - dr, r1[q], i1[q]);
    ZOTA_TWIDDLE(2, mr - di, mi + dr, r2[q], i2[q]);
  }
}

template <bool Twiddled>
[[gnu::always_inline]] inline void Chunk4(long count, Leg r0, Leg i0, Leg r1, Leg i1, Leg r2,
                                          Leg i2, Leg r3, Leg i3, TwLeg w1r, TwLeg w1i, TwLeg w2r,
                                          TwLeg w2i, TwLeg w3r, TwLeg w3i) {
  for (long q = 0; q < count; ++q) {
    const double t0r = r0[q] + r2[q], t0i = i0[q] + i2[q];
    const double t1r = r0[q] - r2[q], t1i = i0[q] - i2[q];
    const double t2r = r1[q] + r3[q], t2i = i1[q] + i3[q];
    const double t3r = r1[q] - r3[q], t3i = i1[q] - i3[q];
    r0[q] = t0r + t2r, i0[q] = t0i + t2i;
    ZOTA_TWIDDLE(1, t1r + t3i, t1i - t3r, r1[q], i1[q]);
    ZOTA_TWIDDLE(2, t0r - t2r, t0i - t2i, r2[q], i2[q]);
    ZOTA_TWIDDLE(3, t1r - t3i, t1i + t3r, r3[q], i3[q]);
  }
}

template <bool Twiddled>
[[gnu::always_inline]] inline void Chunk5(long count, Leg r0, Leg i0, Leg r1, Leg i1, Leg r2,
                                          Leg i2, Leg r3, Leg i3, Leg r4, Leg i4, TwLeg w1r,
                                          TwLeg w1i, TwLeg w2r, TwLeg w2i, TwLeg w3r, TwLeg w3i,
                                          TwLeg w4r, TwLeg w4i) {
  constexpr double kC1 = 0.309016994374947, kC2 = -0.809016994374947;  // cos 72, cos 144
  constexpr double kS1 = 0.951056516295154, kS2 = 0.587785252292473;   // sin 72, sin 144
  for (long q = 0; q < count; ++q) {
    const double x0r = r0[q], x0i = i0[q];
    const double a1r = r1[q] + r4[q], a1i = i1[q] + i4[q];
    const double b1r = r1[q] - r4[q], b1i = i1[q] - i4[q];
    const double a2r = r2[q] + r3[q], a2i = i2[q] + i3[q];
    const double b2r = r2[q] - r3[q], b2i = i2[q] - i3[q];
    r0[q] = x0r + a1r + a2r, i0[q] = x0i + a1i + a2i;
    const double m1r = x0r + kC1 * a1r + kC2 * a2r, m1i = x0i + kC1 * a1i + kC2 * a2i;
    const double n1r = kS1 * b1r + kS2 * b2r, n1i = kS1 * b1i + kS2 * b2i;
    const double m2r = x0r + kC2 * a1r + kC1 * a2r, m2i = x0i + kC2 * a1i + kC1 * a2i;
    const double n2r = kS2 * b1r - kS1 * b2r, n2i = kS2 * b1i - kS1 * b2i;
    ZOTA_TWIDDLE(1, m1r + n1i, m1i - n1r, r1[q], i1[q]);
    ZOTA_TWIDDLE(2, m2r + n2i, m2i - n2r, r2[q], i2[q]);
    ZOTA_TWIDDLE(3, m2r - n2i, m2i + n2r, r3[q], i3[q]);
    ZOTA_TWIDDLE(4, m1r - n1i, m1i + n1r, r4[q], i4[q]);
  }
}

#undef ZOTA_TWIDDLE

// The butterflies l = l0 .. l0 + count - 1 of the block at b; tw is null for l = 0 alone.
template <int R>
[[gnu::always_inline]] inline void Chunk(double* re, double* im, long at, long L, long count,
                                         const ChunkTwiddles* tw) {
  double *r = re + at, *i = im + at;
  const double* z = nullptr;
  if (tw) {
    const ChunkTwiddles& t = *tw;
    if constexpr (R == 2) Chunk2<true>(count, r, i, r + L, i + L, t.r[0], t.i[0]);
    if constexpr (R == 3)
      Chunk3<true>(count, r, i, r + L, i + L, r + 2 * L, i + 2 * L, t.r[0], t.i[0], t.r[1], t.i[1]);
    if constexpr (R == 4)
      Chunk4<true>(count, r, i, r + L, i + L, r + 2 * L, i + 2 * L, r + 3 * L, i + 3 * L, t.r[0],
                   t.i[0], t.r[1], t.i[1], t.r[2], t.i[2]);
    if constexpr (R == 5)
      Chunk5<true>(count, r, i, r + L, i + L, r + 2 * L, i + 2 * L, r + 3 * L, i + 3 * L, r + 4 * L,
                   i + 4 * L, t.r[0], t.i[0], t.r[1], t.i[1], t.r[2], t.i[2], t.r[3], t.i[3]);
  } else {
    if constexpr (R == 2) Chunk2<false>(count, r, i, r + L, i + L, z, z);
    if constexpr (R == 3)
      Chunk3<false>(count, r, i, r + L, i + L, r + 2 * L, i + 2 * L, z, z, z, z);
    if constexpr (R == 4)
      Chunk4<false>(count, r, i, r + L, i + L, r + 2 * L, i + 2 * L, r + 3 * L, i + 3 * L, z, z, z,
                    z, z, z);
    if constexpr (R == 5)
      Chunk5<false>(count, r, i, r + L, i + L, r + 2 * L, i + 2 * L, r + 3 * L, i + 3 * L,
                    r + 4 * L, i + 4 * L, z, z, z, z, z, z, z, z);
  }
}

// e^(-2 pi i num/den), the angle reduced in integers so that it stays exact at any length.
inline void UnitRoot(long num, long den, double& wr, double& wi) {
  const double a = 2 * std::numbers::pi * static_cast<double>(num % den) / static_cast<double>(den);
  wr = std::cos(a), wi = -std::sin(a);
}

// The twiddles w^s = e^(-i s l theta), s = 1 .. R - 1, for l = l0 + q within one chunk: the
// chunk's own factor times the in-chunk factor of the table base (base[s - 1][q] holds
// e^(-i s q theta)). Higher powers are products of the first (a few roundings each).
template <int R>
[[gnu::always_inline]] inline void ChunkTwiddlesAt(ChunkTwiddles& tw, const ChunkTwiddles& base,
                                                   long l0, long count, long span) {
  double sr[4], si[4];
  UnitRoot(l0, span, sr[0], si[0]);
  for (int p = 1; p < R - 1; ++p) {
    sr[p] = sr[p - 1] * sr[0] - si[p - 1] * si[0];
    si[p] = sr[p - 1] * si[0] + si[p - 1] * sr[0];
  }
  for (int p = 0; p < R - 1; ++p) {
    const double cr = sr[p], ci = si[p];
    for (long q = 0; q < count; ++q) {
      const double br = base.r[p][q], bi = base.i[p][q];
      tw.r[p][q] = cr * br - ci * bi;
      tw.i[p][q] = cr * bi + ci * br;
    }
  }
}

// The in-chunk factors of a pass from two tables of eight angles each (q = 8a + b), so that a
// pass costs 16 sines and cosines, not one per twiddle.
template <int R>
inline void BaseTwiddles(ChunkTwiddles& base, long L, long span) {
  static_assert(kChunk == 64);
  const long count = std::min(kChunk, L);
  double hr[8], hi[8], lr[8], li[8];
  for (int k = 0; k < 8; ++k) UnitRoot(8 * k, span, hr[k], hi[k]), UnitRoot(k, span, lr[k], li[k]);
  for (long q = 0; q < count; ++q) {
    const double ar = hr[q >> 3], ai = hi[q >> 3], br = lr[q & 7], bi = li[q & 7];
    base.r[0][q] = ar * br - ai * bi;
    base.i[0][q] = ar * bi + ai * br;
  }
  for (int p = 1; p < R - 1; ++p)
    for (long q = 0; q < count; ++q) {
      base.r[p][q] = base.r[p - 1][q] * base.r[0][q] - base.i[p - 1][q] * base.i[0][q];
      base.i[p][q] = base.r[p - 1][q] * base.i[0][q] + base.i[p - 1][q] * base.r[0][q];
    }
}

// One pass of radix R over span K: every block of K values gets L = K/R butterflies. Each
// chunk of twiddles serves every block before the next is formed, so the running product
// is formed once per pass, and each block access still covers whole cache lines.
template <int R>
[[gnu::always_inline]] inline void RadixPassOf(double* re, double* im, long n, long span) {
  const long L = span / R;
  for (long b = 0; b < n; b += span)
    Chunk<R>(re, im, b, L, 1, nullptr);  // l = 0: the factors are 1 and are not applied
  ChunkTwiddles tw, base;
  BaseTwiddles<R>(base, L, span);
  for (long l0 = 1; l0 < L; l0 += kChunk) {
    const long count = std::min(kChunk, L - l0);
    ChunkTwiddlesAt<R>(tw, base, l0, count, span);
    for (long b = 0; b < n; b += span) Chunk<R>(re, im, b + l0, L, count, &tw);
  }
}

__attribute__((target_clones("avx2", "default"))) void RadixPass(double* re, double* im, long n,
                                                                 long span, int radix) {
  switch (radix) {
    case 2:
      return RadixPassOf<2>(re, im, n, span);
    case 3:
      return RadixPassOf<3>(re, im, n, span);
    case 4:
      return RadixPassOf<4>(re, im, n, span);
    default:
      return RadixPassOf<5>(re, im, n, span);
  }
}

// The adjoint of a pass up to conjugation: each butterfly first multiplies leg s by w^s and
// then forms the r-point transform. Applied to conjugated data in the reverse order of the
// passes, it inverts a transform left in digit-reversed order and ends in natural order.
template <int R>
[[gnu::always_inline]] inline void AdjointPassOf(double* re, double* im, long n, long span) {
  const long L = span / R;
  for (long b = 0; b < n; b += span) Chunk<R>(re, im, b, L, 1, nullptr);
  ChunkTwiddles tw, base;
  BaseTwiddles<R>(base, L, span);
  for (long l0 = 1; l0 < L; l0 += kChunk) {
    const long count = std::min(kChunk, L - l0);
    ChunkTwiddlesAt<R>(tw, base, l0, count, span);
    for (long b = 0; b < n; b += span) {
      for (int leg = 1; leg < R; ++leg) {
        double* __restrict lr = re + b + l0 + leg * L;
        double* __restrict li = im + b + l0 + leg * L;
        const double* __restrict twr = tw.r[leg - 1];
        const double* __restrict twi = tw.i[leg - 1];
        for (long q = 0; q < count; ++q) {
          const double xr = lr[q], xi = li[q];
          lr[q] = xr * twr[q] - xi * twi[q];
          li[q] = xr * twi[q] + xi * twr[q];
        }
      }
      Chunk<R>(re, im, b + l0, L, count, nullptr);
    }
  }
}

__attribute__((target_clones("avx2", "default"))) void AdjointPass(double* re, double* im, long n,
                                                                   long span, int radix) {
  switch (radix) {
    case 2:
      return AdjointPassOf<2>(re, im, n, span);
    case 3:
      return AdjointPassOf<3>(re, im, n, span);
    case 4:
      return AdjointPassOf<4>(re, im, n, span);
    default:
      return AdjointPassOf<5>(re, im, n, span);
  }
}

// ---- Cofactor stage ----------------------------------------------------------------------

// Direct transform of each contiguous block of K values over the table of e^(-2 pi i j/K).
void DirectStage(double* re, double* im, long n, long K) {
  double* tc = static_cast<double*>(EMemoryManager::AllocTemp(4 * K, sizeof(double)));
  double* ts = tc + K;
  double* xr = ts + K;
  double* xi = xr + K;
  for (long j = 0; j < K; ++j) UnitRoot(j, K, tc[j], ts[j]);
  for (long b = 0; b < n; b += K) {
    for (long m = 0; m < K; ++m) xr[m] = re[b + m], xi[m] = im[b + m];
    for (long q = 0; q < K; ++q) {
      double sr = 0, si = 0;
      long idx = 0;  // (q m) mod K, kept without a division
      for (long m = 0; m < K; ++m) {
        sr += xr[m] * tc[idx] - xi[m] * ts[idx];
        si += xr[m] * ts[idx] + xi[m] * tc[idx];
        idx += q;
        if (idx >= K) idx -= K;
      }
      re[b + q] = sr, im[b + q] = si;
    }
  }
}

// Spans of at most this many values (re and im, 512 KB) stay in a fast cache: once the
// passes are down to such a span, the rest of them run one group of whole blocks at a time
// rather than each over all n values, so the data cross the memory once for all of them.
// A pass treats each block alone, so the values are the same.
constexpr long kCachedValues = 1 << 15;

// Where the passes of rec (spans falling) reach a span that fits, and the group length.
int FirstCachedPass(const FactorRecord* rec, int nrec, long n, long* group) {
  int j = 0;
  while (j < nrec && rec[j].radix * rec[j].stride > kCachedValues) ++j;
  const long span = j < nrec ? rec[j].radix * rec[j].stride : n;
  *group = span * std::max(1L, kCachedValues / span);
  return j;
}

// The radix passes over n values, in the order 5, 4, 3, 2, each recorded; returns the span
// left (the cofactor). The outer transform checks for a stop request before each radix.
int ForwardPasses(double* re, double* im, long n, FactorRecord* rec, long* left, bool yield) {
  int nrec = 0;
  long span = n;
  static constexpr int kRadices[4] = {5, 4, 3, 2};
  int firstOf[4];
  for (int k = 0; k < 4; ++k) {
    firstOf[k] = nrec;
    while (span % kRadices[k] == 0 && span > 1) {
      rec[nrec++] = {kRadices[k], span / kRadices[k]};
      span /= kRadices[k];
    }
  }
  *left = span;
  long group;
  const int cached = FirstCachedPass(rec, nrec, n, &group);
  int k = 0;
  for (int j = 0; j < cached; ++j) {
    for (; k < 4 && firstOf[k] <= j; ++k)
      if (yield) YieldCheck(1);
    RadixPass(re, im, n, rec[j].radix * rec[j].stride, static_cast<int>(rec[j].radix));
  }
  for (; k < 4; ++k)
    if (yield) YieldCheck(1);
  for (long b = 0; b < n && cached < nrec; b += group) {
    const long count = std::min(group, n - b);
    for (int j = cached; j < nrec; ++j)
      RadixPass(re + b, im + b, count, rec[j].radix * rec[j].stride, static_cast<int>(rec[j].radix));
  }
  return nrec;
}

// Bluestein's chirp z-transform ("A linear filtering approach to the computation of the
// discrete Fourier transform", IEEE Trans. Audio Electroacoustics 18, 1970): a length-K
// transform as a circular convolution of length M made of 2, 3 and 5, so that a large prime
// cofactor costs O(M log M) per block instead of O(K^2). Both spectra stay in digit-reversed
// order, which suits the pointwise product, and the adjoint passes bring the convolution
// back in natural order.
// The smallest length of 2s, 3s and 5s that is at least least.
long SmoothLength(long least) {
  long M = 1;
  while (M < least) M *= 2;
  for (long m3 = 1; m3 < M; m3 *= 3)
    for (long m5 = m3; m5 < M; m5 *= 5)
      for (long m = m5; m < M; m *= 2)
        if (m >= least) M = m;
  return M;
}

// What a chirp stage of one length needs besides the data: the chirp e^(-i pi j^2/K) for
// j <= K/2 (K is odd, so chirp(K - j) = -chirp(j) gives the rest), the transform of the
// convolution kernel, the passes of length M and work space for one block. The complex
// stage keeps the chirp in a table; the real one forms it when it is needed from two short
// tables (fine and coarse angles), which is cheaper than reading megabytes of it.
constexpr long kFineAngles = 1024;

struct ChirpPlan {
  long K = 0, M = 0, outputs = 0;
  double *cr = nullptr, *ci = nullptr, *kr = nullptr, *ki = nullptr, *wr = nullptr, *wi = nullptr;
  double *fr = nullptr, *fi = nullptr, *gr = nullptr, *gi = nullptr;  // the real stage's
  FactorRecord rec[kMaxFactors];
  int nrec = 0;
  // One block for all the tables, in large pages where the system has them: a fresh block
  // of tens of megabytes costs more in page faults than in filling it.
  void* block = nullptr;
  size_t bytes = 0;

  ChirpPlan() = default;
  ChirpPlan(const ChirpPlan&) = delete;
  ChirpPlan& operator=(const ChirpPlan&) = delete;
  ~ChirpPlan() { Release(); }
  void Release() {
    LargeRelease(block, bytes);
    block = nullptr, bytes = 0, K = M = outputs = 0;
  }
};

// chirp(j) for any 0 <= j < K from the half table.
inline void ChirpAt(const ChirpPlan& p, long j, double& cr, double& ci) {
  if (2 * j <= p.K)
    cr = p.cr[j], ci = p.ci[j];
  else
    cr = -p.cr[p.K - j], ci = -p.ci[p.K - j];
}

// The plan for outputs 0 .. outputs - 1 of a length-K transform. The convolution reads the
// kernel conj chirp(d) at lags d = q - j from -(K - 1) to outputs - 1, so a length
// M >= K + outputs - 1 keeps the wrapped lags apart; all K outputs need M >= 2K - 1.
// chirp(j) for j = 0, 1, 2, ... in turn, on the real stage: e^(-i pi m/K) with m = j^2 mod 2K
// (kept in integers, so the angle stays exact for long transforms) as the product of a
// coarse and a fine table entry, m = a B + b.
struct ChirpWalk {
  const ChirpPlan& p;
  long j = 0, sq = 0;
  void Next(double& cr, double& ci) {
    const long a = sq / kFineAngles, b = sq % kFineAngles;
    cr = p.gr[a] * p.fr[b] - p.gi[a] * p.fi[b];
    ci = p.gr[a] * p.fi[b] + p.gi[a] * p.fr[b];
    sq += 2 * j + 1;  // below 4K: one subtraction reduces it
    if (sq >= 2 * p.K) sq -= 2 * p.K;
    ++j;
  }
};

void BuildChirpPlan(ChirpPlan& p, long K, long outputs) {
  p.K = K, p.outputs = 0, p.M = SmoothLength(K + outputs - 1);
  const long M = p.M, half = K / 2;
  // The complex stage takes a sine and cosine per value, as it always has (its results keep
  // every bit); the real one a few thousand, for a rounding or two more.
  const bool exact = outputs == K;
  const long twoK = 2 * K, coarse = twoK / kFineAngles + 1;
  const long tables = exact ? 2 * (half + 1) : 2 * (kFineAngles + coarse);
  p.bytes = sizeof(double) * static_cast<size_t>(tables + 4 * M);
  p.block = LargeAllocate(p.bytes);
  p.kr = static_cast<double*>(p.block), p.ki = p.kr + M, p.wr = p.ki + M, p.wi = p.wr + M;
  // The kernel conj chirp(d) sits at lags 0 .. outputs - 1 and M - K + 1 .. M - 1; zeros
  // between.
  std::fill(p.kr + outputs, p.kr + M - K + 1, 0.0), std::fill(p.ki + outputs, p.ki + M - K + 1, 0.0);
  if (exact) {
    p.cr = p.wi + M, p.ci = p.cr + half + 1;
    const double unit = std::numbers::pi / static_cast<double>(K);
    long sq = 0;
    for (long j = 0; j <= half; ++j) {
      p.cr[j] = std::cos(unit * static_cast<double>(sq));
      p.ci[j] = -std::sin(unit * static_cast<double>(sq));
      sq += 2 * j + 1;
      if (sq >= twoK) sq -= twoK;
    }
    for (long j = 0; j < K; ++j) {
      double cr, ci;
      ChirpAt(p, j, cr, ci);
      if (j < outputs) p.kr[j] = cr, p.ki[j] = -ci;
      if (j > 0) p.kr[M - j] = cr, p.ki[M - j] = -ci;
    }
  } else {
    p.fr = p.wi + M, p.fi = p.fr + kFineAngles, p.gr = p.fi + kFineAngles, p.gi = p.gr + coarse;
    for (long b = 0; b < kFineAngles; ++b) UnitRoot(b, twoK, p.fr[b], p.fi[b]);
    for (long a = 0; a < coarse; ++a) UnitRoot(a * kFineAngles, twoK, p.gr[a], p.gi[a]);
    // Lag j <= K/2 gets chirp(j); lag K - j, past the outputs, gets chirp(K - j) = -chirp(j).
    ChirpWalk walk{p};
    for (long j = 0; j <= half; ++j) {
      double cr, ci;
      walk.Next(cr, ci);
      p.kr[j] = cr, p.ki[j] = -ci;
      if (j == 0) continue;
      p.kr[M - j] = cr, p.ki[M - j] = -ci;
      p.kr[M - K + j] = -cr, p.ki[M - K + j] = ci;
    }
  }
  long left;
  p.nrec = ForwardPasses(p.kr, p.ki, M, p.rec, &left, false);
  p.outputs = outputs;  // last: a plan cut short by a failed allocation is never found
}

// One plan per thread and kind (all outputs, or the half a real input needs), kept for the
// next call of the same length: a periodogram recomputed, or a cofactor stage run again,
// skips the kernel's transform, the sines and the page faults of fresh work space. Plans of
// longer convolutions than this are made for the call and dropped, so that what is kept is
// bounded (about 85 MB a kind at the limit; 56 MB for real input of 10^6 + 3 values).
constexpr long kKeptPlanLength = 1L << 21;

ChirpPlan& ChirpPlanFor(long K, long outputs, ChirpPlan& local) {
  static thread_local ChirpPlan kept[2];
  ChirpPlan& p = kept[outputs == K ? 0 : 1];
  if (p.K == K && p.outputs == outputs) return p;
  if (SmoothLength(K + outputs - 1) > kKeptPlanLength) {
    BuildChirpPlan(local, K, outputs);
    return local;
  }
  p.Release();  // the old plan's memory goes before the new one's is taken
  BuildChirpPlan(p, K, outputs);
  return p;
}

// The convolution of the block already multiplied by the chirp into p.wr, p.wi (zero past
// K); leaves conj(M y) there, y the convolution.
// The forward passes, the product and the adjoint passes (in reverse order, which undoes
// the forward ones up to the factor M and conjugation and ends in natural order). The short
// passes of both and the product between them run group by group while a group is in the
// fast cache, so the data cross the memory once for all of them; each value meets the same
// operations in the same order as pass by pass.
void ChirpConvolve(ChirpPlan& p) {
  double *wr = p.wr, *wi = p.wi;
  const double *kr = p.kr, *ki = p.ki;
  const FactorRecord* rec = p.rec;
  const int nrec = p.nrec;
  const long M = p.M;
  long group;
  const int cached = FirstCachedPass(rec, nrec, M, &group);
  for (int j = 0; j < cached; ++j)
    RadixPass(wr, wi, M, rec[j].radix * rec[j].stride, static_cast<int>(rec[j].radix));
  for (long b = 0; b < M; b += group) {
    const long count = std::min(group, M - b);
    double *gr = wr + b, *gi = wi + b;
    for (int j = cached; j < nrec; ++j)
      RadixPass(gr, gi, count, rec[j].radix * rec[j].stride, static_cast<int>(rec[j].radix));
    for (long j = b; j < b + count; ++j) {  // conj(A . B), the input of the adjoint passes
      const double ar = wr[j], ai = wi[j];
      wr[j] = ar * kr[j] - ai * ki[j];
      wi[j] = -(ar * ki[j] + ai * kr[j]);
    }
    for (int j = nrec - 1; j >= cached; --j)
      AdjointPass(gr, gi, count, rec[j].radix * rec[j].stride, static_cast<int>(rec[j].radix));
  }
  for (int j = cached - 1; j >= 0; --j)
    AdjointPass(wr, wi, M, rec[j].radix * rec[j].stride, static_cast<int>(rec[j].radix));
}

void ChirpStage(double* re, double* im, long n, long K) {
  ChirpPlan local;
  ChirpPlan& p = ChirpPlanFor(K, K, local);
  double *wr = p.wr, *wi = p.wi;
  const double scale = 1 / static_cast<double>(p.M);
  for (long b = 0; b < n; b += K) {
    for (long j = 0; j < K; ++j) {
      double cr, ci;
      ChirpAt(p, j, cr, ci);
      wr[j] = re[b + j] * cr - im[b + j] * ci;
      wi[j] = re[b + j] * ci + im[b + j] * cr;
    }
    std::fill(wr + K, wr + p.M, 0.0), std::fill(wi + K, wi + p.M, 0.0);
    ChirpConvolve(p);
    for (long q = 0; q < K; ++q) {
      double cr, ci;
      ChirpAt(p, q, cr, ci);
      const double yr = wr[q] * scale, yi = -wi[q] * scale;
      re[b + q] = yr * cr - yi * ci;
      im[b + q] = yr * ci + yi * cr;
    }
  }
}

// Real input of an odd length K through the chirp stage: the output is Hermitian, X(K - q) =
// conj X(q), so only q <= K/2 is formed, and the convolution needs about 3K/2 points, not 2K.
// x(j) is x[j stride]; the values are all read before out is written, so out may hold them.
void RealChirpTransform(const double* x, long stride, COMPLEX* out, long K) {
  const long half = K / 2;
  ChirpPlan local;
  ChirpPlan& p = ChirpPlanFor(K, half + 1, local);
  double *wr = p.wr, *wi = p.wi;
  ChirpWalk in{p};
  for (long j = 0; j <= half; ++j) {  // x(j) chirp(j) and x(K - j) chirp(K - j)
    double cr, ci;
    in.Next(cr, ci);
    const double v = x[j * stride];
    wr[j] = v * cr, wi[j] = v * ci;
    if (j == 0) continue;
    const double u = x[(K - j) * stride];
    wr[K - j] = -u * cr, wi[K - j] = -u * ci;
  }
  std::fill(wr + K, wr + p.M, 0.0), std::fill(wi + K, wi + p.M, 0.0);
  ChirpConvolve(p);
  const double scale = 1 / static_cast<double>(p.M);
  ChirpWalk back{p};
  for (long q = 0; q <= half; ++q) {
    double cr, ci;
    back.Next(cr, ci);
    const double yr = wr[q] * scale, yi = -wi[q] * scale;
    out[q] = {yr * cr - yi * ci, yr * ci + yi * cr};
    if (q > 0) out[K - q] = {out[q].re, -out[q].im};
  }
  out[0].im = 0;  // the sum of the values
}

// Below this cofactor the direct stage is faster than three chirp transforms per block.
constexpr long kChirpFrom = 64;

// Odd lengths whose whole length goes through the chirp stage.
bool RealChirpLength(long n) { return n % 2 != 0 && n >= kChirpFrom && n % 3 != 0 && n % 5 != 0; }

// ---- Digit reversal ----------------------------------------------------------------------

// Advances the source index by an odometer over the recorded factors, the first factor
// being the fastest digit.
void OdometerCopy(const double* re, const double* im, COMPLEX* out, long n, const FactorRecord* rec,
                  int nrec) {
  long counter[kMaxFactors];
  for (int j = 0; j < nrec; ++j) counter[j] = rec[j].radix;
  long m = 0;
  out[0] = {re[0], im[0]};
  for (long k = 1; k < n; ++k) {
    for (int j = 0; j < nrec; ++j) {
      if (--counter[j] > 0) {
        m += rec[j].stride;
        break;
      }
      counter[j] = rec[j].radix;
      m -= rec[j].stride * (rec[j].radix - 1);
    }
    out[k] = {re[m], im[m]};
  }
}

// Source offsets of every value of a run of digits (first digit fastest).
void DigitTable(const FactorRecord* rec, int from, int to, long* table) {
  long count = 1;
  table[0] = 0;
  for (int j = from; j < to; ++j) {
    for (long d = 1; d < rec[j].radix; ++d)
      for (long q = 0; q < count; ++q) table[d * count + q] = table[q] + d * rec[j].stride;
    count *= rec[j].radix;
  }
}

// The same permutation as OdometerCopy, tiled for the cache: output index
// k = a + PA (b + PB c) reads a[FA(a) + G(b) + HC(c)]; the leading digits a have the largest
// strides and the trailing digits c cover a contiguous block, so a tile of PA x PC values
// uses the cache lines it touches fully. FALSE when the digits do not split that way.
bool TiledCopy(const double* re, const double* im, COMPLEX* out, long n, const FactorRecord* rec,
               int nrec) {
  constexpr long kTile = 32, kTable = 1024;
  int ia = 0, ic = nrec;
  long pa = 1, pc = 1;
  while (ia < ic && pa < kTile) pa *= rec[ia++].radix;
  while (ic > ia && pc < kTile) pc *= rec[--ic].radix;
  if (n < 4096 || pa > kTable || pc > kTable) return false;
  long fa[kTable], hc[kTable], counter[kMaxFactors];
  DigitTable(rec, 0, ia, fa);
  DigitTable(rec, ic, nrec, hc);
  long pb = 1;
  for (int j = ia; j < ic; ++j) pb *= rec[j].radix, counter[j] = rec[j].radix;
  long g = 0;
  const long rowStride = pa * pb;
  // Output rows a power of two apart share cache sets, so then the rows are written one at
  // a time; otherwise the reads run along a contiguous block of PC values while the writes
  // revisit the same PC output lines for consecutive a.
  const bool rowsConflict = (rowStride & (rowStride - 1)) == 0;
  for (long b = 0; b < pb; ++b) {
    if (rowsConflict) {
      for (long c = 0; c < pc; ++c) {
        COMPLEX* dst = out + pa * b + rowStride * c;
        const double* sr = re + g + hc[c];
        const double* si = im + g + hc[c];
        for (long a = 0; a < pa; ++a) dst[a] = {sr[fa[a]], si[fa[a]]};
      }
    } else {
      for (long a = 0; a < pa; ++a) {
        COMPLEX* dst = out + pa * b + a;
        const double* sr = re + g + fa[a];
        const double* si = im + g + fa[a];
        for (long c = 0; c < pc; ++c) dst[rowStride * c] = {sr[hc[c]], si[hc[c]]};
      }
    }
    for (int j = ia; j < ic; ++j) {
      if (--counter[j] > 0) {
        g += rec[j].stride;
        break;
      }
      counter[j] = rec[j].radix;
      g -= rec[j].stride * (rec[j].radix - 1);
    }
  }
  return true;
}

void DigitReversalCopy(const double* re, const double* im, COMPLEX* out, long n,
                       const FactorRecord* rec, int nrec) {
  if (!TiledCopy(re, im, out, n, rec, nrec)) OdometerCopy(re, im, out, n, rec, nrec);
}

void Transform(double* re, double* im, COMPLEX* out, long n) {
  FactorRecord rec[kMaxFactors];
  long span;
  int nrec = ForwardPasses(re, im, n, rec, &span, true);
  if (span > 1) {
    if (span < kChirpFrom)
      DirectStage(re, im, n, span);
    else
      ChirpStage(re, im, n, span);
    rec[nrec++] = {span, 1};
  }
  DigitReversalCopy(re, im, out, n, rec, nrec);
}

}  // namespace

void cmplft(double* re, double* im, COMPLEX* out, long n) {
  if (n < 1) return;  // nothing to transform, and nothing may be read
  Transform(re, im, out, n);
}

bool RealTransformReadsOnly(long n) { return RealChirpLength(n); }

void RealPartsTransform(const COMPLEX* z, COMPLEX* out, long n) {
  YieldCheck(1);
  RealChirpTransform(&z[0].re, 2, out, n);
}

void RealForwardTransform(double* x, double* work, COMPLEX* out, long n) {
  if (n % 2 != 0) {
    // An odd length made of 3s, 5s and primes: the chirp stage on the real values where the
    // whole length goes through it, the complex transform otherwise.
    if (RealChirpLength(n)) {
      YieldCheck(1);
      RealChirpTransform(x, 1, out, n);
      return;
    }
    std::fill(work, work + n, 0.0);
    cmplft(x, work, out, n);
    return;
  }
  const long m = n / 2;
  if (m == 1) {
    out[0] = {x[0] + x[1], 0.0};
    out[1] = {x[0] - x[1], 0.0};
    return;
  }
  // z_j = x_2j + i x_2j+1, its real parts packed down in place (x_2j is read before x_j is
  // written, since j <= 2j).
  for (long j = 0; j < m; ++j) {
    const double even = x[2 * j], odd = x[2 * j + 1];
    work[j] = odd;
    x[j] = even;
  }
  COMPLEX* z = out + m;  // Z_k in the upper half, where X_k+m will go
  cmplft(x, work, z, m);
  // The twiddles e^(-2 pi i k/n) as products of two tables, so that the untangling costs two
  // hundred sines and cosines, not one per ordinate. x and work are free again.
  const long kFine = std::min<long>(512, m);
  const long coarse = m / kFine + 1;
  double *fr = work, *fi = work + kFine, *cr = x, *ci = x + coarse;
  for (long q = 0; q < kFine; ++q) UnitRoot(q, n, fr[q], fi[q]);
  for (long p = 0; p < coarse; ++p) UnitRoot(p * kFine, n, cr[p], ci[p]);
  const auto twiddle = [&](long k, double& wr, double& wi) {
    const long p = k / kFine, q = k % kFine;
    wr = cr[p] * fr[q] - ci[p] * fi[q];
    wi = cr[p] * fi[q] + ci[p] * fr[q];
  };
  // X_k = E_k + w^k O_k and X_k+m = E_k - w^k O_k, E_k = (Z_k + conj Z_m-k) / 2,
  // O_k = (Z_k - conj Z_m-k) / 2i: k and m - k read each other's Z, so they are done together.
  const auto untangle = [&](long k, const COMPLEX& zk, const COMPLEX& zj) {
    const double er = 0.5 * (zk.re + zj.re), ei = 0.5 * (zk.im - zj.im);
    const double or_ = 0.5 * (zk.im + zj.im), oi = -0.5 * (zk.re - zj.re);
    double wr, wi;
    twiddle(k, wr, wi);
    const double tr = wr * or_ - wi * oi, ti = wr * oi + wi * or_;
    out[k] = {er + tr, ei + ti};
    out[k + m] = {er - tr, ei - ti};
  };
  for (long k = 0; k <= m - k; ++k) {
    const long j = (m - k) % m;
    const COMPLEX zk = z[k], zj = z[j];
    untangle(k, zk, zj);
    if (j != k && k != 0) untangle(j, zj, zk);
  }
}

}  // namespace zota
