// Unweighted and centred, c becomes N^2/((N-1)(N-2)) for the skewness and
// N^2/((N-1)(N-2)(N-3)) for the kurtosis: the usual bias-adjusted G1 and G2.
#include "numerics/statistics/descriptive.h"

#include <cmath>

#include "base/types.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/normal.h"

namespace zota {

namespace {

// Both tails of a standard normal beyond |z|.
double TwoTailed(double z) {
  double tail = 0;
  cdfn(-std::fabs(z), &tail);
  return 2 * tail;
}

}  // namespace

MomentTests DescribeMoments(const double m[5], double neff, bool centred) {
  MomentTests r;
  double c = 1, df = neff;
  if (!centred) {
    r.variance = m[2];
  } else if (neff > 1) {
    c = neff / (neff - 1);
    r.variance = m[2] * c;
    df = neff - 1;
  } else {
    r.variance = 0;
  }
  r.mean = m[1];
  r.stdDev = std::sqrt(r.variance);
  const double s = r.stdDev;
  r.stdErrMean = neff > 0 ? s / std::sqrt(neff) : missing;
  r.t = s > 0 ? m[1] * std::sqrt(neff) / s : missing;
  const bool tUsable = !IsMissing(r.t) && std::isfinite(r.t) && std::isfinite(df) && df > 0;
  r.tSignif = tUsable ? betai(df / 2, 0.5, df / (df + r.t * r.t)) : missing;
  if (neff >= 3 && s > 0) {
    c *= neff / (neff - 2);
    r.hasSkewness = true;
    r.skewness = m[3] * c / (s * s * s);
    r.skewSignif = TwoTailed(r.skewness / std::sqrt(6 * c / neff));
  }
  if (neff >= 4 && s > 0) {
    c /= neff - 3;
    r.hasKurtosis = true;
    r.kurtosis = (m[4] * (neff + 1) - 3 * (neff - 1) * m[2] * m[2]) * c / (s * s * s * s);
    r.kurtSignif = TwoTailed(r.kurtosis / std::sqrt(24 * c * (neff + 1) / neff));
    r.jarqueBera = neff * (r.skewness * r.skewness / 6 + r.kurtosis * r.kurtosis / 24);
    const double x = r.jarqueBera / 2;
    if (!std::isfinite(r.jarqueBera) || r.jarqueBera < 0) {
      r.jbSignif = missing;
    } else {
      r.jbSignif = x < 2 ? 1 - gammser(1, x) : gammcf(1, x);
    }
  }
  return r;
}

}  // namespace zota
