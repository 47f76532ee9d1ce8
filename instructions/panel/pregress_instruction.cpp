// PREGRESS: one linear equation on panel data by fixed effects, random effects, first
// differences, cross-individual SUR, between or pooled least squares, all but SUR with
// instruments if asked. The handler reads the variables and the panel layout, runs the
// method from the dispatch table, then reports, saves the last regression and writes the
// residual, coefficient and effect series. Every refusal comes before anything is written.
#include "instructions/panel/pregress_instruction.h"

#include <cstring>

#include "base/dateinfo.h"
#include "base/memory.h"
#include "base/messages.h"
#include "estimators/panel/panel_groupings.h"
#include "estimators/panel/panel_regression.h"
#include "estimators/panel/panel_statistics.h"
#include "estimators/sample_size.h"
#include "estimators/work_arrays.h"
#include "instructions/panel/pregress_random.h"
#include "instructions/regression/regression_unravel.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/regression/residual_series.h"
#include "instructions/transforms/transform_support.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/equation.h"
#include "language/workspace/frml.h"
#include "language/workspace/instrument_list.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/optimisers/cross_products.h"
#include "reports/regression_ending.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"

namespace zota {

namespace {

// What a method leaves for the report beyond the panel state.
struct PANELRUN {
  PREGRESSINFO* info;
  RANGE* range;
  int32_t effects;
  const char* varianceLabel = "";  // second heading line
  PANELEXTRAS extras;              // the likelihood and the components' lines
};

using PanelMethodFn = void (*)(PANELRUN&);

void RunFixed(PANELRUN& run) {
  PREGRESSINFO& p = *run.info;
  p.FERE();
  p.FEREResiduals(p.residuals, p.coefficients, *run.range);
  p.RobustErrors(&p.transformedExtract);
}

void RunBetween(PANELRUN& run) {
  PREGRESSINFO& p = *run.info;
  p.Between(run.effects);
  p.BetweenRobustErrors(run.effects);
}

void RunPooled(PANELRUN& run) {
  PREGRESSINFO& p = *run.info;
  p.Pooled();
  p.RobustErrors(&p.extract);
}

void RunFirstDifference(PANELRUN& run) {
  PREGRESSINFO& p = *run.info;
  p.FirstDifference(PanelPreviousEntries(&p, *run.range));
  p.RobustErrors(&p.transformedExtract);
}

// ---- Random effects and cross-individual SUR: their estimators are wired in here. ----
// A method fills the fit (p.rank, p.rss, the record's inverse and coefficients through
// p.inverse and p.coefficients), p.residuals and p.dependentValues, p.absorbed and
// p.varianceParameters; random effects also p.states (effect estimates per variable, as the
// panel Kalman filter leaves them) for the IND and TIM series, the variance components,
// p.hausman and p.hausmanDf, and run.varianceLabel.
void RunRandom(PANELRUN& run) {
  PregressRandom(*run.info, *run.range, run.effects, &run.extras);
  run.varianceLabel = run.extras.varianceLabel;
}
void RunSUR(PANELRUN& run) { PregressCrossSUR(*run.info, *run.range, &run.extras); }
// ---- end of the random-effects and SUR entries ----

// The statistics block's rows: a panel fit shows no Durbin-Watson statistic.
constexpr long kFitRows = kStatsDepvar | kStatsObservations | kStatsSums | kStatsFit | kStatsLogL;
constexpr long kFitIVRows = kStatsDepvar | kStatsObservations | kStatsSums | kStatsFit | kStatsJ;

struct PANELMETHODROW {
  const char* label;
  const char* ivLabel;
  long stats;
  long ivStats;
  PanelMethodFn run;
  bool leastSquares;  // without instruments
};

// By METHOD: FIX, RAN, FD, SUR, BET, POO.
const PANELMETHODROW kMethods[] = {
    {"Fixed Effects", "Fixed Effects-IV", kFitRows, kFitIVRows, RunFixed, true},
    {"Random Effects", "Random Effects-IV", kFitRows, kFitIVRows, RunRandom, false},
    {"First Difference", "First Difference-IV", kFitRows, kFitIVRows, RunFirstDifference, true},
    {"Cross Individual SUR", "Cross Individual SUR", kLikelihoodRows | kStatsLogL,
     kLikelihoodRows | kStatsLogL, RunSUR, false},
    {"Between", "Between-IV", kLikelihoodRows | kStatsLogL, kLikelihoodRows | kStatsJ, RunBetween, false},
    {"Pooled Sample", "Pooled Sample-IV", kFitRows, kFitIVRows, RunPooled, true},
};

// Takes out of the sample every entry without a previous entry of its individual, or whose
// previous entry lacks a value of one of the variables.
void FirstDiffSample(RANGE* range, const long* previous, const VARLAG* table,
                     double* const* variables, long m) {
  if (range->smpl == nullptr) SampleMaskCreate(*range);
  for (int64_t t = range->start; t <= range->end; ++t) {
    if (!range->InSample(t)) continue;
    const long p = previous[t];
    bool usable = p >= 1;
    for (long j = 0; usable && j < m; ++j) {
      if (variables[j] == nullptr) continue;
      const SERIES* s = table[j].series;
      const int64_t at = p - table[j].lag;
      usable = at >= s->storageStart && at <= s->storageEnd && !IsMissing(variables[j][p]);
    }
    if (!usable) range->smpl[t] = 0;
  }
}

// Writes the effect of each entry's group: y's estimate less b'x's, missing where the entry
// has no group or its group no estimate.
void WriteEffects(SERIES* target, const PREGRESSINFO& p, const RANGE& range, bool periods) {
  double* out = PrepareWriting(target, range.start, range.end);
  if (out == nullptr) return;
  const long k = p.nRegressors, a = p.stateSize;
  const long offset = periods && p.effects == kEffectsBoth ? p.N : 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    PANELINFO& layout = const_cast<PREGRESSINFO&>(p);
    long g = periods ? (p.periodOf ? p.periodOf(long(t), &layout) : -1)
                     : p.individualOf(long(t), &layout);
    if (g < 0 || g >= (periods ? p.T : p.N)) {
      out[t] = missing;
      continue;
    }
    g += offset;
    double v = p.states[k * a + g];
    for (long j = 0; j < k && !IsMissing(v); ++j) v -= p.coefficients[j] * p.states[j * a + g];
    out[t] = v;
  }
}

// What the steps of one PREGRESS pass on to each other: the method, the variables, the
// sample and panel layout, the estimator's state and the record.
struct PregressRun {
  REGRESSIONINFO r;
  SERIES* residualSeries = nullptr;
  bool blocksByPeriod = false;
  bool ivFlag = false;
  int method = 0;
  int64_t dfc = 0;
  PANELMETHODROW row = {};
  int32_t effects = 0;
  EQUATION* equation = nullptr;
  SERIES* dependent = nullptr;
  long k = 0;
  VARLAG* table = nullptr;
  long m = 0;
  long nInstruments = 0;
  long* instrumentIndex = nullptr;
  RANGE range;
  bool calendarPanel = false;
  bool grouped = false;
  PREGRESSINFO p;
  double* clusters = nullptr;
  double** variables = nullptr;
  PANELRUN run = {};
  int64_t used = 0;

