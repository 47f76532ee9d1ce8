// A period of the diffuse phase whose observations are only partly diffuse-informative: with W
// from the diagonalisation of F-infinity (W F-inf W' = diag(I_d, 0)) the period is filtered in
// the coordinates W y. The c - d combinations the diffuse part does not see are filtered first
// as regular observations; the d informative ones, made uncorrelated with them in their
// measurement errors, are then absorbed by the diffuse step. The two steps compose into one set
// of smoother stores, and the likelihood of y is that of W y plus log |det W|, which reduces to
// -0.5 log |F-inf| when every combination is informative. This is the univariate treatment of
// Koopman and Durbin (2003, J. Time Series Analysis 24, 85-98) applied to the diffuse
// coordinates.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "estimators/state_space/dynamic_info.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/lu.h"
#include "numerics/linalg/symalg.h"

namespace zota {

// The period in the coordinates W y: the innovations W v, C W' and (with measurement
// errors) W SV W', the informative combinations decorrelated from the others; returns
// whether there are measurement errors.
bool DYNAMICInfo::MixedCoordinates(long c, long d) {
  const long n = nState, c2 = c - d;
  const double* W = obsSq1;  // c x c
  // Innovations, then W v, C W' and W SV W'.
  for (long j = 0; j < c; ++j) {
    double s = 0;
    for (long i = 0; i < n; ++i) s += curC[i + j * n] * xPred[i];
    e[j] = curY[j] - s;
  }
  for (long r = 0; r < c; ++r) {
    double s = 0;
    for (long i = 0; i < c; ++i) s += W[r + i * c] * e[i];
    mixV[r] = s;
    for (long l = 0; l < n; ++l) {
      double cs = 0;
      for (long i = 0; i < c; ++i) cs += curC[l + i * n] * W[r + i * c];
      mixC[l + r * n] = cs;
    }
  }
  const bool withSV = curSV != nullptr;
  if (withSV) {
    for (long r = 0; r < c; ++r)
      for (long q = 0; q < c; ++q) {
        double s = 0;
        for (long i = 0; i < c; ++i)
          for (long j = 0; j < c; ++j) s += W[r + i * c] * curSV[PackedIndex(i, j)] * W[q + j * c];
        mixSq[r + q * c] = s;
      }
    // B = SV12 SV22^+ takes out of the informative combinations what their measurement
    // errors share with the others.
    double* S22 = FStar;
    for (long a = 0; a < c2; ++a)
      for (long b = 0; b <= a; ++b) S22[PackedIndex(a, b)] = mixSq[(d + a) + (d + b) * c];
    symalg(S22, c2, SYMALG_INVERSE, nullptr, nullptr);
    double* B = obsSq2;  // d x c2
    for (long b = 0; b < c2; ++b)
      for (long a = 0; a < d; ++a) {
        double s = 0;
        for (long k = 0; k < c2; ++k) s += mixSq[a + (d + k) * c] * S22[PackedIndex(k, b)];
        B[a + b * d] = s;
      }
    for (long a = 0; a < d; ++a) {
      for (long b = 0; b < c2; ++b) {
        mixV[a] -= B[a + b * d] * mixV[d + b];
        for (long l = 0; l < n; ++l) mixC[l + a * n] -= mixC[l + (d + b) * n] * B[a + b * d];
      }
      for (long a2 = 0; a2 <= a; ++a2) {
        double s = mixSq[a + a2 * c];
        for (long b = 0; b < c2; ++b) s -= B[a + b * d] * mixSq[(d + b) + a2 * c];
        mixSV[PackedIndex(a, a2)] = s;
      }
    }
  }
  // The informative combinations' data as the absorbed step reads them: the innovation
  // against the prediction before this step plus that prediction.
  for (long a = 0; a < d; ++a) {
    double s = 0;
    for (long l = 0; l < n; ++l) s += mixC[l + a * n] * xPred[l];
    mixY[a] = mixV[a] + s;
  }
  return withSV;
}

bool DYNAMICInfo::MixedRegularStep(long t, long c, long d, bool stores, double* s3, double* s5) {
  (void)t;
  const long n = nState, c2 = c - d;
  const double* W = obsSq1;  // c x c
  const bool withSV = MixedCoordinates(c, d);
  // Regular step on the c2 others.
  const double* C2 = mixC + d * n;
  double* Mstar = obsState1;
  for (long a = 0; a < c2; ++a) PackedTimes(PPred, C2 + a * n, Mstar + a * n, n);
  double* M = FInv;
  for (long a = 0; a < c2; ++a)
    for (long b = 0; b <= a; ++b) {
      double s = withSV ? mixSq[(d + a) + (d + b) * c] : 0.0;
      for (long l = 0; l < n; ++l) s += C2[l + a * n] * Mstar[l + b * n];
      M[PackedIndex(a, b)] = s;
    }
  double ld2 = 0;
  if (symalg(M, c2, SYMALG_INVERTEDFACTOR, &ld2, nullptr) < c2) return false;
  double* G2 = obsState2;  // P C2 M'
  for (long j = 0; j < c2; ++j)
    for (long l = 0; l < n; ++l) {
      double s = 0;
      for (long i = 0; i <= j; ++i) s += Mstar[l + i * n] * M[PackedIndex(j, i)];
      G2[l + j * n] = s;
    }
  double ee2 = 0;
  double* e2 = v;
  for (long j = 0; j < c2; ++j) {
    double s = 0;
    for (long i = 0; i <= j; ++i) s += M[PackedIndex(j, i)] * mixV[d + i];
    e2[j] = s;
    ee2 += s * s;
  }
  for (long l = 0; l < n; ++l) {
    double s = 0;
    for (long j = 0; j < c2; ++j) s += G2[l + j * n] * e2[j];
    xPred[l] += s;
  }
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) {
      double s = 0;
      for (long a = 0; a < c2; ++a) s += G2[i + a * n] * G2[j + a * n];
      PPred[PackedIndex(i, j)] -= s;
    }
  // L2 = I - K2 C2' with K2 = G2 M, and the regular stores u = C2 M' e2, M = (C2 M')(C2 M')'.
  // C2 M' (n x c2) in stateObs as scratch: stateObs is rewritten (zero) for this period.
  for (long j = 0; j < c2; ++j)
    for (long l = 0; l < n; ++l) {
      double s = 0;
      for (long i = 0; i <= j; ++i) s += C2[l + i * n] * M[PackedIndex(j, i)];
      stateObs[l + j * n] = s;
    }
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i) {
      double s = i == j ? 1.0 : 0.0;
      for (long a = 0; a < c2; ++a) s -= G2[i + a * n] * stateObs[j + a * n];  // K2 C2' = G2 (C2 M')'
      mixL2[i + j * n] = s;
    }
  if (stores) {
    if (s5 != nullptr)
      for (long l = 0; l < n; ++l) {
        double s = 0;
        for (long j = 0; j < c2; ++j) s += stateObs[l + j * n] * e2[j];
        s5[l] = s;
      }
    if (s3 != nullptr)
      for (long i = 0; i < n; ++i)
        for (long j = 0; j <= i; ++j) {
          double s = 0;
          for (long a = 0; a < c2; ++a) s += stateObs[i + a * n] * stateObs[j + a * n];
          s3[PackedIndex(i, j)] = s;
        }
  }
  std::fill(stateObs, stateObs + n * c2, 0.0);
  // log |det W| by its LU factors.
  std::memcpy(mixSq, W, sizeof(double) * size_t(c * c));
  short parity = 1;
  ludecomp(mixSq, c, mixPerm, shockWork2, &parity);
  double logDetW = 0;
  for (long i = 0; i < c; ++i) logDetW += std::log(std::fabs(mixSq[i + i * c]));
  mixLogDet = ld2 - 2 * logDetW;
  mixSquares = ee2;
  curC = mixC;
  curY = mixY;
  curSV = withSV ? mixSV : nullptr;
  return true;
}

