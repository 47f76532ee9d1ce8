// NLLS: fits a formula by nonlinear least squares over the free parameters of a parameter
// set. The handler reads its arguments, binds the set, supplies residuals at a point (the
// parameters poked, the set's assignments run, the formula evaluated entry by entry) and
// hands the fit to the estimator; then it reports and stores the results.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/covariance/robust_covariance.h"
#include "estimators/instrumental/iv_gmm.h"
#include "estimators/nonlinear/nonlinear_least_squares.h"
#include "estimators/work_arrays.h"
#include "instructions/nonlinear/nonlinear_instructions.h"
#include "instructions/nonlinear/nonlinear_support.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/regression/residual_series.h"
#include "instructions/score_covariance.h"
#include "language/code/interpreter_state.h"
#include "language/eval/formula_kernel.h"
#include "language/eval/parmset_binding.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/frml.h"
#include "language/workspace/instrument_list.h"
#include "language/workspace/matrix.h"
#include "language/workspace/parmset.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/workspace/series_walk.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/cross_products.h"
#include "reports/regression_ending.h"
#include "reports/regression_results.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

constexpr double kLargestResidual = 1e100;
constexpr double kHalfLogTwoPi = 0.9189385332046728;

// What the residual function reads at each point.
struct NllsContext {
  NLPARMWORKINGINFO parms;
  int64_t* formula = nullptr;
  const double* dependent = nullptr;  // by entry, or null: the formula is the residual
  int64_t* only = nullptr;            // ONLYIF
  int64_t* startup = nullptr;         // STARTUP
  int64_t* reject = nullptr;          // REJECT
  int64_t* estimate = nullptr;        // ESTIMATION, per Gauss-Newton iteration
  int64_t* jacobian = nullptr;        // JACOBIAN, per entry
  int64_t* variance = nullptr;        // SV, per entry
  double* variances = nullptr;        // SPREAD's values, or SV's of the last evaluation
  const double* weights = nullptr;    // WEIGHT's values: an entry's squared residual counts w times
  bool unscaled = false;              // residuals as dependent minus formula, unconcentrated
  double logTerms = 0;                // sum of log|JAC| - 0.5 sum of log variances
  int64_t used = 0;
  const RANGE* range = nullptr;
  // A plain formula runs over the whole range at once, into the residual array itself.
  FORMULAKERNEL kernel;
  bool wholeRange = false;
};

// The constraint elements as the constrained step wants them: equalities c = 0 and
// inequalities c <= 0.
void ConstraintsAt(const double* b, double* c, int16_t* sense, void* user) {
  auto& x = *static_cast<NllsContext*>(user);
  NLParmStore(&x.parms, b);
  NonlinConstraintValues(&x.parms, c, sense);
}

