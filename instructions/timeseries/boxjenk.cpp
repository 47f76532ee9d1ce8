// BOXJENK: a seasonal ARIMA model by conditional least squares (the default) or exact
// maximum likelihood (MAXL). The handler reads the options into a settings record, works
// out the range and the differenced data, hands the model record to the fit, and reports.
#include "instructions/timeseries/boxjenk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "estimators/arima/arima_fit.h"
#include "estimators/work_arrays.h"
#include "instructions/limited/choice_support.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/regression/residual_series.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/equation_builder.h"
#include "language/workspace/frml.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_walk.h"
#include "numerics/statistics/moments.h"
#include "numerics/timeseries/filter.h"
#include "reports/regression_report.h"
#include "reports/regression_results.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// METHOD's choices in table order, and the front-end stage each runs.
constexpr int32_t kMethodStages[] = {kStageGaussNewton, kStageVariableMetric, kStageSimplex,
                                     kStageGenetic,     kStageAnnealing,      kStageGeneticAnnealing,
                                     kStageConjugateGradient, kBJInitialGuess, kStageEvaluate};

struct BJSETTINGS {
  std::vector<int64_t> ar, sar, ma, sma;
  int64_t d = 0, D = 0, span = 1;
  bool constant = false, demean = false, exactML = false;
  bool print = true, vcv = false, trace = false;
  int32_t method = kStageGaussNewton;
  int32_t pmethod = 0;  // 0: no preliminary method
  int64_t iters = 100, piters = 0;
  double temperature = 0;
};

int64_t Limit(int slot, int64_t fallback) {
  if (!OptionGiven(slot)) return fallback;
  return std::clamp<int64_t>(OptionInteger(slot), 0, 32767);
}

// An INTEGER n means lags 1..n; a VECTOR lists them.
std::vector<int64_t> Lags(int slot, const char* what) {
  std::vector<int64_t> lags;
  if (!OptionGiven(slot)) return lags;
  if (OptionType(slot) == kTypeInteger) {
    const int64_t n = OptionInteger(slot);
    if (n < 0) ArgumentOutOfRange(what, double(n), ">=0");
    for (int64_t k = 1; k <= n; ++k) lags.push_back(k);
    return lags;
  }
  auto* array = OptionObject<MATRIX>(slot);
  if (array == nullptr) error(msg::kArrayUnusable);
  if (array->data == nullptr) error(msg::kArrayNotDimensioned, array->name);
  const auto* values = static_cast<const int64_t*>(array->data);
  lags.assign(values, values + array->Size());
  return lags;
}

int64_t NonNegative(int slot, const char* what) {
  const int64_t v = OptionGiven(slot) ? OptionInteger(slot) : 0;
  if (v < 0) ArgumentOutOfRange(what, double(v), ">=0");
  return v;
}

