// Maximum likelihood over per-entry terms, minimised as minus their sum.
#include "estimators/maximum_likelihood/maximum_likelihood.h"

#include <algorithm>
#include <cmath>

#include "base/memory.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/constrained_step.h"
#include "numerics/optimisers/curvature_covariance.h"
#include "numerics/optimisers/extraction.h"
#include "numerics/optimisers/variable_metric.h"

namespace zota {

namespace {

// What the callbacks share; every array is made before the optimisation starts.
struct Work {
  MLPROBLEM* p;
  ConstrainedProblem* constrained;  // null without constraints
  double* terms;                    // at the point, or moved back one step
  double* plus;
  double* plus2;
  double* minus2;
  double** derivatives;
};

double SumOfTerms(const double* terms, const RANGEINFO& range) {
  double sum = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t)) continue;
    if (!IsValidNumber(terms[t])) return missing;
    sum += terms[t];
  }
  return sum;
}

// The terms at b into out; a rejected point leaves NA everywhere, never the last point's.
bool TermsAt(Work& w, const double* b, double* out) {
  if (w.p->terms(b, out, w.p->range, w.p->user)) return true;
  std::fill(out + w.p->range.start, out + w.p->range.end + 1, missing);
  return false;
}

double Objective(double* b, void* user) {
  auto& w = *static_cast<Work*>(user);
  if (!TermsAt(w, b, w.terms)) return missing;
  const double sum = SumOfTerms(w.terms, w.p->range);
  return IsValidNumber(sum) ? -sum : missing;
}

double ObjectiveAt(const double* b, void* user) { return Objective(const_cast<double*>(b), user); }

// The derivative-free methods never accept a point outside the constraints.
double FeasibleObjective(double* b, void* user) {
  auto& w = *static_cast<Work*>(user);
  if (w.constrained != nullptr && !Feasible(b, *w.p->binding, *w.constrained)) return missing;
  return Objective(b, user);
}

void ConstraintsOf(const double* b, double* c, int16_t* sense, void* user) {
  auto& w = *static_cast<Work*>(user);
  w.p->constraints(b, c, sense, w.p->user);
}

void BeforeIteration(NONLININFO*, void* user) {
  auto& w = *static_cast<Work*>(user);
  if (w.p->beforeIteration != nullptr) w.p->beforeIteration(w.p->user);
}

// Step bases by the derivative order: forward, central and five-point differences.
double StepBase(int32_t order) { return order <= 1 ? 1e-6 : order == 2 ? 1e-5 : 1e-4; }

// The gradient of minus the sum of the terms by differences of the terms entry by entry,
// the per-entry derivatives, and the inverse Hessian the request asks for. Steps scale with
// the coefficient, or with the current inverse Hessian's diagonal once one exists. b is
// restored exactly after each move.
void Gradient(NONLININFO* info, int32_t request, void* user) {
  auto& w = *static_cast<Work*>(user);
  const RANGEINFO& range = w.p->range;
  const long n = long(info->n);
  const int32_t order = std::clamp<int32_t>(info->derives, 1, 3);
  const double base = StepBase(order);
  double* b = info->coeffs;
  const bool givenStart = request == kGradientAndStartHessian && w.p->startHessian != nullptr;
  const bool diagonalStart = request == kGradientAndStartHessian && !givenStart;
  std::fill(info->gradient, info->gradient + n, 0.0);
  double* h = info->hinv;
  if (diagonalStart) std::fill(h, h + PackedSize(n), 0.0);
  const bool baseOk = order != 1 || TermsAt(w, b, w.terms);
  for (long i = 0; i < n; ++i) {
    const double bi = b[i];
    double scale = base;
    if (request == kGradientOnly) {
      const double hii = h[i * (i + 1) / 2 + i];
      scale = hii > 0 ? 10 * base * std::sqrt(hii) : base;
    }
    const double step = std::max(std::fabs(bi) * base, scale);
    b[i] = bi + step;
    const double taken = b[i] - bi;  // the step the rounding left
    bool ok = baseOk && TermsAt(w, b, w.plus);
    if (order >= 2) {
      b[i] = bi - step;
      ok = TermsAt(w, b, w.terms) && ok;
    }
    if (order == 3) {
      b[i] = bi - 2 * step;
      ok = TermsAt(w, b, w.minus2) && ok;
      b[i] = bi + 2 * step;
      ok = TermsAt(w, b, w.plus2) && ok;
    }
    b[i] = bi;
    double* d = w.derivatives[i];
    double g = 0;
    for (int64_t t = range.start; t <= range.end; ++t) {
      if (!range.InSample(t)) {
        d[t] = missing;
        continue;
      }
      double u;
      if (order == 1)
        u = (w.plus[t] - w.terms[t]) / taken;
      else if (order == 2)
        u = 0.5 * (w.plus[t] - w.terms[t]) / taken;
      else
        u = (8 * w.plus[t] - w.plus2[t] - 8 * w.terms[t] + w.minus2[t]) / (12 * taken);
      // A quotient that cannot be formed leaves the gradient not computable rather than
      // short of a term.
      if (!ok || !IsValidNumber(u)) {
        d[t] = missing;
        g = missing;
        continue;
      }
      d[t] = u;
      if (IsValidNumber(g)) g -= u;
      if (diagonalStart) h[i * (i + 1) / 2 + i] += u * u;
    }
    info->gradient[i] = g;
  }
  if (request == kGradientAndBHHH) {
    info->extract = LinearExtractorOver(range);
    info->extract.count = n;
    info->extract.data = w.derivatives;
    info->range = range;
    VMHessianBHHH(info, nullptr);
  } else if (diagonalStart) {
    symalg(h, n, SYMALG_INVERSE, nullptr, nullptr);
  } else if (givenStart) {
    std::copy(w.p->startHessian, w.p->startHessian + PackedSize(n), h);
  }
}

}  // namespace

