// Quantile regression through the L1 exchange algorithm, and the kernel density scale of
// its covariance (Koenker and Bassett, Econometrica 46, 1978: the asymptotic covariance of
// the regression quantile is q(1 - q)/f(xi)^2 (X'X)^-1 for independent errors).
#include "estimators/quantile/quantile_regression.h"

#include <cmath>

#include "estimators/quantile/l1_regression.h"
#include "numerics/statistics/density.h"
#include "numerics/statistics/rank.h"

namespace zota {

double QuantileFit(const double* data, long f, long k, double q, bool lad, NONLININFO* info,
                   double* coefficients, double* residuals) {
  double* tableau = nullptr;
  const double tau = lad ? 0.5 : q;
  double objective = BSL1(data, f, k, &tableau, tau, info);
  // At the median the check function is half the absolute value.
  if (lad) objective *= 2;
  const double* last = tableau + k * (f + k);
  for (long j = 0; j < k; ++j) coefficients[j] = -last[f + j];
  for (long i = 0; i < f; ++i) residuals[i] = last[i];
  return objective;
}

void QuantileCovarianceScale(double* residuals, const RANGEINFO& range, double q, double bandwidth,
                             QUANTILESCALE* out) {
  // Only the mask decides: the fit's spread and weights do not enter the density.
  RANGEINFO plain;
  plain.start = range.start;
  plain.end = range.end;
  plain.smpl = range.smpl;
  double** sorted = nullptr;
  long n = 0;
  const double h0 = KDBandwidth(residuals, plain, &sorted, &n);
  out->bandwidth = IsMissing(bandwidth) ? h0 : bandwidth;
  // The same interpolation as the bandwidth's quartiles, so xi and the bandwidth agree on ties.
  out->quantile = SortedFractile(sorted, n, q);
  out->density = missing;
  out->scale = missing;
  if (IsMissing(out->quantile)) return;
  computeKernelDensity(residuals, plain, &out->quantile, 1, kKernelGaussian, out->bandwidth,
                       &out->density, nullptr, nullptr);
  if (!IsMissing(out->density) && out->density > 0)
    out->scale = q * (1 - q) / (out->density * out->density);
}

}  // namespace zota
