// CVMODEL: a structural model of a covariance matrix fitted to a sample covariance by
// maximum likelihood. The handler evaluates the model's matrix formulas at each point (the
// parameters poked and the set's assignments run), hands the likelihood to the optimisers,
// and reports the fit with the likelihood-ratio test of the overidentifying restrictions.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/systems/covariance_model.h"
#include "estimators/work_arrays.h"
#include "instructions/systems/nlsystem_instructions.h"
#include "language/code/interpreter_state.h"
#include "language/eval/evaluator.h"
#include "language/eval/parmset_binding.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/parmset.h"
#include "language/workspace/series_generate.h"
#include "numerics/optimisers/conjugate_gradient.h"
#include "numerics/optimisers/front_end.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/curvature_covariance.h"
#include "numerics/optimisers/numerical_derivative.h"
#include "numerics/optimisers/variable_metric.h"
#include "reports/regression_info.h"
#include "reports/regression_ending.h"
#include "reports/regression_results.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// The METHOD and PMETHOD choices.
enum CVMethod : int { kCVBFGS = 1, kCVSimplex, kCVGenetic, kCVAnnealing, kCVGA, kCVConjugate, kCVEvaluate };

struct CVContext {
  CVMODELINFO model;
  NLPARMWORKINGINFO parms;
  int64_t* a = nullptr;
  int64_t* b = nullptr;
  int64_t* v = nullptr;
  int64_t* reject = nullptr;
  int64_t* only = nullptr;
  double* aValues = nullptr;  // n x n, column-major
  double* bValues = nullptr;
  double* vValues = nullptr;  // packed
  double* scratch = nullptr;  // n x n, a formula's elements as stored
  bool constraintTest = false;
  ConstrainedProblem* constrained = nullptr;
};

// A matrix formula's value, n x n: column-major, or packed when `packed`. 615 without a
// value, 601 undimensioned, 605 of another size.
void MatrixFormula(int64_t* code, long n, double* out, bool packed, double* scratch) {
  int64_t rows = 0, columns = 0;
  const int64_t count = ArrayFormulaValue(code, scratch, n * n, &rows, &columns);
  if (rows != n || columns != n) error(msg::kWrongDimensions, int(n), int(n), int(rows), int(columns));
  const bool stored = count == PackedSize(n) && n > 1;
  for (long i = 0; i < n; ++i)
    for (long j = 0; j < n; ++j) {
      if (packed && j > i) continue;
      const double x = stored ? scratch[PackedIndex(i, j)] : scratch[j * n + i];
      if (packed) out[PackedIndex(i, j)] = x;
      else out[j * n + i] = x;
    }
}

double ScalarValue(int64_t* code) {
  double value;
  return FormulaValueAt(code, 1, &value) == 0 ? missing : value;
}

// Minus the log likelihood at theta; NA where it cannot be computed.
double Objective(double* theta, void* user) {
  auto& c = *static_cast<CVContext*>(user);
  NLParmStore(&c.parms, theta);
  if (c.v != nullptr) {
    MatrixFormula(c.v, c.model.n, c.vValues, true, c.scratch);
    return c.model.VObjective(c.vValues);
  }
  if (c.only != nullptr && ScalarValue(c.only) == 0) return missing;
  if (c.reject != nullptr) {
    const double r = ScalarValue(c.reject);
    if (IsMissing(r) || r != 0) return missing;
  }
  if (c.constraintTest && !Feasible(theta, c.parms, *c.constrained)) return missing;
  if (c.a != nullptr) MatrixFormula(c.a, c.model.n, c.aValues, false, c.scratch);
  if (c.b != nullptr) MatrixFormula(c.b, c.model.n, c.bValues, false, c.scratch);
  if (!c.model.Diagonaliser(c.a != nullptr ? c.aValues : nullptr, c.b != nullptr ? c.bValues : nullptr))
    return missing;
  return c.model.ABObjective();
}

double ObjectiveConst(const double* theta, void* user) { return Objective(const_cast<double*>(theta), user); }

// The gradient of the minimised function by the central-difference helper; the point's
// parameters are put back afterwards.
void Gradient(NONLININFO* info, void* user) {
  auto& c = *static_cast<CVContext*>(user);
  if (!CentralGradient(info->coeffs, info->n, ObjectiveConst, user, info->gradient))
    for (int64_t i = 0; i < info->n; ++i) info->gradient[i] = missing;
  info->functionCalls += 1 + 2 * info->n;
  NLParmStore(&c.parms, info->coeffs);
}

