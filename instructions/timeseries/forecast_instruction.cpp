// FORECAST: dynamic or static forecasts of a model or of equations on cards over a range,
// with optional shocks, accumulated equations, one-step errors and the standard errors of
// the dynamic forecasts from the orthogonalised responses.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/dateinfo.h"

#include "base/messages.h"
#include "estimators/work_arrays.h"
#include "instructions/timeseries/forecast_family.h"
#include "instructions/timeseries/forecast_setup.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_walk.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// ERRORS: one series per equation, written only by static forecasts.
void ErrorsOption(FORECAST& f) {
  auto* errors = OptionObject<MATRIX>(kForecastOptErr);
  if (errors == nullptr || f.isStatic == FALSE) return;
  void** handles = MatrixSeriesHandles(errors, long(f.count), 1);
  for (int64_t i = 0; i < f.count; ++i)
    f.work[i].output2 = OutputView(f, static_cast<SERIES*>(handles[i]), 0, false);
  BindSeriesData(f);
}

// A linear model's series that no equation solves must have data wherever the forecasts
// read them: the first one to run out, by the entry it lacks, is named once, since every
// forecast from there on is NA.
void ExogenousCoverage(const FORECAST& f) {
  if (f.modelKind != 0) return;
  const SERIES* lacking = nullptr;
  int64_t at = 0;
  for (int64_t i = 0; i < f.count; ++i) {
    const COMMONEQUATIONWORK& w = f.work[i];
    for (int64_t k = 0; k < w.termCount; ++k) {
      if (w.termEquation[k] >= 0 || w.termKind[k] != kTermSeries || w.terms[k].series == nullptr) continue;
      const int64_t lag = w.terms[k].lag;
      for (int64_t t = f.range.first; t <= f.range.last && (lacking == nullptr || t < at); ++t)
        if (IsMissing(w.termValues[k].At(t - lag))) {
          lacking = w.terms[k].series;
          at = t;
          break;
        }
    }
  }
  if (lacking == nullptr) return;
  char date[128] = "";
  BaseDate().dateField(long(at), date, TRUE);
  const char* text = date;
  while (*text == ' ') ++text;
  warn(msg::kExogenousEnds, SeriesNameOf(lacking), text);
}

// Where each equation's forecast is NA, by step.
std::vector<char> MissingForecasts(const FORECAST& f) {
  const int64_t steps = std::max<int64_t>(f.steps, 0);
  std::vector<char> na(size_t(f.count * steps), 0);
  for (int64_t i = 0; i < f.count; ++i)
    for (int64_t k = 0; k < steps; ++k) {
      const COMMONEQUATIONWORK& w = f.work[i];
      const int64_t t = f.range.first + k;
      const double value = f.modelKind == 0 ? w.solution.At(t) : w.depValues.At(t);
      na[size_t(i * steps + k)] = IsMissing(value) ? 1 : 0;
    }
  return na;
}

