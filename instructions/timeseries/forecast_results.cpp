// The forecast family's inputs and outputs around the solution: result series, the
// covariance and shock options, the cumulated equations, labels, and the report of solved
// values.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "estimators/work_arrays.h"
#include "instructions/timeseries/forecast_setup.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/supp_cards.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/string_object.h"
#include "reports/report_show.h"
#include "reports/spread_report.h"

namespace zota {

// Carries data between the user's series, matrices and cards and the per-equation work records of
// a forecast. Before the solution, shocks, covariance factors and accumulators are loaded from
// options; after it, result series are attached as views and the solved values can be laid out in
// a report. Views point straight into series storage, so they are bound again after a step that
// may move it. Report cells are written from the report's current row, which is why the report has
// to be created before it is filled.
void ClearSeries(SERIES* series) {
  if (series == nullptr) return;
  series->definedStart = series->definedEnd = 0;
  // Without real storage only the defined range is reset, since the missing value written below is
  // a double.
  if (series->Data() == nullptr || series->elementType != kTypeReal) return;
  auto* d = reinterpret_cast<double*>(series->Data());
  for (int64_t t = series->storageStart; t <= series->storageEnd; ++t) d[t] = missing;
}

// The view is indexed by forecast entries whatever the offset: with a range of 101 to 110 and an
// offset of 5, entry 101 of the view is entry 106 of the series. An empty view means there is
// nothing to write, so callers test for it or skip the output.
EntryArray OutputView(FORECAST& f, SERIES* series, int64_t offset, bool clear) {
  EntryArray a;
  if (series == nullptr || series == SeriesNotGiven()) return a;
  // Clearing comes before the range test, so old values go even when the range is empty.
  if (clear) ClearSeries(series);
  if (f.range.last < f.range.first) return a;
  const RANGEINFO shifted{f.range.first + offset, f.range.last + offset};
  auto* data = reinterpret_cast<double*>(SERIES::WriteCheck(series, shifted));
  if (data == nullptr) return a;
  a.values = data + shifted.start;
  a.first = f.range.first;
  a.last = f.range.last;
  return a;
}

void PrepareResults(FORECAST& f, int prep) {
  if (f.resultSeries == nullptr || f.count == 0) return;
  for (int64_t i = 0; i < f.count; ++i) {
    COMMONEQUATIONWORK& w = f.work[i];
    // Paired handles alternate, main then second, so equation 2 (counting from 0) uses handles 4
    // and 5 and the list must hold twice the equation count. Only the main series is ever cleared.
    if ((prep & kPrepPairs) != 0) {
      auto* main = static_cast<SERIES*>(f.resultSeries[2 * i]);
      auto* second = static_cast<SERIES*>(f.resultSeries[2 * i + 1]);
      w.output = OutputView(f, main, 0, (prep & kPrepClear) != 0);
      w.output2 = OutputView(f, second, 0, false);
    } else {
      w.output = OutputView(f, static_cast<SERIES*>(f.resultSeries[i]), 0, (prep & kPrepClear) != 0);
    }
  }
  // Writing may have moved storage that the solution's views read.
  BindSeriesData(f);
}

namespace {

const double* RealData(MATRIX* m) { return m != nullptr ? static_cast<const double*>(m->data) : nullptr; }

// A covariance as the factor reads it, packed by rows: a square RECTANGULAR matrix (what
// COMPUTE makes of ||1|1,1|0,0,2||) gives its lower triangle, as written; read as packed it
// would give other numbers.
const double* PackedCovariance(MATRIX* cv) {
  // Other shapes, and matrices that are not square, pass through untouched; their row and column
  // counts go to the factor step alongside.
  if (cv->shape != kShapeRectangular || cv->data == nullptr || cv->rows != cv->columns) return RealData(cv);
  const long n = long(cv->rows);
  const double* d = RealData(cv);
  double* packed = TempDoubles(n * (n + 1) / 2);
  // Row i starts after the i(i+1)/2 elements of the rows above, so element (2,1) lands at 3 + 1 =
  // 4. The source is stored by columns unless its transposed flag is set, which swaps the two
  // subscripts.
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) packed[i * (i + 1) / 2 + j] = cv->transposed != 0 ? d[j + i * n] : d[i + j * n];
  return packed;
}

}  // namespace

