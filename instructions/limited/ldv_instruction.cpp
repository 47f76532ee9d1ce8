// LDV: linear regressions with a limited dependent variable by maximum likelihood under
// normal errors (censored, truncated, interval, or plain). The fit runs in (b, h) =
// (beta / sigma, 1 / sigma), where the censored and truncated likelihoods are concave, and
// the results are reported in (beta, sigma) by the delta method.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/covariance/robust_covariance.h"
#include "estimators/limited_dependent/likelihood_model.h"
#include "estimators/limited_dependent/newton_fit.h"
#include "instructions/limited/censored_instructions.h"
#include "instructions/limited/limited_support.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/regression/residual_series.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/optimisers/quasi_newton.h"
#include "reports/regression_ending.h"
#include "reports/regression_report.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// n zeroed doubles from the instruction's temporary storage.
double* TempDoubles(long n) {
  // A count of zero or less still gets one element, so callers always receive storage that can be
  // cleared and addressed.
  const long count = n > 0 ? n : 1;
  auto* p = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(count), sizeof(double)));
  std::memset(p, 0, sizeof(double) * size_t(count));
  return p;
}

// Any code other than below or above falls to the two-sided wording, kLimitNone included, so
// callers rule out kLimitNone first.
const char* LimitSuffix(int32_t code) {
  switch (code) {
    case kLimitBelow:
      return "Below";
    case kLimitAbove:
      return "Above";
    default:
      return "Above and Below";
  }
}

// The robust (b, h) covariance: the per-observation scores (d l/d eta times the regressors,
// and d l/d h unless sigma is fixed) are the moments of the sandwich whose bread is v.
void RobustCovariance(ZMODELINFO* zm, double* v, RANGEINFO& range, MCOVINFO* mcov) {
  // k counts the regressors and n the estimated parameters, so n is k + 1 when sigma is estimated
  // and k when it is fixed.
  const long k = long(zm->nIndex), n = long(zm->nParams);
  const long span = long(range.end - range.start + 1);
  double** scores = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(double*)));
  // Each array is shifted back by range.start so it can be indexed by entry number: with a start
  // of 5, entry 5 lands in element 0.
  for (long j = 0; j < n; ++j) scores[j] = TempDoubles(span) - range.start;
  double* ones = TempDoubles(span) - range.start;
  double* x = zm->nl.rowWork;
  for (int64_t t = range.start; t <= range.end; ++t) {
    // Both arrays are filled before the sample test, so a skipped entry leaves a score of zero and
    // not an undefined one.
    ones[t] = 1;
    for (long j = 0; j < n; ++j) scores[j][t] = 0;
    if (!range.InSample(t) || !ExtractEntry(zm->extract, long(t), x)) continue;
    double eta = 0;
    for (long j = 0; j < k; ++j) eta += x[j] * zm->nl.coeffs[j];
    // The setup call for entry t comes before its gradient call and takes the same final
    // coefficients that formed eta.
    zm->setupFn(long(t), zm->nl.coeffs, zm);
    zm->weight = range.weights != nullptr ? range.weights[t] : 1.0;
    ZDERIVES d;
    zm->gradientFn(eta, zm->depData[t], zm, &d);
    // Chain rule through eta = x'b: with weight 2, d0 = 0.5 and x[j] = 3, the score for b[j] is 3.
    // The score for h has no regressor factor.
    for (long j = 0; j < k; ++j) scores[j][t] = zm->weight * d.d0 * x[j];
    if (!zm->sigmaFixed) scores[k][t] = zm->weight * d.d2;
  }
  GMMINFO gmm;
  gmm.SetupBlocks(n, n);
  // The scores stand in as instruments and the series of ones as the residual, so each moment,
  // residual times instrument, is just the score.
  gmm.instruments.count = n;
  gmm.instruments.data = scores;
  gmm.instruments.extractFunc = LinearExtract;
  gmm.instruments.smplFunc = zm->extract.smplFunc;
  gmm.instruments.smplData = zm->extract.smplData;
  gmm.instrumentSeries = scores;
  gmm.mcov = mcov;
  gmm.RobustSetup(v);
  ComputeLSRobustCovariance(v, ones, &gmm.instruments, range, &gmm);
}

// What the steps of one LDV pass on to each other: the model, the sample, the likelihood's
// state and the scale.
struct LdvRun {
  REGRESSIONINFO r;
  EQUATION* equation = nullptr;
  bool sigmaFixed = false;
  long k = 0;
  bool interval = false;
  int32_t truncation = 1;
  int32_t censoring = 1;
  double sigmaGiven = 1;
  long n = 0;
  RANGE range;
  double* clusters = nullptr;
  ZMODELINFO zm;
  // An alias into zm, so settings and coefficients written through nl are the ones ZModelNewton
  // works on. A copied run would keep referring to the source's state, so the run is used in
  // place.
  NONLININFO& nl = zm.nl;
  // h0 is the starting 1/sigma, or the fixed one when SIGMA is given; h below is the value after
  // the fit.
  double h0 = 1;
  double f = 0;
  double h = 1;