LOGICAL Residuals(const double* b, double* resid, void* user) {
  auto& c = *static_cast<NllsContext*>(user);
  NLParmStore(&c.parms, b);
  const int64_t first = c.range->start;
  if (!PointPassesChecks(c.only, c.startup, c.reject, first)) return FALSE;
  double logTerms = 0;
  int64_t used = 0;
  if (c.wholeRange) c.kernel.Run(c.range->start, c.range->end, resid);
  if (c.wholeRange && c.variances == nullptr && c.weights == nullptr) {
    // The plain case, with the loop's reads in locals: a store into resid could otherwise
    // be taken to change them.
    const int64_t start = c.range->start, end = c.range->end;
    const int16_t* smpl = c.range->smpl;
    const double* dependent = c.dependent;
    for (int64_t t = start; t <= end; ++t) {
      if (smpl != nullptr && smpl[t] == 0) {
        resid[t] = missing;
        continue;
      }
      double u = dependent != nullptr ? dependent[t] - resid[t] : resid[t];
      if (!IsMissing(u) && std::fabs(u) > kLargestResidual) u = missing;
      resid[t] = u;
      ++used;
    }
    c.logTerms = 0;
    c.used = used;
    return TRUE;
  }
  for (int64_t t = c.range->start; t <= c.range->end; ++t) {
    if (!c.range->InSample(t)) {
      resid[t] = missing;
      continue;
    }
    double value;
    if (c.wholeRange) {
      value = resid[t];
    } else {
      FormulaValueAt(c.formula, t, &value);
    }
    double u = c.dependent != nullptr ? c.dependent[t] - value : value;
    if (!IsMissing(u) && std::fabs(u) > kLargestResidual) u = missing;
    if (c.jacobian != nullptr) logTerms += std::log(std::fabs(ScalarFormulaValue(c.jacobian, t)));
    double variance = 1;
    if (c.variance != nullptr) {
      variance = c.variances[t] = ScalarFormulaValue(c.variance, t);
      logTerms -= 0.5 * std::log(variance);
    } else if (c.variances != nullptr) {
      variance = c.variances[t];
      logTerms -= 0.5 * std::log(variance);
    }
    const bool scaled = c.variance != nullptr || c.variances != nullptr;
    if (!c.unscaled && !IsMissing(u)) {
      if (scaled) u /= std::sqrt(variance);
      if (c.weights != nullptr) u *= std::sqrt(c.weights[t]);
    }
    resid[t] = u;
    ++used;
  }
  c.logTerms = logTerms;
  c.used = used;
  // Concentrated: the sum of squares becomes exp(-2L/k) sum u^2/c, whose minimum is the
  // Gaussian maximum likelihood with the Jacobian and the variances.
  const bool concentrate = c.jacobian != nullptr || c.variance != nullptr || c.variances != nullptr;
  if (concentrate && !c.unscaled && used > 0) {
    const double factor = std::exp(-logTerms / double(used));
    if (!IsValidNumber(factor)) return FALSE;
    for (int64_t t = c.range->start; t <= c.range->end; ++t) {
      if (c.range->InSample(t) && !IsMissing(resid[t])) resid[t] *= factor;
    }
  }
  return TRUE;
}

void BeforeIteration(void* user) {
  auto& c = *static_cast<NllsContext*>(user);
  if (c.estimate != nullptr) ScalarFormulaValue(c.estimate, c.range->start);
}

// Entries whose first residual cannot be computed leave the sample; defaulted ends move in.
void TrimToComputable(RANGE& range, const double* resid) {
  if (range.IsEmpty()) return;
  if (range.smpl == nullptr) {
    if (range.end < range.start) error(msg::kRangeNotUsable, long(range.start));
    range.smpl = static_cast<int16_t*>(EMemoryManager::AllocTemp(uint64_t(range.end + 1), sizeof(int16_t)));
    std::fill(range.smpl, range.smpl + range.end + 1, int16_t(1));
  }
  bool anyOff = false;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!IsValidNumber(resid[t])) range.smpl[t] = 0;
    anyOff = anyOff || range.smpl[t] == 0;
  }
  if (range.startDefaulted) {
    while (range.start <= range.end && range.smpl[range.start] == 0) ++range.start;
  }
  if (range.endDefaulted) {
    while (range.end >= range.start && range.smpl[range.end] == 0) --range.end;
  }
  anyOff = false;
  for (int64_t t = range.start; t <= range.end; ++t) anyOff = anyOff || range.smpl[t] == 0;
  if (!anyOff) range.smpl = nullptr;
  if (range.end < range.start) range.MakeEmpty();
  range.Validate();
}

int32_t StageChoice(int slot, int32_t fallback) {
  const int64_t choice = OptionInteger(slot);
  return choice >= 1 && choice <= kStageEvaluate ? int32_t(choice) : fallback;
}

NLLSSETTINGS ReadSettings() {
  NLLSSETTINGS s;
  s.optimiser = OptimiserOptions(kNllsOptTra, kNllsOptIte, kNllsOptSub, kNllsOptCvc);
  const int64_t piters = IterationLimit(kNllsOptPit, 0, "PITERS");
  s.stageCount = 0;
  if (piters > 0) s.stages[s.stageCount++] = {StageChoice(kNllsOptPme, kStageSimplex), piters};
  s.stages[s.stageCount++] = {StageChoice(kNllsOptMet, kStageGaussNewton), s.optimiser.iterLimit};
  s.temperature = OptionReal(kNllsOptT0, 0);
  return s;
}

