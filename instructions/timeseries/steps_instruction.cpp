// STEPS: static (one-step-ahead) forecasts of a model over a range with their errors, each
// entry solved with the actual values of the lagged variables.
#include "base/messages.h"
#include "instructions/timeseries/forecast_family.h"
#include "instructions/timeseries/forecast_setup.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_walk.h"

namespace zota {

namespace {

// The ERRORS option: one series per equation, replacing RESULTS' second row.
void ErrorsOption(FORECAST& f) {
  auto* errors = OptionObject<MATRIX>(kStepsOptErr);
  if (errors == nullptr) return;
  void** handles = MatrixSeriesHandles(errors, long(f.count), 1);
  for (int64_t i = 0; i < f.count; ++i)
    f.work[i].output2 = OutputView(f, static_cast<SERIES*>(handles[i]), 0, false);
  BindSeriesData(f);
}

}  // namespace

void StepsInstruction() {
  FORECAST f;
  ForecastStart(f);
  const int64_t from = OptionGiven(kStepsOptFro) ? OptionInteger(kStepsOptFro) : ParamInteger(3, kEntryNotGiven);
  SetRange(f, "STEPS", kModelStatic, OptionInteger(kStepsOptSte), from, OptionInteger(kStepsOptTo), true);
  auto* model = OptionObject<MODEL>(kStepsOptMod);
  if (model == nullptr) LinearSuppCards(f, kStepsCardTemplate, kModelStatic, f.start);
  f.isStatic = TRUE;
  SolveSettings(f, kStepsOptIte, kStepsOptDam, kStepsOptCvc);
  GeneralSetup(f, model, true);
  StandardChecks(f);
  ForecastAnalyze(f, kModelStatic);
  f.LinearPointers(kModelStatic);
  // The static solution writes each entry's error into the shocks, where moving-average
  // terms of later entries read it.
  f.PrepareShocks();
  SolveModel(f);
  if (auto* results = OptionObject<MATRIX>(kStepsOptRes)) {
    f.resultSeries = MatrixSeriesHandles(results, 2, long(f.count));
    PrepareResults(f, kPrepPairs);
  }
  ErrorsOption(f);
  f.CopyResults();
  if (OptionInteger(kStepsOptPri) != 0 || OptionGiven(kStepsOptWin))
    Print(f, kPrintDates | kPrintActuals, OptionText(kStepsOptWin), OptionText(kStepsOptTit));
}

}  // namespace zota
