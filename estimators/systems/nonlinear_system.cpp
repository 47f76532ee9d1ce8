// Nonlinear systems through the optimiser front end. The front end's Gauss-Newton stage
// sees one residual block (every equation's residuals, equation after equation) and the
// kernels here: the criterion, and the direction from the system's Gauss-Newton matrix.
// Between iterations S (minimum distance, factored GMM) or the GMM weight is re-estimated;
// a convergence counts only once a re-estimate just before it left the coefficients put.
#include "estimators/systems/nonlinear_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/messages.h"
#include "estimators/covariance/moment_covariance.h"
#include "estimators/systems/system_moment_covariance.h"
#include "estimators/sample_size.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/numerical_derivative.h"

namespace zota {

namespace {

struct Fit {
  NLSYSTEMPROBLEM* p;
  SYSREGINFO* sys;
  ConstrainedProblem* constrained;
  int64_t stride;
  int64_t length;        // neq x stride values of a residual block
  double* resid;         // the block the optimiser works on
  double* plus;          // the two sides of a central difference
  double* minus;
  double* point;         // a copy of b that the derivative steps move
  double logJacobian = 0;
  bool finalPass = false;       // the Jacobian scaling off
  bool reestimateSigma = false; // S from the residuals between iterations
  bool reestimateWeight = false; // the GMM weight from the residuals between iterations
  bool updatedAtConvergence = false;
  long iterationsSeen = 0;
  long singular = 0;            // pivot of a singular S met between iterations
  // Which equations each parameter moves (nparm x neq), learnt from the first round of full
  // derivatives (an equation whose central difference is exactly zero at every usable entry
  // did not move); while usePattern holds, a derivative re-evaluates only those. `active`
  // is the flag row of the evaluation under way (null: every equation).
  uint8_t* pattern = nullptr;
  bool learnPattern = false;
  bool usePattern = false;
  const uint8_t* active = nullptr;
};

bool Usable(const RANGEINFO& range, int64_t t) { return range.InSample(t); }

// Residuals of every equation at b; the point is rejected when a usable entry has none.
LOGICAL SystemResiduals(Fit& f, const double* b, double* block) {
  NLSYSTEMPROBLEM& p = *f.p;
  double logJ = 0;
  if (!p.residuals(b, block, f.stride, &logJ, f.active, p.user)) return FALSE;
  const RANGEINFO& range = p.range;
  long used = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!Usable(range, t)) continue;
    ++used;
    for (long k = 0; k < p.nEquations; ++k)
      if ((f.active == nullptr || f.active[k] != 0) && !IsValidNumber(block[k * f.stride + t])) return FALSE;
  }
  f.logJacobian = logJ;
  if (p.jacobian && !f.finalPass && used > 0) {
    // Minimising log det S of the scaled residuals maximises the likelihood with the term
    // sum log|J|: det of the scaled S is det S x exp(-2 sum log|J| / T).
    const double scale = std::exp(-logJ / (double(used) * double(p.nEquations)));
    if (!IsValidNumber(scale) || !IsValidNumber(logJ)) return FALSE;
    for (long k = 0; k < p.nEquations; ++k)
      for (int64_t t = range.start; t <= range.end; ++t)
        if (Usable(range, t)) block[k * f.stride + t] *= scale;
  }
  return TRUE;
}

LOGICAL ResidualsAt(double* b, double* resid, RANGEINFO*, void* user) {
  return SystemResiduals(*static_cast<Fit*>(user), b, resid);
}

LOGICAL ResidualVector(const double* b, double* values, void* user) {
  return SystemResiduals(*static_cast<Fit*>(user), b, values);
}

void DerivativeAt(double* b, double* deriv, long i, double*, RANGEINFO*, void* user) {
  auto* f = static_cast<Fit*>(user);
  std::copy(b, b + f->p->nParameters, f->point);
  const long E = f->p->nEquations;
  f->active = f->usePattern ? f->pattern + i * E : nullptr;
  CentralDifference(f->point, i, f->length, ResidualVector, f, f->plus, f->minus, deriv);
  if (f->active != nullptr) {
    // An equation the parameter does not move has a zero derivative.
    for (long k = 0; k < E; ++k)
      if (f->active[k] == 0) std::fill(deriv + k * f->stride, deriv + (k + 1) * f->stride, 0.0);
  } else if (f->learnPattern) {
    const RANGEINFO& range = f->p->range;
    uint8_t* row = f->pattern + i * E;
    for (long k = 0; k < E; ++k) {
      row[k] = 0;
      for (int64_t t = range.start; t <= range.end && row[k] == 0; ++t)
        if (Usable(range, t) && deriv[k * f->stride + t] != 0) row[k] = 1;
    }
    if (i == f->p->nParameters - 1) {
      f->learnPattern = false;
      f->usePattern = true;
    }
  }
  f->active = nullptr;
}

