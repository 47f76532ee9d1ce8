// IMPULSE: the responses of a linear model's variables over steps 1..n to a shock at step 1,
// with no history, constant or exogenous data: one set per column of the covariance factor
// (or the one column asked for), or one set to shocks the user gives.
#include "base/messages.h"
#include "instructions/timeseries/forecast_family.h"
#include "instructions/timeseries/forecast_setup.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/range.h"
#include "language/workspace/series_walk.h"
#include "reports/report_show.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

struct ImpulsePaths {
  int64_t count = 1;   // paths to solve
  int64_t chosen = 0;  // the factor column of a single path
  bool given = false;  // shocks given: no factor
};

ImpulsePaths ChooseShocks(FORECAST& f) {
  ImpulsePaths paths;
  paths.given = ShockOptions(f, OptionObject<MATRIX>(kImpulseOptSho), OptionInteger(kImpulseOptInp) != 0,
                             OptionInteger(kImpulseOptPat) != 0, OptionObject<MATRIX>(kImpulseOptMat),
                             OptionInteger(kImpulseOptFro), true);
  f.LinearPointers(kModelResponses);
  // Given shocks, a MATRIX's too, make one set of responses: every path would solve the
  // same shocks.
  if (paths.given) return paths;
  MATRIX* cv = ParamObject<MATRIX>(4);
  if (cv == nullptr) cv = OptionObject<MATRIX>(kImpulseOptCv);
  FactorFromOptions(f, cv, OptionObject<MATRIX>(kImpulseOptFac), "FACTOR");
  f.RequireShocks("IMPULSE");
  const int64_t column = ParamInteger(3, 0) != 0 ? ParamInteger(3, 0) : OptionInteger(kImpulseOptCol);
  if (column != 0) {
    if (column < 1 || column > f.shockColumns)
      error(msg::kValueOutOfRange, "shock to parameter/COLUMN option", double(column), 1.0,
            double(f.shockColumns));
    paths.chosen = column - 1;
    f.shockColumns = 1;
  }
  paths.count = f.shockColumns;
  return paths;
}

// FLA's rows (shock, equation) by steps.
void Flatten(FORECAST& f, MATRIX* flat, int64_t p, int64_t paths) {
  if (flat == nullptr) return;
  const int64_t rows = f.count * paths;
  auto* d = static_cast<double*>(p == 0 ? flat->Write(long(rows), long(f.steps)) : flat->data);
  for (int64_t i = 0; i < f.count; ++i)
    for (int64_t s = 0; s < f.steps; ++s) d[p * f.count + i + s * rows] = f.work[i].solution[f.range.first + s];
}

void ReportPath(FORECAST& f, int64_t p, int64_t paths) {
  if (f.report == nullptr) return;
  if (paths > 1) {
    if (p > 0) ++f.report->currentRow;
    f.report->ReplaceCellF(f.report->currentRow++, {0, kLastRowCol}, kModSpan | kModLeft,
                           "Responses to Shock in %s", f.work[p].label);
  }
  ToReport(f, 1);
}

void ShowReport(FORECAST& f) {
  SPREADREPORT* r = f.report;
  if (r == nullptr) return;
  const char* title = OptionText(kImpulseOptTit) != nullptr ? OptionText(kImpulseOptTit) : OptionText(kImpulseOptWin);
  r->SetTitle(title != nullptr ? title : "");
  r->titleFlag = 0;
  r->FloatingFormatRectFigure(0, kLastRowCol, 1, long(f.count), 10);
  for (long c = 0; c <= long(f.count); ++c) r->ColumnAutowidth(c);
  ReportShow(r, OptionText(kImpulseOptWin));
}

}  // namespace

void ImpulseInstruction() {
  FORECAST f;
  ForecastStart(f);
  SetRange(f, "IMPULSE", kModelResponses, OptionInteger(kImpulseOptSte), 1, kEntryNotGiven, true);
  auto* model = OptionObject<MODEL>(kImpulseOptMod);
  if (model == nullptr) LinearSuppCards(f, kResponseCardTemplate, kModelResponses, f.start);
  GeneralSetup(f, model, true);
  if (f.modelKind != 0) error(msg::kNeedsLinearEquations, "IMPULSE");
  StandardChecks(f);
  ForecastAnalyze(f, kModelResponses);
  const ImpulsePaths paths = ChooseShocks(f);
  AccumulatorFromOption(f, OptionObject<MATRIX>(kImpulseOptAcc), "ACC");
  if (OptionInteger(kImpulseOptPri) != 0 || OptionGiven(kImpulseOptWin)) WindowSetup(f, 0, 1);
  auto* results = OptionObject<MATRIX>(kImpulseOptRes);
  if (results != nullptr) f.resultSeries = MatrixSeriesHandles(results, long(f.count), long(paths.count));
  LabelsFromOption(f, OptionObject<MATRIX>(kImpulseOptLab), f.shockColumns);
  VarLabelsFromOption(f, OptionObject<MATRIX>(kImpulseOptVar));
  auto* flat = OptionObject<MATRIX>(kImpulseOptFla);
  for (int64_t p = 0; p < paths.count; ++p) {
    if (!paths.given) f.ApplyShockColumn(paths.count == 1 ? paths.chosen : p);
    f.Solve();
    if (results != nullptr) {
      PrepareResults(f, kPrepClear);
      f.resultSeries += f.count;
    }
    if (results != nullptr || paths.count == 1) f.CopyResults();
    Flatten(f, flat, p, paths.count);
    ReportPath(f, p, paths.count);
  }
  ShowReport(f);
}

}  // namespace zota