void DYNAMICInfo::MixedCompose(long t, long c, long d, bool stores, double* s3h1, double* s3h2,
                               double* s5h, double* s7, double* s8) {
  const long n = nState, p = nObs, c2 = c - d;
  const double* L2 = mixL2;
  if (stores) {
    double* tmp = stateSq1;
    if (t <= limitEntry) {  // I - (I - K C') L2
      for (long j = 0; j < n; ++j)
        for (long i = 0; i < n; ++i) {
          double s = 0;
          for (long l = 0; l < n; ++l) s += ((i == l ? 1.0 : 0.0) - stateSq5[i + l * n]) * L2[l + j * n];
          tmp[i + j * n] = (i == j ? 1.0 : 0.0) - s;
        }
      std::memcpy(stateSq5, tmp, sizeof(double) * size_t(n * n));
    }
    for (long j = 0; j < n; ++j)
      for (long i = 0; i < n; ++i) {
        double s = 0;
        for (long l = 0; l < n; ++l) s += stateSq6[i + l * n] * L2[l + j * n];
        tmp[i + j * n] = s;
      }
    std::memcpy(stateSq6, tmp, sizeof(double) * size_t(n * n));
    if (s5h != nullptr) {
      for (long j = 0; j < n; ++j) {
        double s = 0;
        for (long l = 0; l < n; ++l) s += L2[l + j * n] * s5h[l];
        stateVec2[j] = s;
      }
      std::memcpy(s5h, stateVec2, sizeof(double) * size_t(n));
    }
    for (double* Mp : {s3h1, s3h2}) {
      if (Mp == nullptr) continue;
      for (long j = 0; j < n; ++j)  // tmp = M L2
        for (long i = 0; i < n; ++i) {
          double s = 0;
          for (long l = 0; l < n; ++l) s += Mp[PackedIndex(i, l)] * L2[l + j * n];
          tmp[i + j * n] = s;
        }
      for (long i = 0; i < n; ++i)
        for (long j = 0; j <= i; ++j) {
          double s = 0;
          for (long l = 0; l < n; ++l) s += L2[l + i * n] * tmp[l + j * n];
          Mp[PackedIndex(i, j)] = s;
        }
    }
    // The smoothed measurement errors of such a period are not formed.
    if (s7 != nullptr) std::fill(s7, s7 + p, missing);
    if (s8 != nullptr) std::fill(s8, s8 + nObsPacked, missing);
  }
  if (double* vh = VHAT.At(t)) {
    for (long i = 0, j = 0; i < p; ++i) vh[i] = present[i] ? e[j++] : missing;
  }
  if (t >= firstEntry) {
    sumLogL += -0.5 * mixLogDet - 0.5 * mixSquares - kHalfLog2Pi * double(c2);
    sumLogDet += mixLogDet;
    sumConst += -kHalfLog2Pi * double(c2);
    sumRank += double(c2);
    sumSquares += mixSquares;
  }
}

}  // namespace zota
