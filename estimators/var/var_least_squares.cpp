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
  r.observations = 0;
  // Each equation keeps its own residuals: the covariance needs them all at once.
  std::memset(a.sigma, 0, sizeof(double) * size_t(Packed(n)));
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!ExtractEntry(x, long(t), a.values)) continue;
    const int64_t d = DataIndex(range, t);
    for (long e = 0; e < n; ++e) {
      const double* b = a.coefficients + e * K;
      double fit = 0.0;
      for (long j = 0; j < K; ++j) fit += b[j] * a.values[j];
      a.residuals[e][d] = dependents[e][d] - fit;
    }
    for (long e = 0; e < n; ++e)
      for (long f = 0; f <= e; ++f) a.sigma[Packed(e) + f] += a.residuals[e][d] * a.residuals[f][d];
    ++r.observations;
  }
  if (r.observations > 0)
    for (long i = 0; i < Packed(n); ++i) a.sigma[i] /= double(r.observations);
  std::memcpy(a.sigmaFactor, a.sigma, sizeof(double) * size_t(Packed(n)));
  double logDet = 0.0;
  const long sigmaRank = symalg(a.sigmaFactor, n, SYMALG_FACTORSTRICT, &logDet, nullptr);
  if (sigmaRank < n || r.observations == 0) {
    r.logDeterminant = r.logL = missing;
  } else {
    r.logDeterminant = logDet;
    const double T = double(r.observations);
    r.logL = -T * double(n) * kHalfLog2Pi - T / 2.0 * (logDet + double(n));
  }
}

}  // namespace zota