double* MLEntryArray(const RANGEINFO& range) { return TempDoubles(long(range.end + 1)); }

bool MLTrimSample(MLPROBLEM& p, double* terms) {
  RANGEINFO& range = p.range;
  if (!p.terms(p.b, terms, range, p.user)) return false;
  auto anyValid = [&] {
    for (int64_t t = range.start; t <= range.end; ++t)
      if (range.InSample(t) && IsValidNumber(terms[t])) return true;
    return false;
  };
  if (!anyValid()) {
    // A recursion may need a later start: the first entry valid on its own begins the range.
    const int64_t last = range.end;
    int64_t first = -1;
    for (int64_t s = range.start; s <= last && first < 0; ++s) {
      if (!range.InSample(s)) continue;
      RANGEINFO one = range;
      one.start = one.end = s;
      if (p.terms(p.b, terms, one, p.user) && IsValidNumber(terms[s])) first = s;
    }
    if (first < 0) return false;
    range.start = first;
    if (!p.terms(p.b, terms, range, p.user) || !anyValid()) return false;
  }
  bool allOn = true;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (range.smpl != nullptr && range.smpl[t] != 0 && !IsValidNumber(terms[t])) range.smpl[t] = 0;
    allOn = allOn && range.InSample(t);
  }
  if (allOn) range.smpl = nullptr;
  return true;
}

void MLFit(MLPROBLEM& p, const MLSETTINGS& settings, NONLININFO& info, MLRESULT& out) {
  const long n = long(p.n);
  const bool constrained = p.binding != nullptr && p.binding->nconstraints > 0;
  ConstrainedProblem cp;
  Work w{&p, constrained ? &cp : nullptr, MLEntryArray(p.range), MLEntryArray(p.range),
         MLEntryArray(p.range), MLEntryArray(p.range), nullptr};
  w.derivatives = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), sizeof(double*)));
  for (long i = 0; i < n; ++i) w.derivatives[i] = MLEntryArray(p.range);
  out.derivatives = w.derivatives;

  info.CopySettings(settings.optimiser);
  OptimiserSetup(&info, n);
  info.negated = 1;
  std::copy(p.b, p.b + n, info.coeffs);
  info.range = p.range;

  OptimiserProblem problem;
  if (constrained) BindConstraints(problem, cp, p.binding, ConstraintsOf, Objective, &w, p.penaltyFactor);
  problem.objective = FeasibleObjective;
  problem.user = &w;
  problem.gradient = Gradient;
  problem.beforeIteration = p.beforeIteration != nullptr ? BeforeIteration : nullptr;
  problem.temperature = settings.temperature;
  RunOptimiserStages(&info, settings.stages, settings.stageCount, problem);
  std::copy(info.coeffs, info.coeffs + n, p.b);

  // The covariance: BHHH's outer product formed at the estimates, or after BFGS the inverse
  // of the Hessian computed there (its update depends on the path and the criterion).
  // Without an iteration no gradient method ran.
  const int32_t last = settings.stages[settings.stageCount - 1].method;
  const bool gradientMethod = last == kStageBFGS || last == kStageBHHH;
  const bool outerProduct = last == kStageBHHH && !constrained && !p.sandwich;
  out.covariance = TempDoubles(PackedSize(n));
  out.haveCovariance = gradientMethod && info.iterations >= 1;
  if (out.haveCovariance) {
    // Derivatives at the estimates for the saved series and the robust sandwich.
    Gradient(&info, last == kStageBHHH && !constrained ? kGradientAndBHHH : kGradientOnly, &w);
    double* centre = info.hinv;
    auto* flat = static_cast<uint8_t*>(EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), 1));
    std::fill(flat, flat + n, uint8_t(0));
    long identified = n;
    if (outerProduct) {
      // A coefficient the outer product cannot see was left a zero row by its inversion.
      for (long i = 0; i < n; ++i) flat[i] = !(info.hinv[PackedSize(i + 1) - 1] > 0);
      identified -= long(std::count(flat, flat + n, uint8_t(1)));
    } else {
      centre = TempDoubles(PackedSize(n));
      // Without constraints the climb's objective is the one differenced here: the curvature
      // that confirmed its point is the one wanted (and the objective at the point is left).
      identified = constrained ? -1 : TakeConfirmedCurvature(info, p.b, centre, flat);
      if (identified >= 0)
        ObjectiveAt(p.b, &w);
      else
        identified = CurvatureCovariance(p.b, n, ObjectiveAt, &w, centre, flat);
      out.haveCovariance = identified >= 0;
    }
    std::copy(centre, centre + PackedSize(n), out.covariance);
    if (constrained && out.haveCovariance) {
      FindActiveSet(p.binding, p.b, cp);
      RestrictionNormals(p.binding, p.b, cp);
      NLParmRestrictedCovarianceMatrix(out.covariance, centre, p.binding);
    }
    // Coefficients running off with the likelihood at its bound did not converge.
    if (info.status == kStatusConverged && identified >= 0 && identified < n &&
        RunsOff(p.b, n, flat, ObjectiveAt, &w)) {
      info.status = kStatusNoConvergence;
      out.runOff = flat;
    }
  }

  out.terms = MLEntryArray(p.range);
  out.value = TermsAt(w, p.b, out.terms) ? SumOfTerms(out.terms, p.range) : missing;
  for (int64_t t = p.range.start; t <= p.range.end; ++t)
    if (!p.range.InSample(t)) out.terms[t] = missing;
  out.nobs = 0;
  for (int64_t t = p.range.start; t <= p.range.end; ++t) out.nobs += p.range.InSample(t) ? 1 : 0;
}

}  // namespace zota