void ConstraintsAt(const double* b, double* values, int16_t* sense, void* user) {
  ConstraintsForStep(&static_cast<CVContext*>(user)->parms, b, values, sense);
}


int32_t MethodCode(int method, bool constrained) {
  switch (method) {
    case kCVBFGS: return constrained ? kMethodBFGSInequalities : kMethodBFGS;
    case kCVSimplex: return kMethodSimplex;
    case kCVGenetic: return kMethodGenetic;
    case kCVAnnealing: return kMethodAnnealing;
    case kCVGA: return kMethodGeneticAnnealing;
    case kCVConjugate: return kMethodConjugateGradient;
    default: return kMethodEvaluateOnly;
  }
}

// One pass of a method from info->coeffs for `limit` iterations.
void RunPass(NONLININFO& info, int method, int64_t limit, CVContext& c, const double* startHessian, double t0) {
  const long k = long(info.n);
  const bool constrained = c.parms.nconstraints > 0;
  c.constraintTest = false;
  info.StartEstimation();
  info.method = MethodCode(method, constrained);
  info.iterLimit = limit;
  if (method == kCVBFGS || method == kCVConjugate) {
    info.objective = Objective;
    info.gradientFn = Gradient;
    info.firstHessianUpdate = VMHessianAlreadyDone;
    info.hessianUpdate = VMHessianBFGS;
    std::copy(startHessian, startHessian + PackedSize(k), info.hinv);
    if (constrained && method == kCVBFGS) {
      // The Lagrangian quasi-Newton step of constrained sets: no step leaves the constraints.
      double f = Objective(info.coeffs, &c);
      for (info.iter = 1; info.iter < std::max<int64_t>(limit, 1); ++info.iter) {
        Gradient(&info, &c);
        if (info.iter > 1)
          NLParmRestrictedDFP(&info, &c.parms, info.coeffs, info.gradient, info.oldCoeffs, info.oldGradient,
                              *c.constrained);
        std::copy(info.coeffs, info.coeffs + k, info.oldCoeffs);
        std::copy(info.gradient, info.gradient + k, info.oldGradient);
        f = NLParmRestrictedStep(&info, &c.parms, *c.constrained);
        info.iterations = info.iter;
        if (info.trace) NLParmTraceRestricted(&c.parms, &info);
        if (info.status != 0) break;
      }
      (void)f;
    } else if (method == kCVBFGS) {
      VariableMetric(&info, &c);
    } else {
      CGMinimize(&info, &c);
    }
    return;
  }
  OptimiserStage stage;
  stage.method = method == kCVSimplex     ? kStageSimplex
                 : method == kCVGenetic   ? kStageGenetic
                 : method == kCVAnnealing ? kStageAnnealing
                 : method == kCVGA        ? kStageGeneticAnnealing
                                          : kStageEvaluate;
  stage.limit = limit;
  OptimiserProblem problem;
  problem.objective = Objective;
  problem.user = &c;
  problem.temperature = t0;
  problem.annealKind = 2;
  // The derivative-free methods never accept a point outside the constraints.
  c.constraintTest = constrained;
  RunOptimiserStages(&info, &stage, 1, problem);
  info.method = MethodCode(method, constrained);
  c.constraintTest = false;
}

const char* Heading(int form) {
  switch (form) {
    case kCVMarginalized: return "Covariance Model-Marginal Posterior";
    case kCVIdentity: return "Covariance Model-Likelihood";
    default: return "Covariance Model-Concentrated Likelihood";
  }
}

// One CVMODEL: the covariance matrix and the model's formulas, the optimisation, then the
// covariance of the estimates, the test of the overidentifying restrictions and the outputs.
struct CVModelRun {
  REGRESSIONINFO r;
  long n = 0;           // variables
  double* s = nullptr;  // the covariance matrix, packed
  CVContext c;
  CVMODELINFO& m = c.model;
  long k = 0;  // free parameters
  ConstrainedProblem cp;
  NONLININFO info;
  double* startHessian = nullptr;
  int method = kCVBFGS;
  double logL = missing;
  long df = 0;
  double unrestricted = missing, lr = 0, signif = 0;

  bool Constrained() const { return c.parms.nconstraints > 0; }

