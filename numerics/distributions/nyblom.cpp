// Nyblom's statistic (Nyblom 1989, JASA 84, 223-230) is, under the null, a sum of n
// independent integrals of squared Brownian bridges, with cumulant function
// K(h) = -(n/2) ln(sin sqrt(2h) / sqrt(2h)). Its upper tail comes from the saddlepoint
// approximation of Lugannani and Rice (1980, Adv. Appl. Prob. 12, 475-490).
#include "numerics/distributions/nyblom.h"

#include <algorithm>
#include <cmath>

#include "base/types.h"
#include "numerics/distributions/normal.h"

namespace zota {
namespace {

constexpr double kHalfPiSquared = 4.934802200544679;  // where sin sqrt(2h) vanishes

struct CUMULANT {
  double g, g1, g2;  // g(h) and its first two derivatives
};

CUMULANT Cumulant(double h) {
  const double s = std::sqrt(2 * std::fabs(h));
  const double s2 = s * s, s3 = s2 * s, s4 = s2 * s2;
  if (h < 0) {
    const double sh = std::sinh(s), ch = std::cosh(s);
    return {std::log(sh / s), 1 / s2 - ch / (s * sh), 2 / s4 - (ch * sh + s) / (sh * sh * s3)};
  }
  const double sn = std::sin(s), cs = std::cos(s);
  return {std::log(sn / s), cs / (s * sn) - 1 / s2, 2 / s4 - (cs * sn + s) / (sn * sn * s3)};
}

// Newton's method for the saddlepoint g'(h) = c; returns h with g and g'' at it.
double Saddlepoint(double c, double* g, double* g2) {
  double h = std::min(9.54 - 28 * c, 2.0);
  for (int step = 0; step < 20; ++step) {
    if (std::fabs(h) < 1e-8) {
      if (std::fabs(c + 1.0 / 3) <= std::fabs(c) * precision) {
        // The mean of the statistic: the saddlepoint is h = 0 itself.
        *g = 0;
        *g2 = -2.0 / 45;
        return 0;
      }
      h = c < -1.0 / 3 ? -0.05 : 0.05;
      continue;
    }
    const CUMULANT k = Cumulant(h);
    *g = k.g;
    *g2 = k.g2;
    const double delta = (k.g1 - c) / k.g2;
    if (std::fabs(delta) < 1e-6) break;
    // Past pi^2/2 the cumulant function does not exist: step halfway to that pole instead.
    const double next = h - delta;
    h = next > kHalfPiSquared ? (h + kHalfPiSquared) / 2 : next;
  }
  return h;
}

}  // namespace

double NyblomTest(double x, long n) {
  const double half = n / 2.0;
  const double c = -x / half;
  double g = 0, g2 = 0;
  const double h = Saddlepoint(c, &g, &g2);
  const double w = std::copysign(std::sqrt(2 * (x * h + half * g)), h);
  if (std::fabs(h) < 1e-4) return 0.4306;
  const double v = h * std::sqrt(-half * g2);
  const double density = kInvSqrtTwoPi * std::exp(-w * w / 2);
  double tail;
  cdfn(w, &tail);
  const double upper = w >= 0 ? tail : 1 - tail;
  return upper + density * (1 / v - 1 / w);
}

}  // namespace zota
