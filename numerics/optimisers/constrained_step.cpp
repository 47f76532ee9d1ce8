// The constrained step after the penalty-multiplier method: the step solves the quadratic
// model with the active constraints linearised, a quadratic penalty steering the line search
// back to feasibility (R. Fletcher, Practical Methods of Optimization, 2nd ed., 1987, ch. 12).
#include "numerics/optimisers/constrained_step.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/quasi_newton.h"

namespace zota {

namespace {

// Takes one step of a constrained minimisation at a time and keeps the inverse Hessian
// approximation that shapes it. NLParmRestrictedStep picks the active constraints, differentiates
// them, solves for their multipliers and searches along the resulting direction on objective plus
// penalty. Once the gradient at the new point is known, NLParmRestrictedDFP updates block->hinv,
// relying on the active set, activelambda and normalsum left by that step.
// NLParmRestrictedCovarianceMatrix projects the last computed normals out of a covariance matrix.
// Symmetric matrices are packed by rows, and the normals hold one row of nparms values per active
// constraint.
inline long P(long i, long j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

// Packed symmetric H times x.
void HTimes(const double* h, const double* x, double* out, long n) { PackedTimes(h, x, out, n); }

double SumSquares(const double* c, int64_t n) {
  double s = 0;
  for (int64_t k = 0; k < n; ++k) s += c[k] * c[k];
  return s;
}

}  // namespace

// Fixes the set for the whole step: activeindex maps the compact position k, used by activevalue,
// normals and activelambda, to the constraint number j. The multipliers tested here come from the
// preceding step.
int64_t FindActiveSet(NLPARMWORKINGINFO* info, const double* b, const ConstrainedProblem& p) {
  p.constraints(b, p.allValues, p.sense, p.user);
  info->nactive = 0;
  for (int64_t j = 0; j < info->nconstraints; ++j) {
    const double c = p.allValues[j];
    // A satisfied inequality stays active only while its multiplier is negative, the sign
    // of a constraint that holds the objective back (its Lagrangian gradient g = A'lambda).
    const bool active = p.sense[j] == 0 || IsMissing(c) || c > 0 || info->multipliers[j] < 0;
    info->activeflag[j] = int16_t(active);
    if (active) info->activeindex[info->nactive++] = j;
  }
  return info->nactive;
}

// Refreshes the values without changing the set, so penalties at different trial points cover the
// same constraints. One that becomes violated meanwhile is picked up by the next FindActiveSet.
void ActiveValues(NLPARMWORKINGINFO* info, const double* b, const ConstrainedProblem& p) {
  p.constraints(b, p.allValues, p.sense, p.user);
  for (int64_t k = 0; k < info->nactive; ++k) info->activevalue[k] = p.allValues[info->activeindex[k]];
}

// Five-point central differences, costing four constraint evaluations per parameter. For c = x * x
// at x = 3 the weighted sum is 72h, and dividing by 12h gives 6. The calls leave allValues at a
// shifted point, so activevalue has to be filled beforehand.
void RestrictionNormals(NLPARMWORKINGINFO* info, const double* b, const ConstrainedProblem& p) {
  const int64_t n = info->nparms, m = info->nactive;
  std::fill(info->normals, info->normals + n * std::max<int64_t>(m, 1), 0.0);
  std::vector<double> x(b, b + n + info->start);
  const double offsets[4] = {1, 2, -2, -1};
  const double weights[4] = {8, -1, 1, -8};
  for (int64_t l = 0; l < n; ++l) {
    const double x0 = x[info->start + l];
    const double h = std::fabs(x0) > 1 ? 1e-4 * std::fabs(x0) : 1e-4;
    for (int s = 0; s < 4; ++s) {
      x[info->start + l] = x0 + offsets[s] * h;
      p.constraints(x.data(), p.allValues, p.sense, p.user);
      for (int64_t k = 0; k < m; ++k) {
        info->normals[k * n + l] += weights[s] / (12 * h) * p.allValues[info->activeindex[k]];
      }
    }
    x[info->start + l] = x0;
  }
}

namespace {

// The multipliers of the active constraints: d0 = H g; r = A d0 - c; M = A H A' + mu/2 I,
// inverted; lambda = M^-1 r.
void ActiveMultipliers(NONLININFO* block, NLPARMWORKINGINFO* info, double mu) {
  // The step subtracts d = H (g - A'lambda), which leaves the linearised constraints at c - A d =
  // -mu/2 lambda, so a smaller mu lands closer to feasibility. With H = 1, g = 2, A = 1, c = 3 and
  // mu = 2: r = -1, M = 2, lambda = -0.5, d = 2.5, and 0.5 of the 3 remains.
  const long n = long(info->nparms);
  const int64_t m = info->nactive;
  const double* A = info->normals;
  const double* c = info->activevalue;
  std::vector<double> d0(static_cast<size_t>(n));
  std::vector<double> hrow(static_cast<size_t>(n * std::max<int64_t>(m, 1)));
  HTimes(block->hinv, block->gradient, d0.data(), n);
  for (int64_t k = 0; k < m; ++k) {
    double r = -c[k];
    for (long i = 0; i < n; ++i) r += A[k * n + i] * d0[size_t(i)];
    info->rhs[k] = r;
    HTimes(block->hinv, A + k * n, hrow.data() + k * n, n);  // H A_k'
  }
  for (int64_t k = 0; k < m; ++k) {
    for (int64_t l = 0; l <= k; ++l) {
      double s = 0;
      for (long i = 0; i < n; ++i) s += A[k * n + i] * hrow[size_t(l * n + i)];
      // With a positive mu the diagonal term keeps M invertible even when two active constraints
      // have the same normal.
      info->crossprod[P(long(k), long(l))] = s + (k == l ? mu / 2 : 0);
    }
  }
  if (m > 0) symalg(info->crossprod, long(m), SYMALG_INVERSE, nullptr, nullptr);
  info->lambdasumsq = 0;
  // Constraints outside the active set drop to zero, so an inequality among them returns only when
  // its value is positive or missing.
  std::fill(info->multipliers, info->multipliers + info->nconstraints, 0.0);
  for (int64_t k = 0; k < m; ++k) {
    double lambda = 0;
    for (int64_t l = 0; l < m; ++l) lambda += info->crossprod[P(long(k), long(l))] * info->rhs[l];
    info->activelambda[k] = lambda;
    info->lambdasumsq += lambda * lambda;
    info->multipliers[info->activeindex[k]] = block->negated ? -lambda : lambda;
  }
}

// The direction d = H (g - A'lambda); returns the slope of the penalised objective along it.
double ProjectedDirection(NONLININFO* block, NLPARMWORKINGINFO* info, double mu) {
  const long n = long(info->nparms);
  const int64_t m = info->nactive;
  const double* A = info->normals;
  const double* c = info->activevalue;
  std::vector<double> step(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) {
    double s = 0;
    for (int64_t k = 0; k < m; ++k) s += A[k * n + i] * info->activelambda[k];
    // Kept for NLParmRestrictedDFP, which needs A'lambda at the old point after normals has been
    // overwritten.
    info->normalsum[i] = s;
    step[size_t(i)] = block->gradient[i] - s;
  }
  HTimes(block->hinv, step.data(), block->direction, n);
  double Q = 0;
  for (long i = 0; i < n; ++i) {
    double ac = 0;
    for (int64_t k = 0; k < m; ++k) ac += A[k * n + i] * c[k];
    // The bracket is the gradient of f + S / mu, S being the sum of squared active values. The
    // direction is subtracted, so a positive Q means descent.
    Q += (block->gradient[i] + 2 / mu * ac) * block->direction[i];
  }
  return Q;
}

// Steps along the direction from the previous point until the step control is satisfied;
// the objective plus the penalty on the active constraints is what is compared.
void PenalisedLineSearch(NONLININFO* block, NLPARMWORKINGINFO* info, const ConstrainedProblem& p,
                         double start, double Q, double mu) {
  const long n = long(info->nparms);
  const int64_t m = info->nactive;
  double* b = block->coeffs;
  block->subiterCount = 1;
  while (block->subiterations >= 1 && block->subiterCount <= block->subiterations) {
    for (long i = 0; i < n; ++i) b[i] = block->prevCoeffs[i] - block->trialStep * block->direction[i];
    const double v = p.objective(b, p.user);
    ++block->functionCalls;
    ActiveValues(info, b, p);
    double ratio = 0;
    double U = 0;
    if (!IsValidNumber(v)) {
      block->trialValue = v;
    } else {
      U = SumSquares(info->activevalue, m) / mu;
      block->trialValue = v + U;
      // Actual decrease over the decrease a straight line of slope Q predicts: from 10 to 9 at
      // step 1 with Q = 2 gives 0.5.
      ratio = (start - block->trialValue) / (block->trialStep * Q);
    }
    const int action = QNStepAdjust(ratio, FALSE, block);
    // Equality after QNStepAdjust marks this trial as the best so far; its objective and penalty
    // are then stored apart, because bestValue holds only their sum.
    if (IsValidNumber(v) && block->bestValue == block->trialValue) {
      info->funcvalue = v;
      info->penaltyvalue = U;
    }
    if (action == 0) break;
    ++block->subiterCount;
  }
  block->distanceScale = block->bestStep;
  if (block->bestStep < 0.25) block->diagnostic += 0.3;
}

// Converged, stalled or going on, from the change and the step's diagnostics.
void StepStatus(NONLININFO* block, long n) {
  block->status = 0;
  block->critValue = CoefficientCriterion(block->change, block->coeffs, n);
  if (block->critValue > block->cvcrit) {
    block->stallCount = 0;
    return;
  }
  // Small changes under doubt raise stallCount to 3. A fourth in a row is called stalled (status
  // 2) if the slope still exceeds 1e-6, and otherwise passes as converged. Without doubt a small
  // change converges at once, except at iteration 0.
  const bool doubt = block->diagnostic > 1 || block->slope > 1;
  if (block->stallCount == 3 && block->slope > 1e-6 && doubt) {
    block->stallCount = 4;
    block->status = 2;
  } else if (block->stallCount != 3 && doubt) {
    if (++block->stallCount > 3) block->status = 2;
  } else {
    if (block->iterations > 0) block->status = 1;
    block->stallCount = 0;
  }
}

}  // namespace

double NLParmRestrictedStep(NONLININFO* block, NLPARMWORKINGINFO* info, const ConstrainedProblem& p) {
  const long n = long(info->nparms);
  double* b = block->coeffs;
  // Old trouble fades while new trouble adds up: a slope that fell by less than a tenth adds 0.7
  // and a short step 0.3. From 0, two such steps give 1.0 and then 1.6, which passes the limit of
  // 1 in StepStatus.
  block->diagnostic *= 0.6;
  FindActiveSet(info, b, p);
  ActiveValues(info, b, p);
  RestrictionNormals(info, b, p);
  const double S = SumSquares(info->activevalue, info->nactive);
  double& mu = info->penalty;
  // Chosen so that the residual mu/2 |lambda| is penaltyFactor times the present |c|: S = 4,
  // lambdasumsq = 1 and factor 0.25 give mu = 1 and a residual of 0.5 against 2. It uses the
  // previous multipliers, so it must precede ActiveMultipliers. Otherwise mu keeps its value,
  // which must be nonzero because S is divided by it.
  if (info->lambdasumsq > 0 && S != 0) mu = 2 * p.penaltyFactor * std::sqrt(S / info->lambdasumsq);
  ActiveMultipliers(block, info, mu);
  const double Q = ProjectedDirection(block, info, mu);
  if (Q >= 0.9 * block->slope) block->diagnostic += 0.7;
  block->slope = Q;
  std::copy(b, b + n, block->prevCoeffs);
  const double f0 = p.objective(block->prevCoeffs, p.user);
  info->funcvalue = f0;
  info->penaltyvalue = S / mu;
  const double start = f0 + info->penaltyvalue;
  block->loStep = block->hiStep = block->bestStep = block->secondStep = block->prevTrialStep = 0;
  block->loValue = block->bestValue = block->secondValue = block->prevTrialValue = start;
  block->hiValue = missing;
  block->trialStep = 1;
  block->subiterCount = 0;
  if (Q == 0 || !IsValidNumber(Q)) {
    block->distanceScale = 0;
    block->diagnostic += 0.3;
  } else {
    PenalisedLineSearch(block, info, p, start, Q, mu);
  }
  for (long i = 0; i < n; ++i) {
    block->change[i] = block->bestStep * block->direction[i];
    b[i] = block->prevCoeffs[i] - block->change[i];
  }
  // The last trial need not be the best one, so the values are taken again at the accepted point.
  ActiveValues(info, b, p);
  StepStatus(block, n);
  return info->funcvalue;
}

// On entry b0 and g0 hold the old point and gradient; both are overwritten, with the step s and
// the change y in the Lagrangian gradient. The same multipliers serve at both ends, so y reflects
// curvature and not a change of lambda.
void NLParmRestrictedDFP(NONLININFO* block, NLPARMWORKINGINFO* info, const double* b1,
                         const double* g1, double* b0, double* g0, const ConstrainedProblem& p) {
  const long n = long(info->nparms);
  for (long i = 0; i < n; ++i) g0[i] -= info->normalsum[i];
  ActiveValues(info, b1, p);
  RestrictionNormals(info, b1, p);
  const int64_t m = info->nactive;
  std::vector<double> u(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) {
    double w = g1[i];
    for (int64_t k = 0; k < m; ++k) w -= info->normals[k * n + i] * info->activelambda[k];
    g0[i] = w - g0[i];   // y
    b0[i] = b1[i] - b0[i];  // s
  }
  HTimes(block->hinv, g0, u.data(), n);
  double sy = 0, yhy = 0;
  for (long i = 0; i < n; ++i) {
    sy += b0[i] * g0[i];
    yhy += g0[i] * u[size_t(i)];
  }
  // Without a change in the Lagrangian gradient the update has no value: keep H.
  if (!(yhy > 0) || !IsValidNumber(sy)) return;
  if (sy <= 0.01 * yhy) {
    // Blends s with Hy until s'y is exactly 0.01 y'Hy, which keeps H positive definite. For yhy =
    // 1 and sy = -0.5, theta is 0.66 and the new product is -0.33 + 0.34 = 0.01.
    const double theta = 0.99 * yhy / (yhy - sy);
    for (long i = 0; i < n; ++i) b0[i] = theta * b0[i] + (1 - theta) * u[size_t(i)];
    sy = 0.01 * yhy;
  }
  for (long i = 0; i < n; ++i) {
    const double zi = b0[i] / sy - u[size_t(i)] / yhy;
    for (long j = 0; j <= i; ++j) {
      const double zj = b0[j] / sy - u[size_t(j)] / yhy;
      // The last term turns the DFP update into the BFGS one.
      block->hinv[P(i, j)] += b0[i] * b0[j] / sy - u[size_t(i)] * u[size_t(j)] / yhy + yhy * zi * zj;
    }
  }
}

// Computes V - VA'(AVA')^-1 AV. With V the 2 x 2 identity and one constraint on the sum, A = (1,
// 1), the variances become 0.5 and the covariance -0.5, so the sum has no variance. cov must not
// overlap v, which is still read while cov changes.
void NLParmRestrictedCovarianceMatrix(double* cov, const double* v, NLPARMWORKINGINFO* info) {
  const long n = long(info->nparms);
  const int64_t m = info->nactive;
  std::copy(v, v + n * (n + 1) / 2, cov);
  if (m == 0) return;
  const double* A = info->normals;
  std::vector<double> va(static_cast<size_t>(n * m));  // V A_k'
  for (int64_t k = 0; k < m; ++k) HTimes(v, A + k * n, va.data() + k * n, n);
  std::vector<double> M(static_cast<size_t>(m * (m + 1) / 2));
  for (int64_t k = 0; k < m; ++k) {
    for (int64_t l = 0; l <= k; ++l) {
      double s = 0;
      for (long i = 0; i < n; ++i) s += A[k * n + i] * va[size_t(l * n + i)];
      M[size_t(P(long(k), long(l)))] = s;
    }
  }
  // Redundant constraints make M singular; symalg then returns a generalised inverse.
  symalg(M.data(), long(m), SYMALG_INVERSE, nullptr, nullptr);
  for (long i = 0; i < n; ++i) {
    for (long j = 0; j <= i; ++j) {
      double s = 0;
      for (int64_t k = 0; k < m; ++k) {
        for (int64_t l = 0; l < m; ++l) s += va[size_t(k * n + i)] * M[size_t(P(long(k), long(l)))] * va[size_t(l * n + j)];
      }
      double& e = cov[P(i, j)];
      e -= s;
      // What is left of an element that the projection removes is rounding.
      if (std::fabs(e) <= std::fabs(100 * v[P(i, j)]) * precision) e = 0;
    }
  }
}

void NLParmTraceRestricted(NLPARMWORKINGINFO* info, NONLININFO* block) {
  const double sign = block->negated ? -1.0 : 1.0;
  block->Printf("\nRestricted Non-Linear Optimization, Iteration %ld. Function Calls %ld.\n",
                long(block->iterations), long(block->functionCalls));
  block->Printf(" Subiterations %ld. Distance scale %10.6lf\n", long(block->subiterCount), block->distanceScale);
  block->Printf(" Function value %lf. Penalty function %lf. Penalty normalizer %14.8lf.\n",
                sign * info->funcvalue, info->penaltyvalue, info->penalty);
  if (info->nactive == 0) {
    block->Print("  No active constraints\n");
  } else {
    for (int64_t k = 0; k < info->nactive; ++k) {
      // The number counts active constraints: LM2 belongs to constraint activeindex[1].
      block->Printf(" LM%d - %14.7lf", int(k + 1), sign * info->activelambda[k]);
      if ((k + 1) % 5 == 0) block->Print("\n");
    }
    block->Print("\n");
  }
  block->Print("New Coefficients:\n");
  for (int64_t i = 0; i < block->n; ++i) block->Printf("%14.6lg%s", block->coeffs[i], (i + 1) % 5 == 0 ? "\n" : " ");
  block->Print("\n");
}

}  // namespace zota