// The kernels' data: the system, its instruments (GMM), and room for a Hessian that only
// the gradient is wanted of.
struct KernelData {
  SYSREGINFO* sys;
  GMMINFO* gmm;
  double* hessianWork;
};

// u' S^-1 u summed over the usable entries.
double MDObjective(double*, RANGEINFO* range, void* data) {
  SYSREGINFO* sys = static_cast<KernelData*>(data)->sys;
  const long E = sys->nEquations;
  double sum = 0;
  for (int64_t t = range->start; t <= range->end; ++t) {
    if (!ExtractEntry(sys->residualExtract, long(t), sys->uValues)) continue;
    sum += PackedQuadratic(sys->sigmaWeight, sys->uValues, sys->uValues, E);
  }
  return sum;
}

long MDDirection(double* packed, double* work, double* direction, double* diag, EXTRACTFUNC*,
                 double*, long k, double*, RANGEINFO* range, void* data) {
  SYSREGINFO* sys = static_cast<KernelData*>(data)->sys;
  sys->MDHessian(*range, packed, work);
  if (diag)
    for (long i = 0; i < k; ++i) diag[i] = packed[i * (i + 1) / 2 + i];
  const long rank = symalg(packed, k, SYMALG_INVERSE, nullptr, nullptr);
  PackedTimes(packed, work, direction, k);
  return rank;
}

LOGICAL MDGradient(double* gradient, EXTRACTFUNC*, double*, long, double*, RANGEINFO* range,
                   void* data) {
  auto* d = static_cast<KernelData*>(data);
  d->sys->MDHessian(*range, d->hessianWork, gradient);
  return TRUE;
}

double GMMObjective(double*, RANGEINFO* range, void* data) {
  auto* d = static_cast<KernelData*>(data);
  d->sys->GMMUZVector(d->gmm, *range);
  if (d->sys->kronecker && d->gmm->zuCentre) {
    const long M = d->gmm->nMoments;
    for (long i = 0; i < M; ++i) d->gmm->zu[i] -= double(d->sys->nObservations) * d->gmm->zuCentre[i];
  }
  return d->sys->GMMObjectiveRecalc(d->gmm);
}

// g = sum u_e z_i and G = sum dU_e/db z_i over the kept pairs, equation-major; g less
// N x ZUMEAN.
void GMMMoments(KernelData& d, const RANGEINFO& range) {
  SYSREGINFO& s = *d.sys;
  GMMINFO& g = *d.gmm;
  const long M = g.nMoments, E = s.nEquations, L = g.nInstruments, K = s.nCoefficients;
  std::memset(g.zu, 0, sizeof(double) * size_t(std::max(M, 1L)));
  std::memset(g.zx, 0, sizeof(double) * size_t(std::max(M * K, 1L)));
  long n = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!ExtractEntry(s.residualExtract, long(t), s.uValues)) continue;
    if (!ExtractEntry(s.derivativeExtract, long(t), s.derivValues)) continue;
    if (!ExtractEntry(g.instruments, long(t), g.zValues)) continue;
    ++n;
    long at = 0;
    for (long e = 0; e < E; ++e)
      for (long i = 0; i < L; ++i) {
        if (!MomentKept(&g, e, i)) continue;
        const double z = g.zValues[i];
        g.zu[at] += s.uValues[e] * z;
        for (long j = 0; j < K; ++j) g.zx[j * M + at] += s.derivValues[j * E + e] * z;
        ++at;
      }
  }
  s.nObservations = n;
  if (g.zuCentre)
    for (long i = 0; i < M; ++i) g.zu[i] -= double(n) * g.zuCentre[i];
}

