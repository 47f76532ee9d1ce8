// Simulation of the model: unconditional paths from the presample distribution, and draws of the
// states given the data by smoothing, simulating and smoothing again. The draws come from the
// one shared stream in a fixed order (the presample normals, then for each entry the state
// shocks followed by the measurement errors), so a seeded program repeats its paths. The draws
// given the data are the simulation smoother of Durbin and Koopman (2002, Biometrika 89,
// 603-615).
#include <algorithm>
#include <cstring>

#include "estimators/state_space/dynamic_info.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"
#include "numerics/random/stream.h"

namespace zota {

namespace {

// w = L e for the packed lower triangular L of order n.
void LowerTimes(const double* L, const double* e, long n, double* w) {
  for (long i = 0; i < n; ++i) {
    double s = 0;
    for (long j = 0; j <= i; ++j) s += L[PackedIndex(i, j)] * e[j];
    w[i] = s;
  }
}

}  // namespace

// One loop on purpose: every normal comes from the shared stream in the period-by-period
// order the loop shows, so that a seed always puts the same draws in the same places.
double DYNAMICInfo::KalmanSimulator(RANGEINFO* range) {
  const long n = nState, p = nObs, k = nShock;
  const long t0 = long(range->start), t1 = long(range->end);
  InitialState(t0);
  double* draws = stateVecWide;  // at most max(n, k) normals a time
  double* w = stateVec2;
  if (nDiffuse < n) {
    std::memcpy(statePack1, P, sizeof(double) * size_t(nStatePacked));
    symalg(statePack1, n, SYMALG_FACTOR, nullptr, nullptr);
    randomNormals(draws, n);
    LowerTimes(statePack1, draws, n, w);
    for (long i = 0; i < n; ++i) x[i] += w[i];
  }
  sumRank = 0, sumSquares = 0;
  limitEntry = limit < 1 ? t1 + 1 : t0 + limit - 1;
  const long kk = F.Given() ? k : n;
  long shockRank = 0;
  double* swFactor = statePack2;  // packed kk, kept after the freeze
  double* svFactor = FStar;       // packed c of the measurement errors
  for (long t = t0; t <= t1; ++t) {
    const double* At = A.At(t);
    for (long i = 0; i < n; ++i) {
      double s = x[i];
      if (At != nullptr) {
        s = 0;
        for (long j = 0; j < n; ++j) s += At[i + j * n] * x[j];
      }
      xPred[i] = s;
    }
    if (const double* Zt = Z.At(t)) for (long i = 0; i < n; ++i) xPred[i] += Zt[i];
    if (const double* SWt = SW.At(t)) {
      if (t <= limitEntry) {
        std::memcpy(swFactor, SWt, sizeof(double) * size_t(PackedSize(kk)));
        shockRank = symalg(swFactor, kk, SYMALG_FACTOR, nullptr, nullptr);
      }
      randomNormals(draws, kk);
      double ee = 0;
      for (long a = 0; a < kk; ++a) ee += draws[a] * draws[a];
      sumRank += double(shockRank);
      sumSquares += ee;
      LowerTimes(swFactor, draws, kk, shockWork1);
      if (double* wh = WHAT.At(t)) if (kk >= 1) std::memcpy(wh, shockWork1, sizeof(double) * size_t(kk));
      const double* Ft = F.Given() ? F.At(t) : nullptr;
      if (Ft != nullptr) {
        for (long i = 0; i < n; ++i) {
          double s = 0;
          for (long a = 0; a < k; ++a) s += Ft[i + a * n] * shockWork1[a];
          xPred[i] += s;
        }
      } else if (!F.Given() || k == n) {
        // A null F(t) while F is given counts as the identity when the sizes allow it.
        for (long i = 0; i < n; ++i) xPred[i] += shockWork1[i];
      }
    }
    if (range->InSample(t)) {
      nPresent = 0;
      curMU = nullptr;
      if (double* Ct = C.At(t)) {
        curC = Ct, curY = Y.At(t), curMU = MU.At(t), curSV = SV.At(t);
        nPresent = ScanY(pass == 3 ? DPSCAN_PREDICT : DPSCAN_DATA);
      }
      if (double* yh = YHAT.At(t)) {
        const long c = nPresent;
        for (long j = 0; j < c; ++j) {
          double s = 0;
          for (long i = 0; i < n; ++i) s += curC[i + j * n] * xPred[i];
          obsVec[j] = s;
        }
        std::fill(v, v + std::max(c, 0L), 0.0);
        if (c >= 1 && curSV != nullptr) {
          if (t <= limitEntry) {
            std::memcpy(svFactor, curSV, sizeof(double) * size_t(PackedSize(c)));
            symalg(svFactor, c, SYMALG_FACTOR, nullptr, nullptr);
          }
          randomNormals(e, c);
          LowerTimes(svFactor, e, c, v);
        }
        if (double* vh = VHAT.At(t))
          for (long i = 0, j = 0; i < p; ++i) vh[i] = (c > 0 && present[i]) ? v[j++] : missing;
        for (long i = 0, j = 0; i < p; ++i) {
          if (c > 0 && present[i]) {
            yh[i] = obsVec[j] + v[j];
            ++j;
          } else {
            yh[i] = missing;
          }
          if (curMU != nullptr && !IsMissing(yh[i])) yh[i] += curMU[i];
        }
      }
    }
    std::memcpy(x, xPred, sizeof(double) * size_t(n));
    if (double* st = states.At(t)) std::memcpy(st, x, sizeof(double) * size_t(n));
  }
  logL = -kHalfLog2Pi * sumRank - 0.5 * sumSquares;
  return logL;
}

void DYNAMICInfo::KalmanConditionalSimulator(RANGEINFO* range) {
  const long n = nState, p = nObs;
  const long kk = F.Given() ? nShock : n;
  const long t0 = long(range->start), t1 = long(range->end);
  const long count = std::max(t1 - t0 + 1, 0L);
  KalmanSmoother(range);
  const DPACCESS callerStates = states, callerY = Y, callerYHAT = YHAT, callerWHAT = WHAT, callerVHAT = VHAT;
  const bool withW = WHAT.Given(), withV = VHAT.Given();
  DPARRAYBLOCK s1{t0, n, TempDoubles(n * count)}, s2{t0, n, TempDoubles(n * count)};
  DPARRAYBLOCK ys{t0, p, TempDoubles(p * count)};
  DPARRAYBLOCK w1{t0, kk, TempDoubles(kk * count)}, w2{t0, kk, TempDoubles(kk * count)};
  DPARRAYBLOCK v1{t0, p, TempDoubles(p * count)}, v2{t0, p, TempDoubles(p * count)};
  states = {DPVectorOfArrays, &s1};
  YHAT = {DPVectorOfArrays, &ys};
  if (withW) WHAT = {DPVectorOfArrays, &w1};
  if (withV) VHAT = {DPVectorOfArrays, &v1};
  pass = 4;
  KalmanSimulator(range);
  Y = {DPVectorOfArrays, &ys};
  YHAT = DPACCESS{};
  states = {DPVectorOfArrays, &s2};
  if (withW) WHAT = {DPVectorOfArrays, &w2};
  if (withV) VHAT = {DPVectorOfArrays, &v2};
  KalmanSmoother(range);
  for (long t = t0; t <= t1; ++t) {
    const long off = t - t0;
    if (double* st = callerStates.At(t))
      for (long i = 0; i < n; ++i) st[i] += s1.base[off * n + i] - s2.base[off * n + i];
    if (withW)
      if (double* wh = callerWHAT.At(t))
        for (long i = 0; i < kk; ++i) wh[i] += w1.base[off * kk + i] - w2.base[off * kk + i];
    if (withV)
      if (double* vh = callerVHAT.At(t))
        for (long i = 0; i < p; ++i) vh[i] += v1.base[off * p + i] - v2.base[off * p + i];
  }
  // The caller's pairs are set back, so the record runs again as it was set up.
  states = callerStates, Y = callerY, YHAT = callerYHAT, WHAT = callerWHAT, VHAT = callerVHAT;
}

}  // namespace zota
