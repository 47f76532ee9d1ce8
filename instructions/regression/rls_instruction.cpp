// RLS: recursive least squares. The handler reads its arguments and the sample, runs the
// recursive fit into temporary arrays, and only then writes the histories, the report and
// the last regression, so a refused RLS leaves every output as it was.
#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/least_squares/recursive_fit.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/regression/residual_series.h"
#include "instructions/regression/variant_instructions.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/workspace/series_walk.h"
#include "numerics/statistics/rank.h"
#include "reports/regression_ending.h"
#include "reports/regression_report.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"

namespace zota {

namespace {

// A history array over the range, all missing until the fit writes it.
double* MissingArray(const RANGEINFO& range) {
  double* a = TempDoubles(long(range.end + 1));
  for (int64_t t = 0; t <= range.end; ++t) a[t] = missing;
  return a;
}

// A series option to be created: extended and given the values over the range.
void WriteHistory(SERIES* s, const double* values, const RANGEINFO& range) {
  if (s == nullptr || values == nullptr) return;
  if (s->elementType != kTypeReal) error(msg::kSeriesDoesNotExist);
  SERIES::ExtendRange(s, range, "Writing");
  if (s->definedStart == 0 || s->definedStart > range.start) s->definedStart = range.start;
  if (s->definedEnd < range.end) s->definedEnd = range.end;
  auto* d = reinterpret_cast<double*>(s->Data());
  for (int64_t t = range.start; t <= range.end; ++t) d[t] = values[t];
}

SERIES* SeriesOption(int slot) {
  return OptionGiven(slot) ? OptionObject<SERIES>(slot) : nullptr;
}

// What the steps of one RLS pass on to each other: the model, the sample and order, the
// recursive fit and its histories.
struct RlsRun {
  REGRESSIONINFO r;
  EQUATION* equation = nullptr;
  long k = 0;
  RANGE range;
  double* orderValues = nullptr;
  long* order = nullptr;
  long ranked = 0;
  RECURSIVEFIT fit;
  RECURSIVEHISTORY out;
  double* residuals = nullptr;
  MATRIX* cohVector = nullptr;
  MATRIX* sehVector = nullptr;
  SERIES* sigSeries = nullptr;
  SERIES* csuSeries = nullptr;
  SERIES* csqSeries = nullptr;
  SERIES* dfhSeries = nullptr;
  SERIES* likSeries = nullptr;

  // The regressors, the sample and the processing order: the ranked sample first (ties
  // in entry order), then the rest.
  void SetSample();
  // The recursive fit, into temporary arrays for the histories asked for, and the record.
  void Estimate();
  // The order and the histories written to their series.
  void WriteOutputs();
  // The report, the last regression and the residuals.
  void ReportAndSave();
};

void RlsRun::SetSample() {
  equation = OptionObject<EQUATION>(kRlsOptEqu);
  if (equation == EQUATION::kNotGiven) equation = nullptr;

  SetupRegressionVariables(r, ParamSeries(1), equation, OptionInteger(kRlsOptLas) == 1,
                           long(OptionInteger(kRlsOptEnt)), "RLS");
  k = long(r.NReg);

  // The sample.
  const ParamEntries entries = ParamRange(2);
  range = RANGE(entries.start, entries.end);
  SetupRegressionSample(range, r, OptionObject<int64_t>(kRlsOptSmp));
  if (OptionGiven(kRlsOptSpr))
    range.spread = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kRlsOptSpr),
                                          kSmplDropNonPositive);
  if (OptionGiven(kRlsOptWei))
    range.weights = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kRlsOptWei),
                                           kSmplDropNegative);
  orderValues = nullptr;
  if (OptionGiven(kRlsOptOrd))
    orderValues = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kRlsOptOrd),
                                         kSmplDropMissing);
  range.Validate();
  RequireRegressionEntries(range, k);

  SetupRegressionExtractor(r, range);

  // Processing order: the ranked sample first (ties in entry order), then the rest.
  const long positions = long(range.Count());
  order = nullptr;
  ranked = positions;
  if (orderValues != nullptr) {
    long valid = 0;
    double** sorted = DataRank(orderValues, range, TRUE, &ranked, &valid);
    order = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(positions + 1), sizeof(long)));
    for (long i = 0; i < positions; ++i) order[i] = long(sorted[i] - orderValues);
  }
}

