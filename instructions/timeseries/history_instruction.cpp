// HISTORY: the historical decomposition of a linear system over a range. The base is the
// dynamic forecast from the range's start without shocks; each further component is the
// path the model takes from one orthogonalised shock, the shocks being the equations'
// residuals turned by the inverse of a factor of their covariance. Base and components add
// up to the path the model makes from the residuals.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/dateinfo.h"
#include "base/memory.h"
#include "base/messages.h"
#include "estimators/work_arrays.h"
#include "instructions/timeseries/forecast_family.h"
#include "instructions/timeseries/forecast_setup.h"
#include "instructions/transforms/transform_support.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/series.h"
#include "language/workspace/series_walk.h"
#include "numerics/linalg/gauss_jordan.h"
#include "reports/regression_info.h"
#include "reports/report_show.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

struct Decomposition {
  int64_t n = 0, k = 0, first = 0, last = -1, length = 0;
  int64_t rank = 0;              // of the factor
  double* components = nullptr;  // (k + 1) x n x T: component, equation, entry
  double* factor = nullptr;      // k x k, column-major: F(l, c) the impact of shock c on l
  double* inverse = nullptr;
  EntryArray* residuals = nullptr;
  double* At(int64_t c, int64_t i) { return components + (c * n + i) * length; }
};

// The k x k factor and its generalised inverse: a singular covariance drops its null space.
void Factor(FORECAST& f, Decomposition& d) {
  MATRIX* cv = ParamObject<MATRIX>(4);
  if (cv == nullptr) cv = OptionObject<MATRIX>(kHistoryOptCv);
  FactorFromOptions(f, cv, OptionObject<MATRIX>(kHistoryOptFac), "FACTOR");
  const int64_t k = d.k;
  d.factor = TempDoubles(long(k * k));
  d.inverse = TempDoubles(long(k * k));
  // A factor of more columns than shocks keeps the first k: the shocks are the equations'.
  for (int64_t c = 0; c < std::min(k, f.shockColumns); ++c)
    for (int64_t l = 0; l < k; ++l) d.factor[l + c * k] = f.factor[l + c * k];
  std::copy(d.factor, d.factor + k * k, d.inverse);
  auto* order = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(k, 1)), sizeof(long)));
  d.rank = k - ginvGeneralized(d.inverse, long(k), order, TempDoubles(long(2 * k)), nullptr);
}

// The components add up to the data only when every entry's residuals lie in the span of
// the factor's columns (F G r = r): always so for a factor of their own covariance, not for
// any factor of lower rank. Such a factor is refused; one that spans them is warned of.
void CheckFactorSpan(const Decomposition& d) {
  if (d.rank >= d.k) return;
  const int64_t k = d.k;
  double* u = TempDoubles(long(k));
  for (int64_t t = d.first; t <= d.last; ++t) {
    double size = 0, off = 0;
    for (int64_t c = 0; c < k; ++c) {
      u[c] = 0;
      for (int64_t m = 0; m < k; ++m) {
        const double r = d.residuals[m].Has() ? d.residuals[m].At(t) : 0.0;
        if (!IsMissing(r)) u[c] += d.inverse[c + m * k] * r;
      }
    }
    for (int64_t l = 0; l < k; ++l) {
      const double r = d.residuals[l].Has() ? d.residuals[l].At(t) : 0.0;
      if (IsMissing(r)) continue;
      double back = 0;
      for (int64_t c = 0; c < k; ++c) back += d.factor[l + c * k] * u[c];
      size = std::max(size, std::fabs(r));
      off = std::max(off, std::fabs(back - r));
    }
    if (off > 1e-8 * size) {
      char date[128] = "";
      BaseDate().dateField(long(t), date, TRUE);
      const char* text = date;
      while (*text == ' ') ++text;
      error(msg::kHistoryFactorSpan, int(d.rank), int(k), text);
    }
  }
  warn(msg::kHistoryFactorRank, int(d.rank), int(k), int(k - d.rank));
}

