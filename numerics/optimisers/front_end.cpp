// The optimiser front end: stage dispatch and the guards that keep a result honest. A
// Gauss-Newton stage stops at the last valid point when a direction or a step cannot be
// computed, rather than carrying NaN into the coefficients.
#include "numerics/optimisers/front_end.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "numerics/optimisers/annealing.h"
#include "numerics/optimisers/differential_evolution.h"
#include "numerics/optimisers/gauss_newton.h"
#include "numerics/optimisers/nelder_mead.h"
#include "numerics/optimisers/quasi_newton.h"
#include "numerics/optimisers/variable_metric.h"

namespace zota {

namespace {

constexpr double kRelativeOffset = 1e-6;

double* TempVector(int64_t n) {
  void* p = EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(n, 1)), sizeof(double));
  if (p == nullptr) error(msg::kNoMemory, double(n) * 8.0);
  return static_cast<double*>(p);
}

bool AllFinite(const double* x, int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    if (!IsValidNumber(x[i])) return false;
  }
  return true;
}

// A small coefficient change is not enough: on a flat ridge the step search takes tiny
// steps far from any minimum. At a minimum a full Gauss-Newton step from the point is small
// and would remove almost nothing: its predicted reduction u'X(X'X)^-1X'u is a negligible share of the
// sum of squares (the relative-offset test of D. M. Bates and D. G. Watts, Technometrics 23,
// 1981). Evaluates the point's direction, which the next iteration would do anyway.
bool AtMinimum(NONLININFO* info, const OptimiserProblem& p, double scale) {
  // No improvement anywhere along the last direction: the point is at the rounding floor.
  const bool noProgress = info->bestStep == 0;
  double value = missing;
  GNFuncAndDirection(&value, info, p.user);
  if (!IsValidNumber(value) || !AllFinite(info->direction, info->n)) return false;
  double predicted = 0;
  for (int64_t i = 0; i < info->n; ++i) predicted += info->gradient[i] * info->direction[i];
  // The full step from the point must itself pass the coefficient test, unless no step
  // improves at all: a drift along a ridge towards infinity passes it only with the line
  // search's tiny but improving fraction of the step.
  if (!noProgress && CoefficientCriterion(info->direction, info->coeffs, info->n) > info->cvcrit) {
    return false;
  }
  return predicted <= kRelativeOffset * value + 1e-16 * scale;
}

double GaussNewtonStage(NONLININFO* info, int64_t limit, const OptimiserProblem& p) {
  const int64_t n = info->n;
  double value = missing;
  double scale = 0;  // the start's sum of squares, for fits that end at a zero sum
  info->iterLimit = limit;
  for (info->iter = 1; info->iter <= limit; ++info->iter) {
    if (p.beforeIteration != nullptr) p.beforeIteration(info, p.user);
    GNFuncAndDirection(&value, info, p.user);
    if (info->iter == 1 && IsValidNumber(value)) scale = value;
    info->iterations = info->iter;
    if (!IsValidNumber(value) || !AllFinite(info->direction, n)) {
      info->status = kStatusNotComputable;
      break;
    }
    GNStep(&value, info, p.user);
    if (!AllFinite(info->coeffs, n) || !IsValidNumber(info->bestValue)) {
      // The step left the region where the model can be computed: keep the point it
      // started from.
      std::copy(info->prevCoeffs, info->prevCoeffs + n, info->coeffs);
      info->status = kStatusNotComputable;
      break;
    }
    value = info->bestValue;
    if (info->status == kStatusConverged && !AtMinimum(info, p, scale)) {
      info->status = kStatusNoConvergence;
      info->stallCount = 0;
    }
    if (info->status == kStatusConverged && p.atConvergence != nullptr && p.atConvergence(info, p.user)) {
      info->status = kStatusNoConvergence;
      continue;
    }
    if (info->status != kStatusNoConvergence) break;
    if (p.afterIteration != nullptr) p.afterIteration(info, p.user);
  }
  if (n == 0 || limit <= 0) {
    GNFuncAndDirection(&value, info, p.user);
    info->critValue = 0;
    info->status = IsValidNumber(value) ? kStatusConverged : kStatusNotComputable;
  }
  return p.objective != nullptr ? p.objective(info->coeffs, p.user) : value;
}

