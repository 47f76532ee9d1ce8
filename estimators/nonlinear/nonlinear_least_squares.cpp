// Nonlinear least squares by the optimiser front end: Gauss-Newton on residual derivatives
// taken by central differences, or a derivative-free method on the sum of squares.
#include "estimators/nonlinear/nonlinear_least_squares.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "estimators/covariance/robust_covariance.h"
#include "estimators/sample_size.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/cross_products.h"
#include "numerics/optimisers/extraction.h"
#include "numerics/optimisers/least_squares.h"
#include "numerics/optimisers/numerical_derivative.h"

namespace zota {

namespace {

struct Work {
  NLLSPROBLEM* problem;
  ConstrainedProblem* constrained;
  double* trial;        // residuals of objective evaluations
  double* plus;         // the two sides of a central difference
  double* minus;
  double* point;        // a copy of b that the derivative steps move
  int64_t length;       // entries 0 .. range.end
  double* weightPoint = nullptr;  // the coefficients the weights were last estimated at
};

// Every entry in the sample must have a residual for the point to be usable.
LOGICAL SampleComplete(const double* resid, const RANGEINFO& range) {
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (range.InSample(t) && !IsValidNumber(resid[DataIndex(range, t)])) return FALSE;
  }
  return TRUE;
}

LOGICAL ResidualsAt(double* b, double* resid, RANGEINFO* range, void* user) {
  auto* w = static_cast<Work*>(user);
  if (!w->problem->residuals(b, resid, w->problem->user)) return FALSE;
  return SampleComplete(resid, *range);
}

LOGICAL ResidualVector(const double* b, double* values, void* user) {
  auto* w = static_cast<Work*>(user);
  return w->problem->residuals(b, values, w->problem->user);
}

void DerivativeAt(double* b, double* deriv, long i, double*, RANGEINFO*, void* user) {
  auto* w = static_cast<Work*>(user);
  std::copy(b, b + w->problem->n, w->point);
  CentralDifference(w->point, i, w->length, ResidualVector, w, w->plus, w->minus, deriv);
}

double SumOfSquaresAt(double* b, void* user) {
  auto* w = static_cast<Work*>(user);
  if (!ResidualsAt(b, w->trial, &w->problem->range, w)) return missing;
  if (w->problem->gmm != nullptr) return ComputeIVObjective(w->trial, &w->problem->range, w->problem->gmm);
  return ComputeLSObjective(w->trial, &w->problem->range, nullptr);
}

// W = S^-1 from the moment covariance of the last residuals: after every iteration, or once
// after the first.
void UpdateWeights(NONLININFO* info, void* user) {
  auto* w = static_cast<Work*>(user);
  NLLSPROBLEM& p = *w->problem;
  if (p.gmm == nullptr || p.updateMode == kWeightsFixed) return;
  if (p.updateMode == kWeightsOnce && info->iter != 1) return;
  GMMINFO* g = p.gmm;
  const long L = g->nInstruments;
  RobustMomentCovariance(info->residuals, g, p.range);
  std::copy(g->sMatrix, g->sMatrix + PackedSize(L), g->wMatrix);
  g->wRank = symalg(g->wMatrix, L, SYMALG_INVERSE, nullptr, nullptr);
  std::copy(info->coeffs, info->coeffs + info->n, w->weightPoint);
}

// Continuously updated weights: a convergence counts only when the weights were estimated
// at the coefficients it ends at, to the criterion. The criterion is on the coefficients,
// not on a count of updates, so that it can be met in doubles however tight: a stalled
// step between updates must not start the count again.
LOGICAL ConvergedWithWeights(NONLININFO* info, void* user) {
  auto* w = static_cast<Work*>(user);
  if (w->problem->gmm == nullptr || w->problem->updateMode != kWeightsContinuous) return FALSE;
  const int64_t n = info->n;
  std::vector<double> change(static_cast<size_t>(std::max<int64_t>(n, 1)));
  for (int64_t i = 0; i < n; ++i) change[size_t(i)] = info->coeffs[i] - w->weightPoint[i];
  if (CoefficientCriterion(change.data(), info->coeffs, n) <= info->cvcrit) return FALSE;
  UpdateWeights(info, user);
  return TRUE;
}

void ConstraintsOf(const double* b, double* c, int16_t* sense, void* user) {
  auto* w = static_cast<Work*>(user);
  w->problem->constraints(b, c, sense, w->problem->user);
}

// The derivative-free methods never accept a point outside the constraints.
double FeasibleSumOfSquaresAt(double* b, void* user) {
  auto* w = static_cast<Work*>(user);
  if (w->constrained != nullptr && !Feasible(b, *w->problem->binding, *w->constrained)) return missing;
  return SumOfSquaresAt(b, user);
}

void BeforeIteration(NONLININFO* info, void* user) {
  auto* w = static_cast<Work*>(user);
  if (w->problem->beforeIteration != nullptr) w->problem->beforeIteration(w->problem->user);
}

}  // namespace

