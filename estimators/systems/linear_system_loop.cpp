// The pass loop of linear system estimation (see linear_system_loop.h).
#include "estimators/systems/linear_system_loop.h"

#include <cmath>
#include <cstring>

#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"

namespace zota {

namespace {

void TracePass(const OptimiserSink* to, long pass, const double* b, long K) {
  SinkPrintf(to, "\nLinear Systems Zezorotion, Iteration %ld\n", pass);
  SinkPrintf(to, "New Coefficients:\n");
  for (long k = 0; k < K; ++k) SinkPrintf(to, "%14.6lg%s", b[k], (k + 1) % 5 == 0 ? "\n" : " ");
  SinkPrintf(to, "\n");
}

// The largest change of b from previous: relative where the previous value is at least 1
// in size, absolute otherwise, so coefficients near zero are not judged by their ratio.
double LargestChange(const double* b, const double* previous, double* change, long K) {
  double largest = 0;
  for (long k = 0; k < K; ++k) {
    change[k] = b[k] - previous[k];
    const double m = std::fabs(previous[k]) >= 1 ? std::fabs(change[k] / previous[k])
                                                  : std::fabs(change[k]);
    if (m > largest) largest = m;
  }
  return largest;
}

// The pass solved with the identity residual covariance of the set-up: its inverse matrix
// h = (X'X)^-1 is the covariance of the equation-by-equation least-squares coefficients only
// for a unit covariance. The sandwich h (sum of sigmaHat_ij X_i'X_j) h scales it by the
// covariance the pass estimated, cross-equation blocks included.
void ScaleByEstimatedSigma(SURINFO* sys, double* h, long K) {
  const long E = sys->nEquations;
  double* keep = TempDoubles(PackedSize(E));
  std::memcpy(keep, sys->sigmaWeight, sizeof(double) * size_t(PackedSize(E)));
  std::memcpy(sys->sigmaWeight, sys->sigmaHat, sizeof(double) * size_t(PackedSize(E)));
  double* meat = TempDoubles(PackedSize(K));
  double* unused = TempDoubles(K);
  sys->MDHessian(meat, unused);
  std::memcpy(sys->sigmaWeight, keep, sizeof(double) * size_t(PackedSize(E)));
  // hm = h * meat, full K x K; then h * meat * h into the lower triangle of h.
  double* hm = TempDoubles(K * K);
  for (long i = 0; i < K; ++i)
    for (long j = 0; j < K; ++j) {
      double v = 0;
      for (long l = 0; l < K; ++l) v += h[PackedIndex(i, l)] * meat[PackedIndex(l, j)];
      hm[i * K + j] = v;
    }
  double* v = TempDoubles(PackedSize(K));
  for (long i = 0; i < K; ++i)
    for (long j = 0; j <= i; ++j) {
      double x = 0;
      for (long l = 0; l < K; ++l) x += hm[i * K + l] * h[PackedIndex(l, j)];
      v[PackedIndex(i, j)] = x;
    }
  std::memcpy(h, v, sizeof(double) * size_t(PackedSize(K)));
}

}  // namespace

LINSYSRESULT LinearSystemEstimate(SURINFO* sys, const LINSYSSETTINGS& settings,
                                  const RANGEINFO& range, double* h, double* rhs, double* b,
                                  double* work, double* row) {
  LINSYSRESULT result;
  const long K = sys->nCoefficients, E = sys->nEquations;
  double* current = work;
  double* change = work + K;
  double* previous = work + 2 * K;
  long pass = settings.firstPass;
  const long last = settings.lastPass < kMaxSystemPasses ? settings.lastPass : kMaxSystemPasses;
  if (settings.create) {
    sys->Residuals(b, row, range);
    sys->ResidualCovariance(range);
    result.passes = pass;
    return result;
  }
  while (pass <= last) {
    if (sys->kronecker || settings.weighting == nullptr) {
      std::memcpy(sys->sigmaWeight, sys->sigmaHat, sizeof(double) * size_t(PackedSize(E)));
      long singularity = 0;
      if (symalg(sys->sigmaWeight, E, SYMALG_INVERSE, nullptr, nullptr, &singularity) < E) {
        result.status = kLinSysSingularSigma;
        result.singular = singularity > 0 ? singularity : 1;
        result.passes = pass;
        return result;
      }
    }
    if (settings.weighting != nullptr) {
      settings.weighting->NormalEquations(pass, range, h, rhs);
    } else {
      sys->MDHessian(h, rhs);
    }
    long singularity = 0;
    if (symalg(h, K, SYMALG_INVERSE, nullptr, nullptr, &singularity) < K) {
      result.status = kLinSysSingularSystem;
      result.singular = singularity > 0 ? singularity : 1;
      result.passes = pass;
      return result;
    }
    PackedTimes(h, rhs, b, K);
    std::memcpy(current, b, sizeof(double) * size_t(K));
    sys->Residuals(b, row, range);
    sys->ResidualCovariance(range);
    if (settings.trace != nullptr) TracePass(settings.trace, pass, current, K);
    if (pass >= 2) {
      result.lastChange = LargestChange(b, previous, change, K);
      if (settings.cvcrit > result.lastChange) break;
    }
    std::memcpy(previous, b, sizeof(double) * size_t(K));
    ++pass;
  }
  result.passes = pass;
  result.notConverged = pass > last && last >= 2;
  const bool onlyIdentityPass = settings.weighting == nullptr && settings.firstPass == 0 && last < 1;
  if (onlyIdentityPass && !settings.robust) ScaleByEstimatedSigma(sys, h, K);
  if (settings.robust) {
    if (settings.weighting != nullptr && settings.gmm != nullptr) {
      sys->GMMRobust(settings.gmm, range, h, h);
    } else if (settings.weighting == nullptr) {
      sys->MDRobust(settings.mcov, range, h, h);
    }
  }
  return result;
}

}  // namespace zota