long GMMDirection(double* packed, double* work, double* direction, double* diag, EXTRACTFUNC*,
                  double*, long k, double*, RANGEINFO* range, void* data) {
  auto* d = static_cast<KernelData*>(data);
  GMMMoments(*d, *range);
  d->sys->GMMHessian(d->gmm, packed, work);
  if (diag)
    for (long i = 0; i < k; ++i) diag[i] = packed[i * (i + 1) / 2 + i];
  const long rank = symalg(packed, k, SYMALG_INVERSE, nullptr, nullptr);
  PackedTimes(packed, work, direction, k);
  return rank;
}

LOGICAL GMMGradient(double* gradient, EXTRACTFUNC*, double*, long, double*, RANGEINFO* range,
                    void* data) {
  auto* d = static_cast<KernelData*>(data);
  GMMMoments(*d, *range);
  d->sys->GMMHessian(d->gmm, d->hessianWork, gradient);
  return TRUE;
}

// S = (1/T) sum u u' over the usable entries of the current residual block, and its inverse
// as the cross-equation weight. FALSE when S is singular (the pivot kept).
bool EstimateSigma(Fit& f) {
  SYSREGINFO& s = *f.sys;
  const long E = s.nEquations;
  std::memset(s.sigmaHat, 0, sizeof(double) * size_t(PackedSize(E)));
  long n = 0;
  for (int64_t t = f.p->range.start; t <= f.p->range.end; ++t) {
    if (!ExtractEntry(s.residualExtract, long(t), s.uValues)) continue;
    ++n;
    for (long i = 0; i < E; ++i)
      for (long j = 0; j <= i; ++j) s.sigmaHat[i * (i + 1) / 2 + j] += s.uValues[i] * s.uValues[j];
  }
  for (long i = 0; i < PackedSize(E); ++i) s.sigmaHat[i] /= double(std::max(n, 1L));
  s.nObservations = n;
  std::memcpy(s.sigmaWeight, s.sigmaHat, sizeof(double) * size_t(PackedSize(E)));
  long singularity = 0;
  if (symalg(s.sigmaWeight, E, SYMALG_INVERSE, nullptr, nullptr, &singularity) < E) {
    f.singular = singularity;
    return false;
  }
  return true;
}

// The GMM weight of the non-factored forms from the current residuals, by the form.
void EstimateGMMWeight(Fit& f) {
  NLSYSTEMPROBLEM& p = *f.p;
  GMMINFO* g = p.gmm;
  const CMOMSTYLE style = (p.form & kNLSysCentred) ? kCMomCentre : 0;
  if (p.form & kNLSysGrouped) SysMCovGroup(g->wMatrix, f.sys, g, style, p.range);
  else if (p.form & kNLSysDependent) SysMCovZudep(g->wMatrix, f.sys, g, style, p.range);
  else if (p.form & kNLSysNoDependence) SysMCovNoZudep(g->wMatrix, f.sys, g, style, p.range);
  else SysMCovBase(g->wMatrix, f.sys, g, style, p.range);
  g->wRank = symalg(g->wMatrix, g->nMoments, SYMALG_INVERSE, nullptr, nullptr);
}

bool Reestimates(const Fit& f) { return f.reestimateSigma || f.reestimateWeight; }

// Between iterations: the residuals at the new point give the next S or GMM weight.
void UpdateWeights(NONLININFO* info, void* user) {
  auto* f = static_cast<Fit*>(user);
  // Steps at the rounding floor after a re-estimate (no improvement found) do not call
  // for another: only a real move does.
  if (info->critValue > info->cvcrit) f->updatedAtConvergence = false;
  if (!Reestimates(*f)) return;
  if (!SystemResiduals(*f, info->coeffs, f->resid)) return;
  if (f->reestimateSigma) {
    if (!EstimateSigma(*f)) error(msg::kSingularResidualCovariance, int(f->singular));
    return;
  }
  EstimateGMMWeight(*f);
}

// A convergence counts only once the full derivatives (every equation re-evaluated for
// every parameter) and a re-estimate of S or W just before it left the coefficients put.
LOGICAL ConvergedWithWeights(NONLININFO* info, void* user) {
  auto* f = static_cast<Fit*>(user);
  bool more = false;
  if (f->usePattern || f->learnPattern) {
    f->usePattern = f->learnPattern = false;
    more = true;
  }
  if (Reestimates(*f) && !f->updatedAtConvergence) {
    UpdateWeights(info, user);
    f->updatedAtConvergence = true;
    more = true;
  }
  return more ? TRUE : FALSE;
}

