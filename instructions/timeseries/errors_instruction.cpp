// ERRORS: the decomposition of a linear model's forecast-error variance: for each equation
// and horizon, the standard error of the forecast and the share of its variance due to
// each orthogonalised shock.
#include <cmath>
#include <vector>

#include "base/cformat.h"
#include "base/fmt.h"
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
#include "reports/report_show.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

// The responses to each shock: responses[k * count + i] is equation i's.
std::vector<EntryArray> Responses(FORECAST& f, bool showEach) {
  const int64_t n = f.stochasticCount;
  std::vector<EntryArray> responses(size_t(n * f.count));
  for (int64_t k = 0; k < n; ++k) {
    f.ApplyShockColumn(k);
    // The solution pointers are set up again for each shock, after its column is applied and
    // before solving.
    f.LinearPointers(kModelResponses);
    f.Solve();
    if (showEach) {
      fmtOutput("\nResponses to Shock in %s\n", f.work[k].label);
      WindowSetup(f, 0, 1);
      ToReport(f, 1);
      f.report->FloatingFormatRectFigure(0, kLastRowCol, 1, long(f.count), 11);
      for (long c = 0; c <= long(f.count); ++c) f.report->ColumnAutowidth(c);
      ReportShow(f.report, nullptr);
      // Cleared so that the later steps don't take this table for the decomposition's report: they
      // test f.report for null, and a new one is opened only on request.
      f.report = nullptr;
    }
    for (int64_t i = 0; i < f.count; ++i) responses[size_t(k * f.count + i)] = f.work[i].solution;
    // Fresh solution arrays for the next shock; these stay as its responses.
    f.LinearBlocks(kModelResponses);
  }
  return responses;
}

// Where the results go; a null member means that output was not requested. Handles in results are
// laid out by equation within shock, i + k * count.
struct Outputs {
  MATRIX* saved = nullptr;
  void** results = nullptr;
  void** stderrs = nullptr;
};

// One equation's decomposition: shares replace the responses, standard errors go to the
// card series, the STDERRS series and the equation's solution.
void Decompose(FORECAST& f, std::vector<EntryArray>& r, int64_t i, const Outputs& out) {
  const int64_t n = f.stochasticCount, first = f.range.first, last = f.range.last;
  COMMONEQUATIONWORK& w = f.work[i];
  EntryArray stderrs;
  if (out.stderrs != nullptr) stderrs = OutputView(f, static_cast<SERIES*>(out.stderrs[i]), 0, false);
  // One running sum of squares per shock, carried from horizon to horizon, so a share at step h
  // covers the shocks of steps up to h.
  std::vector<double> sums(size_t(n), 0.0);
  for (int64_t h = first; h <= last; ++h) {
    double v = 0;
    for (int64_t k = 0; k < n; ++k) {
      const double x = r[size_t(k * f.count + i)][h];
      // Responses of 3 and 4 at the first step give v = 25, a standard error of 5 and shares 0.36
      // and 0.64. If 0 and 12 follow, the sums are 9 and 160, v = 169 and the standard error is
      // 13.
      v += sums[size_t(k)] += x * x;
    }
    // The response at h is overwritten once it has been added to the sums, so this can run just
    // once per equation. With no variance at all, the shares are set to 0 to avoid dividing by
    // zero.
    for (int64_t k = 0; k < n; ++k) r[size_t(k * f.count + i)][h] = v != 0 ? sums[size_t(k)] / v : 0.0;
    const double se = std::sqrt(v);
    if (w.output.Has()) w.output[h] = se;
    if (stderrs.Has()) stderrs[h] = se;
    // ReportEquation reads the standard errors from here.
    w.solution[h] = se;
  }
  if (out.saved != nullptr) {
    // The saved matrix holds a matrix per equation, found by stepping elementSize bytes. Its
    // columns are shocks and its rows steps, stored column by column.
    auto* m = reinterpret_cast<MATRIX*>(static_cast<char*>(out.saved->data) + i * out.saved->elementSize);
    auto* d = static_cast<double*>(m->Write(long(f.steps), long(n)));
    for (int64_t k = 0; k < n; ++k)
      for (int64_t s = 0; s < f.steps; ++s) d[s + k * f.steps] = r[size_t(k * f.count + i)][first + s];
  }
  if (out.results != nullptr) {
    for (int64_t k = 0; k < n; ++k) {
      auto* series = static_cast<SERIES*>(out.results[i + k * f.count]);
      if (series == nullptr) continue;
      // The standard end is set to the last forecast entry if it has no value yet; an existing one
      // is kept.
      if (StandardEnd == kEntryNotGiven) StandardEndSet(last);
      EntryArray share = OutputView(f, series, 0, false);
      for (int64_t h = first; h <= last && share.Has(); ++h) share[h] = r[size_t(k * f.count + i)][h];
    }
  }
}