// Each behavioural equation's residuals over the range; an equation without them counts
// as zero, with a warning.
void Residuals(FORECAST& f, Decomposition& d) {
  d.residuals = static_cast<EntryArray*>(EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(d.k, 1)), sizeof(EntryArray)));
  const RANGEINFO range{d.first, d.last};
  for (int64_t l = 0; l < d.k; ++l) {
    new (d.residuals + l) EntryArray();
    COMMONEQUATIONWORK& w = f.work[l];
    if (w.residuals == nullptr) {
      warn(msg::kEquationNoResiduals, w.name);
      continue;
    }
    SERIES::ExtendRange(w.residuals, range, "Using");
    d.residuals[l].values = reinterpret_cast<double*>(w.residuals->Data()) + w.residuals->storageStart;
    d.residuals[l].first = w.residuals->storageStart;
    d.residuals[l].last = w.residuals->storageEnd;
  }
  BindSeriesData(f);
}

// Shock c's path: u(t) = row c of F^-1 times the residuals, each equation's shock its
// impact times u(t). c = 0 (the base) solves without shocks.
void LoadShocks(FORECAST& f, Decomposition& d, int64_t c) {
  for (int64_t l = 0; l < d.k; ++l) f.work[l].shocks.Zero(d.first, d.last);
  if (c == 0) return;
  const int64_t k = d.k, col = c - 1;
  for (int64_t t = d.first; t <= d.last; ++t) {
    double u = 0;
    for (int64_t m = 0; m < k; ++m) {
      const double r = d.residuals[m].At(t);
      if (d.residuals[m].Has() && !IsMissing(r)) u += d.inverse[col + m * k] * r;
    }
    for (int64_t l = 0; l < k; ++l) f.work[l].shocks[t] = d.factor[l + col * k] * u;
  }
}

void WriteSeries(SERIES* s, const double* values, const Decomposition& d) {
  double* out = PrepareWriting(s, d.first, d.last);
  if (out != nullptr) std::copy(values, values + d.length, out + d.first);
}

// The base target of each equation: RES's first row, else (card form) the card's series,
// after which the components go in the series numbered on from it.
void WriteTargets(FORECAST& f, Decomposition& d, bool cardForm) {
  MATRIX* res = OptionObject<MATRIX>(kHistoryOptRes);
  void** resHandles = res != nullptr ? MatrixSeriesHandles(res, long(d.k + 1), long(d.n)) : nullptr;
  MATRIX* bas = OptionObject<MATRIX>(kHistoryOptBas);
  void** basHandles = bas != nullptr ? MatrixSeriesHandles(bas, long(d.n), 1) : nullptr;
  MATRIX* eff = OptionObject<MATRIX>(kHistoryOptEff);
  void** effHandles = eff != nullptr ? MatrixSeriesHandles(eff, long(d.n), long(d.k)) : nullptr;
  for (int64_t i = 0; i < d.n; ++i) {
    if (basHandles != nullptr) WriteSeries(static_cast<SERIES*>(basHandles[i]), d.At(0, i), d);
    for (int64_t c = 1; c <= d.k; ++c)
      if (effHandles != nullptr) WriteSeries(static_cast<SERIES*>(effHandles[i + (c - 1) * d.n]), d.At(c, i), d);
    if (resHandles != nullptr) {
      for (int64_t c = 0; c <= d.k; ++c)
        WriteSeries(static_cast<SERIES*>(resHandles[c + i * (d.k + 1)]), d.At(c, i), d);
    } else if (cardForm && f.work[i].target != nullptr) {
      const int64_t base = f.work[i].target->number;
      while (base > 0 && !SERIES::NumberValid(base + d.k)) SERIES::GenerateHandles(1, kTypeReal);
      for (int64_t c = 0; c <= d.k; ++c) WriteSeries(SERIES::GetHandle(base + c), d.At(c, i), d);
    }
  }
}