void BeforeIteration(NONLININFO*, void* user) {
  auto* f = static_cast<Fit*>(user);
  if (f->p->beforeIteration != nullptr) f->p->beforeIteration(f->p->user);
}

double CriterionAt(double* b, void* user) {
  auto* f = static_cast<Fit*>(user);
  if (!SystemResiduals(*f, b, f->resid)) return missing;
  NLSYSTEMPROBLEM& p = *f->p;
  KernelData d{f->sys, p.gmm, nullptr};
  return p.gmm != nullptr ? GMMObjective(nullptr, &p.range, &d) : MDObjective(nullptr, &p.range, &d);
}

double FeasibleCriterionAt(double* b, void* user) {
  auto* f = static_cast<Fit*>(user);
  if (f->constrained != nullptr && !Feasible(b, *f->p->binding, *f->constrained)) return missing;
  return CriterionAt(b, user);
}

void ConstraintsOf(const double* b, double* c, int16_t* sense, void* user) {
  auto* f = static_cast<Fit*>(user);
  f->p->constraints(b, c, sense, f->p->user);
}

// The system record over the blocks: residual e at entry t and derivative (j, e); the
// given S and its inverse.
void SystemRecord(NLSYSTEMPROBLEM& p, SYSREGINFO& sys, Fit& f, NLSYSTEMRESULT& out) {
  const long E = p.nEquations, K = p.nParameters;
  const int64_t stride = f.stride, length = f.length;
  sys.nEquations = E;
  sys.nCoefficients = K;
  sys.SetupBlocks();
  for (long e = 0; e < E; ++e) sys.residualSeries[e] = f.resid + e * stride;
  sys.derivSeries = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(E * K, 1L)), sizeof(double*)));
  for (long j = 0; j < K; ++j)
    for (long e = 0; e < E; ++e) sys.derivSeries[j * E + e] = out.derivatives + j * length + e * stride;
  sys.residualExtract = LinearExtractorOver(p.range);
  sys.residualExtract.count = E;
  sys.residualExtract.data = sys.residualSeries;
  sys.derivativeExtract = LinearExtractorOver(p.range);
  sys.derivativeExtract.count = E * K;
  sys.derivativeExtract.data = sys.derivSeries;
  if (p.sigmaGiven != nullptr) {
    sys.sigmaGiven = TempDoubles(PackedSize(E));
    std::memcpy(sys.sigmaGiven, p.sigmaGiven, sizeof(double) * size_t(PackedSize(E)));
    std::memcpy(sys.sigmaHat, p.sigmaGiven, sizeof(double) * size_t(PackedSize(E)));
    std::memcpy(sys.sigmaWeight, p.sigmaGiven, sizeof(double) * size_t(PackedSize(E)));
    long singularity = 0;
    if (symalg(sys.sigmaWeight, E, SYMALG_INVERSE, nullptr, nullptr, &singularity) < E)
      error(msg::kSingularResidualCovariance, int(singularity));
  }
}

// GMM's weight before the first iteration: the given one, the base weight, or (updated
// once) the one from the residuals at the start.
void StartingWeights(NLSYSTEMPROBLEM& p, SYSREGINFO& sys, Fit& f, bool factored) {
  GMMINFO& g = *p.gmm;
  sys.kronecker = factored ? TRUE : FALSE;
  if (p.systemWeight != nullptr) {
    std::memcpy(g.wMatrix, p.systemWeight, sizeof(double) * size_t(PackedSize(g.nMoments)));
  } else if (!factored) {
    // The base weight S^-1 (x) W_z with S = I, or the given S, until residuals exist.
    SysMCovBase(g.wMatrix, &sys, &g, 0, p.range);
  }
  if (p.updateMode == kWeightsOnce && p.systemWeight == nullptr) {
    if (!SystemResiduals(f, p.b, f.resid)) error(msg::kNoUsableEntries);
    if (!factored) EstimateGMMWeight(f);
    else if (p.sigmaGiven == nullptr && !EstimateSigma(f))
      error(msg::kSingularResidualCovariance, int(f.singular));
  }
}

