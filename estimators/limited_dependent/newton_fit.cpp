// Newton iterations shared by the censored, truncated and interval regressions, and the
// delta method that reports their results in the natural parametrisation.
#include "estimators/limited_dependent/newton_fit.h"

#include <algorithm>

#include "estimators/limited_dependent/likelihood_internal.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/quasi_newton.h"

namespace zota {

double ZModelNewton(ZMODELINFO* zm) {
  NONLININFO& nl = zm->nl;
  const long n = long(zm->nParams);
  double f = 0;
  for (nl.iter = 1; nl.iter <= nl.iterLimit; ++nl.iter) {
    std::copy(nl.coeffs, nl.coeffs + n, nl.prevCoeffs);
    f = zm->calculateFn(nl.coeffs, zm, TRUE);
    ++nl.functionCalls;
    symalg(nl.hinv, n, SYMALG_INVERSE, nullptr, nullptr);
    const double before = f;
    QNStep(&f, zm->objectiveFn, &nl, zm);
    nl.iterations = nl.iter;
    if (nl.trace) nl.TraceStdClimb(before, f);
    if (nl.status != 0) break;
  }
  // The covariance, the stored derivatives and the likelihood describe the coefficients
  // that are reported, not the point one step earlier.
  f = zm->calculateFn(nl.coeffs, zm, TRUE);
  symalg(nl.hinv, n, SYMALG_INVERSE, nullptr, nullptr);
  return f;
}

void ScaledToNatural(double* b, double* v, long k, bool sigmaFixed, double h, double* work) {
  const long n = sigmaFixed ? k : k + 1;
  // J is diagonal 1/h over the index coefficients; sigma = 1/h adds a last column and row.
  double* jv = work;  // J V, n x n by rows
  auto V = [v](long i, long j) { return i >= j ? v[PackedAt(i, j)] : v[PackedAt(j, i)]; };
  auto J = [&](long i, long j) {
    if (i < k) return i == j ? 1 / h : (!sigmaFixed && j == k ? -b[i] / (h * h) : 0.0);
    return i == j ? -1 / (h * h) : 0.0;
  };
  for (long i = 0; i < n; ++i)
    for (long j = 0; j < n; ++j) {
      double s = 0;
      for (long l = 0; l < n; ++l) s += J(i, l) * V(l, j);
      jv[i * n + j] = s;
    }
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) {
      double s = 0;
      for (long l = 0; l < n; ++l) s += jv[i * n + l] * J(j, l);
      v[PackedAt(i, j)] = s;
    }
  for (long i = 0; i < k; ++i) b[i] /= h;
  if (!sigmaFixed) b[k] = 1 / h;
}

}  // namespace zota
