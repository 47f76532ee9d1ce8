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
#include "numerics/optimisers/conjugate_gradient.h"
#include "numerics/optimisers/curvature_covariance.h"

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
// A point where the cross products have lost rank that they had at the start is no usable
// minimum either: the fit has drifted along a ridge (often towards a limit at infinity) to
// where the parameters are no longer determined, and the test above, made within the
// remaining rank, would pass there. A model whose parameters were never all determined keeps
// its rank deficiency and converges as before.
enum PointKind { kNotAtMinimum, kAtMinimum, kOnRidge };

// Cross products short of full rank where the steps have stopped: the point is a minimum
// only when the objective does not curve down along the directions they miss (a product
// of two parameters fits its determined combination; rates whose exponential terms have
// decayed to nothing over most of the sample sit on a saddle, however flat).
struct BoundObjective {
  const OptimiserProblem* p;
};
double ObjectiveOf(const double* b, void* user) {
  const auto* o = static_cast<const BoundObjective*>(user);
  return o->p->objective(const_cast<double*>(b), o->p->user);
}
void ObjectiveBatchOf(const double* points, int64_t m, int64_t n, void* user, double* values) {
  const auto* o = static_cast<const BoundObjective*>(user);
  o->p->objectiveBatch(points, m, n, o->p->user, values);
}
bool SaddleOfDeficientPoint(NONLININFO* info, const OptimiserProblem& p) {
  if (p.objective == nullptr) return false;
  const int64_t n = info->n;
  std::vector<double> point(info->coeffs, info->coeffs + n), inverse(static_cast<size_t>(n * (n + 1) / 2));
  BoundObjective bound{&p};
  bool down = false;
  CurvatureCovariance(point.data(), n, ObjectiveOf, &bound, inverse.data(), nullptr, &down);
  // The residuals and derivatives go back to the point's.
  double value = missing;
  GNFuncAndDirection(&value, info, p.user);
  return down;
}

PointKind ClassifyPoint(NONLININFO* info, const OptimiserProblem& p, double scale, long startRank) {
  // No improvement anywhere along the last direction: the point is at the rounding floor.
  const bool noProgress = info->bestStep == 0;
  double value = missing;
  const long rank = GNFuncAndDirection(&value, info, p.user);
  if (!IsValidNumber(value) || !AllFinite(info->direction, info->n)) return kNotAtMinimum;
  if (rank < startRank || (rank < info->n && SaddleOfDeficientPoint(info, p))) return kOnRidge;
  double predicted = 0;
  for (int64_t i = 0; i < info->n; ++i) predicted += info->gradient[i] * info->direction[i];
  // The full step from the point must itself pass the coefficient test, unless no step
  // improves at all: a drift along a ridge towards infinity passes it only with the line
  // search's tiny but improving fraction of the step.
  if (!noProgress && CoefficientCriterion(info->direction, info->coeffs, info->n) > info->cvcrit) {
    return kNotAtMinimum;
  }
  return predicted <= kRelativeOffset * value + 1e-16 * scale ? kAtMinimum : kNotAtMinimum;
}

// A step-length search whose best step is this short has found the Gauss-Newton direction
// nearly useless: the cross products are ill-conditioned along a curved valley, and the
// search would crawl along it for many iterations.
constexpr double kCrawlingStep = 1.0 / 64;
// The damping the steps start with, relative to the diagonal of the cross products.
constexpr double kFirstDamping = 1e-2;

bool Unmoved(const NONLININFO* info) {
  for (int64_t i = 0; i < info->n; ++i) {
    if (info->change[i] != 0) return false;
  }
  return true;
}

bool Crawling(const NONLININFO* info) {
  return info->status == kStatusNoConvergence && info->bestStep > 0 && info->bestStep < kCrawlingStep;
}

