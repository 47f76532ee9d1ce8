// THEIL: the forecasting record of a model over many origins. SETUP fixes the model (or the
// equations of a card), the steps and the last entry used, and clears the sums; each later
// call forecasts from one or more origins and adds each step's errors to the sums; DUMP
// shows, per equation and step, the mean, mean absolute and root mean squared errors,
// Theil's U against the no-change forecast, and the count. The sums are the accumulator's
// own: %THEIL shows a copy, the sums or, after REPORT, the statistics.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/messages.h"
#include "instructions/timeseries/forecast_family.h"
#include "instructions/timeseries/forecast_setup.h"
#include "language/code/interpreter_state.h"
#include "language/code/linear_system_state.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/supp_cards.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/symbol_table.h"
#include "reports/regression_info.h"
#include "reports/report_show.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

// A step's record: sum of errors, of absolute errors, of squared errors, of squared
// no-change errors, and the count.
constexpr int kRecord = 5;

// The accumulator the interpreter keeps (a reset of the workspace clears it).
THEILINFO& Accumulator() { return TheilInfo; }

// Set only as the last act of a set-up, so a set-up that stops on an error leaves later calls
// refused.
bool Ready() { return Accumulator().ready; }

// %THEIL: one RECTANGULAR 5 x steps per equation, a copy of the values given.
void ShowInTheil(const double* values) {
  HASHENTRY entry;
  // Without a usable %THEIL the copy is skipped quietly; the accumulator doesn't depend on it.
  if (!HashTableOut("%THEIL", &entry, 1) || entry.value == nullptr) return;
  auto* vector = MATRIX::Check(static_cast<MATRIX*>(entry.value));
  if (vector->Write(long(Accumulator().count), 1) == nullptr) return;
  for (int64_t i = 0; i < Accumulator().count; ++i) {
    // The elements are matrices stored in line, so they are reached by byte steps of elementSize
    // rather than through pointers.
    auto* m = reinterpret_cast<MATRIX*>(static_cast<char*>(vector->data) + i * vector->elementSize);
    auto* d = static_cast<double*>(m->Write(kRecord, long(Accumulator().steps)));
    // Each equation's values are consecutive five-number records, one per step, which is the
    // column order of a 5 x steps matrix, so one block copy does. With 8 steps the second equation
    // starts at value 40.
    std::copy(values + i * Accumulator().steps * kRecord, values + (i + 1) * Accumulator().steps * kRecord, d);
  }
}

// Replaces any earlier set-up. Whether the equation list is empty afterwards tells the later calls
// if they work from the model or from a card.
void Setup() {
  Accumulator().ready = false;
  Accumulator().equations.clear();
  MODEL* given = OptionObject<MODEL>(kTheilOptMod);
  if (given != nullptr) {
    // A copy of its own: the model given may be a procedure's local.
    if (Accumulator().model == nullptr) Accumulator().model = MODEL::Create(kPermanent);
    MODEL::Clear(Accumulator().model);
    Accumulator().model->Combine(given);
    Accumulator().count = Accumulator().model->n;
    Accumulator().damped = FALSE;
    Accumulator().damping = 0;
    if (OptionGiven(kTheilOptDam)) {
      const double dam = OptionReal(kTheilOptDam, 1.0);
      // A factor above 1 is stored but leaves damping switched off; a factor below 0.01 is raised
      // to 0.01.
      Accumulator().damped = dam <= 1.0 ? TRUE : FALSE;
      Accumulator().damping = std::max(dam, 0.01);
    }
    Accumulator().cvcrit = OptionGiven(kTheilOptCvc) ? std::max(OptionReal(kTheilOptCvc, 1e-5), 1e-10) : 1e-5;
    Accumulator().iterations = OptionInteger(kTheilOptIte);
  } else {
    long listed = 0;
    auto* list = reinterpret_cast<EQUATION**>(SuppCardList(kTypeEquation, 0, &listed, FALSE));
    for (long i = 0; i < listed; ++i) {
      if (list[i] == nullptr || list[i] == EQUATION::kNotGiven) error(msg::kSupplementaryWithoutEquation);
      // Keeps pointers, not copies, so the listed equations must still exist when later calls
      // forecast or show the table.
      Accumulator().equations.push_back(list[i]);
    }
    if (listed < 1) error(msg::kSupplementaryWithoutEquation);
    Accumulator().count = listed;
  }
  int64_t steps = OptionInteger(kTheilOptSte);
  if (steps == kEntryNotGiven) steps = ParamInteger(2, 0);
  if (steps < 1) error(msg::kMissingItem, "THEIL", "steps parameter or STEPS option");
  int64_t last = OptionInteger(kTheilOptTo);
  if (last == kEntryNotGiven) last = ParamInteger(3, 0);
  Accumulator().steps = steps;
  // 0 means no limit on the entries used; a negative value is treated the same way.
  Accumulator().lastEntry = std::max<int64_t>(last, 0);
  Accumulator().perCall = std::max<int64_t>(OptionInteger(kTheilOptEst), 1);
  // Laid out by equation, then step, then record: 2 equations and 8 steps take 80 numbers.
  Accumulator().sums.assign(size_t(Accumulator().count * steps * kRecord), 0.0);
  // Needs the count and steps just stored, since the copy takes its dimensions from them.
  ShowInTheil(Accumulator().sums.data());
  Accumulator().ready = true;
}

