// The finite-horizon linear-quadratic control problem on the record's model: the backward
// Riccati recursion that stores each period's feedback, and the forward path under it. The
// recursion is the discrete Riccati equation of dynamic programming (Bertsekas, Dynamic
// Programming and Optimal Control, vol. 1, section 4.1).
#include <algorithm>
#include <cstring>

#include "estimators/state_space/dynamic_info.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"

namespace zota {

// The LOGICAL is false in every call of the system; it is not read.
void DYNAMICInfo::DPBacksolve(RANGEINFO* range, LOGICAL) {
  const long n = nState, m = nControl, np = nStatePacked;
  const long t0 = long(range->start), t1 = long(range->end);
  std::fill(P, P + np, 0.0);
  double* PB = ctrl1;  // n x m
  double* Gm = ctrl2;  // n x m
  double* Mm = ctrlPack;
  double* full = stateSq1;
  double* tmp = stateSq2;
  for (long t = t1; t >= t0; --t) {
    if (const double* Qt = Q.At(t)) for (long i = 0; i < np; ++i) P[i] += Qt[i];
    const double* Bt = B.At(t);
    const double* At = A.At(t);
    double* fb = feedback.At(t);
    if (Bt != nullptr && m >= 1) {
      for (long c = 0; c < m; ++c) PackedTimes(P, Bt + c * n, PB + c * n, n);
      for (long i = 0; i < m; ++i)
        for (long j = 0; j <= i; ++j) {
          double s = 0;
          for (long l = 0; l < n; ++l) s += Bt[l + i * n] * PB[l + j * n];
          Mm[PackedIndex(i, j)] = s;
        }
      if (const double* Rt = R.At(t)) for (long i = 0; i < nControlPacked; ++i) Mm[i] += Rt[i];
      symalg(Mm, m, SYMALG_INVERSE, nullptr, nullptr);  // a singular M gets the generalised inverse
      for (long c = 0; c < m; ++c)
        for (long i = 0; i < n; ++i) {
          double s = 0;
          for (long d = 0; d < m; ++d) s += PB[i + d * n] * Mm[PackedIndex(d, c)];
          Gm[i + c * n] = -s;
        }
      if (fb != nullptr)
        for (long c = 0; c < m; ++c)
          for (long i = 0; i < n; ++i) {
            double s = Gm[i + c * n];
            if (At != nullptr) {
              s = 0;
              for (long l = 0; l < n; ++l) s += At[l + i * n] * Gm[l + c * n];
            }
            fb[i + c * n] = s;
          }
      // P -= PB M PB' = P + G PB'.
      for (long i = 0; i < n; ++i)
        for (long j = 0; j <= i; ++j) {
          double s = 0;
          for (long c = 0; c < m; ++c) s += Gm[i + c * n] * PB[j + c * n];
          PPred[PackedIndex(i, j)] = s;
        }
      for (long i = 0; i < np; ++i) P[i] += PPred[i];
    } else if (fb != nullptr) {
      std::fill(fb, fb + n * m, 0.0);  // no control loading: no feedback this period
    }
    if (At != nullptr) {  // P = A' P A
      for (long i = 0; i < n; ++i)
        for (long j = 0; j <= i; ++j) full[i + j * n] = full[j + i * n] = P[PackedIndex(i, j)];
      for (long j = 0; j < n; ++j)
        for (long l = 0; l < n; ++l) {
          double s = 0;
          for (long q = 0; q < n; ++q) s += full[l + q * n] * At[q + j * n];
          tmp[l + j * n] = s;
        }
      for (long i = 0; i < n; ++i)
        for (long j = 0; j <= i; ++j) {
          double s = 0;
          for (long l = 0; l < n; ++l) s += At[l + i * n] * tmp[l + j * n];
          P[PackedIndex(i, j)] = s;
        }
    }
  }
}

void DYNAMICInfo::DPSolve(const double* x0, RANGEINFO* range) {
  const long n = nState, m = nControl;
  const long t0 = long(range->start), t1 = long(range->end);
  if (x0 != nullptr) std::memcpy(x, x0, sizeof(double) * size_t(n));
  else std::fill(x, x + n, 0.0);
  double* u = ctrlVec1;
  for (long t = t0; t <= t1; ++t) {
    const double* fb = feedback.At(t);
    const double* Bt = B.At(t);
    const double* At = A.At(t);
    for (long c = 0; c < m; ++c) {
      double s = 0;
      if (fb != nullptr)
        for (long i = 0; i < n; ++i) s += fb[i + c * n] * x[i];
      u[c] = s;
    }
    for (long i = 0; i < n; ++i) {
      double s = x[i];
      if (At != nullptr) {
        s = 0;
        for (long j = 0; j < n; ++j) s += At[i + j * n] * x[j];
      }
      if (Bt != nullptr)
        for (long c = 0; c < m; ++c) s += Bt[i + c * n] * u[c];
      xPred[i] = s;
    }
    std::memcpy(x, xPred, sizeof(double) * size_t(n));
    if (double* st = states.At(t)) std::memcpy(st, x, sizeof(double) * size_t(n));
  }
}

}  // namespace zota