// The first source present wins: a ready factor, then the covariance passed in, then the model's
// own covariance. With none of these, the factor step is called with no matrix at all.
void FactorFromOptions(FORECAST& f, MATRIX* cv, MATRIX* factorOption, const char* factorName) {
  if (factorOption != nullptr) {
    f.VCVFactor(nullptr, 0, 0, nullptr, RealData(factorOption), factorOption->rows,
                factorOption->columns, factorName);
    return;
  }
  // Holds the name passed on as a C string, so it must outlive the call below.
  std::string shown;
  if (cv == nullptr && f.model != nullptr && f.model->covariance != nullptr) {
    cv = f.model->covariance;
    shown = std::string("of model ") + f.model->name;
  }
  if (cv != nullptr) {
    if (shown.empty()) shown = cv->name[0] != '\0' ? cv->name : "CV";
    f.VCVFactor(PackedCovariance(cv), cv->rows, cv->columns, shown.c_str(), nullptr, 0, 0, nullptr);
    return;
  }
  f.VCVFactor(nullptr, 0, 0, nullptr, nullptr, 0, 0, nullptr);
}

// Returns true only when shocks were actually supplied. With always set and no option given, the
// shock arrays are still prepared but the result is false. If several options are given, the order
// is input card, shock vector, paths, then matrix, and the rest are ignored.
bool ShockOptions(FORECAST& f, MATRIX* shocks, bool input, bool paths, MATRIX* matrix,
                  int64_t from, bool always) {
  const bool any = shocks != nullptr || input || paths || matrix != nullptr;
  if (!any && !always) return false;
  f.PrepareShocks();
  if (!any) return false;
  const int64_t n = f.stochasticCount, first = f.range.first;
  f.shockColumns = 1;
  if (input || shocks != nullptr) {
    const double* values = nullptr;
    if (input) {
      values = static_cast<const double*>(SuppCardStandard(kTypeReal, long(n), nullptr, FALSE));
    } else {
      if (shocks->data == nullptr) error(msg::kArrayNotDimensioned, shocks->name);
      const bool vector = (shocks->rows == n && (shocks->columns <= 1)) || (shocks->rows == 1 && shocks->columns == n);
      if (!vector) error(msg::kWrongDimensions, n, 1, shocks->rows, shocks->columns);
      values = RealData(shocks);
    }
    // These shocks hit the first forecast entry only; later steps keep what the preparation left.
    for (int64_t i = 0; i < n; ++i) f.work[i].shocks[first] = values[i];
    return true;
  }
  if (paths) {
    long listed = 0;
    auto** list = reinterpret_cast<SERIES**>(SuppCardList(kTypeSeriesReal, 0, &listed, FALSE));
    // A from of 0 means the paths are read at the forecast entries themselves. With a first entry
    // of 101 and a from of 81, the shock at 103 is read from entry 83.
    const int64_t sourceStart = from != 0 ? from : first;
    // Only stochastic equations take shocks; the rest keep their zeroed arrays.
    for (int64_t i = 0; i < std::min<int64_t>(listed, n); ++i) {
      SERIES* s = list[i];
      if (s == nullptr || s == SeriesNotGiven() || s->Data() == nullptr) continue;
      const auto* d = reinterpret_cast<const double*>(s->Data());
      for (int64_t k = 0; k < f.steps; ++k) {
        const int64_t e = sourceStart + k;
        // Entries outside the series' storage become missing rather than zero, so a path that is
        // too short is not taken for one without shocks.
        f.work[i].shocks[first + k] = e >= s->storageStart && e <= s->storageEnd ? d[e] : missing;
      }
    }
    return true;
  }
  if (matrix->data == nullptr) error(msg::kArrayNotDimensioned, matrix->name);
  if (matrix->columns < n) error(msg::kCountMismatch, "MATRIX", matrix->columns, "cols", n);
  const double* m = RealData(matrix);
  // Column i holds the path of equation i and row k the shock at step k. Surplus rows are ignored,
  // and with too few rows the later steps stay as prepared.
  for (int64_t i = 0; i < n; ++i)
    for (int64_t k = 0; k < std::min(f.steps, matrix->rows); ++k) f.work[i].shocks[first + k] = m[k + i * matrix->rows];
  f.shockColumns = matrix->columns;
  return true;
}

void AccumulatorFromOption(FORECAST& f, MATRIX* list, const char* name) {
  if (list == nullptr) return;
  if (list->data == nullptr) error(msg::kArrayNotDimensioned, name);
  f.SetupAccumulator(static_cast<const int64_t*>(list->data), list->Size());
}

