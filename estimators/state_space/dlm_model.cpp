// The state-space model's objective, its derivatives for the optimisers, and the passes.
// Estimation by maximum likelihood as in Durbin and Koopman (Time Series Analysis by State Space
// Methods, 2nd ed. 2012, chapter 7).
#include "estimators/state_space/dlm_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "estimators/sample_size.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/extraction.h"
#include "numerics/optimisers/least_squares.h"
#include "numerics/optimisers/curvature_covariance.h"
#include "numerics/optimisers/numerical_derivative.h"

namespace zota {

namespace {

// Each evaluation works in a temporary level of its own, released on every exit.
class TempLevel {
 public:
  TempLevel() { EMemoryManager::PushTemp(0); }
  ~TempLevel() { EMemoryManager::PopTemp(); }
  TempLevel(const TempLevel&) = delete;
  TempLevel& operator=(const TempLevel&) = delete;
};

// The relative derivative step of the NLPAR DERIVES setting; the larger two are the doubles
// just below 1e-5 and 1e-4.
double RelativeStep(int32_t derives) {
  if (derives >= 3) return 9.999999999999999e-05;
  if (derives == 2) return 9.999999999999999e-06;
  return 1e-6;
}

// The cost x0' P x0 of the control problem's start, P packed by rows.
double StartCost(const double* P, const double* x0, long n) {
  double cost = 0;
  for (long i = 0; i < n; ++i) {
    double s = P[PackedIndex(i, i)] * x0[i];
    for (long j = 0; j < i; ++j) s += 2 * P[PackedIndex(i, j)] * x0[j];
    cost += x0[i] * s;
  }
  return cost;
}

// The objective as the helper's vector function of one value.
LOGICAL ObjectiveVector(const double* b, double* values, void* info) {
  values[0] = ComputeDLMObjective(const_cast<double*>(b), info);
  return IsValidNumber(values[0]) ? TRUE : FALSE;
}

}  // namespace

double ComputeDLMObjective(double* b, void* info) {
  auto& d = *static_cast<DLMINFO*>(info);
  TempLevel level;
  if (d.calls.accept != nullptr && !d.calls.accept(b, d.calls.data)) return missing;
  DYNAMICInfo& e = d.engine;
  const long start = long(d.range.start);
  switch (d.type) {
    case kDLMControl: {
      const double* x0 = e.X0.At(start);
      e.DPBacksolve(&d.range, FALSE);
      e.logL = x0 != nullptr ? -StartCost(e.P, x0, e.nState) : 0.0;
      break;
    }
    case kDLMSimulate:
      e.firstEntry = start + long(d.condition);
      e.pass = 3;
      e.KalmanSimulator(&d.range);
      break;
    case kDLMConditional:
      e.firstEntry = start + long(d.condition);
      e.pass = 4;
      e.KalmanConditionalSimulator(&d.range);
      break;
    case kDLMSmooth:
      e.firstEntry = start + long(d.condition);
      if (d.final) {
        e.pass = 1;
        e.KalmanSmoother(&d.range);
        break;
      }
      [[fallthrough]];
    default:
      e.firstEntry = start + long(d.condition);
      e.pass = 0;
      e.KalmanFilter(&d.range);
      break;
  }
  return IsValidNumber(e.logL) ? -e.logL : missing;
}

LOGICAL ComputeDLMResiduals(double* b, double* resid, RANGEINFO* range, void* info) {
  auto& d = *static_cast<DLMINFO*>(info);
  DYNAMICInfo& e = d.engine;
  for (int64_t t = d.range.start; t <= d.range.end; ++t) resid[t] = d.varianceBuffer[t] = missing;
  e.VHAT.data = resid;
  const double f = ComputeDLMObjective(b, info);
  if (!IsValidNumber(f)) return FALSE;
  if (d.final) return TRUE;
  const double g = std::exp(0.5 * e.meanLogDet);
  for (int64_t t = d.range.start; t <= d.range.end; ++t) {
    if (range->smpl != nullptr && range->smpl[t] == 0) continue;
    const double F = d.varianceBuffer[t];
    // Entries outside the likelihood (conditioned on, or diffuse with F = 0) leave it too.
    if (t < e.firstEntry || !IsValidNumber(resid[t]) || !IsValidNumber(F) || F <= 0) {
      if (range->smpl != nullptr) range->smpl[t] = 0;
      resid[t] = 0;
      continue;
    }
    resid[t] = resid[t] * g / std::sqrt(F);
  }
  return TRUE;
}

void ComputeDLMDerivatives(double* b, double* deriv, long i, double* resid, RANGEINFO* range, void* info) {
  constexpr double kStep = 1e-6;
  // The coefficient is restored exactly, not by subtracting the step again.
  const double saved = b[i];
  b[i] = saved + kStep;
  // A point that cannot be evaluated leaves NA derivatives, which the kernels skip.
  if (!ComputeDLMResiduals(b, deriv, range, info))
    for (int64_t t = range->start; t <= range->end; ++t) deriv[t] = missing;
  b[i] = saved;
  for (int64_t t = range->start; t <= range->end; ++t) {
    if (range->smpl != nullptr && range->smpl[t] == 0) continue;
    deriv[t] = (deriv[t] - resid[t]) / kStep;
  }
}

void DLMGradient(NONLININFO* nl, int32_t request, void* info) {
  auto& d = *static_cast<DLMINFO*>(info);
  const long n = long(nl->n);
  double* b = nl->coeffs;
  const double w = RelativeStep(nl->derives);
  const bool first = request == kGradientAndStartHessian;
  double base = ComputeDLMObjective(b, info);
  double plus = 0, minus = 0, quotient = 0;
  double* work[2] = {&plus, &minus};
  if (first) std::fill(nl->hinv, nl->hinv + PackedSize(n), 0.0);
  for (long i = 0; i < n; ++i) {
    const double scale = nl->derivScale != nullptr ? nl->derivScale[i] : 1.0;
    const double hii = nl->hinv[PackedIndex(i, i)];
    if (!first) {
      const double c = hii > 0 ? 10 * w * std::sqrt(hii) : w;
      const double h = std::max(std::fabs(b[i]) * w, c) * scale;
      StepDifference(b, i, h, 1, 0, 0, ObjectiveVector, &d, &base, work, &quotient);
      nl->gradient[i] = quotient;
      continue;
    }
    // The first iteration also takes the curvature from second differences; a flat
    // one is tried again with steps 100 and 10,000 times as large.
    double h = std::max(std::fabs(b[i]) * w, w) * scale;
    double curvature = 0;
    for (int attempt = 0; attempt < 3; ++attempt, h *= 100) {
      StepDifference(b, i, h, 2, 0, 0, ObjectiveVector, &d, &base, work, &quotient);
      nl->gradient[i] = IsValidNumber(plus) && IsValidNumber(base) ? (plus - base) / h : missing;
      const double second = plus - 2 * base + minus;
      curvature = IsValidNumber(second) && second != 0 ? std::fabs(h * h / second) : 0;
      if (curvature != 0) break;
    }
    nl->hinv[PackedIndex(i, i)] = curvature;
  }
}

int32_t DLMMainMethod(const DLMPASSES& passes, int32_t type, long nObs) {
  if (type == kDLMSimulate || type == kDLMConditional) return kDLMSolve;
  int32_t method = passes.method;
  if (passes.piterations > 0 && method == kDLMSolve) method = kDLMBFGS;
  if (method == kDLMGaussNewton && nObs > 1) method = kDLMBFGS;
  return method;
}

int32_t DLMMethodCode(int32_t method, bool constrained) {
  switch (method) {
    case kDLMBFGS: return constrained ? kMethodBFGSInequalities : kMethodBFGS;
    case kDLMSimplex: return kMethodSimplex;
    case kDLMGenetic: return kMethodGenetic;
    case kDLMAnnealing: return kMethodAnnealing;
    case kDLMGeneticAnnealing: return kMethodGeneticAnnealing;
    case kDLMConjugateGradient: return kMethodConjugateGradient;
    case kDLMGaussNewton: return kMethodGaussNewton;
    default: return kMethodEvaluateOnly;
  }
}

namespace {

int32_t StageOf(int32_t method) {
  switch (method) {
    case kDLMBFGS: return kStageBFGS;
    case kDLMSimplex: return kStageSimplex;
    case kDLMGenetic: return kStageGenetic;
    case kDLMAnnealing: return kStageAnnealing;
    case kDLMGeneticAnnealing: return kStageGeneticAnnealing;
    case kDLMConjugateGradient: return kStageConjugateGradient;
    case kDLMGaussNewton: return kStageGaussNewton;
    default: return kStageEvaluate;
  }
}

void IterationHook(NONLININFO*, void* info) {
  auto& d = *static_cast<DLMINFO*>(info);
  if (d.calls.iteration != nullptr) d.calls.iteration(d.calls.data);
}

// The Gauss-Newton pass collects the prediction errors and their variances by entry.
void CollectErrors(DLMINFO& d) {
  const long count = long(d.range.end + 1);
  d.errorBuffer = TempDoubles(count);
  d.varianceBuffer = TempDoubles(count);
  d.engine.VHAT = {DPVectorOfScalarsOut, d.errorBuffer};
  d.userSVHAT = d.engine.SVHAT;
  d.engine.SVHAT = {DPVectorOfScalarsOut, d.varianceBuffer};
  NONLININFO& nl = d.nonlin;
  const long n = long(nl.n);
  nl.range = d.range;
  nl.range.smpl = static_cast<int16_t*>(EMemoryManager::AllocTemp(uint64_t(count), sizeof(int16_t)));
  std::fill(nl.range.smpl, nl.range.smpl + count, int16_t(1));
  nl.residuals = TempDoubles(count);
  nl.derivatives = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), sizeof(double*)));
  for (long i = 0; i < n; ++i) nl.derivatives[i] = TempDoubles(count);
  nl.residualsFn = ComputeDLMResiduals;
  nl.derivativeFn = ComputeDLMDerivatives;
  nl.directionFn = ComputeLSDirectionVector;
  nl.lsObjectiveFn = ComputeLSObjective;
  nl.lsGradientFn = ComputeLSGradient;
  nl.lsData = nullptr;
  nl.extract = LinearExtractorOver(nl.range);
  nl.extract.count = n;
  nl.extract.data = nl.derivatives;
}