BJSETTINGS ReadSettings() {
  BJSETTINGS s;
  // RegARIMA, transfer-function inputs and regressor cards are not available yet.
  if (OptionInteger(kBoxjenkOptGls) == 1 || OptionInteger(kBoxjenkOptReg) == 1 ||
      (OptionGiven(kBoxjenkOptOut) && OptionInteger(kBoxjenkOptOut) != 1) ||
      (OptionGiven(kBoxjenkOptInp) && OptionInteger(kBoxjenkOptInp) != 0)) {
    error(msg::kNotAvailable, "BOXJENK with GLS, OUT, REGRESSORS or INPUTS");
  }
  s.span = OptionGiven(kBoxjenkOptSpa) && OptionInteger(kBoxjenkOptSpa) > 0 ? OptionInteger(kBoxjenkOptSpa)
                                                                           : std::max<int64_t>(baseDate.periods, 1);
  s.ar = Lags(kBoxjenkOptAr, "AR");
  s.ma = Lags(kBoxjenkOptMa, "MA");
  s.sar = Lags(kBoxjenkOptSar, "SAR");
  s.sma = Lags(kBoxjenkOptSma, "SMA");
  for (auto* list : {&s.ar, &s.ma, &s.sar, &s.sma}) {
    for (int64_t lag : *list)
      if (lag < 0) ArgumentOutOfRange("lag", double(lag), ">=0");
  }
  for (int64_t& lag : s.sar) lag *= s.span;
  for (int64_t& lag : s.sma) lag *= s.span;
  s.d = NonNegative(kBoxjenkOptDif, "DIFFS");
  s.D = NonNegative(kBoxjenkOptSdi, "SDIFFS");
  s.constant = OptionInteger(kBoxjenkOptCon) == 1;
  s.demean = OptionInteger(kBoxjenkOptDem) == 1;
  s.exactML = OptionInteger(kBoxjenkOptMax) == 1;
  s.print = OptionInteger(kBoxjenkOptPri) == 1;
  s.vcv = OptionInteger(kBoxjenkOptVcv) == 1;
  s.trace = OptionInteger(kBoxjenkOptTra) == 1;
  s.method = kMethodStages[std::clamp<int64_t>(OptionInteger(kBoxjenkOptMet), 1, 9) - 1];
  if (OptionGiven(kBoxjenkOptPme)) s.pmethod = kMethodStages[std::clamp<int64_t>(OptionInteger(kBoxjenkOptPme), 1, 8) - 1];
  s.iters = Limit(kBoxjenkOptIte, 100);
  s.piters = Limit(kBoxjenkOptPit, 0);
  s.temperature = OptionReal(kBoxjenkOptT0, 0);
  if (IsMissing(s.temperature)) s.temperature = 0;
  return s;
}

bool HasHole(const RANGE& range) {
  if (range.smpl == nullptr) return false;
  for (int64_t t = range.start; t <= range.end; ++t)
    if (range.smpl[t] == 0) return true;
  return false;
}

// Trims the ends to entries the mask keeps, and drops a mask that keeps them all.
void TrimToMask(RANGE& range) {
  if (range.smpl == nullptr || range.end < range.start) return;
  while (range.start <= range.end && range.smpl[range.start] == 0) ++range.start;
  while (range.end >= range.start && range.smpl[range.end] == 0) --range.end;
  if (range.start > range.end) {
    range.start = range.end = kEntryEmpty;
    range.smpl = nullptr;
    return;
  }
  if (!HasHole(range)) range.smpl = nullptr;
}

// The estimation range with its conditioning lags; sets diffInModel when exact ML starts
// where the data cannot supply the differencing lags.
RANGE EstimationRange(SERIES* y, const BJSETTINGS& s, int64_t arSpan, bool* diffInModel) {
  const ParamEntries entries = ParamRange(2);
  const int64_t diffSpan = s.d + s.span * s.D;
  const int64_t cAR = s.exactML ? 0 : arSpan;
  const int64_t cD = (!s.exactML || entries.start == kEntryNotGiven) ? diffSpan : 0;
  RANGE range(entries.start, entries.end);
  range.open = int16_t(range.start == kEntryNotGiven || range.end == kEntryNotGiven);
  range.RefineFromSeriesLag(y, 0);
  range.RefineFromSeriesLag(y, long(cAR + cD));
  range.SMPLSetFromFRML(OptionObject<int64_t>(kBoxjenkOptSmp));
  range.SMPLRefineFromSeriesLag(y, 0);
  range.SMPLRefineFromSeriesLag(y, long(cAR + cD));
  TrimToMask(range);
  range.Validate();
  if (!s.exactML && HasHole(range)) error(msg::kCannotSkipEntries, "BOXJENK without MAXL");
  *diffInModel = false;
  if (cD != diffSpan) {
    if (range.smpl != nullptr) {
      *diffInModel = true;
    } else {
      RANGE probe = range;
      probe.SMPLRefineFromSeriesLag(y, long(diffSpan));
      *diffInModel = HasHole(probe) || probe.smpl != nullptr;
    }
  }
  return range;
}

void Label(REGLABEL& label, const char* stem, int64_t lag) {
  std::snprintf(label, sizeof label, "%s{%ld}", stem, long(lag));
}

