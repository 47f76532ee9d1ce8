// FORECAST: dynamic or static forecasts of a model or of equations on cards over a range,
// with optional shocks, accumulated equations, one-step errors and the standard errors of
// the dynamic forecasts from the orthogonalised responses.
#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "estimators/work_arrays.h"
#include "instructions/timeseries/forecast_family.h"
#include "instructions/timeseries/forecast_setup.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/range.h"
#include "language/workspace/series_walk.h"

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

// The standard error at horizon h is the root of the sum of the squared responses to each
// orthogonalised shock over horizons 1..h: one shocks-only solution per factor column.
void StandardErrors(FORECAST& f, MATRIX* stderrs) {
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
      out[first + k] = std::sqrt(total);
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
  if (auto* stderrs = OptionObject<MATRIX>(kForecastOptStd)) StandardErrors(f, stderrs);
}

}  // namespace zota