  void ReadSigma() {
    if (REGRESSIONINFO::HaveSaved()) r.Range = REGRESSIONINFO::Saved().Range;

    auto* sigma = ParamObject<MATRIX>(1);
    if (!ParamGiven(1)) error(msg::kMissingItem, "CVMODEL", "sigma");
    if (sigma == nullptr) error(msg::kArrayUnusable);
    if (sigma->data == nullptr) error(msg::kArrayNotDimensioned, sigma->name);
    n = long(sigma->rows);
    if (n < 1 || (sigma->columns != n && sigma->columns != 0))
      error(msg::kWrongDimensions, int(n), int(n), int(sigma->rows), int(sigma->columns));
    s = TempDoubles(PackedSize(n));
    const auto* sd = static_cast<const double*>(sigma->data);
    const bool stored = sigma->shape == kShapeSymmetric || sigma->shape == kShapePacked;
    for (long i = 0; i < n; ++i)
      for (long j = 0; j <= i; ++j) s[PackedIndex(i, j)] = stored ? sd[PackedIndex(i, j)] : sd[j * n + i];
    // The likelihood is of a normal sample's covariance: one that is not positive definite
    // has none, and a fit to it would only look converged.
    double* factor = TempDoubles(PackedSize(n));
    std::copy(s, s + PackedSize(n), factor);
    long singularity = 0;
    if (symalg(factor, n, SYMALG_FACTORSTRICT, nullptr, nullptr, &singularity) < n)
      error(msg::kSingularAtPosition, sigma->name, int(singularity), "Cholesky factor: it is not positive definite");
  }

  void Model() {
    m.Setup(n, s);
    const int64_t obs = OptionGiven(kCvmodelOptObs) ? OptionInteger(kCvmodelOptObs) : 0;
    // No observations behind S, said outright, is no setting (left out, the last
    // regression's count is taken).
    if (OptionGiven(kCvmodelOptObs) && obs <= 0) ArgumentOutOfRange("OBS", double(obs), ">0");
    m.observations = obs > 0 ? double(obs)
                     : REGRESSIONINFO::HaveSaved() && REGRESSIONINFO::Saved().NObs >= 2 ? double(REGRESSIONINFO::Saved().NObs)
                                                                                     : 1.0;
    const int dma = OptionGiven(kCvmodelOptDma) ? int(OptionInteger(kCvmodelOptDma)) : 1;
    m.form = dma == 2 ? kCVIdentity : dma == 3 ? kCVMarginalized : kCVConcentrated;
    m.priorDF = OptionReal(kCvmodelOptPdf, 0);
    // DFC is read whenever MAR is chosen; the V form then uses it only in the unrestricted
    // likelihood.
    m.dfc = dma == 3 ? double(CountOption(kCvmodelOptDfc, "DFC")) : 0;

    NLParmProcess(OptionObject<PARMSET>(kCvmodelOptPar), &c.parms, &r);
    k = long(c.parms.nparms);
  }

  // A, B or V, evaluated at the start; REJECT and ONLY for the A/B forms.
  void Formulas() {
    auto formulaAt = [](long slot, int option) -> int64_t* {
      int64_t* code = ParamGiven(slot) ? ParamObject<int64_t>(slot) : nullptr;
      if (code == nullptr && OptionGiven(option)) code = OptionObject<int64_t>(option);
      return code != nullptr && FormulaPrepare(code) ? code : nullptr;
    };
    c.a = formulaAt(2, kCvmodelOptA);
    c.b = formulaAt(3, kCvmodelOptB);
    if (OptionGiven(kCvmodelOptV)) {
      auto* v = OptionObject<int64_t>(kCvmodelOptV);
      c.v = v != nullptr && FormulaPrepare(v) ? v : nullptr;
    }
    if (c.a == nullptr && c.b == nullptr && c.v == nullptr) error(msg::kOneOfRequired, "A, B or V");
    c.aValues = TempDoubles(n * n);
    c.bValues = TempDoubles(n * n);
    c.vValues = TempDoubles(PackedSize(n));
    c.scratch = TempDoubles(n * n);
    NLParmStore(&c.parms, r.Coefficients);
    if (c.v != nullptr) {
      MatrixFormula(c.v, n, c.vValues, true, c.scratch);
      m.form = kCVIdentity;
    } else {
      if (c.a != nullptr) MatrixFormula(c.a, n, c.aValues, false, c.scratch);
      if (c.b != nullptr) MatrixFormula(c.b, n, c.bValues, false, c.scratch);
      if (OptionGiven(kCvmodelOptRej)) {
        c.reject = OptionObject<int64_t>(kCvmodelOptRej);
        if (c.reject != nullptr && !FormulaPrepare(c.reject)) c.reject = nullptr;
      }
      if (OptionGiven(kCvmodelOptOnl)) {
        c.only = OptionObject<int64_t>(kCvmodelOptOnl);
        if (c.only != nullptr && !FormulaPrepare(c.only)) c.only = nullptr;
      }
    }
  }