// Labels and starting values in the coefficient layout.
void StartAndLabels(const BJSETTINGS& s, REGLABEL* labels, double* start) {
  long k = 0;
  if (s.constant) {
    std::snprintf(labels[k], sizeof labels[k], "CONSTANT");
    start[k++] = 0.1;
  }
  struct Block {
    const std::vector<int64_t>* lags;
    const char* stem;
    double total;
  };
  const Block blocks[] = {{&s.ar, "AR", 0.8}, {&s.sar, "SAR", 0.7}, {&s.ma, "MA", 0.3}, {&s.sma, "SMA", 0.2}};
  for (const Block& b : blocks) {
    for (int64_t lag : *b.lags) {
      Label(labels[k], b.stem, lag);
      start[k++] = b.total / double(b.lags->size());
    }
  }
  if (auto* ini = OptionObject<MATRIX>(kBoxjenkOptIni); ini != nullptr && ini->data != nullptr) {
    const long m = std::min<long>(long(ini->Size()), k);
    const auto* v = static_cast<const double*>(ini->data);
    std::copy(v, v + m, start);
  }
}

const char* DependentLine(char* buffer, size_t size, SERIES* y, const BJSETTINGS& s) {
  if (s.D != 0) {
    std::snprintf(buffer, size, "Dependent Variable %s, differenced %ld Regular/%ld Seasonal", y->name, long(s.d), long(s.D));
  } else if (s.d != 0) {
    std::snprintf(buffer, size, "Dependent Variable %s, differenced %ld times", y->name, long(s.d));
  } else {
    std::snprintf(buffer, size, "Dependent Variable %s", y->name);
  }
  return buffer;
}

void WriteDerivatives(const BJFIT& fit, long n, const RANGEINFO& range) {
  auto* der = OptionObject<MATRIX>(kBoxjenkOptDer);
  if (der == nullptr || n < 1) return;
  auto** series = reinterpret_cast<SERIES**>(MatrixSeriesHandles(der, n, 1));
  for (long i = 0; i < n; ++i) {
    double* d = ChoiceWrite(series[i], range);
    if (d == nullptr) continue;
    for (int64_t t = range.start; t <= range.end; ++t) d[t] = fit.derivatives[i][t];
  }
}

// The fitted model as a linear equation: the AR and differencing polynomial moved to the
// right-hand side on y, the constant (times the AR polynomial at 1), the MA terms on the
// moving-average marker. Terms of one series and lag merge.
EQUATION* WriteModelEquation(BJINFO& bj, const BJSETTINGS& s, SERIES* y, double mean) {
  bj.FormProducts();
  BJINFO::MultiplyFilters(&bj.arProduct, &bj.diffFilter, &bj.fullArProduct, false);
  EQUATIONEDIT edit;
  edit.Start(nullptr);
  const FILTERRECORD& full = bj.fullArProduct;
  for (int64_t k = 0; k < full.count; ++k) edit.Add(y, full.lags[k], -full.weights[k]);
  if (s.demean || s.constant) {
    const double v = s.demean ? mean : bj.coeffs[0];
    double c = v;
    for (int64_t k = 0; k < bj.arProduct.count; ++k) c += v * bj.arProduct.weights[k];
    edit.Add(nullptr, 0, c);
  }
  for (int64_t k = 0; k < bj.maProduct.count; ++k) edit.Add(movingAverage, bj.maProduct.lags[k], bj.maProduct.weights[k]);
  edit.dependent = y;
  EQUATION* define = OptionObject<EQUATION>(kBoxjenkOptDef);
  if (define == EQUATION::kNotGiven) define = nullptr;
  return edit.Dump(define, true);
}