// The constrained step carries a quasi-Newton approximation of the Lagrangian from one
// iteration to the next, which a criterion changing under it would corrupt: each pass is a
// whole constrained fit with S (or W) held, re-estimated between passes until a pass
// leaves the coefficients put.
void HeldWeightPasses(NONLININFO& info, const NLLSSETTINGS& settings, OptimiserProblem& problem, Fit& f) {
  const long K = long(info.n);
  problem.afterIteration = nullptr;
  problem.atConvergence = nullptr;
  double* before = TempDoubles(std::max(K, 1L));
  double* change = TempDoubles(std::max(K, 1L));
  int64_t total = 0;
  for (int64_t pass = 0; pass <= settings.optimiser.iterLimit; ++pass) {
    std::copy(info.coeffs, info.coeffs + K, before);
    RunOptimiserStages(&info, settings.stages, settings.stageCount, problem);
    total += info.iterations;
    for (long j = 0; j < K; ++j) change[j] = info.coeffs[j] - before[j];
    const bool still = CoefficientCriterion(change, info.coeffs, K) <= info.cvcrit;
    if (info.status != kStatusConverged || (pass > 0 && still)) break;
    if (!SystemResiduals(f, info.coeffs, f.resid)) break;
    if (f.reestimateSigma) {
      if (!EstimateSigma(f)) error(msg::kSingularResidualCovariance, int(f.singular));
    } else {
      EstimateGMMWeight(f);
    }
  }
  info.iterations = total;
}

// S of the plain final residuals over the entries where every equation has one.
void ResidualCovariance(const NLSYSTEMPROBLEM& p, SYSREGINFO& sys, NLSYSTEMRESULT& out) {
  const long E = p.nEquations;
  std::memset(out.sigma, 0, sizeof(double) * size_t(PackedSize(E)));
  long n = 0;
  for (int64_t t = p.range.start; t <= p.range.end; ++t) {
    if (!ExtractEntry(sys.residualExtract, long(t), sys.uValues)) continue;
    ++n;
    for (long i = 0; i < E; ++i)
      for (long j = 0; j <= i; ++j) out.sigma[i * (i + 1) / 2 + j] += sys.uValues[i] * sys.uValues[j];
  }
  for (long i = 0; i < PackedSize(E); ++i) out.sigma[i] /= double(std::max(n, 1L));
  out.nobs = n;
  sys.nObservations = n;
}

// The optimiser's record: the settings, the start and the minimum-distance or GMM kernels.
void OptimiserRecord(NONLININFO& info, const NLLSSETTINGS& settings, const NLSYSTEMPROBLEM& p,
                     const SYSREGINFO& sys, Fit& f, double** derivatives, KernelData& gd) {
  const long K = p.nParameters;
  info.CopySettings(settings.optimiser);
  OptimiserSetup(&info, K);
  std::copy(p.b, p.b + K, info.coeffs);
  info.range = p.range;
  info.residuals = f.resid;
  info.derivatives = derivatives;
  info.residualsFn = ResidualsAt;
  info.derivativeFn = DerivativeAt;
  if (p.gmm != nullptr) {
    info.directionFn = GMMDirection;
    info.lsObjectiveFn = GMMObjective;
    info.lsGradientFn = GMMGradient;
    info.lsData = &gd;
  } else {
    info.directionFn = MDDirection;
    info.lsObjectiveFn = MDObjective;
    info.lsGradientFn = MDGradient;
    info.lsData = &gd;
  }
  info.extract = sys.derivativeExtract;
}

}  // namespace

