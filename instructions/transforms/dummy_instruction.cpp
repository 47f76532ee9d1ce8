// DUMMY: a yearly date window spread over the entries of the calendar by the share of its
// days each entry holds, or an additive outlier, a level shift, a temporary change, a 0/1
// range or a ramp.
#include "instructions/transforms/dummy_instruction.h"

#include <algorithm>
#include <cmath>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "instructions/transforms/transform_support.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

// A date vector read as (month, day) or (month, weekday, occurrence); count 0 when it has
// another length.
struct YearlyDate {
  int64_t value[3] = {0, 0, 0};
  int count = 0;
};

YearlyDate ReadDate(const MATRIX* vector) {
  YearlyDate date;
  if (vector->data == nullptr) error(msg::kArrayNotDimensioned, vector->name);
  if (vector->count != 2 && vector->count != 3) return date;
  date.count = int(vector->count);
  for (int i = 0; i < date.count; ++i) {
    date.value[i] = vector->elementType == kTypeInteger
                        ? static_cast<const int64_t*>(vector->data)[i]
                        : int64_t(std::llround(static_cast<const double*>(vector->data)[i]));
  }
  return date;
}

// The day number of a day of a month that may lie outside 1..12 (carried into the
// neighbouring years).
int64_t DayOf(int64_t year, int64_t month, int64_t day) {
  while (month < 1) month += 12, --year;
  while (month > 12) month -= 12, ++year;
  return DATEINFO::YMDToJulian(int16_t(year), int16_t(month), 1) + day - 1;
}

// The day the date vector names in the month of the year.
int64_t WindowDay(const YearlyDate& date, int64_t year, int64_t month) {
  if (date.count == 2) return DayOf(year, month, date.value[1]);
  const int64_t first = DayOf(year, month, 1);
  const int64_t w1 = DATEINFO::Weekday(int32_t(first));  // 0 Monday .. 6 Sunday
  const int64_t w = date.value[1];                       // 1 Monday .. 7 Sunday
  const int64_t day = (date.value[2] - (w1 < w ? 1 : 0)) * 7 + (w - w1);
  return first + day - 1;
}

// The first day of an entry on the workspace calendar.
int64_t FirstDay(int64_t entry) {
  YMDINFO date;
  BaseDate().EntryToDate(int32_t(entry), &date);
  double first = 0, end = 0;
  BaseDate().DateToJulianRange(&date, &first, &end);
  return int64_t(std::floor(first));
}

void DateWindow(double* x, const RANGE& range, const YearlyDate& from, const YearlyDate& to) {
  const int64_t back = OptionInteger(kDummyOptWfr), forward = OptionInteger(kDummyOptWto);
  int64_t next = FirstDay(range.start);
  for (int64_t t = range.start; t <= range.end; ++t) {
    const int64_t W = next;
    const int64_t V = next = FirstDay(t + 1);
    YMDINFO ymd;
    DATEINFO::JulianToYMD(int32_t(W), &ymd);
    int64_t mf = from.value[0], mt = to.value[0];
    if (mt < mf) {
      if (ymd.period < mf) {
        mf -= 12;
      } else {
        mt += 12;
      }
    }
    const int64_t U = WindowDay(from, ymd.year, mf) - back;
    const int64_t P = WindowDay(to, ymd.year, mt) - forward;
    if (U < V && P >= W && P >= U) {
      x[t] = double(std::min(P, V - 1) - std::max(W, U) + 1) / double(P - U + 1);
    }
  }
}

void Fill(double* x, const RANGE& range, int64_t from, int64_t to, double value) {
  for (int64_t t = std::max(from, range.start); t <= std::min(to, range.end); ++t) x[t] = value;
}

}  // namespace

void DummyInstruction() {
  SERIES* series = ParamSeries(1);
  RANGE range = MakingRange(2);
  if (range.end < range.start) error(msg::kRangeNotUsable, range.start, range.end);
  // The date vectors are read before the series is touched: a refused one changes nothing.
  const MATRIX* dfr = OptionObject<MATRIX>(kDummyOptDfr);
  const MATRIX* dto = OptionObject<MATRIX>(kDummyOptDto);
  YearlyDate from, to;
  if (dfr != nullptr) from = ReadDate(dfr);
  if (dto != nullptr) to = ReadDate(dto);
  double* x = PrepareWriting(series, range.start, range.end);
  if (x == nullptr) {
    warn(msg::kMissingItem, "DUMMY", "series");
    return;
  }
  range.SMPLSetFromFRML(nullptr);
  Fill(x, range, range.start, range.end, 0.0);

  if (dfr != nullptr || dto != nullptr) {
    if (dfr == nullptr || dto == nullptr) return;
    if (from.count == 0 || to.count == 0) return;
    DateWindow(x, range, from, to);
  }

  const bool ao = OptionGiven(kDummyOptAo), ls = OptionGiven(kDummyOptLs);
  const bool tc = OptionGiven(kDummyOptTc), fro = OptionGiven(kDummyOptFro);
  const bool toGiven = OptionGiven(kDummyOptTo), ramp = OptionInteger(kDummyOptRam) != 0;
  // A date window alone is the result: the range form would overwrite its shares with 1.
  if ((dfr != nullptr || dto != nullptr) && !(ao || ls || tc || fro || toGiven || ramp)) return;

  const int64_t start = range.start, end = range.end;
  if (ao) {
    const int64_t at = OptionInteger(kDummyOptAo);
    if (at >= start && at <= end) x[at] = 1.0;
  } else if (ls) {
    const int64_t shift = OptionInteger(kDummyOptLs);
    int64_t lower = fro && OptionInteger(kDummyOptFro) > start ? OptionInteger(kDummyOptFro) : start;
    if (lower > shift) lower = start;
    const int64_t upper = shift > end ? end : shift - 1;
    Fill(x, range, lower, upper, -1.0);
  } else if (tc) {
    const int64_t at = OptionInteger(kDummyOptTc);
    if (at < start || at > end) return;
    double rate = 0.7;
    if (OptionGiven(kDummyOptRate)) {
      rate = OptionReal(kDummyOptRate, 0.7);
    } else if (BaseDate().IsPerYear() && BaseDate().periods >= 1) {
      rate = std::pow(0.7, 12.0 / double(BaseDate().periods));
    }
    double value = 1;
    for (int64_t n = at; n <= end; ++n, value *= rate) x[n] = value;
  } else {
    const int64_t lower = fro && OptionInteger(kDummyOptFro) > start ? OptionInteger(kDummyOptFro)
                                                                      : start;
    const int64_t upper = toGiven && OptionInteger(kDummyOptTo) < end ? OptionInteger(kDummyOptTo)
                                                                      : end;
    if (!ramp) {
      Fill(x, range, lower, upper, 1.0);
      return;
    }
    Fill(x, range, start, lower, double(lower - upper));
    for (int64_t n = std::max(lower + 1, start); n <= std::min(upper - 1, end); ++n) {
      x[n] = double(n - upper);
    }
  }
}

}  // namespace zota