// The mean part alone: the constant, for DEMEAN or CONSTANT.
void WriteMeanEquation(const BJINFO& bj, const BJSETTINGS& s, SERIES* y, double mean, double seesq) {
  EQUATION* mea = OptionObject<EQUATION>(kBoxjenkOptMea);
  if (mea == nullptr || mea == EQUATION::kNotGiven) return;
  EQUATIONEDIT edit;
  edit.Start(nullptr);
  if (s.demean || s.constant) edit.Add(nullptr, 0, s.demean ? mean : bj.coeffs[0]);
  edit.dependent = y;
  edit.Dump(mea, true);
  mea->identity = 0;
  mea->dependent = y;
  mea->variance = seesq;
  if (mea->formula != nullptr) {
    mea->formula->FromLinear(mea->count, mea->regressors, mea->Coefficients(), nullptr, nullptr);
    mea->formula->dependent = y;
  }
}

// The report, the result variables and the outputs.
void Finish(BJINFO& bj, BJFIT& fit, const BJSETTINGS& s, SERIES* y, REGLABEL* labels, double mean) {
  const long n = bj.nCoeffs;
  const bool evaluate = s.method == kStageEvaluate;
  const bool guess = s.method == kBJInitialGuess;
  const bool covariance = fit.haveCovariance && !evaluate && !guess;
  REGRESSIONINFO r;
  r.NReg = n;
  r.SetupBlocks(0);
  std::memcpy(r.Labels, labels, sizeof(REGLABEL) * size_t(n));
  std::copy(bj.coeffs, bj.coeffs + n, r.Coefficients);
  std::copy(fit.xxinv, fit.xxinv + PackedSize(n), r.CrossProducts);
  r.KindFlags = kRegHasRange | kRegHasArrays | (covariance ? kRegRestrictable : 0);
  r.Range = bj.range;
  r.Dependent = y;
  r.Entries = n;
  r.Rank = covariance ? fit.rank : n;
  r.NFree = n + (s.demean ? 1 : 0) + 1;
  r.DFCorrection = OptionInteger(kBoxjenkOptDfc);
  r.StatisticType = 1;
  r.HaveCovariance = int16_t(covariance);
  r.LogL = bj.exactML ? bj.logL : missing;
  r.Extractor = LinearExtractorOver(bj.range);
  r.Extractor.count = n;
  r.Extractor.data = fit.derivatives;

  NONLININFO& nl = fit.nl;
  const bool print = s.print && !evaluate;
  char method[64];
  const char* name = OptimiserMethodName(nl.method);
  if (guess) std::snprintf(method, sizeof method, "%s", name);
  else std::snprintf(method, sizeof method, bj.exactML ? "ML %s" : "LS %s", name);
  REGOUT out;
  out.Header(&r, print ? TRUE : FALSE, OptionText(kBoxjenkOptTit), "Box-Jenkins", method);
  char closing[kFinalMessageSize];
  const bool message = !guess && !evaluate && nl.FinalMessage(closing, sizeof closing);
  if (message) out.InsertMultiLine(closing);
  // A fit that did not converge says so even when the report is not shown.
  if (message && !print && nl.status != kStatusConverged) nl.Print(closing);
  char line[160];
  out.InsertMultiLine(DependentLine(line, sizeof line, y, s));
  const double* yData = RegressionLaggedData(y, 0);
  out.ComputeSums(&r, fit.resid, yData, bj.range);
  out.ObsStatistics(&r, bj.range, FALSE);
  out.FitStatistics(&r);
  out.LogLStatistic(&r);
  out.DWStatistic(&r, fit.resid, bj.range);
  out.QStatistic(&r, fit.resid, bj.range, bj.nArma);
  REGTABLEOUTPUT table;
  table.FromRecord(r);
  table.dependent = y;
  out.TableInsert(&table);
  out.Show();

  RegressionFinishUp(&r, s.vcv ? TRUE : FALSE,
                     kRegVarBeta | kRegVarFit | kRegVarObs | kRegVarStdErrs | kRegVarSave);
  NonlinFinishUp(&nl, nullptr);
  SetResultNumber("%FUNCVAL", bj.exactML ? bj.logL : r.RSS);
  SetResultNumber("%NARMA", double(bj.nArma));
  if (s.method == kStageGaussNewton) WriteDerivatives(fit, n, bj.range);
  RegressionSaveResiduals(&r, ParamSeries(4), fit.resid, bj.range);
  ChoiceWriteCoefficients(ParamSeries(5), r.Coefficients, n);
  EQUATION* written = WriteModelEquation(bj, s, y, mean);
  if (written != nullptr) {
    REGRESSIONINFO::SaveExpanded(written->count, written->regressors, written->Coefficients());
    if (written == OptionObject<EQUATION>(kBoxjenkOptDef)) {
      written->identity = 0;
      written->dependent = y;
      written->variance = r.SEESQ;
      written->SetResiduals(fit.resid, bj.range);
      if (written->formula != nullptr) {
        written->formula->FromLinear(written->count, written->regressors, written->Coefficients(), nullptr, nullptr);
        written->formula->dependent = y;
      }
    }
  }
  WriteMeanEquation(bj, s, y, mean, r.SEESQ);
}

}  // namespace

