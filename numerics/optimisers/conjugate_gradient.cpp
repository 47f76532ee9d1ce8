// Conjugate-gradient minimisation.
#include "numerics/optimisers/conjugate_gradient.h"

#include <algorithm>
#include <cmath>

#include "numerics/optimisers/line_minimum.h"
#include "numerics/optimisers/quasi_newton.h"

namespace zota {

// Minimises info->objective by successive line searches, starting from the coefficients in the
// record and leaving the result there. Each iteration brackets a minimum with QNStepAdjust,
// refines it with LinMin, moves, and blends the new gradient with the old direction. Directions
// point uphill and are subtracted. Status becomes 1 on convergence and stays 0 when the iteration
// limit ends the run.
void CGMinimize(NONLININFO* info, void* user) {
  const int64_t n = info->n;
  double f = info->objective(info->coeffs, user);
  ++info->functionCalls;
  info->gradientFn(info, user);
  std::copy(info->gradient, info->gradient + n, info->direction);
  std::copy(info->gradient, info->gradient + n, info->oldGradient);
  // The product of the line steps so far. The direction carries the same factor, so a trial step
  // of 1 repeats the last step length, and the new gradient must be scaled by it before the two
  // are added.
  double scale = 1.0;
  int successes = 0;
  for (int64_t k = 1; k <= info->iterLimit; ++k) {
    OptimiserYield();
    std::copy(info->coeffs, info->coeffs + n, info->prevCoeffs);
    info->secondStep = info->prevTrialStep = info->bestStep = info->loStep = info->hiStep = 0;
    info->prevTrialValue = info->loValue = info->secondValue = info->bestValue = f;
    info->hiValue = missing;
    info->trialStep = 1.0;
    info->subiterCount = 1;
    while (info->subiterCount <= info->subiterations) {
      for (int64_t i = 0; i < n; ++i)
        info->coeffs[i] = info->prevCoeffs[i] - info->trialStep * info->direction[i];
      info->trialValue = info->objective(info->coeffs, user);
      ++info->functionCalls;
      if (QNStepAdjust(0, TRUE, info) == 0) break;
      ++info->subiterCount;
    }
    LINECONTEXT line = RecordLine(info, user);
    double u = 0;
    const double fmin = LinMin(info->loStep, info->hiStep, 1e-5, &u, LMCallback, &line, info);
    info->bestStep = info->trialStep = info->distanceScale = u;
    info->bestValue = info->trialValue = fmin;
    info->subiterCount = -1;
    if (u > 0) {
      scale *= u;
      for (int64_t i = 0; i < n; ++i) info->change[i] = info->direction[i] *= u;
    } else {
      std::fill(info->change, info->change + n, 0.0);
    }
    // The trials overwrote coeffs, so the point is rebuilt from prevCoeffs before the gradient is
    // taken there.
    for (int64_t i = 0; i < n; ++i) info->coeffs[i] = info->prevCoeffs[i] - info->change[i];
    info->iterations = k;
    if (info->trace) info->TraceStdClimb(f, info->bestValue);
    f = info->bestValue;
    info->status = 0;
    info->gradientFn(info, user);
    info->critValue = CoefficientCriterion(info->change, info->coeffs, n);
    if (u <= 1e-4) {
      // A line minimum this close to the start is a step the directions cannot make, or
      // a point already at the minimum: the gradient itself tells which.
      successes = 0;
      bool flat = IsValidNumber(f) && info->critValue <= info->cvcrit;
      // With f = 200, a coefficient of 50 and cvcrit 1e-5, the gradient may be at most 4e-5.
      const double size = std::max(std::fabs(f), 1.0);
      for (int64_t i = 0; i < n && flat; ++i)
        flat = IsValidNumber(info->gradient[i]) &&
               std::fabs(info->gradient[i]) * std::max(std::fabs(info->coeffs[i]), 1.0) <= info->cvcrit * size;
      if (flat) {
        info->status = 1;
        return;
      }
    } else {
      // Never converged at a value that cannot be computed.
      if (!(info->critValue <= info->cvcrit) || !IsValidNumber(f)) {
        // Convergence takes three small changes in a row; one larger change starts the count
        // again.
        successes = 0;
      } else if (++successes >= 3) {
        info->status = 1;
        return;
      }
    }
    double num = 0, den = 0;
    for (int64_t i = 0; i < n; ++i) {
      // Old gradient (3, 4) and new (0, 2) give -4 / 25, so beta may be negative. oldGradient must
      // not be refreshed before this sum.
      num += (info->gradient[i] - info->oldGradient[i]) * info->gradient[i];
      den += info->oldGradient[i] * info->oldGradient[i];
    }
    // After a zero gradient the formula is 0/0: restart along the gradient.
    const double beta = den > 0 ? num / den : 0;
    std::copy(info->gradient, info->gradient + n, info->oldGradient);
    for (int64_t i = 0; i < n; ++i)
      info->direction[i] = scale * info->gradient[i] + beta * info->direction[i];
  }
}

}  // namespace zota
