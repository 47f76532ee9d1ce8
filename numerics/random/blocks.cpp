// The stream's steps in whole numbers, many values at a time. Next() works in doubles, one
// step after another on a chain of divisions; here each component's step is two 64-bit
// products folded by 2^32 = c (mod 2^32 - c), and four lanes, each a stretch of the stream
// started by the step matrix raised to the stretch length, run side by side so that their
// chains overlap. The values, their order and the state left behind are those of Next().
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "numerics/random/stream.h"

namespace zota {

namespace {

constexpr uint64_t kM1 = 4294967087u, kM2 = 4294944443u;
constexpr uint64_t kFold1 = (uint64_t(1) << 32) - kM1, kFold2 = (uint64_t(1) << 32) - kM2;
constexpr uint64_t kLow = 0xffffffffu;

// x[n] = 1403580 x[n-2] - 810728 x[n-3] (mod m1), the negative term taken as 810728 (m1 -
// x[n-3]); the sum is below 2^53, one fold leaves it below 2 m1.
inline uint32_t Step1(uint32_t x2, uint32_t x3) {
  const uint64_t p = 1403580u * uint64_t(x2) + 810728u * (kM1 - x3);
  const uint64_t r = (p >> 32) * kFold1 + (p & kLow);
  return uint32_t(r >= kM1 ? r - kM1 : r);
}

// x[n] = 527612 x[n-1] - 1370589 x[n-3] (mod m2); its larger fold takes two rounds.
inline uint32_t Step2(uint32_t x1, uint32_t x3) {
  const uint64_t p = 527612u * uint64_t(x1) + 1370589u * (kM2 - x3);
  uint64_t r = (p >> 32) * kFold2 + (p & kLow);
  r = (r >> 32) * kFold2 + (r & kLow);
  return uint32_t(r >= kM2 ? r - kM2 : r);
}

struct Matrix3 {
  uint64_t a[3][3];
};

constexpr Matrix3 Multiply(const Matrix3& x, const Matrix3& y, uint64_t m) {
  Matrix3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      uint64_t s = 0;
      for (int k = 0; k < 3; ++k) s = (s + x.a[i][k] * y.a[k][j] % m) % m;
      r.a[i][j] = s;
    }
  return r;
}

constexpr Matrix3 Power(Matrix3 x, int e, uint64_t m) {
  Matrix3 r{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  for (; e > 0; e >>= 1) {
    if (e & 1) r = Multiply(r, x, m);
    x = Multiply(x, x, m);
  }
  return r;
}

// One lane's stretch; the lanes' starts are a stretch apart.
constexpr int kLanes = 4, kStretch = 64, kGroup = kLanes * kStretch;

// The step matrices on (x[n-2], x[n-1], x[n]) raised to the stretch length.
struct Jumps {
  Matrix3 first, second;
};
constexpr Jumps kJumps{Power({{{0, 1, 0}, {0, 0, 1}, {kM1 - 810728, 1403580, 0}}}, kStretch, kM1),
                       Power({{{0, 1, 0}, {0, 0, 1}, {kM2 - 1370589, 0, 527612}}}, kStretch, kM2)};

// x y (mod m) for x, y below m by two folds of 2^32 = fold (mod m) and one subtraction,
// where `%` would divide: the jumps run once a lane group. The first fold leaves less than
// 2^47, the second less than 2^32 + 2^30, below 2 m for both moduli.
template <uint64_t m>
inline uint64_t MultiplyMod(uint64_t x, uint64_t y) {
  constexpr uint64_t fold = (uint64_t(1) << 32) - m;
  const uint64_t p = x * y;
  uint64_t r = (p >> 32) * fold + (p & kLow);
  r = (r >> 32) * fold + (r & kLow);
  return r >= m ? r - m : r;
}

template <uint64_t m>
void Apply(const Matrix3& j, const uint32_t* x, uint32_t* y) {
  for (int i = 0; i < 3; ++i) {
    uint64_t s = 0;
    for (int k = 0; k < 3; ++k) {
      s += MultiplyMod<m>(j.a[i][k], x[k]);
      s = s >= m ? s - m : s;
    }
    y[i] = uint32_t(s);
  }
}

// The starts of `lanes` lanes a stretch apart, the first at the three values at z1, z2.
void LaneStarts(const uint32_t* z1, const uint32_t* z2, uint32_t (*s1)[3], uint32_t (*s2)[3], int lanes) {
  std::memcpy(s1[0], z1, sizeof s1[0]);
  std::memcpy(s2[0], z2, sizeof s2[0]);
  for (int l = 1; l < lanes; ++l) {
    Apply<kM1>(kJumps.first, s1[l - 1], s1[l]);
    Apply<kM2>(kJumps.second, s2[l - 1], s2[l]);
  }
}

// One lane group: lane l writes its stretch; the first three values of a later lane's
// stretch are its start, which the lane before writes as its last three.
void LaneGroup(uint32_t* z1, uint32_t* z2) {
  uint32_t s1[kLanes][3], s2[kLanes][3];
  LaneStarts(z1, z2, s1, s2, kLanes);
  // Restricted: the lanes' states stay in registers across the outputs' stores.
  uint32_t* __restrict y1 = z1 + 3;
  uint32_t* __restrict y2 = z2 + 3;
  for (int i = 0; i < kStretch; ++i) {
    for (int l = 0; l < kLanes; ++l) {
      const uint32_t a = Step1(s1[l][1], s1[l][0]);
      const uint32_t b = Step2(s2[l][2], s2[l][0]);
      s1[l][0] = s1[l][1], s1[l][1] = s1[l][2], s1[l][2] = a;
      s2[l][0] = s2[l][1], s2[l][1] = s2[l][2], s2[l][2] = b;
      y1[l * kStretch + i] = a;
      y2[l * kStretch + i] = b;
    }
  }
}

#if defined(__GNUC__) && defined(__x86_64__)
#define ZOTA_RANDOM_AVX2 1

// The same steps on four lanes a vector, each value in a 64-bit element: the products of
// two 32-bit halves are exact (vpmuludq), and a value below 2^33 compares as a signed one.
// Several groups side by side: the second component's step waits on its previous value, so
// one vector alone would wait on each step's latency.
// The vector type's argument passing changed once between compiler versions; the helpers
// are always inlined, so no call passes one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// p folded once by 2^32 = f (mod m); r less m where r > top = m - 1.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i FoldAvx2(__m256i p, __m256i f, __m256i low) {
  return _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(p, 32), f), _mm256_and_si256(p, low));
}
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i ReduceAvx2(__m256i r, __m256i m, __m256i top) {
  return _mm256_sub_epi64(r, _mm256_and_si256(_mm256_cmpgt_epi64(r, top), m));
}

