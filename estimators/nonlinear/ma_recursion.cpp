// Gauss-Newton on the moving-average recursion with derivatives by the same recursion:
// d e_t / d b_i = -v_i,t - sum_j theta_j d e_(t - l_j) / d b_i, where v_i,t is regressor i
// at t, or the lagged residual for a moving-average coefficient.
#include "estimators/nonlinear/ma_recursion.h"

#include <algorithm>

#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/cross_products.h"
#include "numerics/optimisers/gauss_newton.h"
#include "numerics/optimisers/least_squares.h"

namespace zota {

namespace {

// The fit hands the optimiser a start point and callbacks that share one Work record, then
// evaluates everything again at the final coefficients. Derivatives read the residual array, so
// residuals must be filled first at the same coefficients. Trial points go to an array of their
// own, which leaves m.resid untouched.
constexpr double kLargestResidual = 1e100;

struct Work {
  MARECURSION* m;
  int64_t maxLag;
  double* trial;  // residuals of objective evaluations
};

// An array over entries recursionStart - maxLag .. range.end, addressed by entry.
double* EntryArray(const MARECURSION& m, int64_t maxLag) {
  // The maxLag leading slots are the zero residuals before the start; the recursions read them but
  // never write them. With recursionStart 1, maxLag 2 and range.end 10, first is -1 and the block
  // holds 12 doubles, for entries -1 to 10.
  const int64_t first = m.recursionStart - maxLag;
  double* block = TempDoubles(long(m.range.end - first + 1));
  return block - first;
}

LOGICAL Recursion(const MARECURSION& m, const double* b, double* e) {
  const int64_t k = m.n - m.q;
  for (int64_t t = m.recursionStart; t <= m.range.end; ++t) {
    double u = m.dependent[t];
    for (int64_t i = 0; i < k; ++i) u -= b[i] * (m.values[i] != nullptr ? m.values[i][t] : 1.0);
    // Lags are at least 1, so going upward in t finds each lagged residual already computed for
    // this b.
    for (int64_t j = 0; j < m.q; ++j) u -= b[k + j] * e[t - m.maLags[j]];
    // Written as a negated range test so that NaN fails too. A coefficient of -2 at lag 1 doubles
    // the residual each entry and passes the limit after about 333 entries. On failure, e is left
    // partly overwritten.
    if (!(u <= kLargestResidual && u >= -kLargestResidual)) return FALSE;
    e[t] = u;
  }
  return TRUE;
}

LOGICAL Residuals(double* b, double* resid, RANGEINFO*, void* user) {
  auto* w = static_cast<Work*>(user);
  return Recursion(*w->m, b, resid);
}

void Derivatives(double* b, double* out, long i, double* resid, RANGEINFO*, void* user) {
  auto* w = static_cast<Work*>(user);
  const MARECURSION& m = *w->m;
  const int64_t k = m.n - m.q;
  for (int64_t t = m.recursionStart; t <= m.range.end; ++t) {
    double v;
    if (i < k) {
      v = m.values[i] != nullptr ? m.values[i][t] : 1.0;
    } else {
      v = resid[t - m.maLags[i - k]];
    }
    double d = -v;
    for (int64_t j = 0; j < m.q; ++j) d -= b[k + j] * out[t - m.maLags[j]];
    out[t] = d;
  }
}

double Objective(double* b, void* user) {
  auto* w = static_cast<Work*>(user);
  // A diverged recursion yields a missing objective, not a sum over stale entries.
  if (!Recursion(*w->m, b, w->trial)) return missing;
  return ComputeLSObjective(w->trial, &w->m->range, nullptr);
}

}  // namespace

void MARecursionFit(MARECURSION& m, const NONLINSETTINGS& settings, int64_t iterations,
                    NONLININFO& info) {
  const long n = long(m.n);
  int64_t maxLag = 0;
  for (int64_t j = 0; j < m.q; ++j) maxLag = std::max(maxLag, m.maLags[j]);
  Work w{&m, maxLag, EntryArray(m, maxLag)};
  m.resid = EntryArray(m, maxLag);
  m.derivatives = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), sizeof(double*)));
  for (long i = 0; i < n; ++i) m.derivatives[i] = EntryArray(m, maxLag);

  info.CopySettings(settings);
  OptimiserSetup(&info, n);
  std::copy(m.b, m.b + n, info.coeffs);
  info.range = m.range;
  info.residuals = m.resid;
  info.derivatives = m.derivatives;
  info.residualsFn = Residuals;
  info.derivativeFn = Derivatives;
  info.directionFn = ComputeLSDirectionVector;
  info.lsObjectiveFn = ComputeLSObjective;
  info.lsGradientFn = ComputeLSGradient;
  info.extract = LinearExtractorOver(m.range);
  info.extract.count = n;
  info.extract.data = m.derivatives;

  OptimiserProblem problem;
  problem.objective = Objective;
  problem.user = &w;
  const OptimiserStage stage{kStageGaussNewton, iterations};
  // Without moving-average terms the step is taken whatever iterations says; with them, zero
  // iterations just evaluates the start values.
  if (m.q == 0) {
    // Linear: from b the full Gauss-Newton step lands on least squares.
    double value = missing;
    GNFuncAndDirection(&value, &info, &w);
    for (long i = 0; i < n; ++i) info.coeffs[i] -= info.direction[i];
    info.status = kStatusConverged;
  } else if (iterations > 0) {
    RunOptimiserStages(&info, &stage, 1, problem);
  }
  std::copy(info.coeffs, info.coeffs + n, m.b);

  // Residuals, derivatives and cross products at the estimates.
  m.xxinv = TempDoubles(PackedSize(n));
  m.rss = missing;
  // On this return b is already updated and rss stays missing, while rank and the final
  // derivatives are not refreshed.
  if (!Recursion(m, m.b, m.resid)) return;
  m.rss = ComputeLSObjective(m.resid, &m.range, nullptr);
  // Needs the residuals just rebuilt at m.b; the range argument may be null because Derivatives
  // ignores it.
  for (long i = 0; i < n; ++i) Derivatives(m.b, m.derivatives[i], i, m.resid, nullptr, &w);
  double* row = TempDoubles(n);
  ComputeXX(m.xxinv, nullptr, info.extract, n, row, m.range, 0);
  m.rank = n > 0 ? symalg(m.xxinv, n, SYMALG_INVERSE, nullptr, nullptr) : 0;
}

}  // namespace zota
