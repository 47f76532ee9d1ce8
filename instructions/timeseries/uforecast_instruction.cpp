// UFORECAST: forecasts of one linear equation (the named one or the last regression's),
// dynamic or static, with optional normal or bootstrapped shocks, forecast errors and the
// standard errors of the dynamic forecasts.
#include <cmath>

#include "base/messages.h"
#include "estimators/work_arrays.h"
#include "instructions/timeseries/forecast_family.h"
#include "instructions/timeseries/forecast_setup.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/equation.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "numerics/random/stream.h"

namespace zota {

namespace {

bool UsableResiduals(const SERIES* r) { return r != nullptr && r->Data() != nullptr && r->definedStart >= 1; }

// Shocks drawn with replacement from the residuals of the fitted range, or normal draws
// scaled by the equation's standard deviation; bootstrapping wins when both are asked.
void DrawShocks(FORECAST& f, COMMONEQUATIONWORK& w, bool bootstrap, bool simulate) {
  const int64_t n = f.steps;
  if (n <= 0 || w.isIdentity) return;
  if (bootstrap) {
    const SERIES* r = w.residuals;
    if (!UsableResiduals(r)) return;
    auto* drawn = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(long)));
    if (!randomIntegers(drawn, long(n), long(r->definedStart), long(r->definedEnd), TRUE)) return;
    const auto* d = reinterpret_cast<const double*>(r->Data());
    for (int64_t k = 0; k < n; ++k) w.shocks[f.range.first + k] = d[drawn[k]];
  } else if (simulate) {
    double* z = TempDoubles(long(n));
    randomNormals(z, long(n));
    const double sigma = IsMissing(w.variance) ? 0.0 : std::sqrt(w.variance);
    for (int64_t k = 0; k < n; ++k) w.shocks[f.range.first + k] = z[k] * sigma;
  }
}

// The responses to a one-standard-deviation shock at the first entry; the standard error
// at t is the root of their running sum of squares.
void StandardErrors(FORECAST& f, SERIES* target) {
  COMMONEQUATIONWORK& w = f.work[0];
  f.isStatic = FALSE;
  ForecastAnalyze(f, kModelResponses);
  f.VCVFactor(nullptr, 0, 0, nullptr, nullptr, 0, 0, nullptr);
  // The first solution's draws or errors must not act as later shocks.
  if (w.shocks.Has()) w.shocks.Zero(w.shocks.first, w.shocks.last);
  if (f.stochasticCount > 0) f.ApplyShockColumn(0);
  w.output = OutputView(f, target, 0, false);
  w.output2 = EntryArray{};
  f.LinearPointers(kModelResponses);
  f.Solve();
  double sum = 0;
  for (int64_t t = f.range.first; t <= f.range.last; ++t) {
    const double r = w.shocks.Has() ? w.solution[t] : 0.0;
    sum += r * r;
    if (w.output.Has()) w.output[t] = std::sqrt(sum);
  }
}

}  // namespace

void UForecastInstruction() {
  FORECAST f;
  ForecastStart(f);
  f.modelKind = 0;
  const bool isStatic = OptionInteger(kUforecastOptSta) != 0;
  const bool simulate = OptionInteger(kUforecastOptSim) != 0;
  const bool bootstrap = OptionInteger(kUforecastOptBoo) != 0;
  f.isStatic = isStatic ? TRUE : FALSE;
  auto* equation = OptionObject<EQUATION>(kUforecastOptEqu);
  if (equation == nullptr || equation == EQUATION::kNotGiven)
    equation = EQUATION::FromRegression(EQUATION::Create(kTemporary));
  const ParamEntries given = ParamRange(2);
  const int64_t start = OptionGiven(kUforecastOptFro) ? OptionInteger(kUforecastOptFro) : given.start;
  const int64_t end = OptionGiven(kUforecastOptTo) ? OptionInteger(kUforecastOptTo) : given.end;
  // In-sample runs default to the range the equation was fitted over.
  FORECASTRANGE fitted;
  if ((isStatic || simulate || bootstrap) && UsableResiduals(equation->residuals)) {
    fitted = {equation->residuals->definedStart, equation->residuals->definedEnd};
    f.defaultRange = &fitted;
  }
  SetRange(f, "UFORECAST", kModelDynamic, OptionInteger(kUforecastOptSte), start, end, false);
  ForecastAllocateWork(f, 1);
  COMMONEQUATIONWORK& w = f.work[0];
  LinearCopyEquation(w, equation);
  w.target = ParamSeries(1);
  w.output = OutputView(f, w.target, 0, false);
  w.output2 = OutputView(f, OptionObject<SERIES>(kUforecastOptErr), 0, false);
  w.vcvIndex = 0;
  StandardChecks(f);
  const int mode = isStatic ? kModelStatic : kModelDynamic;
  ForecastAnalyze(f, mode);
  f.LinearPointers(mode);
  f.PrepareShocks();
  DrawShocks(f, w, bootstrap, simulate);
  f.Solve();
  BindSeriesData(f);
  f.CopyResults();
  if (OptionInteger(kUforecastOptPri) != 0 || OptionGiven(kUforecastOptWin))
    Print(f, isStatic ? kPrintDates | kPrintActuals : kPrintDates, OptionText(kUforecastOptWin),
          OptionText(kUforecastOptTit));
  if (auto* stderrs = OptionObject<SERIES>(kUforecastOptStd)) StandardErrors(f, stderrs);
}

}  // namespace zota