void Report(FORECAST& f, Decomposition& d) {
  WindowSetup(f, 2, kPrintDates | kPrintStochastic);
  SPREADREPORT* r = f.report;
  long row = 0;
  for (int64_t i = 0; i < d.n; ++i) {
    if (i > 0) ++row;
    const char* label = f.work[i].varLabel[0] != 0 ? f.work[i].varLabel : f.work[i].label;
    r->ReplaceCellF(row++, {0, kLastRowCol}, kModSpan | kModLeft, "Historical Decomposition for Series %s", label);
    r->ReplaceCell(SPRDCELL::Text(row, 0, "Entry", kModLeft));
    r->ReplaceCell(SPRDCELL::Text(row, 1, "Actual", kModRight));
    r->ReplaceCell(SPRDCELL::Text(row, 2, "Forecast", kModRight));
    for (int64_t c = 1; c <= d.k; ++c) r->ReplaceCell(SPRDCELL::Text(row, long(c + 2), f.work[c - 1].label, kModRight));
    const long top = ++row;
    const bool summed = std::find(f.accumulate.begin(), f.accumulate.end(), long(i)) != f.accumulate.end();
    double sum = 0;
    for (int64_t t = d.first; t <= d.last; ++t, ++row) {
      char date[128] = "";
      BaseDate().dateField(long(t), date, TRUE);
      const char* text = date;
      while (*text == ' ') ++text;
      r->ReplaceCell(SPRDCELL::Text(row, 0, text, kModLeft));
      const double actual = f.work[i].depValues.At(t);
      sum += actual;
      r->ReplaceCell(SPRDCELL::Real(row, 1, summed ? sum : actual, kModRight));
      for (int64_t c = 0; c <= d.k; ++c)
        r->ReplaceCell(SPRDCELL::Real(row, long(c + 2), d.At(c, i)[t - d.first], kModRight));
    }
    r->FloatingFormatRectFigure(top, row - 1, 1, long(d.k + 2), 10);
  }
  for (long c = 0; c <= long(d.k + 2); ++c) r->ColumnAutowidth(c);
  if (const char* title = OptionText(kHistoryOptTit)) r->SetTitle(title);
  ReportShow(r, OptionText(kHistoryOptWin));
}

}  // namespace

void HistoryInstruction() {
  FORECAST f;
  ForecastStart(f);
  FORECASTRANGE fitted;
  if (REGRESSIONINFO::HaveSaved() != 0 && (REGRESSIONINFO::Saved().KindFlags & kRegHasRange) != 0) {
    fitted = {REGRESSIONINFO::Saved().Range.start, REGRESSIONINFO::Saved().Range.end};
    f.defaultRange = &fitted;
  }
  const int64_t from = OptionGiven(kHistoryOptFro) ? OptionInteger(kHistoryOptFro) : ParamInteger(3, kEntryNotGiven);
  SetRange(f, "HISTORY", kModelHistory, OptionInteger(kHistoryOptSte), from, OptionInteger(kHistoryOptTo), true);
  auto* model = OptionObject<MODEL>(kHistoryOptMod);
  if (model == nullptr) LinearSuppCards(f, kResponseCardTemplate, kModelHistory, f.start);
  GeneralSetup(f, model, false);
  for (int64_t i = 0; i < f.count; ++i)
    if (f.work[i].kind == 1) error(msg::kNeedsLinearEquations, "HISTORY");
  StandardChecks(f);
  // The components go to their own targets, never through the engine's result views.
  for (int64_t i = 0; i < f.count; ++i) f.work[i].output = f.work[i].output2 = EntryArray{};
  ForecastAnalyze(f, kModelHistory);

  Decomposition d;
  d.n = f.count, d.k = f.stochasticCount, d.first = f.range.first, d.last = f.range.last;
  d.length = std::max<int64_t>(d.last - d.first + 1, 0);
  AccumulatorFromOption(f, OptionObject<MATRIX>(kHistoryOptAcc), "ACC");
  f.PrepareShocks();
  Factor(f, d);
  Residuals(f, d);
  CheckFactorSpan(d);
  LabelsFromOption(f, OptionObject<MATRIX>(kHistoryOptLab), f.shockColumns);
  VarLabelsFromOption(f, OptionObject<MATRIX>(kHistoryOptVar));

  d.components = TempDoubles(long((d.k + 1) * d.n * std::max<int64_t>(d.length, 1)));
  const bool add = OptionInteger(kHistoryOptAdd) != 0;
  for (int64_t c = 0; c <= d.k; ++c) {
    f.LinearBlocks(kModelDynamic);
    LoadShocks(f, d, c);
    f.LinearPointers(kModelDynamic);
    SolveModel(f);
    for (int64_t i = 0; i < d.n; ++i) {
      double* out = d.At(c, i);
      for (int64_t t = d.first; t <= d.last; ++t) out[t - d.first] = f.work[i].solution[t];
      if (c > 0 && !add)
        for (int64_t j = 0; j < d.length; ++j) out[j] -= d.At(0, i)[j];
    }
  }
  WriteTargets(f, d, model == nullptr);
  if (OptionInteger(kHistoryOptPri) != 0 || OptionGiven(kHistoryOptWin)) Report(f, d);
}

}  // namespace zota