// The forecasts a call compares: from the model or the card's equations over [o, w].
void Prepare(FORECAST& f, int64_t o, int64_t w) {
  // Fills in by hand the range and solution settings, which come from the set-up rather than from
  // this call's options; only TRACE is read afresh. The range spans every origin of the call, so
  // the work arrays are prepared once.
  ForecastStart(f);
  f.range = {o, w};
  f.steps = w - o + 1;
  f.start = o;
  f.damping = Accumulator().damping;
  f.damped = Accumulator().damped;
  f.cvcrit = Accumulator().cvcrit;
  f.iterations = Accumulator().iterations;
  f.trace = OptionInteger(kTheilOptTra) != 0 ? TRUE : FALSE;
  const bool cards = !Accumulator().equations.empty();
  if (cards) {
    f.count = Accumulator().count;
    std::vector<FSUPP> descriptions(size_t(f.count));
    for (int64_t i = 0; i < f.count; ++i) {
      // Zeroed first, so that every field of the card other than the equation reads as not given.
      std::memset(&descriptions[size_t(i)], 0, sizeof(FSUPP));
      descriptions[size_t(i)].values[0] = reinterpret_cast<int64_t>(Accumulator().equations[size_t(i)]);
      descriptions[size_t(i)].types[0] = kTypeEquation;
    }
    LinearSetup(f, descriptions.data(), kModelDynamic, o);
  }
  GeneralSetup(f, cards ? nullptr : Accumulator().model, false);
  StandardChecks(f);
  // Result views are emptied so that the forecasts stay in the work arrays and don't go to the
  // equations' own output series.
  for (int64_t i = 0; i < f.count; ++i) f.work[i].output = f.work[i].output2 = EntryArray{};
  ForecastAnalyze(f, kModelDynamic);
}

// FOR: the user's forecasts, one series per equation.
std::vector<SERIES*> GivenForecasts(const FORECAST& f) {
  std::vector<SERIES*> out;
  // An empty list tells the caller to solve the model instead.
  if (!OptionGiven(kTheilOptFor)) return out;
  const ETYPECODE type = OptionType(kTheilOptFor);
  // A single series can serve only a single equation; otherwise a vector with one series per
  // equation is needed.
  if (type == kTypeSeriesReal) {
    if (f.count != 1) error(msg::kEquationSeriesMismatch);
    out.push_back(OptionObject<SERIES>(kTheilOptFor));
    return out;
  }
  auto* vector = OptionObject<MATRIX>(kTheilOptFor);
  if (vector == nullptr || vector->data == nullptr) error(msg::kArrayNotDimensioned, vector != nullptr ? vector->name : "FOR");
  if (vector->Size() != f.count) error(msg::kEquationSeriesMismatch);
  for (int64_t i = 0; i < f.count; ++i)
    out.push_back(reinterpret_cast<SERIES*>(static_cast<char*>(vector->data) + i * vector->elementSize));
  return out;
}