namespace {

// Steps in bytes by the matrix's own element size, not by the size of the string type.
const char* StringAt(MATRIX* m, int64_t i) {
  return reinterpret_cast<const STRING*>(static_cast<const char*>(m->data) + i * m->elementSize)->text;
}

void CopyLabel(char* out, const char* text) {
  std::strncpy(out, text, kForecastLabelBytes - 1);
  // strncpy leaves no terminator when the text fills the space, so the last byte is set by hand.
  out[kForecastLabelBytes - 1] = '\0';
}

}  // namespace

void LabelsFromOption(FORECAST& f, MATRIX* labels, int64_t expected) {
  if (labels == nullptr) return;
  if (labels->data == nullptr) error(msg::kArrayNotDimensioned, labels->name);
  const bool vector = (labels->rows == expected && labels->columns <= 1) ||
                      (labels->rows == 1 && labels->columns == expected);
  if (!vector) error(msg::kWrongDimensions, expected, 1, labels->rows, labels->columns);
  // The option's length is checked against the expected count, but only stochastic equations
  // receive labels.
  const int64_t n = std::min(labels->Size(), f.stochasticCount);
  for (int64_t i = 0; i < n; ++i) CopyLabel(f.work[i].label, StringAt(labels, i));
}

// A short list is allowed: equations past its end, or all of them when there is no list, take the
// dependent series' name, or an empty label if they have none.
void VarLabelsFromOption(FORECAST& f, MATRIX* labels) {
  if (labels != nullptr && labels->data == nullptr) error(msg::kArrayNotDimensioned, labels->name);
  const int64_t n = labels != nullptr ? labels->Size() : 0;
  for (int64_t i = 0; i < f.count; ++i) {
    const SERIES* d = f.work[i].dependent;
    CopyLabel(f.work[i].varLabel, i < n ? StringAt(labels, i) : d != nullptr ? d->name : "");
  }
}

void WindowSetup(FORECAST& f, long extraColumns, int prints) {
  const int64_t n = (prints & kPrintStochastic) != 0 ? f.stochasticCount : f.count;
  f.report = SPREADREPORT::Create(kTemporary, FALSE);
  f.report->Setup();
  // One column for the entry labels, then any extra ones, then one per equation.
  f.report->UpdateTableBounds(1, long(1 + extraColumns + n));
  f.report->SetTitle("Forecasts");
  f.report->titleFlag = 0;
}

void ToReport(FORECAST& f, int prints) {
  SPREADREPORT* r = f.report;
  long row = r->currentRow;
  r->ReplaceCell(SPRDCELL::Text(row, 0, "Entry", kModLeft));
  for (int64_t l = 0; l < f.count; ++l) {
    const SERIES* d = f.work[l].dependent;
    r->ReplaceCell(SPRDCELL::Text(row, long(l + 1), d != nullptr ? d->name : "", kModRight));
  }
  ++row;
  for (int64_t t = f.range.first; t <= f.range.last; ++t) {
    if ((prints & kPrintDates) != 0) {
      char date[128] = "";
      BaseDate().dateField(long(t), date, TRUE);
      r->ReplaceCell(SPRDCELL::Text(row, 0, date, kModLeft));
    } else {
      r->ReplaceCell(SPRDCELL::Integer(row, 0, t, kModLeft));
    }
    for (int64_t l = 0; l < f.count; ++l)
      r->ReplaceCell(SPRDCELL::Real(row, long(l + 1), f.work[l].solution[t], kModRight));
    ++row;
    if ((prints & kPrintActuals) != 0) {
      for (int64_t l = 0; l < f.count; ++l)
        r->ReplaceCell(SPRDCELL::Real(row, long(l + 1), f.work[l].depValues.At(t), kModRight));
      ++row;
    }
  }
  // Leaves the row after the last one written, so later output continues below. Eight entries with
  // actuals take 1 + 2 * 8 = 17 rows.
  r->currentRow = row;
}

void Print(FORECAST& f, int prints, const char* windowTitle, const char* reportTitle) {
  WindowSetup(f, 0, prints);
  ToReport(f, prints);
  SPREADREPORT* r = f.report;
  // Formatting starts at column 1 to leave the entry labels alone, and comes before the widths are
  // fitted.
  r->FloatingFormatRectFigure(0, kLastRowCol, 1, long(f.count), 11);
  for (long c = 0; c <= long(f.count); ++c) r->ColumnAutowidth(c);
  if (reportTitle != nullptr) {
    r->SetTitle(reportTitle);
    r->titleFlag = 1;
  }
  ReportShow(r, windowTitle);
}

}  // namespace zota