void RlsRun::Estimate() {
  fit.x = &r.Extractor;
  fit.k = k;
  fit.y = r.DependentData;
  fit.range = &range;
  fit.order = order;
  const int64_t con = OptionInteger(kRlsOptCon);
  fit.startup = con > k ? long(con) : k;
  fit.discount = OptionReal(kRlsOptDis, 1);
  if (IsMissing(fit.discount) || !std::isfinite(fit.discount) || fit.discount <= 0)
    ArgumentOutOfRange("DISCOUNT", IsMissing(fit.discount) ? -1 : fit.discount, "above 0");
  fit.b = r.Coefficients;
  fit.P = r.CrossProducts;
  fit.xy = TempDoubles(k);
  fit.row = TempDoubles(k);
  fit.g = TempDoubles(k);
  fit.f = TempDoubles(long(range.end + 1));

  residuals = MissingArray(range);
  out.residuals = residuals;
  cohVector = OptionGiven(kRlsOptCoh) ? OptionObject<MATRIX>(kRlsOptCoh) : nullptr;
  sehVector = OptionGiven(kRlsOptSeh) ? OptionObject<MATRIX>(kRlsOptSeh) : nullptr;
  if (cohVector != nullptr) {
    out.coefficients = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(k + 1), sizeof(double*)));
    for (long i = 0; i < k; ++i) out.coefficients[i] = MissingArray(range);
  }
  if (sehVector != nullptr) {
    out.stdErrors = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(k + 1), sizeof(double*)));
    for (long i = 0; i < k; ++i) out.stdErrors[i] = MissingArray(range);
  }
  sigSeries = SeriesOption(kRlsOptSig);
  csuSeries = SeriesOption(kRlsOptCsu);
  csqSeries = SeriesOption(kRlsOptCsq);
  dfhSeries = SeriesOption(kRlsOptDfh);
  likSeries = SeriesOption(kRlsOptLik);
  if (sigSeries) out.sigma = MissingArray(range);
  if (csuSeries) out.cusum = MissingArray(range);
  if (csqSeries) out.cusumSquares = MissingArray(range);
  if (dfhSeries) out.degrees = MissingArray(range);
  if (likSeries) out.logLikelihood = MissingArray(range);
  RecursiveFit(&fit, out);

  RegressorLabels(r.Table, long(r.NReg), r.Labels);
  r.KindFlags = kRegAllLinear;
  r.StatisticType = 1;
  r.VarianceTreatment = 0;
  r.LeastSquares = 1;
  r.HaveCovariance = 1;
  r.DFCorrection = 0;
  r.SecondCorrection = 0;
  r.LogL = missing;
  r.NFree = k + 1;
  r.Rank = k;
  r.Range = range;
}

void RlsRun::WriteOutputs() {
  SERIES* indSeries = SeriesOption(kRlsOptInd);
  if (order != nullptr && indSeries != nullptr) {
    SERIES::ExtendRange(indSeries, range, "Writing");
    if (indSeries->definedStart == 0 || indSeries->definedStart > range.start)
      indSeries->definedStart = range.start;
    if (indSeries->definedEnd < range.end) indSeries->definedEnd = range.end;
    for (long i = 0; i < ranked; ++i) {
      if (indSeries->elementType == kTypeReal) {
        reinterpret_cast<double*>(indSeries->Data())[range.start + i] = double(order[i]);
      } else {
        reinterpret_cast<int64_t*>(indSeries->Data())[range.start + i] = order[i];
      }
    }
  }
  if (cohVector != nullptr) {
    auto** series = reinterpret_cast<SERIES**>(MatrixSeriesHandles(cohVector, k, 1));
    for (long i = 0; i < k; ++i) WriteHistory(series[i], out.coefficients[i], range);
  }
  if (sehVector != nullptr) {
    auto** series = reinterpret_cast<SERIES**>(MatrixSeriesHandles(sehVector, k, 1));
    for (long i = 0; i < k; ++i) WriteHistory(series[i], out.stdErrors[i], range);
  }
  WriteHistory(sigSeries, out.sigma, range);
  WriteHistory(csuSeries, out.cusum, range);
  WriteHistory(csqSeries, out.cusumSquares, range);
  WriteHistory(dfhSeries, out.degrees, range);
  WriteHistory(likSeries, out.logLikelihood, range);
}

void RlsRun::ReportAndSave() {
  RegressionEnding ending;
  ending.print = OptionInteger(kRlsOptPri) == 1 ? TRUE : FALSE;
  ending.title = OptionText(kRlsOptTit);
  ending.model = "Linear Regression";
  ending.method = "Recursive Least Squares";
  // The sums describe the full-sample fit: a start-up block without degrees of freedom
  // fits its entries exactly, so they enter with a zero residual rather than not at all,
  // and the dependent's mean and variance are those of every observation used.
  double* fitted = TempDoubles(long(range.end + 1));
  for (int64_t t = range.start; t <= range.end; ++t)
    fitted[t] = range.InSample(t) && IsMissing(residuals[t]) ? 0 : residuals[t];
  ending.residuals = fitted;
  ending.range = &range;
  // The residuals are already standardised by the spread: the sums must not scale again.
  RANGEINFO sums = range;
  sums.spread = nullptr;
  ending.sumsRange = &sums;
  // Every observation that entered counts, including a start-up block without residuals,
  // so the report shows the full-sample fit.
  // Durbin-Watson stays on the recursive residuals themselves, last in the block as usual.
  ending.statistics = (kLeastSquaresRows & ~kStatsDurbinWatson) | kStatsRecount | kStatsLogL;
  ending.rows = [this](REGOUT& out, REGRESSIONINFO& record) {
    out.DWStatistic(&record, residuals, range);
  };
  ending.printCovariance = OptionInteger(kRlsOptVcv) == 1 ? TRUE : FALSE;
  EndRegression(&r, ending);
  RegressionSaveResiduals(&r, ParamSeries(4), residuals, range);
}

}  // namespace

void RlsInstruction() {
  RlsRun run;
  run.SetSample();
  run.Estimate();
  run.WriteOutputs();
  run.ReportAndSave();
}

}  // namespace zota