  void Constraints() {
    if (c.parms.nconstraints > 0) {
      cp.constraints = ConstraintsAt;
      cp.objective = Objective;
      cp.user = &c;
      cp.penaltyFactor = Held(baseNonlin).penalty;
      cp.allValues = TempDoubles(long(c.parms.nconstraints));
      cp.sense = static_cast<int16_t*>(EMemoryManager::AllocTemp(uint64_t(c.parms.nconstraints), sizeof(int16_t)));
      c.constrained = &cp;
    }
  }

  void Optimiser() {
    info.CopySettings(baseNonlin);
    info.trace = int16_t(OptionInteger(kCvmodelOptTra) == 1);
    if (OptionGiven(kCvmodelOptSub)) info.subiterations = int16_t(IterationLimit(kCvmodelOptSub, 30, "SUBITERATIONS"));
    const double cvcrit = OptionReal(kCvmodelOptCvc, missing);
    if (OptionGiven(kCvmodelOptCvc) && !IsMissing(cvcrit)) info.cvcrit = cvcrit;
    info.negated = 1;
    OptimiserSetup(&info, k);
    std::copy(r.Coefficients, r.Coefficients + k, info.coeffs);

    // The first inverse Hessian: HES, else the identity.
    startHessian = TempDoubles(PackedSize(k));
    for (long i = 0; i < k; ++i) startHessian[PackedIndex(i, i)] = 1;
    if (OptionGiven(kCvmodelOptHes)) {
      auto* h = OptionObject<MATRIX>(kCvmodelOptHes);
      if (h == nullptr) error(msg::kArrayUnusable);
      if (h->data == nullptr) error(msg::kArrayNotDimensioned, h->name);
      if (h->rows != k || (h->columns != k && h->columns != 0))
        error(msg::kWrongDimensions, int(k), int(k), int(h->rows), int(h->columns));
      const auto* hd = static_cast<const double*>(h->data);
      const bool packedH = h->shape == kShapeSymmetric || h->shape == kShapePacked;
      for (long i = 0; i < k; ++i)
        for (long j = 0; j <= i; ++j) startHessian[PackedIndex(i, j)] = packedH ? hd[PackedIndex(i, j)] : hd[j * k + i];
    }
  }

  void Estimate() {
    method = OptionGiven(kCvmodelOptMet) ? int(OptionInteger(kCvmodelOptMet)) : kCVBFGS;
    const int pmethod = OptionGiven(kCvmodelOptPme) ? int(OptionInteger(kCvmodelOptPme)) : kCVSimplex;
    const int64_t piters = IterationLimit(kCvmodelOptPit, 0, "PITERS");
    const double t0 = OptionReal(kCvmodelOptT0, 0);
    if (piters > 0) RunPass(info, pmethod, piters, c, startHessian, t0);
    RunPass(info, method, IterationLimit(kCvmodelOptIte, 100, "ITERATIONS"), c, startHessian, t0);
    std::copy(info.coeffs, info.coeffs + k, r.Coefficients);
    info.method = MethodCode(method, Constrained());
  }

  // At the final point: the likelihood, and with BFGS the covariance from the Hessian of
  // the minimised function there.
  void FinalPoint() {
    c.constraintTest = false;
    const double value = Objective(r.Coefficients, &c);
    logL = IsValidNumber(value) ? -value : missing;
    r.HaveCovariance = 0;
    if (method == kCVBFGS && IsValidNumber(value) && k > 0) {
      double* h = TempDoubles(PackedSize(k));
      double* point = TempDoubles(k);
      std::copy(r.Coefficients, r.Coefficients + k, point);
      // Without constraints the climb minimised this function: the curvature that confirmed
      // its point is the one wanted.
      long rank = Constrained() ? -1 : TakeConfirmedCurvature(info, point, h);
      if (rank < 0) rank = CurvatureCovariance(point, k, ObjectiveConst, &c, h, nullptr);
      if (rank >= 0) {
        if (Constrained()) {
          FindActiveSet(&c.parms, r.Coefficients, cp);
          RestrictionNormals(&c.parms, r.Coefficients, cp);
          NLParmRestrictedCovarianceMatrix(r.CrossProducts, h, &c.parms);
        } else {
          std::copy(h, h + PackedSize(k), r.CrossProducts);
        }
        r.HaveCovariance = 1;
        r.Rank = rank;
        WarnUnidentified(r.Labels, r.CrossProducts, k);
      }
      Objective(r.Coefficients, &c);  // d_i and G of the estimates again
    }
    NLParmStore(&c.parms, r.Coefficients);
  }

