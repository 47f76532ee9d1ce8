// Chi-square, t and F distributions and their inverses. Each inverse starts from a normal
// or Wilson-Hilferty guess (Wilson and Hilferty 1931), brackets the root by factors of 1.1
// and refines it with the safeguarded Newton solver, the density being the derivative.
#include "numerics/distributions/test_statistics.h"

#include <cmath>

#include "base/types.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/normal.h"
#include "numerics/distributions/rootfind.h"

namespace zota {
namespace {

constexpr double kLn2 = 0.6931471805599453;
// At or above this probability the inverses have no root they can resolve.
constexpr double kLargestP = 0.999999999997;

// The upper-tail normal point of p, taken from the lower tail where a tiny p keeps its
// digits; below the range of invnormal the asymptotic form of the tail (Abramowitz and
// Stegun 26.2.23's leading terms) is close enough for a start.
double UpperNormalPoint(double p) {
  const double z = -invnormal(p);
  if (!IsMissing(z)) return z;
  const double t = -2 * std::log(p);
  return std::sqrt(t - std::log(t) - std::log(2 * M_PI));
}

// Wilson-Hilferty start for the upper-tail chi-square point with significance p.
double WilsonHilferty(double p, double nu) {
  const double z = UpperNormalPoint(p);
  const double r = 2 / (9 * nu);
  const double w = std::sqrt(r) * z + 1 - r;
  return w <= 0 ? 0.1 : nu * w * w * w;
}

double TwoTailT(double t, double nu) {
  if (IsMissing(t)) return missing;
  return betai(nu / 2, 0.5, nu / (nu + t * t));
}

// Screening shared by invchisqr and invttest: NA for bad arguments, 0 for p = 0 (as the F
// inverse gives); otherwise the value to go on with is signalled by returning false.
// However small a positive p, its critical value is solved for.
bool ScreenInverse(double p, double nu, double* result) {
  if (IsMissing(p) || IsMissing(nu) || nu <= 0) {
    *result = missing;
    return true;
  }
  if (p == 0) {
    *result = 0;
    return true;
  }
  if (p < 0 || p >= kLargestP) {
    *result = missing;
    return true;
  }
  return false;
}

template <class F>
double SolveFalling(F&& valueAndSlope, double x0, double p) {
  auto value = [&](double x) {
    double v, d;
    valueAndSlope(x, &v, &d);
    return v;
  };
  double lo, hi;
  if (!BracketRoot(value, x0, p, false, &lo, &hi)) return missing;
  const double x = SafeguardedNewton(valueAndSlope, lo, hi, p);
  return IsMissing(x) ? missing : x;
}

}  // namespace

double ChiSqrDensity(double x, double nu) {
  if (IsMissing(x) || IsMissing(nu) || x <= 0 || nu <= 0) return missing;
  return std::exp(-(nu / 2) * kLn2 - gammln(nu / 2) + (nu / 2 - 1) * std::log(x) - x / 2);
}

double ftest(double f, double nu1, double nu2) {
  if (IsMissing(f) || IsMissing(nu1) || nu1 <= 0 || f < 0) return missing;
  if (IsMissing(nu2)) return chisqr(nu1 * f, nu1);
  if (nu2 <= 0) return missing;
  return betai(nu2 / 2, nu1 / 2, nu2 / (nu2 + nu1 * f));
}

double tcdf(double t, double nu) {
  if (IsMissing(t) || IsMissing(nu) || nu <= 0) return missing;
  const double s = TwoTailT(t, nu);
  if (IsMissing(s)) return missing;
  return t < 0 ? s / 2 : 1 - s / 2;
}

void chisqr_der(double x, double* value, double* derivative, void* context) {
  const auto* k = static_cast<const DFCONTEXT*>(context);
  *value = chisqr(x, k->nu);
  *derivative = -std::exp((k->nu / 2 - 1) * std::log(x) + k->logc - x / 2);
}

void ttest_der(double t, double* value, double* derivative, void* context) {
  const auto* k = static_cast<const DFCONTEXT*>(context);
  *value = TwoTailT(t, k->nu);
  *derivative = -2 * std::exp(-((k->nu + 1) / 2) * std::log(1 + t * t / k->nu) + k->logc);
}

double invchisqr(double p, double nu) {
  double early;
  if (ScreenInverse(p, nu, &early)) return early;
  DFCONTEXT k{nu, -(nu / 2) * kLn2 - gammln(nu / 2)};
  return SolveFalling([&](double x, double* v, double* d) { chisqr_der(x, v, d, &k); },
                      WilsonHilferty(p, nu), p);
}

double invttest(double p, double nu) {
  double early;
  if (ScreenInverse(p, nu, &early)) return early;
  DFCONTEXT k{nu, -0.5 * std::log(nu) - betaln(0.5, nu / 2)};
  return SolveFalling([&](double t, double* v, double* d) { ttest_der(t, v, d, &k); },
                      UpperNormalPoint(p / 2), p);
}

double invftest(double p, double nu1, double nu2) {
  if (IsMissing(p) || IsMissing(nu1) || IsMissing(nu2) || nu1 <= 0 || nu2 <= 0) return missing;
  if (p <= 0) return 0;
  if (p >= 1) return missing;
  const double u = nu1 / 2, v = nu2 / 2;
  const double c = u * std::log(nu1) + v * std::log(nu2) - betaln(u, v);
  // The chi-square start times nu1: far from the root, but the bracket absorbs it.
  const double x0 = nu1 * WilsonHilferty(p, nu1);
  return SolveFalling(
      [&](double x, double* value, double* derivative) {
        *value = ftest(x, nu1, nu2);
        *derivative = -std::exp((u - 1) * std::log(x) + c - (u + v) * std::log(nu1 * x + nu2));
      },
      x0, p);
}

}  // namespace zota
