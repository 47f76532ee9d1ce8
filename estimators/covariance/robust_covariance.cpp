// Robust coefficient covariances: the bread from the estimator, the meat from the long-run
// moment covariance kernels, both packed.
#include "estimators/covariance/robust_covariance.h"

#include <cstring>

#include "estimators/covariance/moment_covariance.h"
#include "estimators/systems/system_moment_covariance.h"
#include "estimators/systems/system_regression.h"
#include "estimators/work_arrays.h"
#include "numerics/optimisers/cross_products.h"

namespace zota {

// Builds coefficient covariances as products with the moment covariance S in the middle. Each
// estimator's routine first fills sMatrix, through RobustMomentCovariance or a SysMCov kernel,
// then multiplies it from both sides: by the bread alone when scores and coefficients match one to
// one, or by bread times weighted cross products when there can be more moments than coefficients.
// MDRobust presents its scores as the instruments of a local GMMINFO so that the single-equation
// kernels serve it too. Intermediate products sit in temporary storage and the results are packed
// lower triangles.
long RobustMomentCovariance(double* residuals, GMMINFO* gmm, const RANGEINFO& range) {
  const MCOVINFO* mc = gmm->mcov;
  const int flags = mc ? mc->flags : kMCovDependent;
  // Clusters are tested before the other bits, and their sum is packed, so it can go straight into
  // sMatrix.
  if (flags & kMCovClusters) return MCovGroup(gmm->sMatrix, residuals, gmm, 0, range);
  // An asymmetric window gives a full matrix; the sandwich takes its symmetric part, which
  // leaves every quadratic form unchanged and keeps sMatrix packed for the J statistics.
  const bool full = mc && !mc->symmetric;
  const long L = gmm->nInstruments;
  // A full matrix would overrun the packed sMatrix, so it is built aside and folded in afterwards:
  // off-diagonal elements 2 and 4 become a single 3.
  double* s = full ? TempDoubles(L * L) : gmm->sMatrix;
  const long n = (flags & kMCovDependent) ? MCovZudep(s, residuals, gmm, 0, range)
                                          : MCovNoZudep(s, residuals, gmm, 0, range);
  if (full)
    for (long i = 0; i < L; ++i)
      for (long j = 0; j <= i; ++j) gmm->sMatrix[i * (i + 1) / 2 + j] = (s[i * L + j] + s[j * L + i]) / 2;
  return n;
}

// A is symmetric, so A S A' equals A S A and the packed array serves on both sides.
void PackedSandwich(const double* a, const double* s, double* v, long k) {
  double* as = TempDoubles(k * k);  // A S, full
  for (long l = 0; l < k; ++l)
    for (long f = 0; f < k; ++f) {
      double sum = 0;
      for (long c = 0; c < k; ++c) sum += a[PackedIndex(l, c)] * s[PackedIndex(c, f)];
      as[l * k + f] = sum;
    }
  for (long l = 0; l < k; ++l)
    for (long o = 0; o <= l; ++o) {
      double sum = 0;
      // a is still read while v is being written, which is why the two must be separate arrays.
      for (long f = 0; f < k; ++f) sum += as[l * k + f] * a[PackedIndex(f, o)];
      v[l * (l + 1) / 2 + o] = sum;
    }
}

// For k = 2 and m = 3 this takes 6 elements of R and 6 of packed S and writes 3 of v.
void RowSandwich(const double* r, const double* s, double* v, long k, long m) {
  double* rs = TempDoubles(k * m);
  for (long l = 0; l < k; ++l)
    for (long f = 0; f < m; ++f) {
      double sum = 0;
      for (long c = 0; c < m; ++c) sum += r[l * m + c] * s[PackedIndex(c, f)];
      rs[l * m + f] = sum;
    }
  for (long l = 0; l < k; ++l)
    for (long o = 0; o <= l; ++o) {
      double sum = 0;
      // Multiplying by rows of r supplies R' without forming a transpose.
      for (long f = 0; f < m; ++f) sum += rs[l * m + f] * r[o * m + f];
      v[l * (l + 1) / 2 + o] = sum;
    }
}

namespace {

// sandwichWork = bread times the transpose of wg (m x k, columns).
void BreadTimesWG(GMMINFO* gmm, const double* bread, const double* wg, long k, long m) {
  // sandwichWork is pointed at new temporary storage on each call. Row l then holds the weights
  // that turn the m moments into coefficient l.
  gmm->sandwichWork = TempDoubles(k * m);
  for (long l = 0; l < k; ++l)
    for (long i = 0; i < m; ++i) {
      double sum = 0;
      for (long c = 0; c < k; ++c) sum += bread[PackedIndex(l, c)] * wg[c * m + i];
      gmm->sandwichWork[l * m + i] = sum;
    }
}

}  // namespace

LOGICAL ComputeLSRobustCovariance(double* v, double* residuals, EXTRACTFUNC*, const RANGEINFO& range,
                                  GMMINFO* gmm) {
  RobustMomentCovariance(residuals, gmm, range);
  // S has order nInstruments but the product uses nMoments, so the two must be equal here, and
  // bread must have the same order.
  PackedSandwich(gmm->bread, gmm->sMatrix, v, gmm->nMoments);
  return TRUE;
}

LOGICAL ComputeIVRobustCovariance(double* v, double* residuals, EXTRACTFUNC* derivatives,
                                  const RANGEINFO& range, GMMINFO* gmm, LOGICAL recompute) {
  const long k = gmm->nCoefficients, m = gmm->nMoments;
  // S is computed before the check on k, so sMatrix is filled even when there are no coefficients;
  // v is then left untouched.
  RobustMomentCovariance(residuals, gmm, range);
  if (recompute)
    ComputeXZ(gmm->zx, gmm->instruments, gmm->nInstruments, gmm->zValues, *derivatives, k,
              gmm->coefWork, range);
  // zx is stored by columns of m moments, one per coefficient. This product must follow any
  // rebuild of zx, or wzx would belong to the old derivatives.
  for (long c = 0; c < k; ++c) PackedTimes(gmm->wMatrix, gmm->zx + c * m, gmm->wzx + c * m, m);
  BreadTimesWG(gmm, gmm->bread, gmm->wzx, k, m);
  if (k <= 0) return TRUE;
  // Without moments the covariance is written as zeros, so v never keeps stale values.
  if (m < 1) {
    std::memset(v, 0, sizeof(double) * size_t(PackedSize(k)));
    return TRUE;
  }
  RowSandwich(gmm->sandwichWork, gmm->sMatrix, v, k, m);
  return TRUE;
}

// The system counterpart of the instrumental variables form: V = R S R' with R the bread times the
// transposed weighted cross products. Moments are stacked by equation, so with L = 3 moment 4 is
// instrument 1 of equation 1, both counted from 0.
void SYSREGINFO::GMMRobust(GMMINFO* gmm, const RANGEINFO& range, double* bread, double* v) {
  const long k = nCoefficients, m = gmm->nMoments, E = nEquations, L = gmm->nInstruments;
  // A missing MCOVINFO gives no flags at all and so selects SysMCovBase, unlike
  // RobustMomentCovariance, which falls back to the dependent kernel.
  const int flags = gmm->mcov ? gmm->mcov->flags : 0;
  if (flags & kMCovClusters) SysMCovGroup(gmm->sMatrix, this, gmm, 0, range);
  // Factored weights still need the moment covariance itself: the White form without lags.
  else if (flags & (kMCovDependent | kMCovFactored)) SysMCovZudep(gmm->sMatrix, this, gmm, 0, range);
  else if (flags & kMCovNoDependence) SysMCovNoZudep(gmm->sMatrix, this, gmm, 0, range);
  else SysMCovBase(gmm->sMatrix, this, gmm, 0, range);
  if (k <= 0) return;
  const double* wg = gmm->wzx;
  if (kronecker) {
    // wzx holds wSingle times each equation block; the cross-equation weight is Sigma^-1.
    double* combined = TempDoubles(m * k);
    for (long c = 0; c < k; ++c)
      for (long e = 0; e < E; ++e)
        for (long f = 0; f < E; ++f)
          for (long i = 0; i < L; ++i)
            combined[c * m + e * L + i] += sigmaWeight[PackedIndex(e, f)] * gmm->wzx[c * m + f * L + i];
    wg = combined;
  }
  double* a = TempDoubles(PackedSize(k));
  std::memcpy(a, bread, sizeof(double) * size_t(PackedSize(k)));
  BreadTimesWG(gmm, a, wg, k, m);
  if (m < 1) {
    std::memset(v, 0, sizeof(double) * size_t(PackedSize(k)));
    return;
  }
  RowSandwich(gmm->sandwichWork, gmm->sMatrix, v, k, m);
}

void SYSREGINFO::MDRobust(MCOVINFO* mcov, const RANGEINFO& range, double* bread, double* v) {
  const long k = nCoefficients;
  GMMINFO scores;
  // The k score elements play the part of both instruments and moments, so S comes out with the
  // order of the coefficients.
  scores.nInstruments = scores.nMoments = k;
  scores.instruments.count = k;
  if (range.smpl) {
    scores.instruments.smplFunc = StdSMPLFunc;
    scores.instruments.smplData = range.smpl;
  }
  // The post step runs on this system, so this object must stay unchanged while the kernels
  // extract entries.
  scores.instruments.postFunc = SYSREGINFO::MDAdjust;
  scores.instruments.postData = this;
  scores.zu = TempDoubles(k);
  scores.zValues = TempDoubles(k);
  // Two vectors are needed: the lag kernel keeps the current and the lagged score side by side,
  // and the cluster sum keeps an entry and its running total.
  scores.gWork[0] = TempDoubles(k);
  scores.gWork[1] = TempDoubles(k);
  // Sized k * k because the no-dependence kernel builds a full cross product in it for each lag.
  scores.lagWork = TempDoubles(k * k);
  scores.mcov = mcov;
  scores.sMatrix = TempDoubles(PackedSize(k));
  // Scores are already per entry: no residual array, and no entry map (MDAdjust reads the
  // extractions at the entry itself).
  RANGEINFO plain = range;
  plain.map = nullptr;
  RobustMomentCovariance(nullptr, &scores, plain);
  const double* s = scores.sMatrix;
  double* a = TempDoubles(PackedSize(k));
  // PackedSandwich reads its first argument while writing v, so working on a copy allows v and
  // bread to be the same array.
  std::memcpy(a, bread, sizeof(double) * size_t(PackedSize(k)));
  PackedSandwich(a, s, v, k);
}

}  // namespace zota