// Must follow Decompose for the same equation, since it expects shares in r and standard errors in
// the solution. Equations are stacked in one report through currentRow, with a blank row between
// them.
void ReportEquation(FORECAST& f, const std::vector<EntryArray>& r, int64_t i) {
  SPREADREPORT* rep = f.report;
  if (rep == nullptr) return;
  const int64_t n = f.stochasticCount;
  if (i > 0) ++rep->currentRow;
  rep->ReplaceCellF(rep->currentRow++, {0, kLastRowCol}, kModSpan | kModLeft,
                    "Decomposition of Variance for Series %s", f.work[i].dependent->name);
  long row = rep->currentRow;
  rep->ReplaceCell(SPRDCELL::Text(row, 0, "Step", kModLeft));
  rep->ReplaceCell(SPRDCELL::Text(row, 1, "Std Error", kModRight));
  for (int64_t k = 0; k < n; ++k) rep->ReplaceCell(SPRDCELL::Text(row, long(k + 2), f.work[k].label, kModRight));
  ++row;
  for (int64_t h = f.range.first; h <= f.range.last; ++h, ++row) {
    rep->ReplaceCell(SPRDCELL::Integer(row, 0, h, kModLeft));
    rep->ReplaceCell(SPRDCELL::Real(row, 1, f.work[i].solution[h], kModRight));
    for (int64_t k = 0; k < n; ++k)
      rep->ReplaceCell(SPRDCELL::Real(row, long(k + 2), 100.0 * r[size_t(k * f.count + i)][h], kModRight));
  }
  rep->currentRow = row;
}

void ShowReport(FORECAST& f) {
  SPREADREPORT* r = f.report;
  if (r == nullptr) return;
  CFORMAT percent;
  percent.FromPicture("###.###");
  // Columns 2 to n + 1 hold the percentages and get a fixed picture; the standard errors in column
  // 1 get their own format from their values.
  r->FloatingFormatRectSet(0, kLastRowCol, 2, long(f.stochasticCount + 1), percent);
  r->FloatingFormatRectFigure(0, kLastRowCol, 1, 1, 10);
  for (long c = 0; c <= long(f.stochasticCount + 1); ++c) r->ColumnAutowidth(c);
  if (const char* title = OptionText(kErrorsOptTit)) {
    r->SetTitle(title);
    r->titleFlag = 1;
  }
  ReportShow(r, OptionText(kErrorsOptWin));
}

}  // namespace

void ErrorsInstruction() {
  FORECAST f;
  ForecastStart(f);
  SetRange(f, "ERRORS", kModelFromEntryOne, OptionInteger(kErrorsOptSte), 1, kEntryNotGiven, true);
  auto* model = OptionObject<MODEL>(kErrorsOptMod);
  // Supplementary cards are read only when no MODEL option supplies the equations.
  if (model == nullptr) LinearSuppCards(f, kResponseCardTemplate, kModelFromEntryOne, f.start);
  GeneralSetup(f, model, true);
  if (f.modelKind != 0) error(msg::kNeedsLinearEquations, "ERRORS");
  StandardChecks(f);
  ForecastAnalyze(f, kModelResponses);
  f.PrepareShocks();
  MATRIX* cv = ParamObject<MATRIX>(3);
  // A covariance matrix given as parameter 3 takes precedence over the CV option.
  if (cv == nullptr) cv = OptionObject<MATRIX>(kErrorsOptCv);
  FactorFromOptions(f, cv, OptionObject<MATRIX>(kErrorsOptFac), "FACTOR");
  f.RequireShocks("ERRORS");
  const int64_t n = f.stochasticCount;
  LabelsFromOption(f, OptionObject<MATRIX>(kErrorsOptLab), f.shockColumns);
  VarLabelsFromOption(f, OptionObject<MATRIX>(kErrorsOptVar));
  Outputs out;
  if (auto* results = OptionObject<MATRIX>(kErrorsOptRes))
    out.results = MatrixSeriesHandles(results, long(f.count), long(n));
  AccumulatorFromOption(f, OptionObject<MATRIX>(kErrorsOptAcc), "ACC");
  // With a single shock the decomposition is trivially 100 percent, so it is printed only if CV
  // was given.
  const bool print = OptionInteger(kErrorsOptPri) != 0 && (n >= 2 || OptionGiven(kErrorsOptCv));
  // This must come before the window is opened below, because showing the responses replaces
  // f.report and then clears it.
  std::vector<EntryArray> responses = Responses(f, OptionInteger(kErrorsOptImp) != 0);
  // The outer matrix is sized here, one element per equation, before Decompose indexes into it.
  if ((out.saved = OptionObject<MATRIX>(kErrorsOptSav)) != nullptr) out.saved->Write(long(f.count), 1);
  if (auto* stderrs = OptionObject<MATRIX>(kErrorsOptStd))
    out.stderrs = MatrixSeriesHandles(stderrs, long(f.count), 1);
  if (print || OptionGiven(kErrorsOptWin)) WindowSetup(f, 1, kPrintStochastic | 1);
  for (int64_t i = 0; i < f.count; ++i) {
    Decompose(f, responses, i, out);
    ReportEquation(f, responses, i);
  }
  ShowReport(f);
}

}  // namespace zota