// The constrained iteration: the first direction from the Gauss-Newton cross products, later
// ones from the quasi-Newton update of the Lagrangian's inverse Hessian.
double ConstrainedGaussNewtonStage(NONLININFO* info, int64_t limit, const OptimiserProblem& p) {
  const int64_t n = info->n;
  NLPARMWORKINGINFO* binding = p.binding;
  const ConstrainedProblem& c = *p.constrained;
  double value = missing;
  info->iterLimit = limit;
  for (info->iter = 1; info->iter <= limit; ++info->iter) {
    if (p.beforeIteration != nullptr) p.beforeIteration(info, p.user);
    info->iterations = info->iter;
    if (info->iter == 1) {
      GNFuncAndDirection(&value, info, p.user);
      if (!IsValidNumber(value)) {
        info->status = kStatusNotComputable;
        break;
      }
      // The sum of squares has gradient 2X'u and Hessian about 2X'X.
      for (int64_t i = 0; i < n; ++i) info->gradient[i] *= 2;
      for (int64_t i = 0; i < n * (n + 1) / 2; ++i) info->hinv[i] /= 2;
    } else {
      const LOGICAL ok = info->residualsFn(info->coeffs, info->residuals, &info->range, p.user);
      value = ok ? info->lsObjectiveFn(info->residuals, &info->range, info->lsData) : missing;
      ++info->functionCalls;
      if (!IsValidNumber(value)) {
        info->status = kStatusNotComputable;
        break;
      }
      for (int64_t i = 0; i < n; ++i)
        info->derivativeFn(info->coeffs, info->derivatives[i], long(i), info->residuals, &info->range, p.user);
      info->lsGradientFn(info->gradient, &info->extract, info->residuals, long(n), info->rowWork,
                         &info->range, info->lsData);
      for (int64_t i = 0; i < n; ++i) info->gradient[i] *= 2;
      NLParmRestrictedDFP(info, binding, info->coeffs, info->gradient, info->oldCoeffs,
                          info->oldGradient, c);
    }
    if (!AllFinite(info->gradient, n)) {
      info->status = kStatusNotComputable;
      break;
    }
    std::copy(info->coeffs, info->coeffs + n, info->oldCoeffs);
    std::copy(info->gradient, info->gradient + n, info->oldGradient);
    value = NLParmRestrictedStep(info, binding, c);
    if (!AllFinite(info->coeffs, n)) {
      std::copy(info->prevCoeffs, info->prevCoeffs + n, info->coeffs);
      info->status = kStatusNotComputable;
      break;
    }
    if (info->trace) NLParmTraceRestricted(binding, info);
    if (info->status != kStatusNoConvergence) break;
  }
  return c.objective(info->coeffs, c.user);
}

double SimplexStage(NONLININFO* info, int64_t limit, const OptimiserProblem& p) {
  info->iterLimit = limit;
  SXINFO sx;
  sx.Setup(long(info->n), info->coeffs, FALSE);
  const double* best = sx.Minimize(info, p.objective, nullptr, p.user);
  std::memmove(info->coeffs, best, sizeof(double) * size_t(info->n));
  return p.objective(info->coeffs, p.user);
}

double GeneticStage(NONLININFO* info, int64_t limit, const OptimiserProblem& p, bool annealing) {
  info->iterLimit = limit;
  const long n = long(info->n);
  DEINFO de;
  const long product = n * long(info->population);
  const long np = product <= 20 ? 20 : product;
  de.scale = info->deScale, de.crossProb = info->crossover, de.cooling = info->ascale;
  de.crossType = 1;
  de.temperature = annealing ? p.temperature : 0;
  de.annealing = annealing ? 1 : 0;
  de.Layout(n, np, TempVector(int64_t(DEINFO::BlockSize(n, np))));
  std::vector<double> start(info->coeffs, info->coeffs + n);
  if (annealing) {
    de.MinimizeGA(info, start.data(), p.objective, p.annealKind, p.user);
  } else {
    de.Minimize(info, start.data(), p.objective, p.user);
  }
  std::memmove(info->coeffs, de.bestPoint, sizeof(double) * size_t(n));
  return p.objective(info->coeffs, p.user);
}

double AnnealingStage(NONLININFO* info, int64_t limit, const OptimiserProblem& p) {
  info->iterLimit = limit;
  const long n = long(info->n);
  SAINFO sa;
  sa.Layout(n, TempVector(7 * int64_t(n)));
  for (long i = 0; i < n; ++i) {
    sa.point[i] = info->coeffs[i];
    sa.steps[i] = info->coeffs[i] != 0 ? 0.1 * std::fabs(info->coeffs[i]) : 0.01;
  }
  sa.temperature = p.temperature;
  sa.Minimize(info, p.objective, p.annealKind, p.user);
  std::memmove(info->coeffs, sa.best, sizeof(double) * size_t(n));
  return p.objective(info->coeffs, p.user);
}

