// MAXIMIZE: maximises the sum over entries of a formula's per-entry terms (as a rule a log
// likelihood) over the free parameters of a parameter set. The handler reads its arguments,
// binds the set, supplies the terms at a point (the parameters poked, the set's assignments
// run, the formula evaluated entry by entry) and hands the fit to the estimator; then it
// reports and stores the results.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/maximum_likelihood/maximum_likelihood.h"
#include "estimators/sample_size.h"
#include "estimators/work_arrays.h"
#include "instructions/score_covariance.h"
#include "instructions/nonlinear/nonlinear_instructions.h"
#include "instructions/nonlinear/nonlinear_support.h"
#include "instructions/regression/residual_series.h"
#include "language/code/interpreter_state.h"
#include "language/eval/formula_kernel.h"
#include "language/eval/parmset_binding.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/frml.h"
#include "language/workspace/matrix.h"
#include "language/workspace/parmset.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/workspace/series_walk.h"
#include "numerics/optimisers/extraction.h"
#include "reports/regression_ending.h"
#include "reports/regression_results.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// What the terms function reads at each point.
struct MaximizeContext {
  NLPARMWORKINGINFO parms;
  int64_t* formula = nullptr;
  int64_t* only = nullptr;     // ONLYIF
  int64_t* startup = nullptr;  // STARTUP
  int64_t* reject = nullptr;   // REJECT
  int64_t* estimate = nullptr; // ESTIMATION
  int64_t first = 0;           // where the per-point formulas are evaluated
  // A plain formula runs a stretch of in-sample entries at a time.
  FORMULAKERNEL kernel;
  bool byColumn = false;
};

LOGICAL Terms(const double* b, double* terms, const RANGEINFO& range, void* user) {
  auto& c = *static_cast<MaximizeContext*>(user);
  NLParmStore(&c.parms, b);
  if (!PointPassesChecks(c.only, c.startup, c.reject, range.start)) return FALSE;
  if (c.byColumn) {
    c.kernel.RunInSample(range.start, range.end, range.smpl, terms);
    for (int64_t t = range.start; t <= range.end; ++t)
      if (!range.InSample(t)) terms[t] = missing;
    return TRUE;
  }
  for (int64_t t = range.start; t <= range.end; ++t) {
    double value = missing;
    if (range.InSample(t) && FormulaValueAt(c.formula, t, &value) == 0) value = missing;
    terms[t] = range.InSample(t) ? value : missing;
  }
  return TRUE;
}

void ConstraintsAt(const double* b, double* c, int16_t* sense, void* user) {
  auto& x = *static_cast<MaximizeContext*>(user);
  NLParmStore(&x.parms, b);
  NonlinConstraintValues(&x.parms, c, sense);
}

void BeforeIteration(void* user) {
  auto& c = *static_cast<MaximizeContext*>(user);
  ScalarFormulaValue(c.estimate, c.first);
}

int32_t StageOf(int64_t choice, int32_t fallback) {
  static constexpr int32_t stages[] = {kStageBHHH, kStageBFGS, kStageSimplex, kStageGenetic,
                                       kStageAnnealing, kStageGeneticAnnealing,
                                       kStageConjugateGradient, kStageEvaluate};
  return choice >= 1 && choice <= int64_t(std::size(stages)) ? stages[choice - 1] : fallback;
}

MLSETTINGS ReadSettings() {
  MLSETTINGS s;
  s.optimiser = OptimiserOptions(kMaximizeOptTra, kMaximizeOptIte, kMaximizeOptSub, kMaximizeOptCvc);
  const int64_t piters = IterationLimit(kMaximizeOptPit, 0, "PITERS");
  s.stageCount = 0;
  if (piters > 0) s.stages[s.stageCount++] = {StageOf(OptionInteger(kMaximizeOptPme), kStageSimplex), piters};
  s.stages[s.stageCount++] = {StageOf(OptionInteger(kMaximizeOptMet), kStageBFGS), s.optimiser.iterLimit};
  s.temperature = OptionReal(kMaximizeOptT0, 0);
  return s;
}

// HES, the first inverse Hessian of BFGS: n x n with data.
// The regression record of the fit (n free parameters), with robust errors when asked
// for.
void Record(REGRESSIONINFO& r, const MLRESULT& fit, const RobustSettings& robust, const RANGE& range,
            long n) {
  r.KindFlags = kRegHasRange;
  r.Range = range;
  r.NReg = r.Entries = r.NFree = r.Rank = n;
  r.StatisticType = 2;
  r.LeastSquares = 0;
  r.HaveCovariance = int16_t(fit.haveCovariance);
  std::copy(fit.covariance, fit.covariance + PackedSize(n), r.CrossProducts);
  r.NObs = fit.nobs;
  r.FuncVal = r.LogL = fit.value;
  if (robust.given && r.HaveCovariance) {
    r.Extractor = LinearExtractorOver(range);
    r.Extractor.count = n;
    r.Extractor.data = fit.derivatives;
    ScoreRobustCovariance(&r, robust, r.CrossProducts, n, nullptr, range);
  }
  if (r.HaveCovariance) WarnUnidentified(r.Labels, r.CrossProducts, n);
  if (fit.runOff != nullptr) {
    std::string names;
    for (long i = 0; i < n; ++i)
      if (fit.runOff[i]) names += (names.empty() ? "" : ", ") + std::string(r.Labels[i]);
    warn(msg::kEstimatesRunOff, names.c_str(), fit.value);
  }
}