// Rows k = 0..3 of vector v (lanes side by side) as four values of each lane, lane l's at
// out + l kStretch.
template <int V>
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void StoreTransposed(const __m128i (*r)[V], int v, uint32_t* out) {
  const __m128i t0 = _mm_unpacklo_epi32(r[0][v], r[1][v]), t1 = _mm_unpackhi_epi32(r[0][v], r[1][v]);
  const __m128i t2 = _mm_unpacklo_epi32(r[2][v], r[3][v]), t3 = _mm_unpackhi_epi32(r[2][v], r[3][v]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(t0, t2));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kStretch), _mm_unpackhi_epi64(t0, t2));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * kStretch), _mm_unpacklo_epi64(t1, t3));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * kStretch), _mm_unpackhi_epi64(t1, t3));
}

template <int V>
__attribute__((target("avx2"))) void LaneGroupsAvx2(uint32_t* z1, uint32_t* z2) {
  constexpr int L = 4 * V;
  uint32_t s1[L][3], s2[L][3];
  LaneStarts(z1, z2, s1, s2, L);
  __m256i x[3][V], w[3][V];
  for (int v = 0; v < V; ++v)
    for (int k = 0; k < 3; ++k) {
      x[k][v] = _mm256_set_epi64x(s1[4 * v + 3][k], s1[4 * v + 2][k], s1[4 * v + 1][k], s1[4 * v][k]);
      w[k][v] = _mm256_set_epi64x(s2[4 * v + 3][k], s2[4 * v + 2][k], s2[4 * v + 1][k], s2[4 * v][k]);
    }
  const __m256i low = _mm256_set1_epi64x(int64_t(kLow));
  const __m256i m1 = _mm256_set1_epi64x(int64_t(kM1)), m2 = _mm256_set1_epi64x(int64_t(kM2));
  const __m256i top1 = _mm256_set1_epi64x(int64_t(kM1 - 1)), top2 = _mm256_set1_epi64x(int64_t(kM2 - 1));
  const __m256i fold1 = _mm256_set1_epi64x(int64_t(kFold1)), fold2 = _mm256_set1_epi64x(int64_t(kFold2));
  const __m256i a12 = _mm256_set1_epi64x(1403580), a13 = _mm256_set1_epi64x(810728);
  const __m256i a21 = _mm256_set1_epi64x(527612), a23 = _mm256_set1_epi64x(1370589);
  const __m256i even = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
  for (int i = 0; i < kStretch; i += 4) {
    __m128i r1[4][V], r2[4][V];
    for (int k = 0; k < 4; ++k) {
      for (int v = 0; v < V; ++v) {
        const __m256i p1 = _mm256_add_epi64(_mm256_mul_epu32(x[1][v], a12), _mm256_mul_epu32(_mm256_sub_epi64(m1, x[0][v]), a13));
        const __m256i a = ReduceAvx2(FoldAvx2(p1, fold1, low), m1, top1);
        const __m256i p2 = _mm256_add_epi64(_mm256_mul_epu32(w[2][v], a21), _mm256_mul_epu32(_mm256_sub_epi64(m2, w[0][v]), a23));
        const __m256i b = ReduceAvx2(FoldAvx2(FoldAvx2(p2, fold2, low), fold2, low), m2, top2);
        x[0][v] = x[1][v], x[1][v] = x[2][v], x[2][v] = a;
        w[0][v] = w[1][v], w[1][v] = w[2][v], w[2][v] = b;
        // The four lanes' values as 32 bits each, a row of step i + k.
        r1[k][v] = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(a, even));
        r2[k][v] = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(b, even));
      }
    }
    // Four steps by four lanes turned into four values of each lane, stored in its stretch.
    for (int v = 0; v < V; ++v) {
      StoreTransposed(r1, v, z1 + 3 + 4 * v * kStretch + i);
      StoreTransposed(r2, v, z2 + 3 + 4 * v * kStretch + i);
    }
  }
}
#pragma GCC diagnostic pop
#endif

}  // namespace

