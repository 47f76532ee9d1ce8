// Mixed estimation by dummy observations (see var_mixed.h).
#include "estimators/var/var_mixed.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/types.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/cross_products.h"

namespace zota {

namespace {

long Packed(long n) { return n * (n + 1) / 2; }
double At(const double* packed, long i, long j) { return i >= j ? packed[Packed(i) + j] : packed[Packed(j) + i]; }

// The decay of the prior's precision with the lag.
double LagDecay(const VARPRIOR& p, int64_t lag) {
  if (p.lagType == kDecayGeometric) return std::pow(p.decay, double(lag - 1));
  return 1.0 / std::pow(double(lag), p.decay);
}

// The standard error of variable i's autoregression on its own lags and the deterministic
// terms: the residual sum of squares from the bordered cross products.
double UnivariateScale(const VARPRIOR& p, const double* xx, const double* xy, double yy, long i, double T,
                       double* work) {
  const long D = p.K - p.n * p.L, m = p.L + D;
  auto column = [&](long k) { return k < p.L ? i * p.L + k : p.n * p.L + (k - p.L); };
  for (long r = 0; r < m; ++r)
    for (long c = 0; c <= r; ++c) work[Packed(r) + c] = At(xx, column(r), column(c));
  for (long c = 0; c < m; ++c) work[Packed(m) + c] = xy[column(c)];
  work[Packed(m) + m] = yy;
  // The last pivot of the factor of [X'X X'y; y'X y'y] is the root of the residual sum.
  symalg(work, m + 1, SYMALG_FACTOR, nullptr, nullptr);
  const double root = work[Packed(m) + m];
  return T > 0 ? std::sqrt(root * root / T) : 0.0;
}

}  // namespace

void VarPriorDummies(const VARPRIOR& p, double* dummies) {
  const long rows = p.K + 1;
  std::fill(dummies, dummies + rows * p.n, 0.0);
  for (long i = 0; i < p.n; ++i) {
    double* column = dummies + i * rows;
    for (long j = 0; j < p.n; ++j)
      for (long l = 0; l < p.L; ++l) {
        const double product = p.tightness * p.weights[i * p.n + j] * LagDecay(p, p.lags[l]);
        column[j * p.L + l] = product != 0 ? 1.0 / product : 0.0;
      }
    const double own = p.tightness * p.weights[i * p.n + i];
    column[p.K] = own != 0 ? p.means[i] / own : 0.0;
  }
}

VARLSRESULT VarMixedEstimation(const EXTRACTFUNC& x, const VARPRIOR& p, const double* const* dependents,
                               const RANGEINFO& range, bool scale, double* dummies, const VARLSARRAYS& a,
                               const VARMIXEDARRAYS& m) {
  const long n = p.n, K = p.K, L = p.L, rows = K + 1;
  VARLSRESULT r;
  ComputeXX(a.xxInverse, nullptr, x, K, a.values, range, 0);
  for (long e = 0; e < n; ++e) ComputeXY(m.crossY + e * K, x, K, a.values, range, dependents[e]);
  if (scale) {
    double T = 0;
    std::fill(m.scales, m.scales + n, 0.0);
    for (int64_t t = range.start; t <= range.end; ++t) {
      if (!ExtractEntry(x, long(t), a.values)) continue;
      const int64_t d = DataIndex(range, t);
      T += 1;
      for (long e = 0; e < n; ++e) m.scales[e] += dependents[e][d] * dependents[e][d];
    }
    for (long e = 0; e < n; ++e)
      m.scales[e] = UnivariateScale(p, a.xxInverse, m.crossY + e * K, m.scales[e], e, T, m.work);
    for (long i = 0; i < n; ++i) {
      double* column = dummies + i * rows;
      for (long j = 0; j < n; ++j)
        for (long l = 0; l < L; ++l) column[j * L + l] *= m.scales[j];
      for (long k = n * L; k <= K; ++k) column[k] *= m.scales[i];
    }
  }
  r.rank = K;
  for (long e = 0; e < n; ++e) {
    double* inverse = m.inverses + e * Packed(K);
    std::memcpy(inverse, a.xxInverse, sizeof(double) * size_t(Packed(K)));
    const double* column = dummies + e * rows;
    for (long k = 0; k < K; ++k) inverse[Packed(k) + k] += column[k] * column[k];
    r.rank = std::min(r.rank, symalg(inverse, K, SYMALG_INVERSE, nullptr, nullptr));
    std::memcpy(a.crossY, m.crossY + e * K, sizeof(double) * size_t(K));
    // The dummy observation of the first own lag carries the prior mean.
    if (L > 0) a.crossY[e * L] += column[e * L] * column[K];
    PackedTimes(inverse, K, a.crossY, a.coefficients + e * K);
  }
  VarResidualsAndSigma(x, K, dependents, n, range, a, r);
  return r;
}

}  // namespace zota