// The report and the results; a fit that did not converge says so even when the report is
// not shown.
void EndFit(REGRESSIONINFO& r, NONLININFO& nl, const NLPARMWORKINGINFO& parms, int32_t lastMethod) {
  RegressionEnding ending;
  ending.print = OptionInteger(kMaximizeOptPri) == 1 && lastMethod != kStageEvaluate ? TRUE : FALSE;
  ending.title = OptionText(kMaximizeOptTit);
  ending.model = "MAXIMIZE";
  ending.method = OptimiserMethodName(nl.method);
  ending.optimiser = &nl;
  ending.sayUnconverged = true;
  ending.binding = &parms;
  ending.covarianceNote = true;
  ending.statistics = kStatsObservations | kStatsRecount | kStatsFunctionValue;
  ending.printCovariance = OptionInteger(kMaximizeOptVcv) == 1 ? TRUE : FALSE;
  ending.results = kRegVarBeta | kRegVarObs | kRegVarStdErrs | kRegVarSave;
  EndRegression(&r, ending);
}

}  // namespace

void MaximizeInstruction() {
  auto* frml = ParamObject<FRML>(1);
  if (frml == nullptr) error(msg::kMissingItem, "MAXIMIZE", "frml");
  int64_t* code = frml->Code();
  if (code == nullptr || !FormulaPrepare(code)) error(msg::kFormulaNotDefined, frml->name);

  MaximizeContext c;
  REGRESSIONINFO r;
  NLParmProcess(OptionObject<PARMSET>(kMaximizeOptPar), &c.parms, &r);
  const long n = long(c.parms.nparms);

  const ParamEntries entries = ParamRange(2);
  RANGE range(entries.start, entries.end);
  range.Validate();
  range.SMPLSetFromFRML(OptionObject<int64_t>(kMaximizeOptSmp));
  // Weights only screen entries: the values never enter the terms.
  if (OptionGiven(kMaximizeOptWei))
    SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kMaximizeOptWei), kSmplDropNegative);
  RobustSettings robust;
  ReadRobustSettings(&robust, &range, kMaximizeOptRob, kMaximizeOptLag, kMaximizeOptLwi,
                   kMaximizeOptLwf, kMaximizeOptDam, kMaximizeOptClu);
  range.Validate();
  range.weights = nullptr;
  if (range.smpl == nullptr) {
    range.smpl = static_cast<int16_t*>(EMemoryManager::AllocTemp(uint64_t(range.end + 1), sizeof(int16_t)));
    std::fill(range.smpl, range.smpl + range.end + 1, int16_t(1));
  }

  c.formula = code;
  c.only = PreparedFormulaOption(kMaximizeOptOnl);
  c.startup = PreparedFormulaOption(kMaximizeOptSta);
  c.reject = PreparedFormulaOption(kMaximizeOptRej);
  c.estimate = PreparedFormulaOption(kMaximizeOptEst);
  // The kernel reads the variables once a pass: nothing else runs between the entries.
  c.byColumn = UseFormulaKernel(c.kernel, code);

  // Outputs reserved before data pointers are taken: extending a series moves its values.
  SERIES* termSeries = ParamSeries(4);
  auto* likSeries = OptionObject<SERIES>(kMaximizeOptLik);

  MLSETTINGS settings = ReadSettings();
  const int32_t lastMethod = settings.stages[settings.stageCount - 1].method;
  const bool anyBFGS = std::any_of(settings.stages, settings.stages + settings.stageCount,
                                   [](const OptimiserStage& s) { return s.method == kStageBFGS; });
  const bool constrained = c.parms.nconstraints > 0;

  NONLININFO nl;
  MLRESULT fit;
  MLPROBLEM problem;
  {
    SeriesTScope scope;
    c.first = range.start;
    if (c.estimate != nullptr) ScalarFormulaValue(c.estimate, range.start);
    problem.n = n;
    problem.b = r.Coefficients;
    problem.range = range;
    problem.terms = Terms;
    problem.user = &c;
    if (c.estimate != nullptr) problem.beforeIteration = BeforeIteration;
    if (constrained) {
      problem.binding = &c.parms;
      problem.constraints = ConstraintsAt;
      problem.penaltyFactor = Held(baseNonlin).penalty;
    }
    problem.startHessian = anyBFGS && !constrained ? StartHessian(kMaximizeOptHes, n) : nullptr;
    problem.sandwich = robust.given;
    // The first evaluation fixes the sample: entries without a valid term leave it.
    double* first = MLEntryArray(range);
    if (!MLTrimSample(problem, first)) error(msg::kNoUsableEntries);
    if (lastMethod != kStageEvaluate) {
      int64_t usable = 0;
      for (int64_t t = problem.range.start; t <= problem.range.end; ++t) usable += problem.range.InSample(t) ? 1 : 0;
      RequireEntries(usable, n);
    }
    for (long i = 0; i < n; ++i) r.Coefficients[i] = *c.parms.parmaddr[i];
    static_cast<RANGEINFO&>(range) = problem.range;
    c.first = range.start;
    ReserveSeries(termSeries, range);
    ReserveSeries(likSeries, range);

    MLFit(problem, settings, nl, fit);
    NLParmStore(&c.parms, r.Coefficients);
  }
  nl.method = StageMethodCode(lastMethod, constrained);

  Record(r, fit, robust, range, n);
  EndFit(r, nl, c.parms, lastMethod);
  SetResultNumber("%FUNCVAL", fit.value);
  SetResultNumber("%LOGL", fit.value);

  if (fit.haveCovariance) WriteDerivatives(kMaximizeOptDer, fit.derivatives, n, range);
  RegressionSaveResiduals(&r, termSeries, fit.terms, range);
  if (likSeries != nullptr) {
    double* lik = WriteSeries(likSeries, range);
    for (int64_t t = range.start; t <= range.end; ++t) lik[t] = fit.terms[t];
  }
}

}  // namespace zota