// One Gauss-Newton road from the point in info, of at most limit iterations; damped says
// whether it takes Marquardt steps from its first iteration. Where the step-length search
// crawls, the rest of the road takes damped steps: each one lowers the sum, and the
// convergence test is the same for both kinds. suspect says whether that happened and the
// road then ended other than by a step that passed the test: on a rounding floor where no
// damped step falls, stalled or not converged.
double GaussNewtonRoad(NONLININFO* info, int64_t limit, const OptimiserProblem& p, bool damped, bool* suspect) {
  const int64_t n = info->n;
  double value = missing;
  double scale = 0;  // the start's sum of squares, for fits that end at a zero sum
  long startRank = 0;
  bool switched = false, floor = false;
  if (info->dampingScale != nullptr) std::fill(info->dampingScale, info->dampingScale + n, 0.0);
  if (damped) {
    info->marquardt = 1;
    info->distanceScale = kFirstDamping * info->marquardtFactor;
  }
  info->iterLimit = limit;
  for (info->iter = 1; info->iter <= limit; ++info->iter) {
    if (p.beforeIteration != nullptr) p.beforeIteration(info, p.user);
    const long rank = GNFuncAndDirection(&value, info, p.user);
    if (info->iter == 1 && IsValidNumber(value)) scale = value, startRank = rank;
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
    // A damped step that found no fall leaves the point to the test of a rounding floor.
    const bool noFall = (switched || damped) && info->status == kStatusNoConvergence && Unmoved(info);
    if (noFall) info->bestStep = 0, info->status = kStatusConverged;
    floor = noFall;
    if (!switched && !info->marquardt && Crawling(info)) {
      switched = true;
      info->marquardt = 1;
      info->distanceScale = kFirstDamping * info->marquardtFactor;
    }
    if (info->status == kStatusConverged) {
      const PointKind kind = ClassifyPoint(info, p, scale, startRank);
      if (kind == kOnRidge || (kind == kNotAtMinimum && noFall)) {
        info->status = kStatusStalled;
        break;
      }
      if (kind == kNotAtMinimum) {
        info->status = kStatusNoConvergence;
        info->stallCount = 0;
      }
    }
    if (info->status == kStatusConverged && p.atConvergence != nullptr && p.atConvergence(info, p.user)) {
      info->status = kStatusNoConvergence;
      continue;
    }
    if (info->status != kStatusNoConvergence) break;
    if (p.afterIteration != nullptr) p.afterIteration(info, p.user);
  }
  *suspect = switched && (floor || info->status != kStatusConverged);
  return value;
}

// Where the first road crawled and then found no damped step that falls, or did not
// converge, its long steps before may have carried it across a pole of the model (a
// rational function's denominator through zero between two entries) into a basin of its
// own, with a minimum there that no later step can leave. A second road of damped steps
// from the start keeps to short steps, within the iterations left; the fit takes its end
// where the sum there is smaller by more than rounding. Any other road is the only one.
double GaussNewtonStage(NONLININFO* info, int64_t limit, const OptimiserProblem& p) {
  const int64_t n = info->n;
  const int16_t askedMarquardt = info->marquardt;
  std::vector<double> start(info->coeffs, info->coeffs + n);
  bool suspect = false;
  double value = n > 0 && limit > 0 ? GaussNewtonRoad(info, limit, p, false, &suspect) : missing;
  info->marquardt = askedMarquardt;
  const int64_t firstIterations = info->iterations;
  if (suspect && askedMarquardt == 0 && limit > firstIterations) {
    struct End {
      std::vector<double> coeffs;
      int32_t status;
      double critValue, value;
    } first{std::vector<double>(info->coeffs, info->coeffs + n), info->status, info->critValue, value};
    std::copy(start.begin(), start.end(), info->coeffs);
    info->stallCount = 0;
    info->lastStep = 1;
    bool again = false;
    const double second = GaussNewtonRoad(info, limit - firstIterations, p, true, &again);
    info->marquardt = askedMarquardt;
    // Another basin lowers the sum by far more than rounding; ends that agree to the
    // relative offset of the minimum test are one minimum, and the first road's stands.
    const bool better = IsValidNumber(second) &&
                        (!IsValidNumber(first.value) || second < first.value * (1 - kRelativeOffset));
    if (better) {
      info->iterations += firstIterations;
      value = second;
    } else {
      info->iterations = firstIterations;
      std::copy(first.coeffs.begin(), first.coeffs.end(), info->coeffs);
      info->status = first.status;
      info->critValue = first.critValue;
      value = first.value;
      // The residuals, derivatives and cross products go back to the first end's.
      double at = missing;
      GNFuncAndDirection(&at, info, p.user);
    }
    info->iterLimit = limit;
  }
  if (n == 0 || limit <= 0) {
    GNFuncAndDirection(&value, info, p.user);
    info->critValue = 0;
    // No iteration allowed is an evaluation at the start, which converges on nothing.
    info->status = !IsValidNumber(value) ? kStatusNotComputable : n == 0 ? kStatusConverged : kStatusNoConvergence;
  }
  return p.objective != nullptr ? p.objective(info->coeffs, p.user) : value;
}