// The processor's features are read where they are asked for (a load and a test), so that
// nothing here is state.
bool VectorStepsAvailable() {
#ifdef ZOTA_RANDOM_AVX2
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

namespace {

// n values of each component after the three at z1[0..2], z2[0..2] (oldest first), written
// from z1[3], z2[3] on.
void StepComponents(uint32_t* z1, uint32_t* z2, long n, bool vectors) {
  long done = 0;
#ifdef ZOTA_RANDOM_AVX2
  if (vectors && VectorStepsAvailable()) {
    for (; done + 2 * kGroup <= n; done += 2 * kGroup) LaneGroupsAvx2<2>(z1 + done, z2 + done);
    for (; done + kGroup <= n; done += kGroup) LaneGroupsAvx2<1>(z1 + done, z2 + done);
  }
#endif
  for (; done + kGroup <= n; done += kGroup) LaneGroup(z1 + done, z2 + done);
  for (long k = done + 3; k < n + 3; ++k) {
    z1[k] = Step1(z1[k - 2], z1[k - 3]);
    z2[k] = Step2(z2[k - 1], z2[k - 3]);
  }
}

// The whole-number form holds once every value is a whole number below its modulus, as
// every step of Next() leaves it; seeds and hand-set states may start elsewhere.
bool IsWhole(double v, double m) { return v >= 0 && v < m && v == std::floor(v); }

bool InWholeForm(const RandomStream& r) {
  return IsWhole(r.a0, kRandomM1) && IsWhole(r.a1, kRandomM1) && IsWhole(r.a2, kRandomM1) &&
         IsWhole(r.b0, kRandomM2) && IsWhole(r.b1, kRandomM2) && IsWhole(r.b2, kRandomM2);
}

void Load(const RandomStream& r, uint32_t* z1, uint32_t* z2) {
  z1[0] = uint32_t(r.a0), z1[1] = uint32_t(r.a1), z1[2] = uint32_t(r.a2);
  z2[0] = uint32_t(r.b0), z2[1] = uint32_t(r.b1), z2[2] = uint32_t(r.b2);
}

void Keep(RandomStream& r, const uint32_t* z1, const uint32_t* z2) {
  r.a0 = z1[0], r.a1 = z1[1], r.a2 = z1[2];
  r.b0 = z2[0], r.b1 = z2[1], r.b2 = z2[2];
}

}  // namespace

void FillUniforms(RandomStream& rng, double* out, long n) { FillUniforms(rng, out, n, VectorStepsAvailable()); }

void FillUniforms(RandomStream& rng, double* out, long n, bool vectors) {
  long k = 0;
  for (; k < n && !InWholeForm(rng); ++k) out[k] = rng.Next();
  if (k == n) return;
  constexpr long kChunk = 4 * kGroup;
  uint32_t z1[kChunk + 3], z2[kChunk + 3];
  Load(rng, z1, z2);
  while (k < n) {
    const long c = n - k < kChunk ? n - k : kChunk;
    StepComponents(z1, z2, c, vectors);
    for (long i = 0; i < c; ++i) out[k + i] = UniformBlocks::UniformOf(z1[3 + i], z2[3 + i]);
    std::memmove(z1, z1 + c, 3 * sizeof z1[0]);
    std::memmove(z2, z2 + c, 3 * sizeof z2[0]);
    k += c;
  }
  Keep(rng, z1, z2);
}

UniformBlocks::UniformBlocks(long expected) : expected_(expected < 1 ? 1 : expected) {
  whole_ = InWholeForm(scalar_);
  if (whole_) Load(scalar_, z1_, z2_);
}

double UniformBlocks::Refill() {
  if (!whole_) {
    // At most three steps of Next() bring the state into whole-number form.
    const double u = scalar_.Next();
    if (InWholeForm(scalar_)) {
      whole_ = true;
      Load(scalar_, z1_, z2_);
    }
    return u;
  }
  std::memmove(z1_, z1_ + count_, 3 * sizeof z1_[0]);
  std::memmove(z2_, z2_ + count_, 3 * sizeof z2_[0]);
  // The first block is about what the caller expects, rounded up to whole lane groups;
  // later ones full size.
  long size = expected_ < kSize ? (expected_ + kGroup - 1) / kGroup * kGroup : kSize;
  expected_ = kSize;
  StepComponents(z1_, z2_, size, VectorStepsAvailable());
  for (long i = 0; i < size; ++i) values_[i] = UniformOf(z1_[3 + i], z2_[3 + i]);
  count_ = int(size);
  at_ = 1;
  ++blocks_;
  return values_[0];
}

void UniformBlocks::Store() {
  if (whole_) Keep(scalar_, z1_ + at_, z2_ + at_);
  scalar_.Store();
  left_ = scalar_;
  stored_ = true;
}

void UniformBlocks::Resume(long expected) {
  const RandomState& s = CurrentRandomState();
  const RandomStream& l = left_;
  // The values made ahead depend on the state alone.
  if (whole_ && stored_ && s.s10 == l.a0 && s.s11 == l.a1 && s.s12 == l.a2 && s.s20 == l.b0 &&
      s.s21 == l.b1 && s.s22 == l.b2)
    return;
  scalar_ = RandomStream();
  expected_ = expected < 1 ? 1 : expected;
  at_ = count_ = 0;
  whole_ = InWholeForm(scalar_);
  if (whole_) Load(scalar_, z1_, z2_);
}

}  // namespace zota