// The standard error at horizon h is the root of the sum of the squared responses to each
// orthogonalised shock over horizons 1..h: one shocks-only solution per factor column.
void StandardErrors(FORECAST& f, MATRIX* stderrs, const std::vector<char>& forecastNA) {
  void** handles = MatrixSeriesHandles(stderrs, long(f.count), 1);
  // Responses are those of the linear form; a model of nonlinear formulas has none.
  if (f.modelKind != 0) error(msg::kNeedsLinearEquations, "FORECAST(STDERRS)");
  if (f.stochasticCount + f.identityCount > f.count) error(msg::kTooFewEquations);
  const int64_t n = f.count, steps = std::max<int64_t>(f.steps, 0), first = f.range.first;
  f.isStatic = FALSE;
  for (int64_t i = 0; i < n; ++i) f.work[i].output2 = EntryArray{};
  // Shocks of the forecast (given ones, or static errors) must not act in the responses.
  for (int64_t i = 0; i < n; ++i)
    if (f.work[i].shocks.Has()) f.work[i].shocks.Zero(f.work[i].shocks.first, f.work[i].shocks.last);
  f.PrepareShocks();
  ForecastAnalyze(f, kModelResponses);
  // The model's covariance, else the equations' own variances.
  FactorFromOptions(f, nullptr, nullptr, nullptr);
  f.RequireShocks("FORECAST(STDERRS)");
  double* sums = TempDoubles(long(std::max<int64_t>(n * steps, 1)));
  std::fill(sums, sums + n * steps, 0.0);
  for (int64_t c = 0; c < f.stochasticCount; ++c) {
    f.ApplyShockColumn(c);
    f.LinearPointers(kModelResponses);
    f.Solve();
    for (int64_t i = 0; i < n; ++i)
      for (int64_t k = 0; k < steps; ++k) {
        const double r = f.work[i].solution[first + k];
        sums[i * steps + k] += r * r;
      }
    // Fresh forecast arrays for the next shock.
    f.LinearBlocks(kModelResponses);
  }
  for (int64_t i = 0; i < n; ++i) {
    EntryArray out = OutputView(f, static_cast<SERIES*>(handles[i]), 0, false);
    if (!out.Has()) continue;
    double total = 0;
    for (int64_t k = 0; k < steps; ++k) {
      total += sums[i * steps + k];
      // No standard error for a forecast that is not there.
      out[first + k] = forecastNA[size_t(i * steps + k)] != 0 ? missing : std::sqrt(total);
    }
  }
}

}  // namespace

void ForecastInstruction() {
  FORECAST f;
  ForecastStart(f);
  const int64_t from =
      OptionGiven(kForecastOptFro) ? OptionInteger(kForecastOptFro) : ParamInteger(3, kEntryNotGiven);
  SetRange(f, "FORECAST", kModelDynamic, OptionInteger(kForecastOptSte), from, OptionInteger(kForecastOptTo), true);
  auto* model = OptionObject<MODEL>(kForecastOptMod);
  if (model == nullptr) LinearSuppCards(f, kForecastCardTemplate, kModelDynamic, f.start);
  f.trace = OptionInteger(kForecastOptTra) != 0 ? TRUE : FALSE;
  SolveSettings(f, kForecastOptIte, kForecastOptDam, kForecastOptCvc);
  GeneralSetup(f, model, true);
  StandardChecks(f);
  f.isStatic = OptionInteger(kForecastOptSta) != 0 ? TRUE : FALSE;
  const int mode = f.isStatic ? kModelStatic : kModelDynamic;
  ForecastAnalyze(f, mode);
  f.LinearPointers(mode);
  ShockOptions(f, OptionObject<MATRIX>(kForecastOptSho), OptionInteger(kForecastOptInp) != 0,
               OptionInteger(kForecastOptPat) != 0, OptionObject<MATRIX>(kForecastOptMat), 0, false);
  AccumulatorFromOption(f, OptionObject<MATRIX>(kForecastOptAcc), "ACC");
  SolveModel(f);
  ExogenousCoverage(f);
  const std::vector<char> forecastNA = MissingForecasts(f);
  // A negative skip would copy from before the forecasts: taken as none.
  f.skip = std::max<int64_t>(OptionInteger(kForecastOptSki), 0);
  if (auto* results = OptionObject<MATRIX>(kForecastOptRes)) {
    f.resultSeries = MatrixSeriesHandles(results, long(f.count), 1);
    PrepareResults(f, 0);
  }
  ErrorsOption(f);
  BindSeriesData(f);
  f.CopyResults();
  if (OptionInteger(kForecastOptPri) != 0 || OptionGiven(kForecastOptWin))
    Print(f, kPrintDates, OptionText(kForecastOptWin), OptionText(kForecastOptTit));
  if (auto* stderrs = OptionObject<MATRIX>(kForecastOptStd)) StandardErrors(f, stderrs, forecastNA);
}

}  // namespace zota