void AddErrors(FORECAST& f, int64_t origin, int64_t n) {
  for (int64_t i = 0; i < f.count; ++i) {
    COMMONEQUATIONWORK& w = f.work[i];
    // The actual value just before the origin is the no-change forecast for every step.
    const double base = w.depValues.At(origin - 1);
    for (int64_t k = 0; k < n; ++k) {
      const double actual = w.depValues.At(origin + k), forecast = w.solution[origin + k];
      // A step with either value missing adds nothing, not even to the count, so counts can differ
      // between steps.
      if (IsMissing(actual) || IsMissing(forecast)) continue;
      const double e = actual - forecast;
      double* r = Accumulator().sums.data() + (i * Accumulator().steps + k) * kRecord;
      // With actual 10, forecast 8 and base 9 the record gains 2, 2, 4 and a count of 1, and the
      // line below adds 1 to the no-change squares.
      r[0] += e, r[1] += std::fabs(e), r[2] += e * e, r[4] += 1;
      if (!IsMissing(base)) r[3] += (actual - base) * (actual - base);
    }
    // A formula model's next origin starts from actual data at its first lag.
    if (w.solution.Covers(origin) && !IsMissing(w.depValues.At(origin))) w.solution[origin] = w.depValues.At(origin);
  }
}

void Accumulate() {
  if (!Ready()) error(msg::kTheilNotSetUp);
  int64_t o = OptionInteger(kTheilOptFro);
  if (o == kEntryNotGiven) o = ParamInteger(1, kEntryNotGiven);
  // As a last resort the origin is the entry after the saved regression's range, the first one out
  // of sample.
  if (o == kEntryNotGiven && REGRESSIONINFO::HaveSaved() != 0) o = REGRESSIONINFO::Saved().Range.end + 1;
  if (o == kEntryNotGiven) error(msg::kMissingItem, "THEIL", "FROM option or origin parameter");
  // The last step of the last origin: from 100 with 8 steps and 3 origins, the origins are 100 to
  // 102 and the range ends at 109.
  int64_t w = o + Accumulator().steps + Accumulator().perCall - 2;
  if (Accumulator().lastEntry != 0) w = std::min(w, Accumulator().lastEntry);
  // An origin beyond the last usable entry adds nothing and is not an error.
  if (w < o) return;
  FORECAST f;
  Prepare(f, o, w);
  const std::vector<SERIES*> given = GivenForecasts(f);
  const bool print = OptionInteger(kTheilOptPri) != 0;
  for (int64_t k = 0; k < Accumulator().perCall; ++k) {
    // Late origins get fewer steps when the range is cut: with an end of 105, origin 102 has 4
    // steps left instead of 8.
    const int64_t origin = o + k, end = std::min(origin + Accumulator().steps - 1, w), n = end - origin + 1;
    // Later origins would have still fewer steps, so the loop can stop here.
    if (n < 1) break;
    f.range = {origin, end};
    f.steps = n;
    if (!given.empty()) {
      const RANGEINFO span{origin, end};
      for (int64_t i = 0; i < f.count; ++i) {
        SERIES* s = given[size_t(i)];
        // Comes before the data pointer is read, as making the series cover the span may change
        // its storage.
        SERIES::ExtendRange(s, span, "Using");
        const auto* d = reinterpret_cast<const double*>(s->Data());
        // The user's forecasts take the place of the solution, so the report and the sums treat
        // them like the model's own.
        for (int64_t t = origin; t <= end; ++t) f.work[i].solution[t] = d[t];
      }
      // Renews the work's views of series data after the range calls above.
      BindSeriesData(f);
    } else {
      // The blocks and pointers are set up again for each origin, because the range they apply to
      // has just moved.
      f.LinearBlocks(kModelDynamic);
      f.LinearPointers(kModelDynamic);
      SolveModel(f);
    }
    if (print) {
      // Each origin gets a report of its own.
      WindowSetup(f, 0, kPrintDates | kPrintActuals);
      ToReport(f, kPrintDates | kPrintActuals);
      f.report->FloatingFormatRectFigure(0, kLastRowCol, 1, long(f.count), 11);
      for (long c = 0; c <= long(f.count); ++c) f.report->ColumnAutowidth(c);
      ReportShow(f.report, nullptr);
    }
    // Must follow the report: it overwrites the solution at the origin with the actual value.
    AddErrors(f, origin, n);
  }
  ShowInTheil(Accumulator().sums.data());
}