double ObjectiveAt(const double* b, void* info) { return ComputeDLMObjective(const_cast<double*>(b), info); }

// The covariance after Gauss-Newton or BFGS: the inverse of the objective's Hessian by
// central differences at the estimates. The cross products of the scaled prediction errors
// leave out how the variances move with the parameters, which for variance parameters
// understates the standard errors badly (by a third on the Nile flows' signal ratio); the
// BFGS update depends on the path and the criterion.
void HessianCovariance(DLMINFO& d, double* covariance) {
  NONLININFO& nl = d.nonlin;
  const long n = long(nl.n);
  if (CurvatureCovariance(nl.coeffs, n, ObjectiveAt, &d, covariance, nullptr) < 0) return;
  d.haveCovariance = true;
}

}  // namespace

// One function on purpose: the passes share one optimiser problem and its constraint binding,
// and the last pass's covariance is taken from the state the passes leave.
int32_t DLMRunPasses(DLMINFO& d, const DLMPASSES& passes,
                     void (*startProblem)(int32_t problem, bool final, void* data), void* data) {
  NONLININFO& nl = d.nonlin;
  const long n = long(nl.n);
  const int32_t main = DLMMainMethod(passes, d.type, d.engine.nObs);
  const bool constrained = d.parms != nullptr && d.parms->nconstraints > 0;
  d.covariance = TempDoubles(PackedSize(n));
  d.haveCovariance = false;

  OptimiserStage stages[2];
  int count = 0;
  if (main != kDLMSolve && passes.piterations > 0) stages[count++] = {StageOf(passes.pmethod), passes.piterations};
  stages[count++] = {StageOf(main), main == kDLMSolve ? 0 : passes.iterations};

  OptimiserProblem problem;
  ConstrainedProblem cp;
  if (constrained && d.calls.constraints != nullptr)
    BindConstraints(problem, cp, d.parms, d.calls.constraints, ComputeDLMObjective, &d, nl.penalty);
  problem.objective = ComputeDLMObjective;
  problem.user = &d;
  problem.gradient = DLMGradient;
  problem.temperature = passes.temperature;
  problem.annealKind = 2;
  if (d.calls.iteration != nullptr) problem.beforeIteration = IterationHook;
  bool collecting = false;

  for (int s = 0; s < count; ++s) {
    const bool last = s == count - 1;
    const OptimiserStage& stage = stages[s];
    const bool solve = stage.method == kStageEvaluate;
    d.final = solve;
    // The first evaluation of a pass: a model that cannot be evaluated at all is refused
    // before any optimiser runs on it.
    const double f = ComputeDLMObjective(solve ? nullptr : nl.coeffs, &d);
    if (d.hasY) {
      if (!IsValidNumber(f) && d.validcount == 0 && startProblem != nullptr)
        startProblem(d.engine.status == 2 ? kDLMStartNotEvaluated : kDLMStartFailed, d.final, data);
      if (IsValidNumber(f)) ++d.validcount;
      if (d.engine.nDiffuse > 0 && startProblem != nullptr) startProblem(kDLMStartDiffuse, d.final, data);
    }
    if (solve) {
      nl.status = IsValidNumber(f) ? kStatusConverged : kStatusNotComputable;
      nl.method = kMethodEvaluateOnly;
      d.value = d.engine.logL;
      d.lastMethod = kDLMSolve;
      return kDLMSolve;
    }
    if (d.hasY && s == 0 && IsValidNumber(f)) RequireEntries(int64_t(d.engine.nObsUsed), n);
    if (stage.method == kStageGaussNewton && !collecting) {
      CollectErrors(d);
      collecting = true;
    }
    OptimiserStage one = stage;
    RunOptimiserStages(&nl, &one, 1, problem);
    if (!last) continue;
    d.lastMethod = main;
    nl.method = DLMMethodCode(main, constrained);
    if (main == kDLMBFGS && nl.iterations >= 1) {
      double* centre = TempDoubles(PackedSize(n));
      // The climb's objective is the one differenced here: the curvature that confirmed its
      // point is the one wanted.
      if (TakeConfirmedCurvature(nl, nl.coeffs, centre) >= 0)
        d.haveCovariance = true;
      else
        HessianCovariance(d, centre);
      std::copy(centre, centre + PackedSize(n), d.covariance);
      if (d.haveCovariance && constrained && problem.constrained != nullptr) {
        FindActiveSet(d.parms, nl.coeffs, cp);
        RestrictionNormals(d.parms, nl.coeffs, cp);
        NLParmRestrictedCovarianceMatrix(d.covariance, centre, d.parms);
      }
    } else if (main == kDLMGaussNewton) {
      HessianCovariance(d, d.covariance);
    }
  }
  // The final evaluation at the estimates leaves the outputs (and runs the smoother).
  if (d.type != kDLMControl) {
    d.final = true;
    ComputeDLMObjective(nl.coeffs, &d);
  }
  d.value = d.engine.logL;
  // The variances Gauss-Newton collected still reach a variance series the user asked for.
  if (collecting && d.userSVHAT.Given())
    for (int64_t t = d.range.start; t <= d.range.end; ++t)
      if (double* out = d.userSVHAT.At(long(t))) out[0] = d.varianceBuffer[t];
  return d.lastMethod;
}

}  // namespace zota
