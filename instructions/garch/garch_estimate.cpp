// GARCH's estimation: the optimiser stages over minus the log likelihood (constrained by
// the parameter set's constraints when it has them), then the covariance of the estimates
// from the inverse Hessian, made robust or mapped through an integration restriction.
#include "instructions/garch/garch_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "estimators/sample_size.h"
#include "estimators/work_arrays.h"
#include "language/code/interpreter_state.h"
#include "language/eval/parmset_binding.h"
#include "language/workspace/series_generate.h"
#include "reports/regression_results.h"
#include "numerics/optimisers/front_end.h"

namespace zota {

namespace {

// The objective of the search methods under constraints: NA outside them.
double FeasibleLikelihood(double* b, void* user) {
  auto* g = static_cast<GARCHINFO*>(user);
  auto* bindings = static_cast<GarchBindings*>(g->hooks.data);
  if (bindings->constrained != nullptr && !Feasible(b, *bindings->constraintView, *bindings->constrained)) return missing;
  return GARCHINFO::StaticLikelihood(b, user);
}

}  // namespace

void GarchRun::Estimate() {
  NONLININFO& nl = g.nonlin;
  nl.CopySettings(baseNonlin);
  const GarchSettings& s = settings;
  nl.trace = int16_t(s.trace);
  nl.negated = 1;
  if (s.cvcGiven && !IsMissing(s.cvc)) nl.cvcrit = s.cvc;
  if (s.subGiven) nl.subiterations = int16_t(s.subiterations);
  if (s.piters > 0) {
    stages[stageCount] = s.preliminaryStage;
    limits[stageCount++] = s.piters;
  }
  stages[stageCount] = s.stage;
  limits[stageCount++] = s.iterations;
  if (stages[stageCount - 1] != kStageEvaluate) RequireEntries((range.end - range.start + 1) * n, g.nFree);
  if (s.hessian.given && stages[stageCount - 1] == kStageBFGS) g.startHessian = SquareArray(s.hessian, g.nFree);

  OptimiserSetup(&nl, g.nFree);
  std::copy(r.Coefficients, r.Coefficients + g.nFree, nl.coeffs);
  OptimiserStage list[2];
  for (int k = 0; k < stageCount; ++k) list[k] = {stages[k], limits[k]};
  OptimiserProblem problem;
  problem.objective = GARCHINFO::StaticLikelihood;
  problem.objectiveBatch = GARCHINFO::StaticBatch;
  problem.gradient = GARCHINFO::Gradient;
  problem.user = &g;
  problem.temperature = s.temperature;
  if (HasConstraints()) {
    // BHHH becomes the constrained BFGS; the search methods keep to feasible points.
    GarchConstraintBinding(parms, g.nFree, &constraintView);
    BindConstraints(problem, constrained, &constraintView, GarchConstraintValues, GARCHINFO::StaticLikelihood, &g,
                    Held(baseNonlin).penalty);
    formulas.constraintView = &constraintView;
    formulas.constrained = &constrained;
    problem.objective = FeasibleLikelihood;
    problem.objectiveBatch = nullptr;
  }
  {
    EvalTimeScope time;
    RunOptimiserStages(&nl, list, stageCount, problem);
    if (nl.method == kMethodBHHH && nl.status == kStatusConverged) g.FinishBHHH(nl.coeffs);
  }
  std::copy(nl.coeffs, nl.coeffs + g.nFree, r.Coefficients);
}

void GarchRun::Covariance() {
  NONLININFO& nl = g.nonlin;
  const long k = g.nFree;
  const int32_t method = nl.method;
  const bool climbing = method == kMethodBFGS || method == kMethodBFGSInequalities || method == kMethodBHHH ||
                        method == kMethodGaussNewton || method == kMethodNewtonRaphson;
  // A climb that took no iteration formed no inverse Hessian: nothing to report.
  covarianceValid = climbing && nl.iterations >= 1;
  if (!covarianceValid) return;
  // After BFGS the inverse Hessian at the estimates replaces the update, which depends on
  // the path and the criterion; it is the centre of what follows, and of a robust sandwich
  // after BHHH too, around whose outer product the sandwich would give it back.
  if (method == kMethodBFGS || method == kMethodBFGSInequalities || (method == kMethodBHHH && robust.given)) {
    EvalTimeScope time;
    // Without constraints the climb's objective is the likelihood itself: the curvature that
    // confirmed its point there is the one wanted.
    covarianceValid = (!HasConstraints() && TakeConfirmedCurvature(nl, r.Coefficients, nl.hinv) >= 0) ||
                      g.HessianCovariance(r.Coefficients, nl.hinv) >= 0;
    if (!covarianceValid) return;
    WarnUnidentified(r.Labels, nl.hinv, k);
  }
  // The fixed shape's row and column stay zero.
  std::copy(nl.hinv, nl.hinv + PackedSize(k), r.CrossProducts);
  if (HasConstraints()) {
    // Projected on the constraints active at the estimates.
    FindActiveSet(&constraintView, r.Coefficients, constrained);
    RestrictionNormals(&constraintView, r.Coefficients, constrained);
    NLParmRestrictedCovarianceMatrix(r.CrossProducts, nl.hinv, &constraintView);
  }
  if (robust.given) {
    // The sandwich over the per-entry derivatives at the estimates, the inverse Hessian
    // as the outer matrix.
    {
      EvalTimeScope time;
      g.derivatives(r.Coefficients, -1, FALSE, FALSE, nullptr, &g);
    }
    r.Range = range;
    r.Extractor = LinearExtractorOver(range);
    r.Extractor.count = k;
    r.Extractor.data = g.obsGradient;
    double* ones = TempDoubles(long(range.end + 1));
    std::fill(ones + range.start, ones + range.end + 1, 1.0);
    ScoreRobustCovariance(&r, robust, r.CrossProducts, k, ones, range);
  }
  if (g.integration != kGarchNotIntegrated && g.garchLags + g.archLags > 0) {
    // V -> J V J': the restricted coefficient is minus the sum of the others it depends on.
    std::vector<double> J(size_t(k * k), 0.0), V(size_t(k * k)), JV(size_t(k * k), 0.0);
    for (long i = 0; i < k; ++i) J[size_t(i * k + i)] = 1;
    const long positions = g.bBlock == kBlockDiagonal ? g.nVar : g.nPacked;
    for (long p = 0; p < positions; ++p) {
      const long restricted = g.archLags > 0 ? g.aStart + (g.archLags - 1) * g.aSize + p
                                             : g.bStart + (g.garchLags - 1) * g.bSize + p;
      J[size_t(restricted * k + restricted)] = 0;
      for (long j = 0; j < g.archLags; ++j)
        if (g.aStart + j * g.aSize + p != restricted) J[size_t(restricted * k + g.aStart + j * g.aSize + p)] = -1;
      for (long j = 0; j < g.garchLags; ++j)
        if (g.bStart + j * g.bSize + p != restricted) J[size_t(restricted * k + g.bStart + j * g.bSize + p)] = -1;
    }
    for (long i = 0; i < k; ++i)
      for (long j = 0; j < k; ++j) V[size_t(i * k + j)] = r.CrossProducts[PackedIndex(i, j)];
    for (long i = 0; i < k; ++i)
      for (long j = 0; j < k; ++j)
        for (long l = 0; l < k; ++l) JV[size_t(i * k + j)] += J[size_t(i * k + l)] * V[size_t(l * k + j)];
    for (long i = 0; i < k; ++i)
      for (long j = 0; j <= i; ++j) {
        double s = 0;
        for (long l = 0; l < k; ++l) s += JV[size_t(i * k + l)] * J[size_t(j * k + l)];
        r.CrossProducts[i * (i + 1) / 2 + j] = s;
      }
  }
}


}  // namespace zota
