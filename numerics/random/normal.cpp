// Standard normal draws by Brent's method (R. P. Brent, "Algorithm 488: A Gaussian
// pseudo-random number generator", CACM 17, 1974), a refinement of Forsythe's comparison
// method that needs only comparisons and arithmetic.
#include <bit>
#include <cassert>
#include <cstdint>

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
  for (long k = 0; k < n; ++k) x[k] = BrentNormalOnce(rng, rng.Next());
  CurrentRandomState().randomLogKernel = 0.0 - x[n - 1] * x[n - 1] / 2;
  rng.Store();
}

}  // namespace zota