  // The method and effects, and the variable table: regressors, the dependent series, the
  // instruments not among them.
  void ReadModel();
  // The sample every variable covers; first differences drop each individual's first
  // period.
  void SetSample();
  // The panel layout: by GROUP, BLOCK or the panel calendar.
  void SetLayout();
  // The clusters and the variables' data, and the sample they leave.
  void ReadData();
  // The extractions, the group means and counts, and the instruments.
  void SetupState();
  // The long-run or clustered covariance settings, and the regressors' cross products.
  void SetupCovariance();
  // The entries in the sample now.
  int64_t SampleEntries() const;
  // A fit on fewer entries than the coefficients it estimates is refused (1948), as a
  // least-squares fit is anywhere: the generalised inverse would report a fit of zero
  // degrees of freedom that determines nothing.
  void RequireFitEntries() const;
  // The method, then the record from its state.
  void EstimateAndFill();
  // The report, the last regression and the output series.
  void ReportAndSave();
};

void PregressRun::ReadModel() {
  residualSeries = ParamSeries(4);
  blocksByPeriod = OptionInteger(kPregressOptOrg) == 2;
  ivFlag = OptionInteger(kPregressOptIns) == 1;
  if (ivFlag && NumberInstruments == 0) error(msg::kNoInstruments);
  method = int(OptionInteger(kPregressOptMet));
  row = kMethods[method - 1];
  effects = int32_t(OptionInteger(kPregressOptEff));
  dfc = CountOption(kPregressOptDfc, "DFC");

  // The variable table: regressors, the dependent series, the instruments not among them.
  equation = OptionObject<EQUATION>(kPregressOptEqu);
  if (equation == EQUATION::kNotGiven) equation = nullptr;
  SetupRegressionVariables(r, ParamSeries(1), equation, false,
                           long(OptionInteger(kPregressOptEnt)), "PREGRESS");
  dependent = r.Dependent;
  k = long(r.NReg);
  const long most = k + 1 + (ivFlag ? long(NumberInstruments) : 0);
  table = static_cast<VARLAG*>(EMemoryManager::AllocTemp(uint64_t(most), sizeof(VARLAG)));
  for (long i = 0; i < k; ++i) table[i] = r.Table[i];
  table[k] = VARLAG{dependent, 0};
  m = k + 1;
  nInstruments = ivFlag ? long(NumberInstruments) : 0;
  instrumentIndex = static_cast<long*>(
      EMemoryManager::AllocTemp(uint64_t(nInstruments > 0 ? nInstruments : 1), sizeof(long)));
  for (long i = 0; i < nInstruments; ++i) {
    const VARLAG z = InstrumentTable[i];
    long at = -1;
    for (long j = 0; j < m && at < 0; ++j)
      if (table[j].series == z.series && table[j].lag == z.lag) at = j;
    if (at < 0) table[at = m++] = z;
    instrumentIndex[i] = at;
  }
}

void PregressRun::SetSample() {
  const ParamEntries entries = ParamRange(2);
  range = RANGE(entries.start, entries.end);
  range.open = (range.start == kEntryNotGiven || range.end == kEntryNotGiven) ? 1 : 0;
  for (long j = 0; j < m; ++j) range.RefineFromSeriesLag(table[j].series, long(table[j].lag));
  range.Validate();
  range.SMPLSetFromFRML(OptionObject<int64_t>(kPregressOptSmp));
  for (long j = 0; j < m; ++j) range.SMPLRefineFromSeriesLag(table[j].series, long(table[j].lag));
  calendarPanel = BaseDate().panelForm == kPanelIndividuals && BaseDate().block > 0;
  grouped = OptionGiven(kPregressOptGro);
  if (method == kPanelFirstDifference && calendarPanel && !grouped &&
      !OptionGiven(kPregressOptBlo)) {
    // A lagged reference outside the individual is missing: each individual's first period
    // goes.
    for (long j = 0; j < m; ++j) {
      range.RefineFromSeriesLag(table[j].series, long(table[j].lag) + 1);
      range.SMPLRefineFromSeriesLag(table[j].series, long(table[j].lag) + 1);
    }
  }
  range.Validate();
}

void PregressRun::SetLayout() {
  if (grouped) {
    p.groupSeries =
        SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kPregressOptGro), kSmplDropMissing);
    if (OptionGiven(kPregressOptBy))
      p.crossGroupSeries =
          SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kPregressOptBy), kSmplDropMissing);
    range.Validate();
    PanelGroupStructInit(range, &p);
    if (p.crossGroupSeries != nullptr) PanelXGroupStructInit(range, &p);
  } else if (OptionGiven(kPregressOptBlo)) {
    const int64_t b = OptionInteger(kPregressOptBlo);
    if (b < 1) ArgumentOutOfRange("BLOCK", double(b), ">0");
    PanelBlockStructInit(&p, long(b), long((range.end - 1) / b + 1), blocksByPeriod ? FALSE : TRUE);
  } else if (calendarPanel) {
    const long b = long(BaseDate().block);
    PanelBlockStructInit(&p, b, long((range.end - 1) / b + 1), TRUE);
  } else {
    error(msg::kRequires, "PREGRESS", "BLOCK or GROUP or panel CALENDAR");
  }
  // A layout by a series alone has no periods, and a cross-individual SUR needs blocks.
  if (method == kPanelSUR && grouped)
    error(msg::kRequires, "PREGRESS(METHOD=SUR)", "BLOCK or panel CALENDAR");
  const bool needsPeriods = (method == kPanelFixed || method == kPanelRandom)
                                ? effects != kEffectsIndividual
                                : method == kPanelBetween && effects == kEffectsTime;
  if (needsPeriods && p.T == 0) error(msg::kRequires, "PREGRESS(EFFECTS)", "periods (BY)");
}