  // The regressors and sigma (a further coefficient unless fixed), and the limits' kinds.
  void ReadModel();
  // The sample, its weights and clusters.
  void SetSample();
  // The likelihood model's data, the output series made ready, and the labels.
  void SetupModel();
  // The Newton settings and the starting coefficients.
  void SetupOptimiser();
  // The limits, and the scale the iterations start from: 1/sigma, from the dependent
  // variable's variance unless SIGMA is given.
  void StartingScale();
  // The likelihood by Newton's method, the robust covariance, and the coefficients in
  // natural units.
  void Estimate();
  // The record, the report and the last regression.
  void ReportAndSave();
};

void LdvRun::ReadModel() {
  equation = OptionObject<EQUATION>(kLdvOptEqu);
  if (equation == EQUATION::kNotGiven) equation = nullptr;
  // sigma is a further coefficient unless it is fixed.
  sigmaFixed = OptionGiven(kLdvOptSig);
  // The last count reserves room for one coefficient beyond the regressors, which holds sigma when
  // it is estimated.
  SetupRegressionVariables(r, ParamSeries(1), equation, false, long(OptionInteger(kLdvOptEnt)),
                           "LDV", sigmaFixed ? 0 : 1, "depvar");
  k = long(r.NReg);

  interval = OptionInteger(kLdvOptInt) == 1;
  truncation = int32_t(OptionGiven(kLdvOptTru) ? OptionInteger(kLdvOptTru) : 1);
  censoring = int32_t(OptionGiven(kLdvOptCen) ? OptionInteger(kLdvOptCen) : 1);
  sigmaGiven = OptionReal(kLdvOptSig, 1);
  // Written as a negated test so that NaN is refused along with zero, negative and infinite
  // values. A missing value is shown as -1 in the message.
  if (sigmaFixed && !(sigmaGiven > 0 && std::isfinite(sigmaGiven)))
    ArgumentOutOfRange("SIGMA", IsMissing(sigmaGiven) ? -1 : sigmaGiven, "a positive value");
  // Three regressors give n = 4 with sigma estimated and 3 with it fixed; every later array and
  // packed matrix is sized from this.
  n = sigmaFixed ? k : k + 1;
}

void LdvRun::SetSample() {
  const ParamEntries entries = ParamRange(2);
  range = RANGE(entries.start, entries.end);
  SetupRegressionSample(range, r, OptionObject<int64_t>(kLdvOptSmp));
  if (OptionGiven(kLdvOptWei))
    range.weights =
        SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kLdvOptWei), kSmplDropNegative);
  clusters = nullptr;
  WarnClusterWithoutRobust(kLdvOptRob, kLdvOptClu);
  if (OptionGiven(kLdvOptClu))
    clusters = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kLdvOptClu), kSmplDropMissing);
  // Validation and the entry count wait until the weights and clusters are generated, since both
  // calls receive the range by address. The count is held against n, so an estimated sigma needs
  // its own entry.
  range.Validate();
  RequireRegressionEntries(range, n);
  // Refused before the fit, though the robust covariance reads it only after.
  NonNegativeOption(kLdvOptLag, 0, "LAGS");
}

void LdvRun::SetupModel() {
  zm.nIndex = k;
  zm.nParams = n;
  zm.truncation = truncation;
  zm.censoring = censoring;
  zm.sigmaFixed = sigmaFixed ? 1 : 0;
  zm.range = range;
  // The dependent data and the extractor are read from r just below, so this has to run first.
  SetupRegressionExtractor(r, range);
  zm.depData = r.DependentData;
  zm.extract = r.Extractor;

  SERIES* gre = OptionObject<SERIES>(kLdvOptGre);
  // When the option names a series, the fit's per-entry derivatives go straight into its storage;
  // otherwise they go to scratch space.
  zm.derivStore = SeriesForWriting(gre, range);
  if (zm.derivStore == nullptr) {
    // One more than range.end elements, so the scratch array is indexed by entry number without a
    // shift: an end of 100 needs 101.
    zm.derivStore = TempDoubles(long(range.end + 1));
    std::memset(zm.derivStore, 0, sizeof(double) * size_t(range.end + 1));
  }
  if (SERIES* p4 = ParamSeries(4); p4 != nullptr) SERIES::ExtendRange(p4, range, "Writing");

  RegressorLabels(r.Table, k, r.Labels);
  // Label k follows the regressors' labels 0 to k - 1, matching sigma's place in the coefficient
  // vector.
  if (!sigmaFixed) std::snprintf(r.Labels[k], kRegressorLabelBytes, "%s", "SIGMA");
}