  // The test of the overidentifying restrictions.
  void OveridentificationTest() {
    const long counted = k + (m.form == kCVIdentity ? 0 : n);
    df = n * (n + 1) / 2 - counted;
    unrestricted = m.UnrestrictedLogL();
    if (df > 0) {
      lr = IsMissing(logL) || IsMissing(unrestricted) ? missing : 2 * (unrestricted - logL);
      signif = ChiSquaredUpperTail(lr, double(df));
    }

    r.KindFlags = REGRESSIONINFO::HaveSaved() ? kRegHasRange : 0;
    r.NReg = r.Entries = k;
    r.NObs = int64_t(m.observations);
    r.NFree = k;
    r.StatisticType = 2;
    r.LogL = logL;
    r.FuncVal = logL;
  }

  // The report (none for an evaluation alone) and the results; a fit that did not
  // converge says so even when the report is not shown.
  void End() {
    char label[64];
    std::snprintf(label, sizeof label, "Chi-Squared(%ld)", df);
    const ReportStat marginal[] = {
        {"Observations", m.observations, -1}, {"Log Posterior", logL, 3}, {"Prior DF", m.priorDF, 0}};
    const ReportStat full[] = {{"Observations", m.observations, -1},
                               {"Log Likelihood", logL, 3},
                               {"Log Likelihood Unrestricted", unrestricted, 3},
                               {label, lr, 0},
                               {"Significance Level", signif, 1}};
    RegressionEnding ending;
    ending.print = OptionInteger(kCvmodelOptPri) == 1 ? TRUE : FALSE;
    ending.title = OptionText(kCvmodelOptTit);
    ending.model = Heading(m.form);
    ending.method = OptimiserMethodName(info.method);
    ending.optimiser = &info;
    ending.sayUnconverged = true;
    ending.binding = &c.parms;
    ending.statistics = 0;
    ending.stats = m.form == kCVMarginalized ? marginal : full;
    ending.statCount = m.form == kCVMarginalized ? 3 : df > 0 ? 5 : 3;
    ending.printCovariance = OptionInteger(kCvmodelOptVcv) == 1 ? TRUE : FALSE;
    ending.results = kRegVarBeta | kRegVarStdErrs | kRegVarSave | kRegVarNothing;
    if (method != kCVEvaluate) ShowRegression(&r, ending);
    FinishRegression(&r, ending);
    SetStdTestVariables(lr, signif);
    SetResultNumber("%NDFTEST", double(df > 0 ? df : 0));
    SetResultNumber("%FUNCVAL", logL);
    SetResultNumber("%LOGL", logL);
    SetResultNumber("%NVAR", double(n));
  }

  // FACTOR and DVE: F F' is the fitted covariance in every form.
  void Factor() {
    auto* factorOut = OptionObject<MATRIX>(kCvmodelOptFac);
    auto* dveOut = OptionObject<MATRIX>(kCvmodelOptDve);
    if (factorOut != nullptr || dveOut != nullptr) {
      double* factor = TempDoubles(n * n);
      double* dve = TempDoubles(n);
      if (c.v != nullptr) {
        MatrixFormula(c.v, n, c.vValues, true, c.scratch);
        CVMODELINFO::FactorV(c.vValues, n, factor);
        for (long i = 0; i < n; ++i) dve[i] = 1;
      } else {
        m.FactorAB(factor, dve);
      }
      if (factorOut != nullptr) std::memcpy(factorOut->Write(n, n), factor, sizeof(double) * size_t(n * n));
      if (dveOut != nullptr) std::memcpy(dveOut->Write(n, 1), dve, sizeof(double) * size_t(n));
    }
  }
};

}  // namespace

void CVModelInstruction() {
  CVModelRun run;
  run.ReadSigma();
  run.Model();
  run.Formulas();
  run.Constraints();
  run.Optimiser();
  run.Estimate();
  run.FinalPoint();
  run.OveridentificationTest();
  run.End();
  run.Factor();
}

}  // namespace zota