void NLSystemFit(NLSYSTEMPROBLEM& p, const NLLSSETTINGS& settings, NONLININFO& info,
                 SYSREGINFO& sys, NLSYSTEMRESULT& out) {
  const long E = p.nEquations, K = p.nParameters;
  const int64_t stride = p.range.end + 1;
  const int64_t length = stride * E;
  const bool constrained = p.binding != nullptr && p.binding->nconstraints > 0;
  ConstrainedProblem cp;
  Fit f{&p, &sys, constrained ? &cp : nullptr, stride, length, TempDoubles(length),
        TempDoubles(length), TempDoubles(length), TempDoubles(std::max(K, 1L))};
  out.stride = stride;
  out.resid = f.resid;
  out.derivatives = TempDoubles(std::max<int64_t>(length * K, 1));
  double** derivatives = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(K, 1L)), sizeof(double*)));
  for (long j = 0; j < K; ++j) derivatives[j] = out.derivatives + j * length;

  SystemRecord(p, sys, f, out);
  // Minimum distance and iterated factored GMM re-estimate S; the other GMM forms their
  // weight. A single weight (update once) comes from the residuals at the start.
  const bool factored = p.gmm != nullptr && (p.form & kNLSysFactored) && p.systemWeight == nullptr;
  const bool iterated = p.gmm == nullptr || p.updateMode == kWeightsContinuous;
  f.reestimateSigma = iterated && p.sigmaGiven == nullptr && (p.gmm == nullptr || factored);
  f.reestimateWeight = iterated && p.gmm != nullptr && !factored && p.systemWeight == nullptr;

  KernelData gd{&sys, p.gmm, TempDoubles(PackedSize(K))};
  if (p.gmm != nullptr) StartingWeights(p, sys, f, factored);

  OptimiserRecord(info, settings, p, sys, f, derivatives, gd);

  OptimiserProblem problem;
  if (constrained) BindConstraints(problem, cp, p.binding, ConstraintsOf, CriterionAt, &f, p.penaltyFactor);
  problem.objective = FeasibleCriterionAt;
  problem.user = &f;
  problem.beforeIteration = BeforeIteration;
  problem.afterIteration = UpdateWeights;
  problem.atConvergence = ConvergedWithWeights;
  problem.temperature = settings.temperature;
  // The dependence pattern serves unconstrained fits, whose convergence is confirmed with
  // the full derivatives.
  if (p.separable && !p.jacobian && !constrained && E > 1 && K > 0) {
    f.pattern = static_cast<uint8_t*>(EMemoryManager::AllocTemp(uint64_t(K * E), 1));
    f.learnPattern = true;
  }
  if (settings.stages[settings.stageCount - 1].method != kStageEvaluate) {
    int64_t usable = 0;
    for (int64_t t = p.range.start; t <= p.range.end; ++t) usable += p.range.InSample(t) ? 1 : 0;
    RequireEntries(usable * E, K);
  }
  if (constrained && Reestimates(f)) {
    HeldWeightPasses(info, settings, problem, f);
  } else {
    RunOptimiserStages(&info, settings.stages, settings.stageCount, problem);
    // The first pass, at the starting S or weight, comes before the iterations ITERS
    // counts: ITERS=2 makes three passes and reports two iterations.
    if (!(p.gmm != nullptr && p.updateMode == kWeightsOnce)) info.iterations = std::max<int64_t>(info.iterations - 1, 0);
  }
  std::copy(info.coeffs, info.coeffs + K, p.b);

  // At the estimates: the criterion, the Gauss-Newton matrix and its inverse. Minimum
  // distance takes S from these residuals, the maximum-likelihood covariance.
  out.covariance = TempDoubles(PackedSize(K));
  out.sigma = TempDoubles(PackedSize(E));
  out.nMoments = p.gmm != nullptr ? p.gmm->nMoments : 0;
  if (!SystemResiduals(f, p.b, f.resid)) return;
  if (f.reestimateSigma && p.gmm == nullptr && !EstimateSigma(f))
    error(msg::kSingularResidualCovariance, int(f.singular));
  f.usePattern = f.learnPattern = false;
  out.funcVal = p.gmm != nullptr ? GMMObjective(nullptr, &p.range, &gd) : MDObjective(nullptr, &p.range, &gd);
  for (long j = 0; j < K; ++j) DerivativeAt(p.b, derivatives[j], j, f.resid, &p.range, &f);
  double* work = TempDoubles(std::max(K, 1L));
  double* direction = TempDoubles(std::max(K, 1L));
  out.rank = K > 0 ? info.directionFn(out.covariance, work, direction, nullptr, &info.extract, f.resid, K,
                                      nullptr, &p.range, info.lsData)
                   : 0;
  if (constrained) {
    FindActiveSet(p.binding, p.b, cp);
    RestrictionNormals(p.binding, p.b, cp);
    double* projected = TempDoubles(PackedSize(K));
    NLParmRestrictedCovarianceMatrix(projected, out.covariance, p.binding);
    out.covariance = projected;
  }
  if (p.gmm != nullptr) out.weight = p.gmm->wMatrix;

  // The plain residuals for S, the statistics and the saved series.
  if (p.jacobian) {
    f.finalPass = true;
    SystemResiduals(f, p.b, f.resid);
  }
  out.logJacobian = f.logJacobian;
  ResidualCovariance(p, sys, out);
}

}  // namespace zota