// The gradient callback decides the inverse Hessian the first step takes; BFGS then updates
// it, BHHH has the callback form it afresh at every iteration.
double VariableMetricStage(NONLININFO* info, int64_t limit, const OptimiserProblem& p, bool bhhh) {
  info->iterLimit = limit;
  info->objective = p.objective;
  info->gradientFn = p.gradient;
  info->firstHessianUpdate = VMHessianAlreadyDone;
  info->hessianUpdate = bhhh ? VMHessianAlreadyDone : VMHessianBFGS;
  VariableMetric(info, p.user);
  const double value = p.objective(info->coeffs, p.user);
  if (!IsValidNumber(value)) info->status = kStatusNotComputable;
  return value;
}

}  // namespace

bool Feasible(const double* b, const NLPARMWORKINGINFO& binding, const ConstrainedProblem& c) {
  c.constraints(b, c.allValues, c.sense, c.user);
  for (int64_t j = 0; j < binding.nconstraints; ++j) {
    const double v = c.allValues[j];
    if (IsMissing(v) || v > 0 || (c.sense[j] == 0 && v != 0)) return false;
  }
  return true;
}

const char* OptimiserStatusText(int32_t status) {
  switch (status) {
    case kStatusConverged: return "converged";
    case kStatusStalled: return "stalled";
    case kStatusNotComputable: return "cannot be computed";
    default: return "no convergence within the limit";
  }
}

int32_t StageMethodCode(int32_t method, bool constrained) {
  switch (method) {
    case kStageGaussNewton: return constrained ? kMethodBFGSInequalities : kMethodGaussNewton;
    case kStageSimplex: return kMethodSimplex;
    case kStageGenetic: return kMethodGenetic;
    case kStageAnnealing: return kMethodAnnealing;
    case kStageGeneticAnnealing: return kMethodGeneticAnnealing;
    case kStageBFGS: return constrained ? kMethodBFGSInequalities : kMethodBFGS;
    case kStageBHHH: return kMethodBHHH;
    default: return kMethodEvaluateOnly;
  }
}

void OptimiserSetup(NONLININFO* info, int64_t n) {
  QNSetup(info, long(n), FALSE);
  double* block = TempVector(4 * n);
  info->coeffs = block;
  info->prevCoeffs = block + n;
  info->change = block + 2 * n;
  info->direction = block + 3 * n;
  std::fill(block, block + 4 * std::max<int64_t>(n, 1), 0.0);
  info->StartEstimation();
}

double RunOptimiserStages(NONLININFO* info, const OptimiserStage* stages, int count,
                          const OptimiserProblem& problem) {
  double value = missing;
  for (int s = 0; s < count; ++s) {
    const OptimiserStage& stage = stages[s];
    const bool last = s == count - 1;
    if (!last && stage.limit <= 0) continue;
    info->StartEstimation();
    const bool constrained = problem.binding != nullptr && problem.binding->nconstraints > 0;
    info->method = StageMethodCode(stage.method, constrained);
    switch (stage.method) {
      case kStageGaussNewton:
        value = constrained ? ConstrainedGaussNewtonStage(info, stage.limit, problem)
                            : GaussNewtonStage(info, stage.limit, problem);
        break;
      case kStageSimplex: value = SimplexStage(info, stage.limit, problem); break;
      case kStageGenetic: value = GeneticStage(info, stage.limit, problem, false); break;
      case kStageAnnealing: value = AnnealingStage(info, stage.limit, problem); break;
      case kStageGeneticAnnealing: value = GeneticStage(info, stage.limit, problem, true); break;
      case kStageBFGS: value = VariableMetricStage(info, stage.limit, problem, false); break;
      case kStageBHHH: value = VariableMetricStage(info, stage.limit, problem, true); break;
      default:
        value = problem.objective(info->coeffs, problem.user);
        info->status = IsValidNumber(value) ? kStatusConverged : kStatusNotComputable;
        break;
    }
    // A derivative-free stage can end on a point it could not evaluate.
    if (stage.method != kStageGaussNewton && !IsValidNumber(value)) info->status = kStatusNotComputable;
  }
  return value;
}

}  // namespace zota