void PregressRun::ReadData() {
  clusters = nullptr;
  if (OptionGiven(kPregressOptClu))
    clusters = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kPregressOptClu),
                                      kSmplDropMissing);
  variables =
      static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(m), sizeof(double*)));
  for (long j = 0; j < m; ++j) variables[j] = LaggedData(table[j].series, table[j].lag);
  if (variables[k] == nullptr) error(msg::kSeriesDoesNotExist);
  if (method == kPanelFirstDifference) {
    // Differences never span two individuals, whatever the layout.
    FirstDiffSample(&range, PanelPreviousEntries(&p, range), table, variables, m);
  }
  range.Validate();
  if (ivFlag && nInstruments < k) error(msg::kTooFewInstruments, int(k), int(nInstruments));
}

void PregressRun::SetupState() {
  for (long i = 0; i < k; ++i) r.DataPointers[i] = variables[i];
  r.DependentData = variables[k];
  r.Extractor = LinearExtractorOver(range);
  r.Extractor.count = k;
  r.Extractor.data = r.DataPointers;
  p.extract = r.Extractor;
  p.extract.count = m;
  p.extract.data = variables;
  p.variables = variables;
  p.nRegressors = k;
  p.inverse = r.CrossProducts;
  p.coefficients = r.Coefficients;
  p.method = method;
  p.effects = effects;
  p.Setup(m, range);

  // Group means and counts of the dependent series; the balance flag.
  const long cells = p.N + p.T + 1;
  p.means = TempDoubles(cells);
  p.counts = TempDoubles(cells);
  p.fingerprints = TempDoubles(cells);
  PanelComputeMeans(variables[k], &p, range, FALSE);
  p.errorVariance = 1;

  // Instruments.
  if (ivFlag) {
    p.instrumental = TRUE;
    p.nInstruments = nInstruments;
    p.instrumentIndex = instrumentIndex;
    p.gmm.SetupBlocks(nInstruments, k);
  } else {
    p.gmm.SetupBlocks(k, k);
    p.gmm.instruments = r.Extractor;
  }
}

