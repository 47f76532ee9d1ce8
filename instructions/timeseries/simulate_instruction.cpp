// SIMULATE: one path of a model solved dynamically over a range with multivariate normal
// shocks at every entry, their covariance given, factored, carried by the model, or built
// from the equations' own variances.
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
#include "numerics/random/stream.h"

namespace zota {

namespace {

// steps x n standard normals, entry by entry, each entry's vector through the factor; every
// column of the factor enters (columns a narrower FACTOR lacks are zero).
void DrawShocks(FORECAST& f) {
  const int64_t n = f.stochasticCount, steps = f.steps;
  if (n == 0 || steps <= 0) return;
  double* z = TempDoubles(long(steps * n));
  randomNormals(z, long(steps * n));
  for (int64_t d = 0; d < steps; ++d) {
    const double* zd = z + d * n;
    for (int64_t i = 0; i < n; ++i) {
      double shock = 0;
      for (int64_t k = 0; k < n; ++k) shock += f.factor[i + k * n] * zd[k];
      f.work[i].shocks[f.range.first + d] = shock;
    }
  }
}

}  // namespace

void SimulateInstruction() {
  FORECAST f;
  ForecastStart(f);
  const int64_t from =
      OptionGiven(kSimulateOptFro) ? OptionInteger(kSimulateOptFro) : ParamInteger(3, kEntryNotGiven);
  SetRange(f, "SIMULATE", kModelDynamic, OptionInteger(kSimulateOptSte), from, OptionInteger(kSimulateOptTo), true);
  auto* model = OptionObject<MODEL>(kSimulateOptMod);
  if (model == nullptr) LinearSuppCards(f, kResponseCardTemplate, kModelDynamic, f.start);
  f.isStatic = FALSE;
  f.trace = OptionInteger(kSimulateOptTra) != 0 ? TRUE : FALSE;
  SolveSettings(f, kSimulateOptIte, kSimulateOptDam, kSimulateOptCvc);
  GeneralSetup(f, model, true);
  StandardChecks(f);
  ForecastAnalyze(f, kModelDynamic);
  f.LinearPointers(kModelDynamic);
  f.PrepareShocks();
  MATRIX* cv = ParamObject<MATRIX>(4);
  if (cv == nullptr) cv = OptionObject<MATRIX>(kSimulateOptCv);
  FactorFromOptions(f, cv, OptionObject<MATRIX>(kSimulateOptFac), "FACTOR");
  DrawShocks(f);
  AccumulatorFromOption(f, OptionObject<MATRIX>(kSimulateOptAcc), "ACC");
  SolveModel(f);
  if (auto* results = OptionObject<MATRIX>(kSimulateOptRes)) {
    f.resultSeries = MatrixSeriesHandles(results, long(f.count), 1);
    PrepareResults(f, 0);
  }
  BindSeriesData(f);
  f.CopyResults();
  if (OptionInteger(kSimulateOptPri) != 0 || OptionGiven(kSimulateOptWin))
    Print(f, kPrintDates, OptionText(kSimulateOptWin), OptionText(kSimulateOptTit));
}

}  // namespace zota
