// The exchange algorithm for L1 and quantile fits, in the spirit of Barrodale and Roberts
// (SIAM J. Numer. Anal. 10, 1973): the residual row of the tableau carries the residuals and
// the negated coefficients, so every pivot updates the fit as well as the basis.
#include "estimators/quantile/l1_regression.h"

#include <cmath>
#include <cstring>

#include "estimators/quantile/entering_observation.h"
#include "estimators/work_arrays.h"

namespace zota {

namespace {

struct Tableau {
  double* a;
  long rows, cols;
  double& at(long r, long c) { return a[r * cols + c]; }

  // Gauss-Jordan on (r, c) over all rows, then column c made the unit vector of row r.
  void Pivot(long r, long c) {
    const double p = at(r, c);
    double* pr = a + r * cols;
    for (long j = 0; j < cols; ++j) pr[j] /= p;
    for (long i = 0; i < rows; ++i) {
      if (i == r) continue;
      const double f = at(i, c);
      if (f == 0) continue;
      double* ri = a + i * cols;
      for (long j = 0; j < cols; ++j) ri[j] -= f * pr[j];
    }
    for (long i = 0; i < rows; ++i) at(i, c) = i == r ? 1.0 : 0.0;
  }
};

double Rho(double d, double tau) { return d >= 0 ? tau * d : (tau - 1) * d; }

// The descent measure of basis row l.
double DescentMeasure(Tableau& t, long l, long m, long n, double tau) {
  double P = 0, Q = 0, D[2] = {0, 0};
  for (long j = 0; j < m; ++j) {
    const double f = t.at(l, j), r = t.at(n, j);
    if (f == 0 || std::fabs(r / f) < 1e-9) {
      D[0] += std::fabs(f) * (f < 0 ? tau : 1 - tau);
      D[1] += std::fabs(f) * (f < 0 ? 1 - tau : tau);
      continue;
    }
    const double a = std::fabs(f) * (r > 0 ? tau : 1 - tau);
    if (r / f > 0) P += a;
    else Q += a;
  }
  const double diff = Q - P;
  return diff > 0 ? (diff - D[1]) / (P + Q + D[1]) : (P - Q - D[0]) / (P + Q + D[0]);
}

}  // namespace

double BSL1(const double* data, long m, long n, double** tableauOut, double tau, NONLININFO* info) {
  Tableau t{TempDoubles((n + 1) * (m + n)), n + 1, m + n};
  for (long r = 0; r <= n; ++r) std::memcpy(t.a + r * t.cols, data + r * m, sizeof(double) * size_t(m));
  for (long r = 0; r < n; ++r) t.at(r, m + r) = 1;
  auto* inBasis = static_cast<int16_t*>(EMemoryManager::AllocTemp(uint64_t(m > 0 ? m : 1), sizeof(int16_t)));
  std::memset(inBasis, 0, sizeof(int16_t) * size_t(m > 0 ? m : 1));
  auto* occupant = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(long)));
  double* ratio = TempDoubles(m);
  auto* order = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(m > 0 ? m : 1), sizeof(long)));
  auto* entries = static_cast<RatioEntry*>(EMemoryManager::AllocTemp(uint64_t(m > 0 ? m : 1), sizeof(RatioEntry)));
  if (tableauOut) *tableauOut = t.a;

  // Start: an exact fit through n observations.
  for (long j = 0, u = 0; u < n && j < m; ++j) {
    if (t.at(u, j) != 0) t.Pivot(u, j);
    else if (m - j > n - u) continue;
    inBasis[j] = 1;
    occupant[u++] = j;
  }

  const long limit = long(info->iterLimit);
  for (long iter = 0;; ++iter) {
    double objective = 0;
    for (long j = 0; j < m; ++j) objective += Rho(t.at(n, j), tau);
    if (iter >= limit) {
      info->iterations = iter, info->status = 0;
      return objective;
    }
    long row = -1;
    double best = -1e100;
    for (long l = 0; l < n; ++l) {
      const double d = DescentMeasure(t, l, m, n, tau);
      if (d > best) best = d, row = l;
    }
    info->critValue = best;
    if (row < 0 || best <= 0) {
      info->iterations = iter, info->status = 1;
      return objective;
    }
    const long k = EnteringObservation(t.a + row * t.cols, t.a + n * t.cols, m, tau, ratio, order, entries);
    if (k < 0) {  // nothing can enter: report no convergence with the current fit
      info->iterations = iter, info->status = 0;
      return objective;
    }
    inBasis[occupant[row]] = 0;
    inBasis[k] = 1;
    occupant[row] = k;
    t.Pivot(row, k);
  }
}

}  // namespace zota
