// The exchange algorithm for L1 and quantile fits, in the spirit of Barrodale and Roberts
// (SIAM J. Numer. Anal. 10, 1973): the residual row of the tableau carries the residuals and
// the negated coefficients, so every pivot updates the fit as well as the basis.
#include "estimators/quantile/l1_regression.h"

#include <cstring>

#include "estimators/quantile/entering_observation.h"
#include "estimators/quantile/l1_tableau_sweep.h"
#include "estimators/work_arrays.h"

namespace zota {

double BSL1(const double* data, long m, long n, double** tableauOut, double tau, NONLININFO* info) {
  const long cols = m + n;
  L1Sweep s;
  s.a = TempDoubles((n + 1) * cols);
  s.m = m, s.n = n, s.tau = tau;
  s.factor = TempDoubles(n + 1);
  s.sums = TempDoubles(4 * n);
  s.measure = TempDoubles(n);
  for (long r = 0; r <= n; ++r) std::memcpy(s.a + r * cols, data + r * m, sizeof(double) * size_t(m));
  for (long r = 0; r < n; ++r) s.a[r * cols + m + r] = 1;
  double* ratio = TempDoubles(m);
  auto* order = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(m > 0 ? m : 1), sizeof(long)));
  auto* entries = static_cast<RatioEntry*>(EMemoryManager::AllocTemp(uint64_t(m > 0 ? m : 1), sizeof(RatioEntry)));
  if (tableauOut) *tableauOut = s.a;

  // Start: an exact fit through n observations.
  for (long j = 0, u = 0; u < n && j < m; ++j) {
    if (s.a[u * cols + j] != 0) PivotTableau(s, u, j);
    else if (m - j > n - u) continue;
    ++u;
  }
  MeasureTableau(s);

  const long limit = long(info->iterLimit);
  for (long iter = 0;; ++iter) {
    if (iter >= limit) {
      info->iterations = iter, info->status = 0;
      return s.objective;
    }
    long row = -1;
    double best = -1e100;
    for (long l = 0; l < n; ++l)
      if (s.measure[l] > best) best = s.measure[l], row = l;
    info->critValue = best;
    if (row < 0 || best <= 0) {
      info->iterations = iter, info->status = 1;
      return s.objective;
    }
    const long k = EnteringObservation(s.a + row * cols, s.a + n * cols, m, tau, ratio, order, entries);
    if (k < 0) {  // nothing can enter: report no convergence with the current fit
      info->iterations = iter, info->status = 0;
      return s.objective;
    }
    PivotAndMeasure(s, row, k);
  }
}

}  // namespace zota