// The constrained iteration: the first direction from the Gauss-Newton cross products, later
// ones from the quasi-Newton update of the Lagrangian's inverse Hessian.
// One constrained step from the gradient just formed; false when the iterations end (a
// gradient or step that cannot be computed, or a status other than going on).
bool ConstrainedStep(NONLININFO* info, NLPARMWORKINGINFO* binding, const ConstrainedProblem& c, double* value) {
  const int64_t n = info->n;
  if (!AllFinite(info->gradient, n)) {
    info->status = kStatusNotComputable;
    return false;
  }
  std::copy(info->coeffs, info->coeffs + n, info->oldCoeffs);
  std::copy(info->gradient, info->gradient + n, info->oldGradient);
  *value = NLParmRestrictedStep(info, binding, c);
  if (!AllFinite(info->coeffs, n)) {
    std::copy(info->prevCoeffs, info->prevCoeffs + n, info->coeffs);
    info->status = kStatusNotComputable;
    return false;
  }
  if (info->trace) NLParmTraceRestricted(binding, info);
  return info->status == kStatusNoConvergence;
}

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
    if (!ConstrainedStep(info, binding, c, &value)) break;
  }
  return c.objective(info->coeffs, c.user);
}

double SimplexStage(NONLININFO* info, int64_t limit, const OptimiserProblem& p) {
  info->iterLimit = limit;
  SXINFO sx;
  sx.Setup(long(info->n), info->coeffs, FALSE);
  if (p.simplexVertices != nullptr)
    std::copy(p.simplexVertices, p.simplexVertices + (info->n + 1) * info->n, sx.vertices);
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

// BFGS or BHHH: each iteration forms the gradient (and for BHHH the outer-product matrix)
// at the point, updates the inverse Hessian by BFGS from the second iteration on, and takes
// one quasi-Newton step. hinv is left as it was at the start of the last iteration.
// Both stop tests can pass far from a minimum: BFGS weighs the gradient by the diagonal of
// its updated inverse Hessian, which can collapse along a direction the steps never
// explored (an AR root driven to 1 with the constant along it), and BHHH's outer product,
// which converges linearly, takes steps that are small while each is still a fair share of
// the distance left. A converged point is confirmed with the curvature and the gradient
// computed there by central differences: the gradient weighed by the inverse curvature must
// be small and so must the Newton step itself, by the coefficient criterion (floored where
// the differences' rounding would reach it). Where the test fails, the Newton step is taken
// when it lowers the function and the climb goes on from that inverse. False when the point
// is no minimum; value follows the point.
constexpr double kNewtonStepFloor = 1e-7;

bool CurvatureConfirms(NONLININFO* info, const OptimiserProblem& p, double* value) {
  const int64_t n = info->n;
  if (n <= 0 || p.objective == nullptr || p.gradient == nullptr) return true;
  const size_t packed = size_t(n * (n + 1) / 2);
  std::vector<double> point(info->coeffs, info->coeffs + n), inverse(packed), central(static_cast<size_t>(n));
  std::vector<uint8_t> unidentified(size_t(n), 0);
  BoundObjective bound{&p};
  bool down = false;
  const ScalarBatch batch = p.objectiveBatch != nullptr ? ObjectiveBatchOf : nullptr;
  const long rank =
      CurvatureCovariance(point.data(), n, ObjectiveOf, &bound, inverse.data(), unidentified.data(), &down, batch);
  const bool haveCentral = rank >= 0 && CentralGradient(point.data(), n, ObjectiveOf, &bound, central.data(), batch);
  // The gradient at the point itself, not at the start of the last step; then the objective
  // there, so that what the problem keeps is of the point, as after CurvatureCovariance.
  p.gradient(info, kGradientOnly, p.user);
  p.objective(info->coeffs, p.user);
  if (rank < 0 || down || !AllFinite(info->gradient, n)) return rank < 0;
  double weighed = 0;
  std::vector<double> newton(static_cast<size_t>(n), 0.0);
  for (int64_t i = 0; i < n; ++i) {
    const double h = inverse[size_t(i * (i + 1) / 2 + i)];
    if (!unidentified[size_t(i)] && IsValidNumber(h)) weighed += info->gradient[i] * info->gradient[i] * h;
    if (unidentified[size_t(i)] || !haveCentral) continue;
    for (int64_t j = 0; j < n; ++j) {
      if (unidentified[size_t(j)]) continue;
      const size_t at = size_t(i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i);
      newton[size_t(i)] += inverse[at] * central[size_t(j)];
    }
  }
  auto confirm = [&] {
    if (info->confirmedPoint != nullptr && info->confirmedInverse != nullptr && info->confirmedFlags != nullptr) {
      std::copy(inverse.begin(), inverse.end(), info->confirmedInverse);
      std::copy(unidentified.begin(), unidentified.end(), info->confirmedFlags);
      std::copy(info->coeffs, info->coeffs + n, info->confirmedPoint);
      info->confirmedRank = rank;
    }
    return true;
  };
  const double stepCriterion = haveCentral ? CoefficientCriterion(newton.data(), info->coeffs, n) : 0;
  if (weighed <= 1 && stepCriterion <= std::max(info->cvcrit, kNewtonStepFloor)) return confirm();
  if (rank == n && AllFinite(inverse.data(), int64_t(packed))) std::copy(inverse.begin(), inverse.end(), info->hinv);
  if (!haveCentral || !AllFinite(newton.data(), n)) return false;
  for (int64_t i = 0; i < n; ++i) point[size_t(i)] = info->coeffs[i] - newton[size_t(i)];
  const double moved = p.objective(point.data(), p.user);
  if (IsValidNumber(moved) && IsValidNumber(*value) && moved < *value) {
    std::copy(point.begin(), point.end(), info->coeffs);
    std::copy(point.begin(), point.end(), info->stepCoeffs);
    *value = moved;
    return false;
  }
  p.objective(info->coeffs, p.user);
  // A Newton step that lowers nothing is one of rounding (a flat top): the point is as
  // good as the differences can tell.
  return weighed <= 1 && IsValidNumber(moved) ? confirm() : false;
}

double VariableMetricStage(NONLININFO* info, int64_t limit, const OptimiserProblem& p, bool bhhh) {
  const int64_t n = info->n;
  info->iterLimit = limit;
  double value = p.objective(info->coeffs, p.user);
  ++info->functionCalls;
  if (!IsValidNumber(value)) {
    info->status = kStatusNotComputable;
    return value;
  }
  for (info->iter = 1; info->iter <= limit; ++info->iter) {
    std::copy(info->coeffs, info->coeffs + n, info->prevCoeffs);
    if (info->iter == 1) {
      p.gradient(info, bhhh ? kGradientAndBHHH : kGradientAndStartHessian, p.user);
    } else {
      p.gradient(info, bhhh && p.beforeIteration == nullptr ? kGradientAndBHHH : kGradientOnly, p.user);
      if (!bhhh) VMHessianBFGS(info, p.user);
      // A per-iteration recomputation changes the function: take its value and gradient anew.
      if (p.beforeIteration != nullptr) {
        p.beforeIteration(info, p.user);
        value = p.objective(info->coeffs, p.user);
        p.gradient(info, bhhh ? kGradientAndBHHH : kGradientOnly, p.user);
      }
    }
    info->iterations = info->iter;
    if (!IsValidNumber(value) || !AllFinite(info->gradient, n) || !AllFinite(info->hinv, n * (n + 1) / 2)) {
      info->status = kStatusNotComputable;
      break;
    }
    std::copy(info->coeffs, info->coeffs + n, info->oldCoeffs);
    std::copy(info->gradient, info->gradient + n, info->oldGradient);
    const double before = value;
    QNStep(&value, p.objective, info, p.user);
    if (!AllFinite(info->coeffs, n) || !IsValidNumber(value)) {
      std::copy(info->prevCoeffs, info->prevCoeffs + n, info->coeffs);
      value = before;
      info->status = kStatusNotComputable;
      break;
    }
    std::copy(info->coeffs, info->coeffs + n, info->stepCoeffs);
    if (info->trace) info->TraceStdClimb(before, value);
    if (info->status == kStatusConverged && !CurvatureConfirms(info, p, &value)) {
      info->status = kStatusNoConvergence;
      info->stallCount = 0;
    }
    if (info->status != kStatusNoConvergence) break;
  }
  return value;
}

// BFGS under the parameter set's constraints: the diagonal start, then the update on the
// Lagrangian's gradients, each step the constrained one.
double ConstrainedVariableMetricStage(NONLININFO* info, int64_t limit, const OptimiserProblem& p) {
  const int64_t n = info->n;
  NLPARMWORKINGINFO* binding = p.binding;
  const ConstrainedProblem& c = *p.constrained;
  info->iterLimit = limit;
  double value = c.objective(info->coeffs, c.user);
  ++info->functionCalls;
  if (!IsValidNumber(value)) {
    info->status = kStatusNotComputable;
    return value;
  }
  for (info->iter = 1; info->iter <= limit; ++info->iter) {
    std::copy(info->coeffs, info->coeffs + n, info->prevCoeffs);
    info->iterations = info->iter;
    if (info->iter == 1) {
      p.gradient(info, kGradientAndStartHessian, p.user);
    } else {
      if (p.beforeIteration != nullptr) p.beforeIteration(info, p.user);
      p.gradient(info, kGradientOnly, p.user);
      if (AllFinite(info->gradient, n))
        NLParmRestrictedDFP(info, binding, info->coeffs, info->gradient, info->oldCoeffs,
                            info->oldGradient, c);
    }
    if (!ConstrainedStep(info, binding, c, &value)) break;
  }
  return c.objective(info->coeffs, c.user);
}

// Conjugate gradients reach the problem's gradient through the record's callback.
struct GradientAdapter {
  const OptimiserProblem* problem;
};
double AdaptedObjective(double* b, void* user) {
  const auto* a = static_cast<GradientAdapter*>(user);
  return a->problem->objective(b, a->problem->user);
}
void AdaptedGradient(NONLININFO* info, void* user) {
  const auto* a = static_cast<GradientAdapter*>(user);
  a->problem->gradient(info, kGradientOnly, a->problem->user);
}

double ConjugateGradientStage(NONLININFO* info, int64_t limit, const OptimiserProblem& p) {
  info->iterLimit = limit;
  GradientAdapter adapter{&p};
  info->objective = AdaptedObjective;
  info->gradientFn = AdaptedGradient;
  CGMinimize(info, &adapter);
  if (!AllFinite(info->coeffs, info->n)) {
    std::copy(info->prevCoeffs, info->prevCoeffs + info->n, info->coeffs);
    info->status = kStatusNotComputable;
  }
  return p.objective(info->coeffs, p.user);
}

// Every point of the product of the candidate values, the last coefficient advancing
// fastest (an odometer); the first valid point and then any strictly lower one is kept, so
// the earliest of equal values wins. With no valid point the start stays.
double GridStage(NONLININFO* info, const OptimiserProblem& p) {
  const int64_t n = info->n;
  std::vector<int64_t> index(size_t(n), 0);
  std::vector<double> point(info->coeffs, info->coeffs + n), best(point);
  double bestValue = missing;
  bool empty = n == 0;
  for (int64_t i = 0; i < n; ++i) empty = empty || p.gridCounts[i] <= 0;
  for (bool more = !empty; more;) {
    for (int64_t i = 0; i < n; ++i) point[size_t(i)] = p.gridValues[i][index[size_t(i)]];
    const double value = p.objective(point.data(), p.user);
    ++info->functionCalls;
    if (IsValidNumber(value) && (!IsValidNumber(bestValue) || value < bestValue)) {
      bestValue = value;
      best = point;
    }
    more = false;
    for (int64_t i = n - 1; i >= 0 && !more; --i) {
      if (++index[size_t(i)] < p.gridCounts[i]) {
        more = true;
      } else {
        index[size_t(i)] = 0;
      }
    }
    OptimiserYield();
  }
  std::copy(best.begin(), best.end(), info->coeffs);
  info->iterations = 0;
  info->status = IsValidNumber(bestValue) ? kStatusConverged : kStatusNotComputable;
  return bestValue;
}

// The constrained steps approach an active bound through a penalty and can stop a rounding
// (or the penalty's tolerance) outside it: a variance bounded at zero ends at -1e-11. An
// inequality that holds a single parameter is met exactly by moving that parameter onto its
// bound; constraints on several parameters have no one point to move to and are left.
// Returns whether a coefficient moved.
bool SettleOnBounds(double* b, const OptimiserProblem& p) {
  const NLPARMWORKINGINFO& binding = *p.binding;
  const ConstrainedProblem& c = *p.constrained;
  const int64_t m = binding.nconstraints, n = binding.nparms, first = binding.start;
  std::vector<double> at(static_cast<size_t>(m)), up(static_cast<size_t>(m)), down(static_cast<size_t>(m));
  std::vector<int16_t> sense(static_cast<size_t>(m));
  auto values = [&](std::vector<double>& out) {
    c.constraints(b, c.allValues, c.sense, c.user);
    std::copy(c.allValues, c.allValues + m, out.begin());
  };
  values(at);
  std::copy(c.sense, c.sense + m, sense.begin());
  bool moved = false;
  for (int64_t j = 0; j < m; ++j) {
    if (sense[size_t(j)] == 0 || !(at[size_t(j)] > 0)) continue;
    int64_t which = -1;
    double slope = 0;
    bool single = true;
    for (int64_t l = 0; l < n && single; ++l) {
      double& x = b[first + l];
      const double x0 = x, h = 1e-4 * std::max(1.0, std::fabs(x0));
      x = x0 + h;
      values(up);
      x = x0 - h;
      values(down);
      x = x0;
      if (up[size_t(j)] == at[size_t(j)] && down[size_t(j)] == at[size_t(j)]) continue;
      single = which < 0;
      which = l;
      slope = (up[size_t(j)] - down[size_t(j)]) / (2 * h);
    }
    if (!single || which < 0 || !(std::fabs(slope) > 0)) continue;
    double& x = b[first + which];
    const double x0 = x;
    x = x0 - at[size_t(j)] / slope;
    // The bound's own value may round to the wrong side: step off it by the last bit.
    const double inward = slope > 0 ? -HUGE_VAL : HUGE_VAL;
    values(up);
    for (int k = 0; k < 4 && up[size_t(j)] > 0; ++k) {
      x = std::nextafter(x, inward);
      values(up);
    }
    // Moving it must not break what held before.
    bool kept = !(up[size_t(j)] > 0);
    for (int64_t i = 0; i < m && kept; ++i)
      if (i != j && sense[size_t(i)] != 0 && !(at[size_t(i)] > 0)) kept = !(up[size_t(i)] > 0);
    if (!kept) {
      x = x0;
    } else {
      moved = true;
      std::copy(up.begin(), up.end(), at.begin());
    }
  }
  c.constraints(b, c.allValues, c.sense, c.user);
  return moved;
}

}  // namespace