void LdvRun::SetupOptimiser() {
  // The base settings are copied first so that the options read below override them.
  nl.CopySettings(baseNonlin);
  nl.trace = OptionInteger(kLdvOptTra) == 1 ? 1 : 0;
  nl.negated = 1;
  nl.iterLimit = OptionInteger(kLdvOptIte);
  const double cvc = OptionReal(kLdvOptCvc, missing);
  // A criterion that is absent or missing leaves the one copied from baseNonlin in force.
  if (OptionGiven(kLdvOptCvc) && !IsMissing(cvc)) nl.cvcrit = cvc;
  nl.subiterations = int16_t(OptionInteger(kLdvOptSub));
  nl.method = interval ? kMethodBHHH : kMethodNewtonRaphson;
  QNSetup(&nl, n, FALSE);
  nl.coeffs = TempDoubles(n);
  nl.prevCoeffs = TempDoubles(n);
  nl.change = TempDoubles(n);
  nl.direction = TempDoubles(n);
  nl.StartEstimation();
  for (long i = 0; i < n; ++i) nl.coeffs[i] = nl.prevCoeffs[i] = nl.change[i] = nl.direction[i] = 0;
  if (OptionGiven(kLdvOptIni)) {
    auto* ini = OptionObject<MATRIX>(kLdvOptIni);
    if (ini == nullptr) error(msg::kArrayUnusable);
    if (ini->data == nullptr) error(msg::kArrayNotDimensioned, ini->name);
    // A column count of zero is taken as one, so 3 rows and 0 columns hold 3 values.
    const long have = long(ini->rows * (ini->columns > 0 ? ini->columns : 1));
    const auto* v = static_cast<const double*>(ini->data);
    // Only regressor coefficients are taken: a short array leaves the rest at zero and surplus
    // values are ignored. The scale's element is filled in by StartingScale.
    for (long i = 0; i < k && i < have; ++i) nl.coeffs[i] = v[i];
  }
}

void LdvRun::StartingScale() {
  // The limits are generated without screening, so an entry with no limit on one side is not
  // dropped for that.
  zm.upperData = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kLdvOptUpp), kSmplNoScreen);
  zm.lowerData = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kLdvOptLow), kSmplNoScreen);
  if (!interval && truncation == kLimitNone) WarnBeyondCensoringLimits(zm);

  h0 = 1;
  if (sigmaFixed) {
    h0 = 1 / sigmaGiven;
  } else {
    double sw = 0, sy = 0;
    for (int64_t t = range.start; t <= range.end; ++t) {
      if (!range.InSample(t)) continue;
      const double w = range.weights != nullptr ? range.weights[t] : 1.0;
      sw += w;
      sy += w * zm.depData[t];
    }
    // Weighted mean and variance, both divided by the sum of weights. Values 0 and 4 with unit
    // weights give mean 2, variance 4 and h0 = 0.5.
    const double mean = sw > 0 ? sy / sw : 0;
    double ss = 0;
    for (int64_t t = range.start; t <= range.end; ++t) {
      if (!range.InSample(t)) continue;
      const double w = range.weights != nullptr ? range.weights[t] : 1.0;
      ss += w * (zm.depData[t] - mean) * (zm.depData[t] - mean);
    }
    const double variance = sw > 0 ? ss / sw : 0;
    // A constant dependent variable or an empty sum of weights gives variance 0, and h0 then stays
    // at 1 instead of becoming infinite.
    if (variance > 0 && std::isfinite(variance)) h0 = 1 / std::sqrt(variance);
    // Needs the coefficient array that SetupOptimiser allocated and zeroed, so this step must
    // follow it.
    nl.coeffs[k] = h0;
  }
  zm.hScale = h0;
}

