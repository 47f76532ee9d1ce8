// Extreme-value families in closed form (Hosking and Wallis 1987, Technometrics 29,
// 339-349, whose sign convention for the shape this follows).
#include "numerics/distributions/extreme.h"

#include <cmath>

#include "base/types.h"

namespace zota {
namespace {

bool AnyMissing(double a, double b, double c, double d) {
  return IsMissing(a) || IsMissing(b) || IsMissing(c) || IsMissing(d);
}

// 1 - k (x - mu) / sigma, the base that the shape's power acts on.
double Base(double x, double k, double mu, double sigma) { return 1 - k * (x - mu) / sigma; }

}  // namespace

double GenParetoCDF(double x, double k, double mu, double sigma) {
  if (AnyMissing(x, k, mu, sigma) || sigma <= 0) return missing;
  if (x <= mu) return 0;
  if (k == 0) return -std::expm1(-(x - mu) / sigma);
  const double z = Base(x, k, mu, sigma);
  return z <= 0 ? 1 : 1 - std::pow(z, 1 / k);
}

double GenParetoLogDensity(double x, double k, double mu, double sigma) {
  if (AnyMissing(x, k, mu, sigma) || sigma <= 0 || x <= mu) return missing;
  if (k == 0) return -std::log(sigma) - (x - mu) / sigma;
  const double z = Base(x, k, mu, sigma);
  if (z <= 0) return missing;
  return (1 / k - 1) * std::log(z) - std::log(sigma);
}

double GenParetoInverseCDF(double p, double k, double mu, double sigma) {
  if (AnyMissing(p, k, mu, sigma) || p < 0 || p >= 1) return missing;
  if (k == 0) return mu - sigma * std::log1p(-p);
  return mu + (sigma / k) * (1 - std::pow(1 - p, k));
}

double GEVCDF(double x, double k, double mu, double sigma) {
  if (AnyMissing(x, k, mu, sigma) || sigma <= 0) return missing;
  if (k == 0) return std::exp(-std::exp(-(x - mu) / sigma));
  const double z = Base(x, k, mu, sigma);
  // Outside the support: above its upper end for k > 0, below its lower end for k < 0.
  if (z <= 0) return k > 0 ? 1 : 0;
  return std::exp(-std::pow(z, 1 / k));
}

double GEVLogDensity(double x, double k, double mu, double sigma) {
  if (AnyMissing(x, k, mu, sigma) || sigma <= 0) return missing;
  if (k == 0) {
    const double y = (x - mu) / sigma;
    return -std::exp(-y) - y - std::log(sigma);
  }
  const double z = Base(x, k, mu, sigma);
  if (z <= 0) return missing;
  return (1 / k - 1) * std::log(z) - std::pow(z, 1 / k) - std::log(sigma);
}

double GEVInverseCDF(double p, double k, double mu, double sigma) {
  if (AnyMissing(p, k, mu, sigma) || p <= 0 || p > 1) return missing;
  if (p == 1) return k > 0 ? mu + sigma / k : missing;
  if (k == 0) return mu - sigma * std::log(-std::log(p));
  return mu + (sigma / k) * (1 - std::pow(-std::log(p), k));
}

}  // namespace zota
