// The GED (Nelson 1991, Econometrica 59, 347-370, in the parameterisation where the
// density is proportional to exp(-|x/lambda|^(2/c) / 2)). |X/lambda|^(2/c) / 2 is gamma
// distributed with shape c/2, so the distribution function is an incomplete gamma.
#include "numerics/distributions/ged.h"

#include <cmath>

#include "base/types.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/normal.h"
#include "numerics/distributions/rootfind.h"

namespace zota {


namespace {

constexpr double kLn2 = 0.6931471805599453;

// ln lambda(c), the scale giving unit variance: lambda^2 = 2^-c Gamma(c/2) / Gamma(3c/2).
double LogScale(double c) { return (-c * kLn2 + gammln(c / 2) - gammln(1.5 * c)) / 2; }

struct GEDTAILS {
  double lower;    // P(X <= -|x|)
  double density;  // at x
};

// Both tails come from one incomplete gamma so that the small one keeps its digits.
GEDTAILS Tails(double x, double c) {
  const double logLambda = LogScale(c), a = c / 2;
  const double h = 0.5 * std::pow(std::fabs(x) / std::exp(logLambda), 2 / c);
  double q = 1;  // Q(c/2, H), the probability beyond |x| on both sides
  if (h > 0) q = a + 1 > h ? 1 - gammser(a, h) : gammcf(a, h);
  const double density =
      std::exp(-h - (a + 1) * kLn2 - logLambda - gammln(a + 1));
  return {q / 2, density};
}

// P(X > x), falling in x.
double UpperTail(double x, double c, double* density) {
  const GEDTAILS t = Tails(x, c);
  *density = t.density;
  return x >= 0 ? t.lower : 1 - t.lower;
}

}  // namespace

double LogGEDDensity(double x, double c, double sigma2) {
  const double logScale = LogScale(c) + 0.5 * std::log(sigma2);
  return -0.5 * std::pow(std::fabs(x) / std::exp(logScale), 2 / c) - logScale -
         gammln(c / 2 + 1) - (c / 2 + 1) * kLn2;
}

double GEDcdf(double x, double c, double* density) {
  if (IsMissing(x) || IsMissing(c) || c <= 0) return missing;
  if (x == 0) return 0.5;
  const GEDTAILS t = Tails(x, c);
  if (density != nullptr) *density = t.density;
  return x > 0 ? 1 - t.lower : t.lower;
}

double invGED(double p, double c) {
  if (IsMissing(p) || IsMissing(c) || p <= 0 || p >= 1 || c <= 0) return missing;
  if (p == 0.5) return 0;
  // As for the normal inverse, solve on the upper tail min(p, 1 - p), which is exact.
  const double target = p >= 0.5 ? 1 - p : p;
  auto solve = [&](double x, double* value, double* derivative) {
    *value = UpperTail(x, c, derivative);
    *derivative = -*derivative;
  };
  const double x0 = NormalQuantileGuess(1 - target);
  double lo = -1e-5, hi = 1e-5;
  if (x0 >= 1e-5) {
    auto value = [&](double x) {
      double d;
      return UpperTail(x, c, &d);
    };
    if (!BracketRoot(value, x0, target, false, &lo, &hi)) return missing;
  }
  const double x = SafeguardedNewton(solve, lo, hi, target);
  if (IsMissing(x)) return missing;
  return p >= 0.5 ? x : -x;
}

}  // namespace zota
