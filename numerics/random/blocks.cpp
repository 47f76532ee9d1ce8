// The stream's steps in whole numbers, many values at a time. Next() works in doubles, one
// step after another on a chain of divisions; here each component's step is two 64-bit
// products folded by 2^32 = c (mod 2^32 - c), and four lanes, each a stretch of the stream
// started by the step matrix raised to the stretch length, run side by side so that their
// chains overlap. The values, their order and the state left behind are those of Next().
#include <cmath>
#include <cstdint>
#include <cstring>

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

void Apply(const Matrix3& j, const uint32_t* x, uint32_t* y, uint64_t m) {
  for (int i = 0; i < 3; ++i) {
    uint64_t s = 0;
    for (int k = 0; k < 3; ++k) s = (s + j.a[i][k] * x[k] % m) % m;
    y[i] = uint32_t(s);
  }
}

// n values of each component after the three at z1[0..2], z2[0..2] (oldest first), written
// from z1[3], z2[3] on.
void StepComponents(uint32_t* z1, uint32_t* z2, long n) {
  long done = 0;
  if (n >= kGroup) {
    const Jumps& jumps = kJumps;
    uint32_t s1[kLanes][3], s2[kLanes][3];
    for (; done + kGroup <= n; done += kGroup) {
      uint32_t* y1 = z1 + done;
      uint32_t* y2 = z2 + done;
      std::memcpy(s1[0], y1, sizeof s1[0]);
      std::memcpy(s2[0], y2, sizeof s2[0]);
      for (int l = 1; l < kLanes; ++l) {
        Apply(jumps.first, s1[l - 1], s1[l], kM1);
        Apply(jumps.second, s2[l - 1], s2[l], kM2);
      }
      // Lane l writes its stretch; the first three values of a later lane's stretch are
      // its start, which the lane before writes as its last three.
      for (int i = 0; i < kStretch; ++i) {
        for (int l = 0; l < kLanes; ++l) {
          const uint32_t a = Step1(s1[l][1], s1[l][0]);
          const uint32_t b = Step2(s2[l][2], s2[l][0]);
          s1[l][0] = s1[l][1], s1[l][1] = s1[l][2], s1[l][2] = a;
          s2[l][0] = s2[l][1], s2[l][1] = s2[l][2], s2[l][2] = b;
          y1[3 + l * kStretch + i] = a;
          y2[3 + l * kStretch + i] = b;
        }
      }
    }
  }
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

void FillUniforms(RandomStream& rng, double* out, long n) {
  long k = 0;
  for (; k < n && !InWholeForm(rng); ++k) out[k] = rng.Next();
  if (k == n) return;
  constexpr long kChunk = 4 * kGroup;
  uint32_t z1[kChunk + 3], z2[kChunk + 3];
  Load(rng, z1, z2);
  while (k < n) {
    const long c = n - k < kChunk ? n - k : kChunk;
    StepComponents(z1, z2, c);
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
  StepComponents(z1_, z2_, size);
  count_ = int(size);
  at_ = 1;
  return UniformBlocks::UniformOf(z1_[3], z2_[3]);
}

void UniformBlocks::Store() {
  if (whole_) Keep(scalar_, z1_ + at_, z2_ + at_);
  scalar_.Store();
}

}  // namespace zota
