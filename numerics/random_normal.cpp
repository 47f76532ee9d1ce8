// Standard normal draws by Brent's method (R. P. Brent, "Algorithm 488: A Gaussian
// pseudo-random number generator", CACM 17, 1974), a refinement of Forsythe's comparison
// method that needs only comparisons and arithmetic.
#include <cassert>

#include "numerics/random.h"

namespace zota {

namespace {

// D_i = a_i - a_(i-1) with a_0 = 0 and a_i = Phi^-1(1 - 2^-(i+1)), rounded to 9 decimals.
// Derived once from the inverse normal distribution in 50-digit arithmetic (Newton steps on
// the upper tail from a double start) and committed; D1, D3 and D60 are checked in the tests.
constexpr double kBrentD[60] = {
    0.674489750, 0.475859630, 0.383771164, 0.328611323, 0.291142827, 0.263684322, 0.242508452,
    0.225567444, 0.211634166, 0.199924267, 0.189910758, 0.181225181, 0.173601400, 0.166841909,
    0.160796729, 0.155349717, 0.150409384, 0.145902577, 0.141770033, 0.137963174, 0.134441762,
    0.131172150, 0.128125965, 0.125279090, 0.122610883, 0.120103560, 0.117741707, 0.115511892,
    0.113402349, 0.111402720, 0.109503852, 0.107697617, 0.105976772, 0.104334841, 0.102766012,
    0.101265052, 0.099827234, 0.098448282, 0.097124309, 0.095851778, 0.094627461, 0.093448407,
    0.092311909, 0.091215482, 0.090156838, 0.089133867, 0.088144619, 0.087187293, 0.086260215,
    0.085361834, 0.084490706, 0.083645487, 0.082824924, 0.082027847, 0.081253162, 0.080499844,
    0.079766932, 0.079053527, 0.078358781, 0.077681899,
};

// One normal from the carried uniform u, which is updated for the next draw.
double BrentNormal(RandomStream& rng, double& u) {
  double a = 0;
  int i = 0;
  // A double below 1 has at most 53 leading one bits, so i stays below the table's 60.
  while (2 * u >= 1) {
    u = 2 * u - 1;
    a -= kBrentD[i++];
  }
  assert(i < 60);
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
  if (u >= 1) {
    u -= 1;
    return w - a;
  }
  return a - w;
}

}  // namespace

void randomNormals(double* x, long n) {
  RandomStream rng;
  randomLogKernel = 0;
  double u = rng.Next();  // drawn even for n = 0: part of the stream's contract
  double kernel = 0;
  for (long k = 0; k < n; ++k) {
    const double z = BrentNormal(rng, u);
    x[k] = z;
    kernel -= z * z / 2;
  }
  randomLogKernel = kernel;
  rng.Store();
}

}  // namespace zota
