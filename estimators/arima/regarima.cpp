// RegARIMA: a regression with ARIMA errors. At every evaluation the regressors and the data run
// through the Kalman filter of the ARMA part at the trial coefficients, and the regression
// coefficients are concentrated out by least squares on the standardised innovations (GLS); the
// optimiser sees the ARMA coefficients alone. The regression on filtered data is Harvey and
// Phillips's (1979, Biometrika 66, 49-58).
#include <algorithm>
#include <cmath>

#include "estimators/arima/arima_model.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/least_squares.h"

namespace zota {

namespace {

double* OverRange(const RANGEINFO& range) {
  double* block = TempDoubles(long(range.end - range.start + 1));
  return block - range.start;
}

}  // namespace

// out = the standardised innovations of source through the filter (source itself without
// ARMA terms). False when the filter fails.
bool BJINFO::FilterStandardised(const double* source, double* out, const RANGEINFO& over) {
  BJINFO& bj = *this;
  for (int64_t t = over.start; t <= over.end; ++t) {
    const double v = source != nullptr ? source[t] : 1.0;
    bj.yData[t] = over.InSample(t) ? v : missing;
  }
  if (bj.r == 0) {
    for (int64_t t = over.start; t <= over.end; ++t) out[t] = over.InSample(t) ? bj.yData[t] : 0.0;
    return true;
  }
  bool complete = true;
  for (int64_t t = over.start; t <= over.end && complete; ++t) complete = over.InSample(t) && !IsMissing(bj.yData[t]);
  bj.dlm.VHAT = {DPVectorOfScalarsOut, out};
  bj.dlm.varianceMode = 1;
  bj.dlm.firstEntry = long(over.start);
  bj.dlm.pass = 0;
  RANGEINFO filterRange = over;
  // Every series filtered at one point shares the variance sequence: the first records it.
  if (!complete || bj.generalFilter || bj.diffInModel || !bj.FilterObserved(over, out))
    bj.dlm.KalmanFilter(&filterRange);
  if (IsMissing(bj.dlm.logL)) return false;
  for (int64_t t = over.start; t <= over.end; ++t) {
    if (!over.InSample(t)) continue;
    const double v = out[t], F = bj.svhat[t];
    out[t] = (IsMissing(v) || IsMissing(F) || F <= 0) ? 0.0 : v / std::sqrt(F);
  }
  return true;
}

void BJINFO::PrepareRegArima(long outliers) {
  regArima = true;
  nOptimised = nArma;
  nRegTerms = nRegCoeffs;
  termCapacity = nRegCoeffs + outliers;
  const long cap = std::max(termCapacity, 1L);
  termList = static_cast<BJREGTERM*>(EMemoryManager::AllocTemp(uint64_t(cap), sizeof(BJREGTERM)));
  for (long k = 0; k < cap; ++k) termList[k] = BJREGTERM{};
  auto** data = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(cap), sizeof(double*)));
  for (long k = 0; k < cap; ++k) data[k] = k < nRegCoeffs ? regData[k] : nullptr;
  regData = data;
  xFiltered = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(cap), sizeof(double*)));
  for (long k = 0; k < cap; ++k) xFiltered[k] = OverRange(range);
  yFiltered = OverRange(range);
  beta = TempDoubles(cap);
  regXXInv = TempDoubles(PackedSize(cap));
  regWork = TempDoubles(2 * cap);
}

LOGICAL BJINFO::RegARIMAResids(const double* b, double* resid, const RANGEINFO& over) {
  if (!ARMADLMSetup(b)) return FALSE;
  const long K = nRegTerms;
  for (long k = 0; k < K; ++k)
    if (!FilterStandardised(regData[k], xFiltered[k], over)) return FALSE;
  if (!FilterStandardised(depData, yFiltered, over)) return FALSE;
  // GLS on the standardised innovations.
  double* xx = regXXInv;
  double* xy = regWork;
  std::fill(xx, xx + PackedSize(K), 0.0);
  std::fill(xy, xy + K, 0.0);
  for (int64_t t = over.start; t <= over.end; ++t) {
    if (!over.InSample(t)) continue;
    for (long i = 0; i < K; ++i) {
      const double xi = xFiltered[i][t];
      xy[i] += xi * yFiltered[t];
      for (long j = 0; j <= i; ++j) xx[PackedIndex(i, j)] += xi * xFiltered[j][t];
    }
  }
  regRank = K > 0 ? symalg(xx, K, SYMALG_INVERSE, nullptr, nullptr) : 0;
  for (long i = 0; i < K; ++i) {
    double s = 0;
    for (long j = 0; j < K; ++j) s += xx[PackedIndex(i, j)] * xy[j];
    beta[i] = s;
  }
  for (long k = 0; k < nRegCoeffs; ++k) regCoeffs[k] = coeffs[nArma + k] = beta[k];
  double ssr = 0;
  long kept = 0;
  for (int64_t t = over.start; t <= over.end; ++t) {
    if (!over.InSample(t)) continue;
    ++kept;
    double u = yFiltered[t];
    for (long k = 0; k < K; ++k) u -= beta[k] * xFiltered[k][t];
    resid[t] = u;
    ssr += u * u;
  }
  const long nObs = r == 0 ? kept : dlm.nTotal;
  if (finalPass) {
    nTotal = nObs;
    variance = nObs >= 1 ? ssr / double(nObs) : missing;
    const double sumLogDet = r == 0 ? 0.0 : dlm.sumLogDet;
    const double sumConst = r == 0 ? -kHalfLog2Pi * double(nObs) : dlm.sumConst;
    logL = (nObs < 1 || ssr <= 0) ? missing
                                  : -0.5 * (double(nObs) * std::log(variance) + sumLogDet + double(nObs)) + sumConst;
    return TRUE;
  }
  // The determinant factor: the optimiser minimises the concentrated likelihood.
  const double scale = r == 0 ? 1.0 : std::exp(0.5 * dlm.meanLogDet);
  for (int64_t t = over.start; t <= over.end; ++t)
    if (over.InSample(t)) resid[t] *= scale;
  return TRUE;
}

LOGICAL BJINFO::RegARIMAResidsCB(double* b, double* resid, RANGEINFO* range, void* user) {
  return static_cast<BJINFO*>(user)->RegARIMAResids(b, resid, *range);
}

}  // namespace zota
