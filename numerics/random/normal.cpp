// Standard normal draws by Brent's method (R. P. Brent, "Algorithm 488: A Gaussian
// pseudo-random number generator", CACM 17, 1974), a refinement of Forsythe's comparison
// method that needs only comparisons and arithmetic.
#include <bit>
#include <cassert>

#include "numerics/random/stream.h"
#include "numerics/random/normal_table.h"

namespace zota {

namespace {

// One normal from the carried uniform u, which is updated for the next draw.
// Inlined into its loops, so that the carried uniform and the block's place stay in
// registers.
template <class Stream>
[[gnu::always_inline]] inline double BrentNormal(Stream& rng, double& u) {
  // A double below 1 has at most 53 leading one bits, so i stays below the table's 60. Each
  // of the loop's steps u = 2u - 1 is exact, so u 2^i - (2^i - 1) is the u it leaves.
  const int i = LeadingOnes(u);
  assert(i < 60);
  const double scale = std::bit_cast<double>(uint64_t(1023 + i) << 52);
  u = u * scale - (scale - 1);
  const double a = kBrentSums.a[i];
  u = 2 * u;
  double w, v, u1;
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
  u = 2 * (u1 - v) / (1 - v);
  const bool upper = u >= 1;
  u = upper ? u - 1 : u;
  return upper ? w - a : a - w;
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
  UniformBlocks rng(ExpectedUniforms(n) + n);
  for (long k = 0; k < n; ++k) {
    double u = rng.Next();
    x[k] = BrentNormal(rng, u);
  }
  CurrentRandomState().randomLogKernel = 0.0 - x[n - 1] * x[n - 1] / 2;
  rng.Store();
}

}  // namespace zota
