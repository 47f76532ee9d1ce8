// Quasi-Newton hill climbing: direction adjustment, step-length rules and the iteration.
#include "numerics/optimisers/quasi_newton.h"

#include <algorithm>
#include <cmath>

#include "base/memory.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/line_minimum.h"

namespace zota {

namespace {

// Cycles 0..7 across the iterations of an estimation; selects how much cosine a search in
// trouble demands. Restarted by QNSetup.
thread_local int16_t alphaCycle = 0;

// The lower triangle is packed by rows, so row i starts at i(i+1)/2 and its diagonal is i further
// on: Diag(2) is 3 + 2 = 5.
inline long Diag(long i) { return i * (i + 1) / 2 + i; }

// Returns the least cosine between direction and gradient that QNDirectAdjust accepts. It is 0
// unless the diagnostic has reached 1.5 or a stall is running. In trouble the value depends on the
// cycle and the stall count, the first matching test winning, so successive calls alternate
// between a demand and none. With alpha 1e-6, cycle 1 gives 1e-6, cycle 3 gives 1e-4 and cycle 7
// gives 1e-3. One call out of trouble puts the cycle back to 0.
double ChooseAlpha(NONLININFO* info) {
  double a = 0;
  if (info->diagnostic >= 1.5 || info->stallCount != 0) {
    const int c = alphaCycle, stall = info->stallCount;
    if (c == 1 || stall == 1)
      a = info->alpha;
    else if (c == 3 || stall == 2)
      a = std::min(100 * info->alpha, 0.001);
    else if (c == 7)
      a = std::min(1000 * info->alpha, 0.01);
    else if (c == 5)
      a = info->alpha;
    alphaCycle = int16_t(c >= 7 ? 0 : c + 1);
  } else {
    alphaCycle = 0;
  }
  return a;
}

// The starting point, step 0 with value f0, serves as lower bracket, best and previous trial at
// once. hiStep 0 means that no upper bracket has been found, which QNStepAdjust tests for.
void ResetSearch(NONLININFO* info, double f0) {
  info->prevTrialStep = info->loStep = info->hiStep = info->secondStep = info->bestStep = 0;
  info->prevTrialValue = info->loValue = info->secondValue = info->bestValue = f0;
  info->hiValue = missing;
  info->subiterCount = 0;
}

// The direction is hinv times the gradient and so points uphill, hence the minus. Trials start
// from prevCoeffs, never from the last trial, so steps do not add up.
void MoveAlong(NONLININFO* info, double step) {
  for (int64_t i = 0; i < info->n; ++i)
    info->coeffs[i] = info->prevCoeffs[i] - step * info->direction[i];
}

// The best value of a search is f0 until a valid trial beats it; an invalid f0 yields to
// any valid trial.
bool Improves(double f, double best) {
  return IsValidNumber(f) && (!IsValidNumber(best) || f < best);
}

bool AllValid(const double* x, int64_t n) {
  for (int64_t i = 0; i < n; ++i)
    if (!IsValidNumber(x[i])) return false;
  return true;
}

void QNLineSearchStep(double* value, ObjectiveFn objective, NONLININFO* info, void* user) {
  const double f0 = *value;
  const int64_t n = info->n;
  for (int64_t i = 0; i < n; ++i) info->prevCoeffs[i] = info->coeffs[i];
  PackedTimes(info->hinv, info->gradient, info->direction, long(n));
  // Kept before the call below, which overwrites gradNorm with this iteration's value.
  const double oldNorm = info->gradNorm;
  double slope = QNDirectAdjust(info->gradient, info);
  // Doubled so that the slope is on the scale of the objective's own differences, which the ratio
  // below divides by it.
  if (info->halfGradient) slope *= 2;
  info->slope = slope;
  if (oldNorm > 0 && info->gradNorm > 0.9 * oldNorm) info->diagnostic += 0.7;
  const bool exact = info->exactLine || info->stallCount > 0;
  ResetSearch(info, f0);
  double trial = 1.0;
  // The inexact search starts from 16 times the last step, held between 1e-6 and 1: a last step of
  // 0.01 gives 0.16, and one of 0.0625 or more gives the full step.
  if (!exact) trial = std::max(std::min(16 * info->lastStep, 1.0), 1e-6);
  info->trialStep = trial;
  double step = 0;
  if (slope != 0) {
    info->subiterCount = 1;
    if (info->subiterations > 0) {
      int action;
      do {
        MoveAlong(info, info->trialStep);
        info->trialValue = objective(info->coeffs, user);
        ++info->functionCalls;
        // The fall achieved over the fall a straight line would give. A quadratic at its exact
        // minimum gives 0.5. A trial without a valid value counts as no fall at all.
        const double ratio = IsValidNumber(info->trialValue)
                                 ? (f0 - info->trialValue) / (info->trialStep * slope)
                                 : 0;
        action = QNStepAdjust(ratio, exact, info);
      } while (action != 0 && info->trialStep * slope >= 1e-100 &&
               ++info->subiterCount <= info->subiterations);
    }
    // In exact mode the loop above only looks for a bracket; LinMin then finds the minimum between
    // loStep and hiStep, and its result replaces the best trial.
    if (exact) {
      LINECONTEXT line = RecordLine(info, user);
      line.objective = objective;
      double t = 0;
      const double fmin = LinMin(info->loStep, info->hiStep, 1e-4, &t, LMCallback, &line, info);
      info->bestStep = info->trialStep = t;
      info->bestValue = info->trialValue = fmin;
      info->subiterCount = -1;
    }
    // The best step is used, not the last one tried; in the inexact search it stays 0 when no
    // trial beat f0.
    step = info->bestStep;
    info->distanceScale = info->lastStep = step;
    if (step < 0.25) info->diagnostic += 0.3;
  } else {
    info->distanceScale = info->lastStep = 0;
    info->diagnostic += 0.3;
  }
  if (step < 1e-4) info->diagnostic += 0.3;
  info->smallStep = step < 0.01;
  for (int64_t i = 0; i < n; ++i) info->change[i] = step * info->direction[i];
  info->status = 0;
  // No direction is no step, not convergence, while the gradient itself is not zero (an
  // inverse Hessian without curvature, as of a linear function, gives no direction).
  bool gradientZero = true;
  for (int64_t i = 0; i < n; ++i) gradientZero = gradientZero && info->gradient[i] == 0;
  // With one-sided differences a step the search had to cut to a sliver is small without
  // showing the point to be a minimum: their gradient is off by half a step's curvature and
  // points away from a point where the function no longer falls but by rounding. When the
  // full step from the point is not small itself, the iterations go on with central ones.
  const bool stuck = info->derives == 1 && slope != 0 && step < 1 &&
                     CoefficientCriterion(info->direction, info->prevCoeffs, n) > info->cvcrit;
  if (stuck) info->derives = 2;
  const bool moved = (slope != 0 || gradientZero) && !stuck;
  ConvergenceAndStall(info, moved && IsValidNumber(info->bestValue) && AllValid(info->gradient, n));
  // Computed afresh from prevCoeffs, because the search leaves coeffs at whatever point it
  // evaluated last, which need not be the best.
  for (int64_t i = 0; i < n; ++i) info->coeffs[i] = info->prevCoeffs[i] - info->change[i];
  *value = info->bestValue;
}

void QNMarquardtStep(double* value, ObjectiveFn objective, NONLININFO* info, void* user) {
  const int64_t n = info->n, packed = n * (n + 1) / 2;
  // Inverting hinv gives the Hessian approximation in hwork, and its diagonal in work1 becomes the
  // damping scale. Both must be ready before MarquardtSearch, which overwrites hinv with damped
  // inverses. After a success the damped inverse stays there.
  std::copy(info->hinv, info->hinv + packed, info->hwork);
  symalg(info->hwork, long(n), SYMALG_INVERSE, nullptr, nullptr);
  for (int64_t i = 0; i < n; ++i) info->work1[i] = info->hwork[Diag(long(i))];
  for (int64_t i = 0; i < n; ++i) info->prevCoeffs[i] = info->coeffs[i];
  // The lambda captures nothing, so that it converts to a plain function pointer; the objective
  // and its user data reach it through the context instead.
  struct Trial {
    ObjectiveFn objective;
    void* user;
  } trial{objective, user};
  const auto evaluate = [](NONLININFO* in, void* context) {
    const auto* t = static_cast<const Trial*>(context);
    ++in->functionCalls;
    return t->objective(in->coeffs, t->user);
  };
  if (!MarquardtSearch(*value, info, evaluate, &trial)) {
    // The undamped approximation goes back in hinv for the next iteration.
    std::copy(info->hwork, info->hwork + packed, info->hinv);
    symalg(info->hinv, long(n), SYMALG_INVERSE, nullptr, nullptr);
  }
  *value = info->bestValue;
}

}  // namespace

void ResetAlphaCycle() { alphaCycle = 0; }

// Only the lower triangle is stored, so an element off the diagonal contributes to two sums, once
// as (i, j) and once as (j, i). out must not overlap x, since it is cleared before x is read.
void PackedTimes(const double* a, const double* x, double* out, long n) {
  for (long i = 0; i < n; ++i) out[i] = 0;
  for (long i = 0; i < n; ++i) {
    const double* row = a + i * (i + 1) / 2;
    for (long j = 0; j < i; ++j) {
      out[i] += row[j] * x[j];
      out[j] += row[j] * x[i];
    }
    out[i] += row[i] * x[i];
  }
}

void QNSetup(NONLININFO* info, long n, LOGICAL permanent) {
  info->n = n;
  const uint64_t packed = uint64_t(n) * uint64_t(n + 1) / 2;
  // Two packed triangles and ten vectors: n = 3 needs 2 * 6 + 30 = 42 doubles. The counts taken
  // below must add up to this total, so a new array needs it raised.
  const uint64_t total = 2 * packed + 10 * uint64_t(n);
  auto* block = static_cast<double*>(total == 0 ? nullptr
                                     : permanent ? EMemoryManager::AllocPerm(total, sizeof(double))
                                                 : EMemoryManager::AllocTemp(total, sizeof(double)));
  double* p = block;
  // Hands out consecutive ranges of the block. With n = 0 there is no block and the pointers stay
  // null.
  auto take = [&p](uint64_t count) {
    double* start = p;
    if (p) p += count;
    return start;
  };
  info->hinv = take(packed);
  info->hwork = take(packed);
  info->stepCoeffs = take(uint64_t(n));
  info->gradient = take(uint64_t(n));
  info->oldCoeffs = take(uint64_t(n));
  info->oldGradient = take(uint64_t(n));
  info->work1 = take(uint64_t(n));
  info->work2 = take(uint64_t(n));
  info->derivWork = take(uint64_t(n));
  info->derivScale = take(uint64_t(n));
  info->rowWork = take(uint64_t(n));
  info->dampingScale = take(uint64_t(n));
  for (long i = 0; i < n; ++i) info->derivScale[i] = 1.0, info->dampingScale[i] = 0.0;
  info->halfGradient = 0;
  ResetAlphaCycle();
}

// Makes the cosine between direction and gradient at least the value from ChooseAlpha. A direction
// that falls short is first mixed with the gradient scaled by hinv's diagonal, then reversed if
// nearly opposite, and otherwise mixed with the plain gradient. Besides the direction it rewrites
// work1, work2, gradNorm, slope and any negative diagonal element of hinv.
double QNDirectAdjust(double* g, NONLININFO* info) {
  const long n = long(info->n);
  double* d = info->direction;
  double* s = info->work1;
  bool switched = false;
  info->eventFlags &= ~(kEventSignsSwitched | kEventDirectionAdjusted);
  for (long i = 0; i < n; ++i) {
    double& hii = info->hinv[Diag(i)];
    if (hii < 0) {
      // Move as if the element had had the other sign; it stays positive from now on.
      hii = -hii;
      // The direction already holds this element's share with the wrong sign. For an element of -2
      // and a gradient of 3 that share is -6, and adding 2 * 2 * 3 = 12 makes it 6.
      d[i] += 2 * hii * g[i];
      switched = true;
    }
    s[i] = hii * g[i];
    info->work2[i] = g[i] * s[i];
  }
  double gs = 0, ss = 0, ds = 0, gd = 0, gg = 0, dd = 0;
  for (long i = 0; i < n; ++i) {
    gs += info->work2[i];
    ss += s[i] * s[i];
    ds += d[i] * s[i];
    gd += g[i] * d[i];
    gg += g[i] * g[i];
    dd += d[i] * d[i];
  }
  if (switched) info->eventFlags |= kEventSignsSwitched;
  info->gradNorm = gs;
  info->slope = gd;
  double a = ChooseAlpha(info);
  // After a tiny step with a large gradient norm the differences are made central first; only if
  // derives was not 1 is the cosine demanded instead.
  if (info->smallStep && gs > 2.0 * double(n)) {
    if (info->derives == 1)
      info->derives = 2;
    else
      a = info->alpha;
  }
  info->alphaUsed = a;
  // Old trouble fades, from 1 to 0.6 to 0.36, unless new trouble is added. The decay comes after
  // ChooseAlpha, which has to see the full value.
  info->diagnostic *= 0.6;
  // A gradient or direction that cannot be computed gives no usable direction at all.
  if (!std::isfinite(gd) || !std::isfinite(gg * dd)) return 0;
  // Also catches a zero gradient or direction, where both sides are 0, and so keeps the division
  // below from being by zero.
  if (std::fabs(gd) * precision >= std::sqrt(gg * dd)) return 0;
  const double cosine = gd / std::sqrt(gg * dd);
  info->cosine = cosine;
  if (cosine >= a) return gd;
  if (cosine < 0 || switched) info->diagnostic += 1;
  info->eventFlags |= kEventDirectionAdjusted;
  const double target = cosine < 0 && a < 0.05 ? 0.05 : a;
  const double t2gg = target * target * gg;
  // Squaring the condition that d + t s has cosine target with g gives (gd + t gs)^2 = target^2 gg
  // (dd + 2 t ds + t^2 ss), whose coefficients in t are A, B and C.
  const double A = gs * gs - t2gg * ss, B = 2 * (gd * gs - t2gg * ds), C = gd * gd - t2gg * dd;
  const double disc = B * B - 4 * A * C;
  if (disc >= 0) {
    const double root = std::sqrt(disc);
    const double r1 = (-B - root) / (2 * A), r2 = (root - B) / (2 * A);
    // Takes the smaller root that is not negative: roots 3 and 1 give 1, roots -1 and 2 give 2.
    // Two negative roots fail the test below and leave the work to the later cases.
    const double t = r1 < 0 ? r2 : (0 < r2 && r2 < r1) ? r2 : r1;
    if (t >= 0) {
      for (long i = 0; i < n; ++i) d[i] += t * s[i];
      return info->slope = gd + t * gs;
    }
  }
  // Almost straight downhill along the gradient's opposite: reversing it gives a cosine of at
  // least 0.9.
  if (cosine <= -0.9) {
    for (long i = 0; i < n; ++i) d[i] = -d[i];
    return info->slope = -gd;
  }
  // The part of d across g stays as it is and the part along g is set to give the target. With
  // cosine 0, target 0.05 and d as long as g, t is about 0.05006.
  const double t = (target * std::sqrt((1 - cosine * cosine) / (1 - target * target)) - cosine) *
                   std::sqrt(dd / gg);
  for (long i = 0; i < n; ++i) d[i] += t * g[i];
  return info->slope = gd + t * gg;
}

int QNStepAdjust(double ratio, LOGICAL exact, NONLININFO* info) {
  const double lambda = info->trialStep, f = info->trialValue;
  const bool valid = IsValidNumber(f);
  const bool wasBest = Improves(f, info->bestValue);
  // The former best becomes second best before it is overwritten; the exact search falls back on
  // it after an invalid trial.
  if (wasBest) {
    info->secondStep = info->bestStep, info->secondValue = info->bestValue;
    info->bestStep = lambda, info->bestValue = f;
  }
  double next = lambda;
  int action;
  auto contract = [&] {
    info->hiStep = lambda, info->hiValue = f;
    next = 0.5 * (lambda + info->loStep);
    action = -1;
  };
  if (!exact) {
    // With delta 0.1 a ratio of 0.5 stops the search. A ratio of 1 means the function still falls
    // like a straight line, so step 1 grows to 2, or goes half-way to a known upper bracket. A
    // ratio of 0.02 is too little fall and halves the step towards loStep.
    if (ratio >= info->delta && (ratio <= 1 - info->delta || ratio >= 1 + info->delta)) {
      action = 0;
    } else if (ratio >= info->delta) {
      info->loStep = lambda, info->loValue = f;
      next = info->hiStep != 0 ? 0.5 * (lambda + info->hiStep) : 2 * lambda;
      action = 1;
    } else {
      contract();
    }
  } else if (!valid) {
    info->loStep = info->secondStep, info->loValue = info->secondValue;
    contract();
  } else if (f > info->loValue) {
    info->hiStep = lambda, info->hiValue = f;
    action = 0;
  } else if (info->hiStep != 0 && IsValidNumber(info->hiValue)) {
    info->Alert("This shouldn't happen");
    contract();
  } else if (info->bestStep <= 0 || lambda <= info->bestStep || f <= info->bestValue) {
    // An upper bracket still open to this branch has an invalid value: the search creeps half-way
    // towards it rather than doubling past it.
    if (info->hiStep != 0) {
      next = 0.5 * (lambda + info->hiStep);
      if ((info->secondStep < lambda && lambda < info->bestStep) ||
          (info->bestStep < lambda && lambda < info->secondStep))
        info->secondStep = lambda, info->secondValue = f;
      action = 3;
    } else {
      // When this trial is the new best, the lower bracket moves up only to the trial before it.
      // If steps 1 and 2 fall and 4 rises, the bracket is 1 to 4, with the best step 2 inside.
      if (lambda == info->bestStep)
        info->loStep = info->prevTrialStep, info->loValue = info->prevTrialValue;
      next = 2 * lambda;
      action = 2;
    }
  } else {
    info->hiStep = lambda, info->hiValue = f;
    action = 0;
  }
  // Recorded last, because the doubling case above still needs the trial before this one.
  info->prevTrialStep = lambda, info->prevTrialValue = f;
  info->trialStep = next;
  return action;
}

void ConvergenceAndStall(NONLININFO* info, bool validPoint) {
  info->critValue = CoefficientCriterion(info->change, info->coeffs, info->n);
  // Written as a negation so that a criterion that is not a number counts as no convergence.
  if (!(info->critValue <= info->cvcrit)) {
    info->stallCount = 0;
    return;
  }
  bool unhealthy = info->diagnostic > 1 || info->gradNorm > 1;
  // After three stalls in a row a tiny gradient norm is enough, whatever the diagnostic says.
  if (info->stallCount == 3) unhealthy = unhealthy && info->gradNorm > 1e-6;
  // A zero step at a value or gradient that cannot be computed is no convergence.
  if (!validPoint) unhealthy = true;
  if (!unhealthy) {
    // The driver raises iterations only after the step, so it is still 0 in the first iteration,
    // which therefore cannot report convergence.
    if (info->iterations > 0) info->status = 1;
    // Three stalls in a row are let pass, each changing the next search; the fourth ends with
    // status 2.
    info->stallCount = 0;
  } else if (++info->stallCount > 3) {
    info->status = 2;
  }
}

void MarquardtDirection(NONLININFO* info, double lambda) {
  const long n = long(info->n);
  // Starting from the untouched hwork keeps the damping of earlier trials out of this one. Where
  // work1 is the diagonal of hwork, lambda 0.01 multiplies the diagonal by 1.01.
  std::copy(info->hwork, info->hwork + n * (n + 1) / 2, info->hinv);
  for (long i = 0; i < n; ++i) info->hinv[Diag(i)] += lambda * info->work1[i];
  symalg(info->hinv, n, SYMALG_INVERSE, nullptr, nullptr);
  PackedTimes(info->hinv, info->gradient, info->change, n);
}

bool MarquardtSearch(double f0, NONLININFO* info, double (*trial)(NONLININFO*, void*),
                     void* context) {
  const int64_t n = info->n;
  // Each search first tries less damping than the last one ended with. From 0.01 with factor 10 it
  // tries 0.001, then 0.01, then 0.1.
  double lambda = info->distanceScale / info->marquardtFactor;
  bool improved = false;
  info->trialValue = f0;
  info->subiterCount = 1;
  while (info->subiterCount <= info->subiterations) {
    MarquardtDirection(info, lambda);
    for (int64_t i = 0; i < n; ++i) info->coeffs[i] = info->prevCoeffs[i] - info->change[i];
    info->trialValue = trial(info, context);
    if (Improves(info->trialValue, f0)) {
      improved = true;
      break;
    }
    ++info->subiterCount;
    // After a failed last trial lambda is still raised once more; the division at the next start
    // then brings it back to the last value tried.
    lambda *= info->marquardtFactor;
  }
  info->distanceScale = info->lastStep = lambda;
  for (int64_t i = 0; i < n; ++i) info->change[i] = info->coeffs[i] - info->prevCoeffs[i];
  info->critValue = CoefficientCriterion(info->change, info->coeffs, n);
  if (improved) {
    info->status = info->critValue <= info->cvcrit ? 1 : 0;
    info->bestValue = info->trialValue;
    return true;
  }
  // No trial beat f0: stay where we were, with the raised lambda for the next iteration.
  // A worse point is never reported as converged.
  info->status = 0;
  for (int64_t i = 0; i < n; ++i) {
    info->coeffs[i] = info->prevCoeffs[i];
    info->change[i] = 0;
  }
  info->bestValue = f0;
  return false;
}

void QNStep(double* value, ObjectiveFn objective, NONLININFO* info, void* user) {
  OptimiserYield();
  if (info->marquardt)
    QNMarquardtStep(value, objective, info, user);
  else
    QNLineSearchStep(value, objective, info, user);
}

}  // namespace zota