void PregressRun::SetupCovariance() {
  const double lagValue = NonNegativeOption(kPregressOptLag, 0, "LAGS");
  long userCount = 0;
  const double* userWeights = RegressionLagWeights(kPregressOptLwf, &userCount);
  // Lag pairs stay inside an individual of a block layout.
  const long periods = !grouped && p.blocksAreIndividuals ? p.blockLength : 0;
  r.Covariance[1].Setup(OptionGiven(kPregressOptLag) ? &lagValue : nullptr,
                        int(OptionInteger(kPregressOptLwi)), userWeights, userCount, nullptr,
                        clusters, range, periods);
  p.gmm.mcov = &r.Covariance[1];
  r.CovarianceNote = (OptionInteger(kPregressOptRob) == 1 || OptionGiven(kPregressOptLwi) ||
                      OptionGiven(kPregressOptLag) || clusters != nullptr)
                         ? 1
                         : 0;
  p.robust = r.CovarianceNote ? TRUE : FALSE;

  ComputeXX(p.rawXX, nullptr, r.Extractor, k, p.row, range, 0);
  std::memcpy(p.tolerance, p.rawXX, sizeof(double) * size_t(PackedSize(k)));
}

int64_t PregressRun::SampleEntries() const {
  int64_t n = 0;
  for (int64_t t = range.start; t <= range.end; ++t) n += range.InSample(t) ? 1 : 0;
  return n;
}

void PregressRun::RequireFitEntries() const {
  // Fixed effects and first differences take the constant out with the effects.
  long constants = 0;
  for (long j = 0; j < k; ++j) constants += variables[j] == nullptr ? 1 : 0;
  switch (method) {
    case kPanelFixed: RequireEntries(used, p.absorbed + k - constants); break;
    case kPanelFirstDifference: RequireEntries(used, k - constants); break;
    // One observation a group: the group means.
    case kPanelBetween: RequireEntries(p.groupsUsed, k); break;
    case kPanelRandom:
    case kPanelPooled: RequireEntries(used, k); break;
    default: break;  // cross-individual SUR counts its common window itself
  }
}

