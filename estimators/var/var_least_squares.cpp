/*
 * Fits several linear equations on one shared regressor list, then derives their residual
 * covariance and Gaussian log likelihood. VarLeastSquares inverts X'X once, multiplies it into
 * each equation's X'y, and hands over to VarResidualsAndSigma. That step accepts whatever
 * coefficients it finds in the caller's arrays, writes the residuals and passes them to
 * VarSigmaFromResiduals, which needs only residuals and a range. The scratch arrays for regressors
 * and X'y are overwritten along the way.
 */
#include "estimators/var/var_least_squares.h"

#include <cmath>
#include <cstring>

#include "base/types.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/cross_products.h"

namespace zota {

namespace {

constexpr double kHalfLog2Pi = 0.9189385332046728;

long Packed(long n) { return n * (n + 1) / 2; }

}  // namespace

void PackedTimes(const double* a, long K, const double* y, double* b) {
  for (long i = 0; i < K; ++i) {
    double s = 0.0;
    for (long j = 0; j < K; ++j) s += a[i >= j ? Packed(i) + j : Packed(j) + i] * y[j];
    b[i] = s;
  }
}

VARLSRESULT VarLeastSquares(const EXTRACTFUNC& x, long K, const double* const* dependents, long n,
                            const RANGEINFO& range, const VARLSARRAYS& a) {
  VARLSRESULT r;
  ComputeXX(a.xxInverse, nullptr, x, K, a.values, range, 0);
  r.rank = symalg(a.xxInverse, K, SYMALG_INVERSE, nullptr, nullptr);
  for (long e = 0; e < n; ++e) {
    ComputeXY(a.crossY, x, K, a.values, range, dependents[e]);
    PackedTimes(a.xxInverse, K, a.crossY, a.coefficients + e * K);
  }
  VarResidualsAndSigma(x, K, dependents, n, range, a, r);
  return r;
}

void VarResidualsAndSigma(const EXTRACTFUNC& x, long K, const double* const* dependents, long n,
                          const RANGEINFO& range, const VARLSARRAYS& a, VARLSRESULT& r) {
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!ExtractEntry(x, long(t), a.values)) continue;
    const int64_t d = DataIndex(range, t);
    for (long e = 0; e < n; ++e) {
      const double* b = a.coefficients + e * K;
      double fit = 0.0;
      for (long j = 0; j < K; ++j) fit += b[j] * a.values[j];
      a.residuals[e][d] = dependents[e][d] - fit;
    }
  }
  // The fields are copied one by one because the returned result has its own default rank, which
  // would otherwise wipe out the rank already stored in r.
  const VARLSRESULT s = VarSigmaFromResiduals(a.residuals, n, range, a.sigma, a.sigmaFactor);
  r.observations = s.observations;
  r.logDeterminant = s.logDeterminant;
  r.logL = s.logL;
  r.sigmaRank = s.sigmaRank;
}

VARLSRESULT VarSigmaFromResiduals(double* const* residuals, long n, const RANGEINFO& range, double* sigma,
                                  double* factor) {
  VARLSRESULT r;
  std::memset(sigma, 0, sizeof(double) * size_t(Packed(n)));
  double weights = 0.0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t)) continue;
    const int64_t d = DataIndex(range, t);
    // One missing residual drops the entry for every equation, so all elements of Sigma rest on
    // the same entries. Entries skipped when residuals were written drop out here if the caller
    // filled the arrays with missing.
    bool all = true;
    for (long e = 0; e < n && all; ++e) all = !IsMissing(residuals[e][d]);
    if (!all) continue;
    // Weighted as the cross products are: weight over spread, averaged by the weights.
    const double w = range.weights != nullptr ? range.weights[d] : 1.0;
    const double f = w / (range.spread != nullptr ? range.spread[d] : 1.0);
    for (long e = 0; e < n; ++e)
      for (long g = 0; g <= e; ++g) sigma[Packed(e) + g] += f * residuals[e][d] * residuals[g][d];
    // The divisor sums w, not w/spread: residuals 2 and 4 with unit weights and spreads 1 and 4
    // give (4 + 4) / 2 = 4.
    weights += w;
    ++r.observations;
  }
  if (r.observations > 0 && weights > 0)
    for (long i = 0; i < Packed(n); ++i) sigma[i] /= weights;
  // Factoring overwrites its input, so it works on a copy and sigma is returned whole.
  std::memcpy(factor, sigma, sizeof(double) * size_t(Packed(n)));
  double logDet = 0.0;
  const long sigmaRank = n > 0 ? symalg(factor, n, SYMALG_FACTORSTRICT, &logDet, nullptr) : 0;
  r.sigmaRank = r.observations > 0 ? sigmaRank : 0;
  if (sigmaRank < n || r.observations == 0 || !(weights > 0)) {
    r.logDeterminant = r.logL = missing;
  } else {
    r.logDeterminant = logDet;
    const double T = double(r.observations);
    r.logL = -T * double(n) * kHalfLog2Pi - T / 2.0 * (logDet + double(n));
  }
  return r;
}

}  // namespace zota