void BindConstraints(OptimiserProblem& problem, ConstrainedProblem& cp, NLPARMWORKINGINFO* binding,
                     ConstraintFn constraints, ObjectiveFn objective, void* user, double penaltyFactor) {
  const int64_t m = binding->nconstraints;
  cp.constraints = constraints;
  cp.objective = objective;
  cp.user = user;
  cp.penaltyFactor = penaltyFactor;
  cp.allValues = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(m > 0 ? m : 1), sizeof(double)));
  std::memset(cp.allValues, 0, sizeof(double) * size_t(m > 0 ? m : 1));
  cp.sense = static_cast<int16_t*>(EMemoryManager::AllocTemp(uint64_t(m), sizeof(int16_t)));
  problem.binding = binding;
  problem.constrained = &cp;
}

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
    case kStageBHHH: return constrained ? kMethodBFGSInequalities : kMethodBHHH;
    case kStageConjugateGradient: return kMethodConjugateGradient;
    case kStageGrid: return kMethodGridSearch;
    default: return kMethodEvaluateOnly;
  }
}

long TakeConfirmedCurvature(const NONLININFO& info, const double* b, double* covariance, uint8_t* unidentified) {
  if (info.confirmedRank < 0 || info.confirmedPoint == nullptr) return -1;
  for (int64_t i = 0; i < info.n; ++i) {
    if (!(info.confirmedPoint[i] == b[i])) return -1;
  }
  std::copy(info.confirmedInverse, info.confirmedInverse + info.n * (info.n + 1) / 2, covariance);
  if (unidentified != nullptr) std::copy(info.confirmedFlags, info.confirmedFlags + info.n, unidentified);
  return info.confirmedRank;
}

