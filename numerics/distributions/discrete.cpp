// Discrete probabilities through log-gamma coefficients; the binomial distribution
// function through the incomplete beta function, P(X <= k) = I_(1-p)(n - k, k + 1).
#include "numerics/distributions/discrete.h"

#include <cmath>

#include "base/types.h"
#include "numerics/distributions/gamma.h"

namespace zota {
namespace {

bool AnyMissing(double a, double b, double c) { return IsMissing(a) || IsMissing(b) || IsMissing(c); }

bool BadNegBin(double k, double r, double p) {
  return AnyMissing(k, r, p) || p <= 0 || p >= 1 || r < 0 || k < 0;
}

}  // namespace

double PoissonProb(double lambda, long k) {
  if (IsMissing(lambda) || k < 0 || lambda < 0) return missing;
  const double lp = k * std::log(lambda) - lambda - gammln(k + 1.0);
  // lambda = 0 with k = 0 gives 0 log 0; lambda = 0 with k > 0 a plain zero probability.
  if (std::isnan(lp)) return missing;
  return std::exp(lp);
}

double BinomialCDF(double k, double n, double p) {
  if (AnyMissing(k, n, p) || k < 0 || n < 0 || p < 0 || p > 1) return missing;
  if (k >= n) return 1;
  return betai(n - k, k + 1, 1 - p);
}

double BinomialProb(double k, double n, double p) {
  if (AnyMissing(k, n, p) || p < 0 || p > 1) return missing;
  if (p == 1) return k == n ? 1 : 0;
  if (p == 0) return k == 0 ? 1 : 0;
  const double lc = LogBinomialCoeff(n, k);
  if (IsMissing(lc)) return missing;
  return std::exp(k * std::log(p) + lc + (n - k) * std::log1p(-p));
}

double LogNegBin(double k, double r, double p) {
  if (BadNegBin(k, r, p)) return missing;
  const double lc = LogBinomialCoeff(k + r - 1, k);
  if (IsMissing(lc)) return missing;
  return lc + r * std::log(p) + k * std::log1p(-p);
}

double NegBinomial(double k, double r, double p) {
  if (BadNegBin(k, r, p)) return missing;
  const double c = BinomialCoeff(k + r - 1, k);
  if (IsMissing(c)) return missing;
  return c * std::pow(p, r) * std::pow(1 - p, k);
}

}  // namespace zota