void PregressRun::EstimateAndFill() {
  run = PANELRUN{&p, &range, effects, "", {}};
  // Random effects estimate their variance components first, which would fail on too few
  // entries with a message that does not say why; the others count what their fit absorbed.
  used = SampleEntries();
  if (method == kPanelRandom) RequireFitEntries();
  row.run(run);
  // Counted after the method: cross-individual SUR trims every block to a common window.
  used = SampleEntries();
  if (method != kPanelRandom) RequireFitEntries();

  // The effect series read the coefficients of the regressors as estimated.
  p.coefficients = static_cast<double*>(
      std::memcpy(TempDoubles(k), r.Coefficients, sizeof(double) * size_t(k)));
  r.Rank = p.rank;
  r.RSS = p.rss;
  r.UZWZU = p.uzwzu;
  r.JStat = p.uzwzu;
  r.JDegrees = p.jDegrees;
  r.JForm = p.jForm;
  r.StatisticType = (method == kPanelRandom || method == kPanelSUR || r.CovarianceNote) ? 2 : 1;
  if (OptionInteger(kPregressOptUnr) == 1) RegressionUnravel(&r, 0);
  RegressorLabels(r.Table, long(r.NReg), r.Labels);
  r.KindFlags = kRegAllLinear;
  r.DFCorrection = dfc;
  r.SecondCorrection = p.rank + p.absorbed - k;
  // The between variance has one observation per group: its t statistics have as many
  // degrees of freedom as it does.
  if (method == kPanelBetween) r.SecondCorrection += used - p.groupsUsed;
  r.VarianceTreatment = 0;
  r.HaveCovariance = 1;
  r.LeastSquares = row.leastSquares && !ivFlag ? 1 : 0;
  // The within transformation takes out the constant: every estimated column is tested.
  if (method == kPanelFixed) r.FHasConstant = 0;
  // Differences take out a constant too (it differences to 0), and leave no intercept: the
  // F tests every estimated column against the uncentred sum of squares.
  if (method == kPanelFirstDifference) {
    r.FHasConstant = 0;
    r.FUncentred = 1;
  }
  r.NFree = p.rank + p.absorbed + p.varianceParameters;
  r.LogL = run.extras.logL;
  r.Range = range;
  r.NObs = used;
  if (method == kPanelBetween) r.SEESQ = r.SIGMASQ = p.variance;
}

void PregressRun::ReportAndSave() {
  RegressionEnding ending;
  ending.print = OptionInteger(kPregressOptPri) == 1 ? TRUE : FALSE;
  ending.title = OptionText(kPregressOptTit);
  ending.model = ivFlag ? row.ivLabel : row.label;
  ending.note = run.varianceLabel[0] != 0 ? run.varianceLabel : nullptr;
  ending.covarianceNote = true;
  ending.statistics = ivFlag ? row.ivStats : row.stats;
  ending.residuals = p.residuals;
  ending.dependent = p.dependentValues;
  ending.rows = [&](REGOUT& out, REGRESSIONINFO& record) {
    PregressReportComponents(out, run.extras);
    SetReserved("%NGROUP", double(p.N));
    out.HausmanStatistic(&record, p.hausman, p.hausmanDf);
  };
  ending.printCovariance = OptionInteger(kPregressOptVcv) == 1 ? TRUE : FALSE;
  EndRegression(&r, ending);
  EQUATION* define = OptionObject<EQUATION>(kPregressOptDef);
  if (define == EQUATION::kNotGiven) define = nullptr;
  if (define == nullptr) define = equation;
  if (define != nullptr) RegressionDefineEquation(&r, define, p.residuals);
  if (OptionGiven(kPregressOptFrm))
    RegressionSaveFormula(&r, OptionObject<FRML>(kPregressOptFrm));
  RegressionSaveResiduals(&r, residualSeries, p.residuals, range);
  RegressionSaveCoefficients(&r, ParamSeries(5));
  if ((method == kPanelFixed || method == kPanelRandom) && p.states != nullptr) {
    if (effects != kEffectsTime)
      if (auto* s = OptionObject<SERIES>(kPregressOptInd)) WriteEffects(s, p, range, false);
    if (effects != kEffectsIndividual)
      if (auto* s = OptionObject<SERIES>(kPregressOptTim)) WriteEffects(s, p, range, true);
  }
}

}  // namespace

void PRegressInstruction() {
  PregressRun steps;
  steps.ReadModel();
  steps.SetSample();
  steps.SetLayout();
  steps.ReadData();
  steps.SetupState();
  steps.SetupCovariance();
  steps.EstimateAndFill();
  steps.ReportAndSave();
}

}  // namespace zota