// The instruments of the current list over the range, and the start weight matrix: IWM
// inverted, WMA as it is, else (Z'Z)^-1. The instruments' missing values trim the sample.
void SetupInstruments(GMMINFO& g, RANGE& range, long n) {
  const long L = long(NumberInstruments);
  if (L < n) error(msg::kTooFewInstruments, int(n), int(L));
  g.SetupBlocks(L, n);
  for (long i = 0; i < L; ++i) {
    SERIES* s = InstrumentTable[i].series;
    g.instrumentSeries[i] = s == nullptr || s->computed || s->Data() == nullptr
                                ? nullptr
                                : reinterpret_cast<double*>(s->Data()) - InstrumentTable[i].lag;
  }
  g.instruments.smplFunc = range.smpl != nullptr ? StdSMPLFunc : nullptr;
  g.instruments.smplData = range.smpl;
  const double* iwm = SymmetricOption(kNllsOptIwm, L);
  const double* wma = SymmetricOption(kNllsOptWma, L);
  g.wMatrix = TempDoubles(PackedSize(L));
  long singularity = 0;
  if (iwm != nullptr) {
    std::copy(iwm, iwm + PackedSize(L), g.wMatrix);
    g.wRank = symalg(g.wMatrix, L, SYMALG_INVERSE, nullptr, nullptr, &singularity);
  } else if (wma != nullptr) {
    std::copy(wma, wma + PackedSize(L), g.wMatrix);
    g.wRank = L;
  } else {
    RANGEINFO plain = range;
    plain.spread = nullptr;
    plain.weights = nullptr;
    ComputeXX(g.wMatrix, nullptr, g.instruments, L, g.zValues, plain, 0);
    g.wRank = symalg(g.wMatrix, L, SYMALG_INVERSE, nullptr, nullptr, &singularity);
  }
  if (g.wRank != L) warn(msg::kSingularWeightMatrix, int(singularity));
  // CENTER: moment covariances about the moments' sample means; ZUMEAN: given means of the
  // moment conditions, taken off the moments.
  if (OptionInteger(kNllsOptCen) == 1) g.zuMean = TempDoubles(L);
  if (OptionGiven(kNllsOptZum)) {
    auto* m = OptionObject<MATRIX>(kNllsOptZum);
    if (m == nullptr) error(msg::kArrayUnusable);
    if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
    if (!((m->rows == 1 && m->columns == L) || (m->rows == L && m->columns <= 1)))
      error(msg::kWrongDimensions, int(L), 1, int(m->rows), int(m->columns));
    g.zuCentre = static_cast<double*>(m->data);
  }
}

int UpdateMode() {
  if (OptionGiven(kNllsOptUpd)) return int(OptionInteger(kNllsOptUpd));
  if (OptionGiven(kNllsOptWma) || OptionGiven(kNllsOptIwm)) return kWeightsFixed;
  if (OptionInteger(kNllsOptOpt) == 1) return kWeightsContinuous;
  if (OptionInteger(kNllsOptRob) == 1) return kWeightsFixed;
  return kWeightsContinuous;
}

const char* Heading(bool instruments, int update) {
  if (!instruments) return "Nonlinear Least Squares";
  switch (update) {
    case kWeightsOnce: return "GMM-Single Weight Matrix";
    case kWeightsContinuous: return "GMM-Continuously Updated Weight Matrix";
    default: return "GMM-Input Weight Matrix";
  }
}

// One NLLS: the formula, the sample and the settings, the fit, then the record, the report
// and the outputs.
struct NllsRun {
  FRML* frml = nullptr;
  bool instruments = false;
  SERIES* dependent = nullptr;
  RANGE range;
  NllsContext c;
  REGRESSIONINFO r;
  long n = 0;  // free parameters
  RobustSettings robust;
  SERIES* residSeries = nullptr;
  SERIES* coefficientSeries = nullptr;
  NLLSSETTINGS settings;
  bool constrained = false;
  NONLININFO nl;
  GMMINFO gmm;
  int update = kWeightsFixed;
  NLLSRESULT fit;
  NLLSPROBLEM problem;
  double* final = nullptr;
  double logL = missing;
  int32_t lastMethod = kStageGaussNewton;
  bool gauss = true;