void LdvRun::Estimate() {
  zm.setupFn = CensoredNormalSetup;
  // Interval takes precedence over truncation, and truncation over censoring. A model with no
  // limits also uses the censored functions.
  if (interval) {
    zm.logLikFn = IntervalNormal;
    zm.gradientFn = IntervalNormalGr;
  } else if (truncation == kLimitNone) {
    zm.logLikFn = CensoredNormal;
    zm.gradientFn = CensoredNormalGr;
  } else {
    zm.logLikFn = TruncatedNormal;
    zm.gradientFn = TruncatedNormalGr;
  }
  zm.calculateFn = ZModelCalculate;
  zm.objectiveFn = ZModelFunction;
  nl.objective = ZModelFunction;

  f = ZModelNewton(&zm);
  h = sigmaFixed ? h0 : nl.coeffs[k];
  zm.hScale = h;

  // The packed triangle of a symmetric matrix holds n(n + 1)/2 values, 10 for n = 4.
  std::memcpy(r.CrossProducts, nl.hinv, sizeof(double) * size_t(n * (n + 1) / 2));
  const bool robust = OptionInteger(kLdvOptRob) == 1;
  if (robust) {
    const double lagValue = OptionReal(kLdvOptLag, 0);
    const double dampValue = OptionReal(kLdvOptDam, 0);
    const double* userWeights = nullptr;
    long userCount = 0;
    if (OptionGiven(kLdvOptLwf)) {
      auto* v = OptionObject<MATRIX>(kLdvOptLwf);
      if (v == nullptr) error(msg::kArrayUnusable);
      if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
      // The vector may lie either way: a single row is counted by its columns, anything else by
      // its rows.
      userCount = long(v->rows == 1 ? v->columns : v->rows);
      userWeights = static_cast<const double*>(v->data);
    }
    // A null pointer tells the setup that the lag or damping option was not given, which differs
    // from an explicit zero.
    r.Covariance[1].Setup(OptionGiven(kLdvOptLag) ? &lagValue : nullptr,
                          int(OptionInteger(kLdvOptLwi)), userWeights, userCount,
                          OptionGiven(kLdvOptDam) ? &dampValue : nullptr, clusters, range, 0);
    // Reads the inverse matrix in r.CrossProducts as the bread and puts the sandwich in its place.
    // It must precede the conversion to natural units, because the scores are derivatives in (b,
    // h).
    RobustCovariance(&zm, r.CrossProducts, range, &r.Covariance[1]);
    r.CovarianceNote = 1;
  }
  std::memcpy(r.Coefficients, nl.coeffs, sizeof(double) * size_t(n));
  // Turns b into beta = b / h and h into sigma = 1 / h, with the covariance to match: b = 2 and h
  // = 0.5 give beta 4 and sigma 2.
  ScaledToNatural(r.Coefficients, r.CrossProducts, k, sigmaFixed, h, TempDoubles(n * n));
}

void LdvRun::ReportAndSave() {
  r.KindFlags = kRegHasRange | kRegHasArrays | kRegIndexModel | kRegLinearForm |
                kRegLeastSquares | kRegRestrictable;
  r.HaveCovariance = 1;
  r.LeastSquares = 0;
  r.StatisticType = 2;
  r.DFCorrection = 0;
  r.SecondCorrection = 0;
  r.FuncVal = -f;
  r.LogL = -f;
  // h is 1 / sigma, so this is sigma squared: h = 0.5 gives 4.
  r.SEESQ = 1 / (h * h);
  r.SIGMASQ = r.SEESQ;
  r.NFree = n;
  r.Rank = n;
  r.Range = range;

  char title[64];
  if (interval)
    std::snprintf(title, sizeof title, "%s", "ML-Interval Regression");
  else if (truncation == kLimitNone)
    std::snprintf(title, sizeof title, "%s",
                  censoring == kLimitNone ? "ML-Least Squares" : "ML-Censored ");
  else
    std::snprintf(title, sizeof title, "ML-Truncated %s", LimitSuffix(truncation));
  // Replaces the bare censored title set above with one that names the limited side.
  if (!interval && truncation == kLimitNone && censoring != kLimitNone)
    std::snprintf(title, sizeof title, "ML-Censored %s", LimitSuffix(censoring));

  RegressionEnding ending;
  ending.print = OptionInteger(kLdvOptPri) == 1 ? TRUE : FALSE;
  ending.title = OptionText(kLdvOptTit);
  ending.model = title;
  ending.method = "Newton-Raphson";
  ending.optimiser = &nl;
  ending.covarianceNote = true;
  ending.range = &range;
  ending.statistics = kLikelihoodRows | kStatsRecount | kStatsLogL;
  ending.printCovariance = OptionInteger(kLdvOptVcv) == 1 ? TRUE : FALSE;
  ending.results = kRegVarBeta | kRegVarObs | kRegVarStdErrs | kRegVarSave;
  EndRegression(&r, ending);
  SetResultNumber("%SEESQ", r.SEESQ);
  SetResultNumber("%SIGMASQ", r.SEESQ);
  SetResultNumber("%FUNCVAL", f);

  RegressionSaveCoefficients(&r, ParamSeries(5));
}

}  // namespace

void LdvInstruction() {
  // The order matters: the sample check needs n from the model, the model data needs the final
  // sample, and the starting scale needs both the dependent data and the coefficient array.
  LdvRun run;
  run.ReadModel();
  run.SetSample();
  run.SetupModel();
  run.SetupOptimiser();
  run.StartingScale();
  run.Estimate();
  run.ReportAndSave();
}

}  // namespace zota