void BoxJenkInstruction() {
  SERIES* y = ParamSeries(1);
  if (y == nullptr) ArgumentMissing("BOXJENK", "series");
  const BJSETTINGS s = ReadSettings();
  SERIES* residSeries = ParamSeries(4);
  SERIES* coefficientSeries = ParamSeries(5);
  (void)residSeries;

  BJINFO bj;
  BJSHAPE shape;
  shape.arLags = s.ar.data(), shape.p = long(s.ar.size());
  shape.sarLags = s.sar.data(), shape.P = long(s.sar.size());
  shape.maLags = s.ma.data(), shape.q = long(s.ma.size());
  shape.smaLags = s.sma.data(), shape.Q = long(s.sma.size());
  shape.d = s.d, shape.D = s.D, shape.span = s.span;
  shape.constant = s.constant;
  bj.Layout(shape);
  const long n = bj.nCoeffs;
  ChoiceReserveCoefficients(coefficientSeries, n);

  bool diffInModel = false;
  RANGE range = EstimationRange(y, s, bj.arSpan, &diffInModel);
  bj.range = range;
  SERIES::ExtendRange(y, range, "Using");

  // The dependent data: differenced from the conditioning entries on, or y itself when the
  // state-space model carries the differencing.
  const int64_t first = range.start - (s.exactML ? 0 : bj.arSpan);
  bj.depData = TempDoubles(long(range.end - first + 1)) - first;
  double* yValues = RegressionLaggedData(y, 0);
  RANGEINFO over{first, range.end};
  if (diffInModel) {
    for (int64_t t = first; t <= range.end; ++t) bj.depData[t] = yValues[t];
  } else {
    FilterSeries(yValues, bj.depData, over, &bj.diffFilter, &baseDate);
  }
  double moments[2] = {0, 0};
  RANGEINFO sample = range;
  computeMoments(bj.depData, sample, 1, FALSE, moments);
  if (s.demean) {
    for (int64_t t = first; t <= range.end; ++t) bj.depData[t] -= moments[1];
  }
  bj.Prepare(s.exactML, diffInModel);

  auto* labels = static_cast<REGLABEL*>(EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), sizeof(REGLABEL)));
  std::vector<double> start(size_t(std::max(n, 1L)));
  StartAndLabels(s, labels, start.data());

  NONLINSETTINGS settings = baseNonlin;
  settings.trace = int16_t(s.trace);
  settings.subiterations = int16_t(Limit(kBoxjenkOptSub, 30));
  const double cvcrit = OptionReal(kBoxjenkOptCvc, missing);
  if (OptionGiven(kBoxjenkOptCvc) && !IsMissing(cvcrit)) settings.cvcrit = cvcrit;
  BJFIT fit;
  BJOptimiserSetup(bj, fit, settings, start.data());
  if (s.pmethod != 0 && s.piters > 0) BJRunMethod(bj, fit, s.pmethod, s.piters, s.temperature);
  BJRunMethod(bj, fit, s.method, s.iters, s.temperature);
  const bool gradient = s.method == kStageGaussNewton || s.method == kStageVariableMetric;
  BJFinish(bj, fit, gradient);
  Finish(bj, fit, s, y, labels, s.demean ? moments[1] : 0.0);
}

}  // namespace zota
