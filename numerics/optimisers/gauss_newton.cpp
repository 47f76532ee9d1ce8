// Gauss-Newton direction and step.
#include "numerics/optimisers/gauss_newton.h"

#include <algorithm>

#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/line_minimum.h"
#include "numerics/optimisers/quasi_newton.h"

namespace zota {

namespace {

// Runs least-squares iterations: each round evaluates residuals, objective, derivatives and
// direction at coeffs, then moves coeffs by a line search or Marquardt damping, until a step
// leaves a nonzero status or the limit comes. Everything passes through the shared record. The
// direction pass fills hinv, gradient, direction and work1 and the step reads them, so a step must
// follow a direction pass at the same coefficients. Trials overwrite the residuals, so each round
// evaluates them afresh.
double TrialObjective(NONLININFO* info, void* user) {
  ++info->functionCalls;
  if (!info->residualsFn(info->coeffs, info->residuals, &info->range, user)) return missing;
  return info->lsObjectiveFn(info->residuals, &info->range, info->lsData);
}

void GNLineSearchStep(double f0, NONLININFO* info, void* user) {
  const int64_t n = info->n;
  std::copy(info->coeffs, info->coeffs + n, info->prevCoeffs);
  // Read before QNDirectAdjust, so that the test below compares the previous norm with the one in
  // the record after that call.
  const double oldNorm = info->gradNorm;
  // The gradient of a sum of squares is twice X'u.
  const double slope = 2 * QNDirectAdjust(info->gradient, info);
  info->slope = slope;
  if (oldNorm > 0 && info->gradNorm > 0.9 * oldNorm) info->diagnostic += 0.7;
  // Every bracket value is reset, so that no value of an earlier search steers this one.
  info->prevTrialStep = info->bestStep = info->loStep = info->hiStep = info->secondStep = 0;
  info->prevTrialValue = info->loValue = info->bestValue = info->secondValue = f0;
  info->hiValue = missing;
  // Tries 16 times the last step, held between 1e-6 and a full step: 0.01 gives 0.16, 0.25 gives 1
  // and 0 gives 1e-6.
  info->trialStep = std::max(std::min(16 * info->lastStep, 1.0), 1e-6);
  info->subiterCount = 0;
  const bool exact = info->exactLine || info->stallCount > 0;
  if (slope != 0) {
    info->subiterCount = 1;
    if (info->subiterations > 0) {
      int action;
      do {
        for (int64_t i = 0; i < n; ++i)
          info->coeffs[i] = info->prevCoeffs[i] - info->trialStep * info->direction[i];
        info->trialValue = TrialObjective(info, user);
        // The actual decrease over the one the slope predicts: from 10 to 8 with step 1 and slope
        // 4 gives 0.5. A trial that cannot be computed counts as no decrease.
        const double ratio = IsValidNumber(info->trialValue)
                                 ? (f0 - info->trialValue) / (info->trialStep * slope)
                                 : 0;
        action = QNStepAdjust(ratio, exact, info);
      } while (action != 0 && info->trialStep * slope >= 1e-100 &&
               ++info->subiterCount <= info->subiterations);
    }
    if (info->exactLine) {
      LINECONTEXT line = RecordLine(info, user);
      double t = 0;
      info->bestValue = LinMin(info->loStep, info->hiStep, 1e-4, &t, LMCallback, &line, info);
      info->bestStep = t;
      info->subiterCount = -1;
    }
  }
  const double step = info->bestStep;
  if (step < 0.25) info->diagnostic += 0.3;
  // The search leaves its last trial point in coeffs, which need not be the best one, so the point
  // is rebuilt from prevCoeffs.
  for (int64_t i = 0; i < n; ++i) {
    info->change[i] = step * info->direction[i];
    info->coeffs[i] = info->prevCoeffs[i] - info->change[i];
  }
  info->distanceScale = info->lastStep = step;
  info->status = 0;
  bool validGradient = true;
  for (int64_t i = 0; i < n; ++i) validGradient = validGradient && IsValidNumber(info->gradient[i]);
  ConvergenceAndStall(info, IsValidNumber(info->bestValue) && validGradient);
  if (info->trace) info->TraceStdClimb(f0, info->bestValue);
}

void GNMarquardtStep(double f0, NONLININFO* info, void* user) {
  const long n = long(info->n);
  // hinv holds an inverse after the direction pass; inverting a packed copy recovers the
  // cross-product matrix and keeps hinv intact.
  std::copy(info->hinv, info->hinv + n * (n + 1) / 2, info->hwork);
  symalg(info->hwork, n, SYMALG_INVERSE, nullptr, nullptr);
  std::copy(info->coeffs, info->coeffs + n, info->prevCoeffs);
  if (info->dampingScale != nullptr) {
    for (long i = 0; i < n; ++i) {
      // A scale never shrinks: a diagonal of 4 followed by 2.5 keeps 4.
      if (IsValidNumber(info->work1[i])) info->dampingScale[i] = std::max(info->dampingScale[i], info->work1[i]);
      info->work1[i] = info->dampingScale[i];
    }
  }
  MarquardtSearch(f0, info, TrialObjective, user);
  if (info->trace) info->TraceStdClimb(f0, info->bestValue);
}

}  // namespace

long GNFuncAndDirection(double* value, NONLININFO* info, void* user) {
  // Residuals come first because the objective, derivative and direction callbacks all receive
  // them.
  const LOGICAL ok = info->residualsFn(info->coeffs, info->residuals, &info->range, user);
  *value = ok ? info->lsObjectiveFn(info->residuals, &info->range, info->lsData) : missing;
  ++info->functionCalls;
  const long n = long(info->n);
  if (n == 0) return 0;
  for (long i = 0; i < n; ++i)
    info->derivativeFn(info->coeffs, info->derivatives[i], i, info->residuals, &info->range, user);
  return info->directionFn(info->hinv, info->gradient, info->direction, info->work1,
                           &info->extract, info->residuals, n, info->rowWork, &info->range,
                           info->lsData);
}

LOGICAL GNStep(double* value, NONLININFO* info, void* user) {
  OptimiserYield();
  if (info->marquardt)
    GNMarquardtStep(*value, info, user);
  else
    GNLineSearchStep(*value, info, user);
  return TRUE;
}

double GaussNewton(NONLININFO* info, void* user) {
  double value = missing;
  if (info->n == 0) {
    GNFuncAndDirection(&value, info, user);
    info->critValue = 0;
    info->status = 1;
    return value;
  }
  for (info->iter = 1; info->iter <= info->iterLimit; ++info->iter) {
    GNFuncAndDirection(&value, info, user);
    // When the limit ends the loop, iter stands one past it (101 for a limit of 100), while
    // iterations keeps the rounds run.
    info->iterations = info->iter;
    GNStep(&value, info, user);
    if (info->status != 0) break;
  }
  // The value at the coefficients the driver leaves.
  if (info->iterLimit >= 1) value = info->bestValue;
  return value;
}

}  // namespace zota