double* NLLSEntryArray(const RANGEINFO& range) { return TempDoubles(long(range.end + 1)); }

void NLLSFit(NLLSPROBLEM& p, const NLLSSETTINGS& settings, NONLININFO& info, NLLSRESULT& out) {
  const long n = long(p.n);
  const bool constrained = p.binding != nullptr && p.binding->nconstraints > 0;
  ConstrainedProblem cp;
  Work w{&p, constrained ? &cp : nullptr, NLLSEntryArray(p.range), NLLSEntryArray(p.range), NLLSEntryArray(p.range),
         TempDoubles(n), p.range.end + 1};
  w.weightPoint = TempDoubles(n);
  for (long i = 0; i < n; ++i) w.weightPoint[i] = missing;
  out.resid = NLLSEntryArray(p.range);
  out.derivatives = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), sizeof(double*)));
  for (long i = 0; i < n; ++i) out.derivatives[i] = NLLSEntryArray(p.range);

  info.CopySettings(settings.optimiser);
  OptimiserSetup(&info, n);
  std::copy(p.b, p.b + n, info.coeffs);
  info.range = p.range;
  info.residuals = out.resid;
  info.derivatives = out.derivatives;
  info.residualsFn = ResidualsAt;
  info.derivativeFn = DerivativeAt;
  if (p.gmm != nullptr) {
    info.directionFn = ComputeIVDirectionVector;
    info.lsObjectiveFn = ComputeIVObjective;
    info.lsGradientFn = ComputeIVGradient;
    info.lsData = p.gmm;
  } else {
    info.directionFn = ComputeLSDirectionVector;
    info.lsObjectiveFn = ComputeLSObjective;
    info.lsGradientFn = ComputeLSGradient;
    info.lsData = nullptr;
  }
  info.extract = LinearExtractorOver(p.range);
  info.extract.count = n;
  info.extract.data = out.derivatives;

  OptimiserProblem problem;
  if (constrained) BindConstraints(problem, cp, p.binding, ConstraintsOf, SumOfSquaresAt, &w, p.penaltyFactor);
  problem.objective = FeasibleSumOfSquaresAt;
  problem.user = &w;
  problem.beforeIteration = BeforeIteration;
  problem.afterIteration = UpdateWeights;
  problem.atConvergence = ConvergedWithWeights;
  problem.temperature = settings.temperature;
  if (settings.stages[settings.stageCount - 1].method != kStageEvaluate) {
    int64_t usable = 0;
    for (int64_t t = p.range.start; t <= p.range.end; ++t) usable += p.range.InSample(t) ? 1 : 0;
    RequireEntries(usable, n);
  }
  RunOptimiserStages(&info, settings.stages, settings.stageCount, problem);
  std::copy(info.coeffs, info.coeffs + n, p.b);

  // The residuals, derivatives and cross products at the estimates themselves, not at the
  // start of the last step.
  out.rss = missing;
  out.xxinv = TempDoubles(PackedSize(n));
  if (!ResidualsAt(p.b, out.resid, &p.range, &w)) {
    // Entries that failed keep NA; the sums are not computable.
    return;
  }
  out.rss = ComputeLSObjective(out.resid, &p.range, nullptr);
  for (long i = 0; i < n; ++i) DerivativeAt(p.b, out.derivatives[i], i, out.resid, &p.range, &w);
  double* row = TempDoubles(n);
  if (p.gmm != nullptr) {
    double* scratch = TempDoubles(n);
    double* direction = TempDoubles(n);
    out.rank = n > 0 ? ComputeIVDirectionVector(out.xxinv, scratch, direction, nullptr, &info.extract,
                                                out.resid, n, row, &p.range, p.gmm)
                     : 0;
    out.weightRank = p.gmm->wRank;
  } else {
    ComputeXX(out.xxinv, nullptr, info.extract, n, row, p.range, 0);
    out.rank = n > 0 ? symalg(out.xxinv, n, SYMALG_INVERSE, nullptr, nullptr) : 0;
  }
  if (constrained) {
    // The constraints active at the estimates take their directions out of the covariance.
    FindActiveSet(p.binding, p.b, cp);
    RestrictionNormals(p.binding, p.b, cp);
    double* projected = TempDoubles(PackedSize(n));
    NLParmRestrictedCovarianceMatrix(projected, out.xxinv, p.binding);
    out.xxinv = projected;
  }
  out.freeRank = out.rank;
  if (constrained && n > 0) {
    double* copy = TempDoubles(PackedSize(n));
    std::copy(out.xxinv, out.xxinv + PackedSize(n), copy);
    out.freeRank = std::min<int64_t>(out.rank, symalg(copy, n, SYMALG_FACTOR, nullptr, nullptr));
  }
  out.nobs = 0;
  for (int64_t t = p.range.start; t <= p.range.end; ++t) out.nobs += p.range.InSample(t) ? 1 : 0;
}

}  // namespace zota