// The statistics from the sums; a step without errors keeps its zeros.
std::vector<double> Statistics() {
  // Works on a copy, so the sums can go on growing after the statistics have been shown.
  std::vector<double> s = Accumulator().sums;
  for (size_t at = 0; at < s.size(); at += kRecord) {
    double* r = s.data() + at;
    const double n = r[4];
    if (n == 0) continue;
    // Both sums are saved first because their places in the record are overwritten below.
    const double squares = r[2], noChange = r[3];
    r[0] /= n;
    r[1] /= n;
    r[2] = std::sqrt(squares / n);
    // The ratio of the two root mean squares, in which the count cancels: squares of 8 against 32
    // give 0.5. If the no-change forecast made no error at all, the ratio is missing.
    r[3] = noChange != 0 ? std::sqrt(squares / noChange) : missing;
  }
  return s;
}

void Dump() {
  if (!Ready()) error(msg::kTheilNotSetUp);
  const std::vector<double> stats = Statistics();
  const char* window = OptionText(kTheilOptWin);
  const char* title = OptionText(kTheilOptTit);
  // Only printing switched off without a window suppresses the table.
  const bool table = window != nullptr || !OptionGiven(kTheilOptPri) || OptionInteger(kTheilOptPri) != 0;
  if (table) {
    SPREADREPORT* r = SPREADREPORT::Create(kTemporary, FALSE);
    r->Setup();
    const struct {
      long width;
      const char* header;
    } columns[] = {{4, "Step"}, {12, "Mean Error"}, {12, "Mean Abs Err"}, {12, "RMS Error"}, {12, "Theil U"}, {5, "N Obs"}};
    for (long c = 0; c < 6; ++c) r->SetBorder(c, columns[c].width, '0', columns[c].header, kModCentre);
    long row = 0;
    for (int64_t i = 0; i < Accumulator().count; ++i) {
      if (i > 0) ++row;
      char name[kSeriesNameBytes] = "";
      if (Accumulator().equations.empty()) {
        Accumulator().model->GetLabel(i, name);
      } else if (const SERIES* d = Accumulator().equations[size_t(i)]->dependent) {
        // One byte less than the buffer is copied, so the final zero stays; an equation without a
        // dependent series has a blank name.
        std::strncpy(name, d->name, sizeof name - 1);
      }
      r->ReplaceCellF(row++, {0, kLastRowCol}, kModSpan | kModLeft, "Forecast Statistics for Series %s", name);
      const long top = row;
      for (int64_t k = 0; k < Accumulator().steps; ++k, ++row) {
        const double* s = stats.data() + (i * Accumulator().steps + k) * kRecord;
        r->ReplaceCell(SPRDCELL::Integer(row, 0, k + 1, kModRight));
        // Columns 1 to 4 take the record's first four numbers in order; the fifth, the count, is
        // written separately as an integer.
        for (long c = 1; c <= 4; ++c) r->ReplaceCell(SPRDCELL::Real(row, c, s[c - 1], kModRight));
        r->ReplaceCell(SPRDCELL::Integer(row, 5, int64_t(s[4]), kModRight));
      }
      // The three error columns are formatted together, equation by equation, since their size
      // depends on the series.
      r->FloatingFormatRectFigure(top, row - 1, 1, 3, 10);
    }
    CFORMAT u;
    std::strcpy(u.text, "%10.4lf");
    // Theil's U has no units, so one fixed format with four decimals serves all equations.
    r->FloatingFormatRectSet(0, kLastRowCol, 4, 4, u);
    for (long c = 0; c < 6; ++c) r->ColumnAutowidth(c);
    if (window != nullptr) {
      r->SetTitle(title != nullptr ? title : window);
      ReportShow(r, window);
    } else {
      r->SetTitle(title != nullptr ? title : "Forecast Error Statistics");
      r->titleFlag = title != nullptr ? 1 : 0;
      ReportShow(r, nullptr);
    }
  }
  // Independent of the table. Only %THEIL changes: the next call that adds errors puts the sums
  // back there.
  if (OptionInteger(kTheilOptRep) != 0) ShowInTheil(stats.data());
}

}  // namespace

void TheilInstruction() {
  // SETUP wins when DUMP is also given; with neither, the call adds forecasts to the sums.
  if (OptionInteger(kTheilOptSet) != 0) Setup();
  else if (OptionInteger(kTheilOptDum) != 0) Dump();
  else Accumulate();
}

}  // namespace zota
