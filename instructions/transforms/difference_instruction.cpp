// DIFFERENCE. Whole differences go through a lag filter, fractional ones through the
// frequency domain; centring and standardising follow whole differences and precede
// fractional ones. The result is built in a work array and written out last, so the
// target may be the source.
#include "instructions/transforms/difference_instruction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/dateinfo.h"
#include "base/memory.h"
#include "base/messages.h"
#include "instructions/transforms/transform_support.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/series.h"
#include "numerics/statistics/moments.h"
#include "numerics/timeseries/filter.h"
#include "numerics/timeseries/filter_weights.h"

namespace zota {

namespace {

// Centres (and with standardise scales) the work array's included values; excluded and
// missing entries become missing.
void Centre(double* y, RANGE& range, bool standardise) {
  // m[1] is the mean and m[2] the variance with divisor n, turned below into one with divisor n -
  // 1. For 1, 2, 3 that is 2/3 * 3/2 = 1.
  double m[3] = {0, 0, 0};
  const long n = computeMoments(y, range, 2, TRUE, m);
  SetReserved("%MEAN", m[1]);
  SetReserved("%NOBS", double(n));
  double scale = 1;
  if (standardise) {
    // Fewer than two values would make n - 1 zero, and a zero variance would make the scale
    // infinite.
    if (n < 2 || !(m[2] > 0)) error(msg::kNoVariation);
    const double variance = m[2] * double(n) / double(n - 1);
    SetReserved("%VARIANCE", variance);
    scale = 1 / std::sqrt(variance);
  }
  for (int64_t t = range.start; t <= range.end; ++t) {
    y[t] = !range.InSample(t) || IsMissing(y[t]) ? missing : (y[t] - m[1]) * scale;
  }
}

}  // namespace

// Both branches leave their result in work, indexed by entry number over range, and the shared
// ending writes it out.
void DifferenceInstruction() {
  SERIES* source = ParamSeries(1);
  if (source == nullptr) ArgumentMissing("DIFFERENCE", "series");
  const bool dGiven = OptionGiven(kDifferenceOptD);
  const double d = OptionReal(kDifferenceOptD, 0);
  const int64_t seasonal = OptionInteger(kDifferenceOptSdi);
  const bool centre = OptionInteger(kDifferenceOptCen) != 0;
  const bool standardise = OptionInteger(kDifferenceOptSta) != 0;
  const bool whole = dGiven && d >= 0 && d == std::floor(d);
  // D = 2 takes the filter branch, D = 0.4 or -0.5 the fractional one. Without D, a seasonal
  // difference or no request at all is filtered, while centring or standardising alone goes to the
  // other branch and is done without differencing.
  const bool integer = whole || (!dGiven && (seasonal != 0 || !(centre || standardise)));

  RANGE range;
  double* work = nullptr;
  if (integer) {
    // With no D the order is 1, unless a seasonal difference is asked for; then no regular
    // difference is added to it.
    const int64_t order = dGiven ? int64_t(d) : seasonal != 0 ? 0 : 1;
    if (seasonal < 0) ArgumentOutOfRange("SDI", double(seasonal), ">=0");
    // A span of zero counts as not given and becomes the calendar's periods per year, such as 12
    // for monthly data.
    const int64_t span = OptionInteger(kDifferenceOptSpa) != 0 ? OptionInteger(kDifferenceOptSpa)
                                                               : BaseDate().periods;
    if (span < 1) ArgumentOutOfRange("SPAN", double(span), ">0");
    FILTERRECORD filter;
    FilterSetDifference(order, seasonal, span, &filter);
    // The longest lag the filter needs: one regular and one seasonal difference at span 12 reach
    // back 13 entries.
    const int64_t reach = filter.maxLag;
    const ParamEntries entries = ParamRange(2);
    range = RANGE(entries.start, entries.end);
    range.open = 1;
    range.RefineFromSeriesLag(source, 0);
    // The range is narrowed for both the current entry and the longest lag, since a difference
    // needs both ends.
    range.RefineFromSeriesLag(source, long(reach));
    if (!range.IsEmpty() && range.start != kEntryNotGiven && range.end != kEntryNotGiven &&
        range.end >= range.start) {
      range.SMPLSetFromFRML(nullptr);
    }
    range.Validate();
    work = ScratchValues(range.Count()) - range.start;
    // The filter is run only over inner, so entries before it must already hold missing.
    std::fill(work + range.start, work + range.end + 1, missing);
    // Lags never read before entry 1: entries whose terms would reach there stay missing.
    RANGE inner = range;
    // With a reach of 13 and a range from entry 1, filtering starts at 14, and reading from 14 -
    // 13 = 1.
    inner.start = std::max(range.start, 1 + reach);
    if (inner.end >= inner.start) {
      RANGEINFO reading;
      reading.start = inner.start - reach;
      reading.end = inner.end;
      double* x = PrepareReading(source, reading);
      FilterSeries(x, work, inner, &filter, &BaseDate());
    }
    if (centre || standardise) Centre(work, range, standardise);
  } else {
    range = ReadingRange(source, 2, nullptr);
    const double* x = PrepareReading(source, range);
    work = ScratchValues(range.Count()) - range.start;
    // The copy is needed because centring and the fractional filter both overwrite their input.
    std::memcpy(work + range.start, x + range.start, size_t(range.Count()) * sizeof(double));
    if (centre || standardise) Centre(work, range, standardise);
    if (dGiven) {
      if (!(d >= -1 && d < 1)) error(msg::kWrongValue, "D/FRACTION", ">=-1 and <1", d);
      const double fill = OptionReal(kDifferenceOptPad, 0);
      // A negative d is split into a difference of order 1 + d and a running sum, which together
      // have order d. For d = -0.4 the filter uses 0.6; for d = -1 it uses 0 and the sum does all
      // the work.
      FilterSeriesFD(work, work, range, d >= 0 ? d : 1 + d, fill);
      if (d < 0) {
        double sum = 0;
        for (int64_t t = range.start; t <= range.end; ++t) work[t] = sum += work[t];
      }
    }
  }

  SERIES* target = ParamSeries(4);
  if (target == nullptr) target = source;
  // Parameter 5 names the entry that receives the first result: for a range from 10 and a
  // parameter of 1, the shift is -9.
  const int64_t shift = ParamGiven(5) ? ParamInteger(5, range.start) - range.start : 0;
  double* y = PrepareWriting(target, range.start + shift, range.end + shift);
  if (y == nullptr) ArgumentMissing("DIFFERENCE", "series");
  for (int64_t t = range.start; t <= range.end; ++t) {
    // The sample is tested at the source entry t, not the shifted one. Excluded entries are
    // written as missing, so no old target value survives within the written range.
    y[t + shift] = range.InSample(t) && !IsMissing(work[t]) ? work[t] : missing;
  }
}

}  // namespace zota