void OptimiserSetup(NONLININFO* info, int64_t n) {
  QNSetup(info, long(n), FALSE);
  double* block = TempVector(4 * n);
  info->confirmedPoint = TempVector(n);
  info->confirmedInverse = TempVector(n * (n + 1) / 2);
  info->confirmedFlags = static_cast<uint8_t*>(EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(n, 1)), 1));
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
      case kStageBFGS:
      case kStageBHHH:
        // Constraints turn BHHH into constrained BFGS.
        value = constrained ? ConstrainedVariableMetricStage(info, stage.limit, problem)
                            : VariableMetricStage(info, stage.limit, problem, stage.method == kStageBHHH);
        break;
      case kStageConjugateGradient: value = ConjugateGradientStage(info, stage.limit, problem); break;
      case kStageGrid: value = GridStage(info, problem); break;
      default:
        value = problem.objective(info->coeffs, problem.user);
        info->status = IsValidNumber(value) ? kStatusConverged : kStatusNotComputable;
        break;
    }
    if (constrained && problem.constrained != nullptr && SettleOnBounds(info->coeffs, problem))
      value = problem.constrained->objective(info->coeffs, problem.constrained->user);
    // A derivative-free stage can end on a point it could not evaluate.
    if (stage.method != kStageGaussNewton && !IsValidNumber(value)) info->status = kStatusNotComputable;
  }
  return value;
}

}  // namespace zota