  // The range: the dependent series' data, or the workspace defaults; the formulas.
  void Sample() {
    dependent = ParamSeries(1);
    if (dependent == nullptr) dependent = frml->dependent;
    const ParamEntries entries = ParamRange(2);
    range = RANGE(entries.start, entries.end);
    range.startDefaulted = int16_t(entries.start == kEntryNotGiven);
    range.endDefaulted = int16_t(entries.end == kEntryNotGiven);
    range.open = int16_t(range.startDefaulted || range.endDefaulted);
    if (dependent != nullptr) range.RefineFromSeriesLag(dependent, 0);
    range.Validate();

    NLParmProcess(OptionObject<PARMSET>(kNllsOptPar), &c.parms, &r);
    n = long(c.parms.nparms);

    range.SMPLSetFromFRML(OptionObject<int64_t>(kNllsOptSmp));
    if (dependent != nullptr) range.SMPLRefineFromSeriesLag(dependent, 0);
    if (instruments) {
      for (int64_t i = 0; i < NumberInstruments; ++i) {
        range.RefineFromSeriesLag(InstrumentTable[i].series, long(InstrumentTable[i].lag));
      }
      for (int64_t i = 0; i < NumberInstruments; ++i) {
        range.SMPLRefineFromSeriesLag(InstrumentTable[i].series, long(InstrumentTable[i].lag));
      }
    }
    if (OptionGiven(kNllsOptSpr)) {
      c.variances = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kNllsOptSpr), kSmplDropNonPositive);
    }
    if (OptionGiven(kNllsOptWei)) {
      c.weights = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kNllsOptWei), kSmplDropNegative);
    }
    ReadRobustSettings(&robust, &range, kNllsOptRob, kNllsOptLag, kNllsOptLwi, kNllsOptLwf, kNllsOptDam,
                     kNllsOptClu);
    range.Validate();

    int64_t* code = frml->Code();
    if (code == nullptr || !FormulaPrepare(code)) error(msg::kFormulaNotDefined, frml->name);
    c.formula = code;
    c.only = PreparedFormulaOption(kNllsOptOnl);
    c.jacobian = PreparedFormulaOption(kNllsOptJac);
    c.variance = PreparedFormulaOption(kNllsOptSv);
    if (c.variance != nullptr) c.variances = NLLSEntryArray(range);
    c.startup = PreparedFormulaOption(kNllsOptSta);
    c.reject = PreparedFormulaOption(kNllsOptRej);
    c.estimate = PreparedFormulaOption(kNllsOptEst);
    c.range = &range;
    // The kernel reads the variables once per pass: only when no other per-entry formula
    // runs between the formula's entries.
    c.wholeRange = c.jacobian == nullptr && c.variance == nullptr && UseFormulaKernel(c.kernel, code);
  }

  // Outputs reserved before data pointers are taken: extending a series moves its values.
  void Outputs() {
    residSeries = ParamSeries(4);
    coefficientSeries = ParamSeries(5);
    ReserveCoefficientSeries(coefficientSeries, n);
    c.dependent = dependent != nullptr ? LaggedData(dependent, 0) : nullptr;
  }

  void Fit() {
    SeriesTScope scope;
        // The first evaluation tolerates missing values: they trim the sample.
        double* first = NLLSEntryArray(range);
        if (!Residuals(r.Coefficients, first, &c)) error(msg::kNoUsableEntries);
        for (long i = 0; i < n; ++i) r.Coefficients[i] = *c.parms.parmaddr[i];
        TrimToComputable(range, first);

        problem.n = n;
        problem.b = r.Coefficients;
        problem.range = range;
        problem.residuals = Residuals;
        problem.user = &c;
        problem.beforeIteration = BeforeIteration;
        if (instruments) {
          SetupInstruments(gmm, range, n);
          r.Covariance[1].Setup(robust.lagGiven ? &robust.lags : nullptr, robust.window, robust.userWeights,
                                robust.userCount, robust.dampGiven ? &robust.damp : nullptr,
                                robust.clusters, range, 0);
          gmm.mcov = &r.Covariance[1];
          problem.gmm = &gmm;
          problem.updateMode = update;
        }
        if (constrained) {
          problem.binding = &c.parms;
          problem.constraints = ConstraintsAt;
          problem.penaltyFactor = Held(baseNonlin).penalty;
        }
        NLLSFit(problem, settings, nl, fit);
        NLParmStore(&c.parms, r.Coefficients);
        // The residuals to report and save are dependent minus formula, whatever the scaling
        // the fit ran on; with variances or a Jacobian the fit is maximum likelihood.
        final = fit.resid;
        const bool scaled = c.jacobian != nullptr || c.variance != nullptr || c.variances != nullptr;
        if ((scaled || c.weights != nullptr) && IsValidNumber(fit.rss)) {
          c.unscaled = true;
          final = NLLSEntryArray(range);
          if (!Residuals(r.Coefficients, final, &c)) final = fit.resid;
        }
        if ((scaled || OptionGiven(kNllsOptWei)) && IsValidNumber(fit.rss) && c.used > 0) {
          // A weight w is a variance of sigma^2/w; an entry of weight 0 carries no information.
          double sum = 0, logWeights = 0;
          int64_t counted = 0;
          for (int64_t t = range.start; t <= range.end; ++t) {
            if (!range.InSample(t) || IsMissing(final[t])) continue;
            const double v = c.variances != nullptr ? c.variances[t] : 1.0;
            const double w = c.weights != nullptr ? c.weights[t] : 1.0;
            if (w == 0) continue;
            sum += w * final[t] * final[t] / v;
            logWeights += std::log(w);
            ++counted;
          }
          const double n = double(counted);
          logL = -n / 2 * (std::log(sum / n) + 1 + 2 * kHalfLogTwoPi) + c.logTerms + 0.5 * logWeights;
          if (!IsValidNumber(logL)) logL = missing;
        }
  }

  // The record, with robust errors and the J statistic where asked for.
  void Record() {
    r.KindFlags = kRegHasRange;
    r.Range = range;
    r.Range.spread = c.variances;
    r.Range.weights = const_cast<double*>(c.weights);
    r.LogL = logL;
    r.Dependent = dependent;
    r.NReg = r.Entries = n;
    r.Rank = fit.rank;
    r.NFree = n + 1;
    // Parameters the fit does not determine (fixed by an equality, absent from the formula)
    // take no degree of freedom.
    r.DFCorrection = CountOption(kNllsOptDfc, "DFC") - (gauss && IsValidNumber(fit.rss) ? n - fit.freeRank : 0);
    const bool userWeights = OptionGiven(kNllsOptWma) || OptionGiven(kNllsOptIwm);
    r.StatisticType = update == kWeightsFixed && !robust.given && !userWeights ? 1 : 2;
    r.HaveCovariance = int16_t(gauss && IsValidNumber(fit.rss));
    // The coefficients and their covariance are kept with the last regression, so that
    // SUMMARIZE and TEST can work on functions of the estimates.
    if (r.HaveCovariance) r.KindFlags |= kRegHasArrays | kRegRestrictable;
    r.LeastSquares = 0;
    std::copy(fit.xxinv, fit.xxinv + PackedSize(n), r.CrossProducts);
    // The fit ran on residuals concentrated by exp(-T/N); the report's residual variance is
    // of the unconcentrated ones, so the inverse cross products take the factor's square back.
    // Without it a constant variance would change the standard errors.
    const bool concentrated = c.jacobian != nullptr || c.variance != nullptr || c.variances != nullptr;
    if (concentrated && r.StatisticType == 1 && r.HaveCovariance && c.used > 0) {
      const double back = std::exp(-2 * c.logTerms / double(c.used));
      for (long i = 0; i < PackedSize(n); ++i) r.CrossProducts[i] *= back;
    }
    r.Extractor = LinearExtractorOver(range);
    r.Extractor.count = n;
    r.Extractor.data = fit.derivatives;
    r.NObs = fit.nobs;
    r.RSS = fit.rss;
    r.FuncVal = fit.rss;
    if (robust.given && r.HaveCovariance && instruments) {
      gmm.RobustSetup(r.CrossProducts);
      ComputeIVRobustCovariance(r.CrossProducts, fit.resid, &r.Extractor, range, &gmm, FALSE);
      r.CovarianceNote = 1;
    } else if (robust.given && r.HaveCovariance) {
      ScoreRobustCovariance(&r, robust, r.CrossProducts, n, fit.resid, range);
    }
    if (instruments && IsValidNumber(fit.rss)) {
      // q = u'Z W Z'u at the estimates: the objective, and the J statistic's raw value.
      r.UZWZU = ComputeIVObjective(fit.resid, &range, &gmm);
      r.JStat = r.UZWZU;
      r.JDegrees = double(std::max<int64_t>(fit.weightRank - fit.rank, 0));
      r.JForm = r.StatisticType == 1 ? -2 : -1;
      r.FuncVal = r.UZWZU;
      // With robust errors the J statistic can be made robust (STA) or kept with the
      // significance its non-optimal weight matrix gives it (DIS).
      if (robust.given && r.HaveCovariance && OptionGiven(kNllsOptJro)) {
        if (OptionInteger(kNllsOptJro) == 1) {
          r.JStat = gmm.RobustJStatistic();
          r.JForm = 1;
        } else {
          r.JSignif = gmm.JRobustSignif(r.UZWZU);
          r.JForm = 2;
        }
      }
    }
  }

  // The report and the results; a fit that did not converge says so even when the
  // report is not shown.
  void End() {
    RegressionEnding ending;
    ending.print = OptionInteger(kNllsOptPri) == 1 && lastMethod != kStageEvaluate ? TRUE : FALSE;
    ending.title = OptionText(kNllsOptTit);
    ending.model = Heading(instruments, update);
    ending.method = OptimiserMethodName(nl.method);
    ending.optimiser = &nl;
    ending.sayUnconverged = true;
    ending.binding = &c.parms;
    ending.covarianceNote = true;
    // A formula that is its own residual under instruments has no fit to show.
    ending.statistics = dependent == nullptr && instruments
                            ? kStatsObservations | kStatsSums | kStatsJ
                            : kLeastSquaresRows | kStatsLogL | kStatsJ;
    ending.residuals = final;
    ending.dependent = c.dependent;
    // The function value least squares reports is its sum of squares.
    if (!instruments) ending.rows = [](REGOUT&, REGRESSIONINFO& record) { record.FuncVal = record.RSS; };
    ending.printCovariance = OptionInteger(kNllsOptVcv) == 1 ? TRUE : FALSE;
    ending.results = kRegVarBeta | kRegVarFit | kRegVarObs | kRegVarStdErrs | kRegVarSave;
    EndRegression(&r, ending);
  }

  void Results() {
    SetResultNumber("%FUNCVAL", r.FuncVal);
    if (instruments) {
      SetResultNumber("%UZWZU", r.UZWZU);
      const long L = gmm.nInstruments;
      std::vector<double> w(size_t(L * L));
      for (long i = 0; i < L; ++i) {
        for (long j = 0; j < L; ++j) w[size_t(j * L + i)] = gmm.wMatrix[i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i];
      }
      SetResultMatrixCopy("%WMATRIX", L, L, w.data(), L * L);
    }
    if (gauss) WriteDerivatives(kNllsOptDer, fit.derivatives, n, range);
    RegressionSaveResiduals(&r, residSeries, final, range);
    WriteCoefficientSeries(coefficientSeries, r.Coefficients, n);
    frml->SetResiduals(final, range);
    frml->variance = r.SEESQ;
  }
};

}  // namespace

void NllsInstruction() {
  NllsRun run;
  run.frml = OptionObject<FRML>(kNllsOptFrm);
  if (run.frml == nullptr) error(msg::kRequires, "NLLS", "FRML");
  run.instruments = OptionInteger(kNllsOptIns) == 1;
  if (run.instruments && NumberInstruments == 0) error(msg::kNoInstruments);
  run.Sample();
  run.Outputs();
  run.settings = ReadSettings();
  run.constrained = run.c.parms.nconstraints > 0;
  run.update = run.instruments ? UpdateMode() : int(kWeightsFixed);
  run.Fit();
  run.lastMethod = run.settings.stages[run.settings.stageCount - 1].method;
  run.gauss = run.lastMethod == kStageGaussNewton;
  run.nl.method = StageMethodCode(run.lastMethod, run.constrained);
  run.Record();
  run.End();
  run.Results();
}

}  // namespace zota
