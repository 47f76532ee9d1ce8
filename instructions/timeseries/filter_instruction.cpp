// FILTER: a lag filter (from an equation, cards or a weights vector, or a standard moving
// average), the Hodrick-Prescott trend or cycle, or least-squares removal of mean, trend
// and seasonal effects, over a range the filter's reach keeps inside the source's data or,
// with TRU or EXTEND, over the whole range with adjusted weights at the ends. The result
// is built in a work array and written last, so the target may be the source.
#include <algorithm>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "instructions/timeseries/filter_get.h"
#include "instructions/timeseries/frequency_handlers.h"
#include "instructions/transforms/transform_support.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "numerics/timeseries/filter.h"
#include "numerics/timeseries/filter_weights.h"
#include "numerics/timeseries/hp_filter.h"

namespace zota {

namespace {

// TYPE's choices and REMOVE's, in the order of the option table.
enum FilterType : int64_t { kGeneral = 1, kFlat, kHenderson, kSpencer, kHP, kHPDetrend, kLagging, kCentred };
enum Removal : int64_t { kNoRemoval = 0, kMean, kTrend, kSeasonal, kBoth };

FILTERRECORD BuildFilter(int64_t type, int64_t width) {
  FILTERRECORD f;
  MATRIX* given = OptionObject<MATRIX>(kFilterOptWei);
  if (given != nullptr && (type == kLagging || type == kCentred)) {
    long h = 0;
    const auto* v = static_cast<const double*>(MATRIX::Check(given)->Use(&h, nullptr));
    FilterSetWeights(v, h, type == kCentred, OptionInteger(kFilterOptUni) != 0, &f);
    return f;
  }
  switch (type) {
    case kFlat:
    case kCentred:
      FilterSetFlat(short(width), short(OptionInteger(kFilterOptBy)), &f);
      break;
    case kHenderson:
      // Henderson's weights exist for odd spans from 3 on.
      if (width < 3 || width % 2 == 0) ArgumentOutOfRange("WIDTH", double(width), "odd and >=3");
      FilterSetHenderson(short(width), &f);
      break;
    case kSpencer:
      if (!FilterSetSpencer(width != 0 ? width : 15, &f)) {
        // No other Spencer average is defined: the 15-term one is used after the warning.
        warn(msg::kWidthMustBe, "SPENCER", "15 or 21");
        FilterSetSpencer(15, &f);
      }
      break;
    case kHP:
    case kHPDetrend:
      break;
    case kLagging:
      FilterSetLagging(width >= 2 ? width : 1, &f);
      break;
    default:
      filterGet(OptionObject<EQUATION>(kFilterOptEqu), &f);
      break;
  }
  return f;
}

// HP's smoothing parameter: TUNING, else 100 times the squared periods per year of the
// calendar (1600 quarterly, 14400 monthly), else 100.
double HPLambda() {
  if (OptionGiven(kFilterOptTun)) {
    // A negative smoothing parameter turns the penalty into a reward: no filter.
    const double lambda = OptionReal(kFilterOptTun, 100);
    if (!(lambda >= 0)) ArgumentOutOfRange("TUNING", lambda, ">=0");
    return lambda;
  }
  const bool dated = BaseDate().dateClass > kCalendarIrregular &&
                     !(BaseDate().dateClass == kCalendarMapped && !BaseDate().HasMap());
  return dated ? 100.0 * double(BaseDate().periods) * double(BaseDate().periods) : 100.0;
}

}  // namespace

void FilterInstruction() {
  SERIES* source = ParamSeries(1);
  if (source == nullptr) error(msg::kSeriesDoesNotExist);
  const int64_t type = OptionInteger(kFilterOptTyp);
  const int64_t removal = OptionInteger(kFilterOptRem);
  const int64_t width = OptionInteger(kFilterOptWid);
  const bool truncate = OptionInteger(kFilterOptTru) != 0;
  const int64_t extend = OptionInteger(kFilterOptExt);
  const bool hp = removal == kNoRemoval && (type == kHP || type == kHPDetrend);
  FILTERRECORD filter;
  if (removal == kNoRemoval) filter = BuildFilter(type, width);
  const bool adjusted = truncate || extend != 0;
  const int64_t maxLag = adjusted ? 0 : filter.maxLag;
  const int64_t minLag = adjusted ? 0 : filter.minLag;

  const ParamEntries entries = ParamRange(2);
  RANGE range(entries.start, entries.end);
  range.open = 1;
  range.RefineFromSeriesLag(source, long(minLag));
  range.RefineFromSeriesLag(source, long(maxLag));
  if (!range.IsEmpty() && range.start != kEntryNotGiven && range.end != kEntryNotGiven &&
      range.end >= range.start) {
    range.SMPLSetFromFRML(nullptr);
  }
  range.Validate();
  RANGEINFO reading;
  reading.start = range.start - maxLag;
  reading.end = range.end - minLag;
  double* x = PrepareReading(source, reading);
  double* work = ScratchValues(range.Count()) - range.start;
  std::fill(work + range.start, work + range.end + 1, 0.0);

  SERIES* target = ParamSeries(4) != nullptr ? ParamSeries(4) : source;
  const int64_t offset = ParamGiven(5) ? ParamInteger(5, range.start) - range.start : 0;
  PrepareWriting(target, range.start + offset, range.end + offset);
  // Writing may move the source's storage when the target is the source.
  x = reinterpret_cast<double*>(source->Data());

  if (hp) {
    if (range.end >= range.start && FilterSeriesHP(x, work, range, HPLambda()) == 0) error(msg::kNoUsableEntries);
    if (type == kHPDetrend) {
      for (int64_t t = range.start; t <= range.end; ++t) work[t] = x[t] - work[t];
    }
  } else if (removal != kNoRemoval) {
    long period = 1;
    if (removal == kSeasonal || removal == kBoth) period = width > 0 ? long(width) : long(BaseDate().periods);
    FilterSeriesComponents(x, work, range, period, removal == kTrend || removal == kBoth);
  } else if (!adjusted) {
    FilterSeries(x, work, range, &filter, &BaseDate());
  } else {
    FILTERADJWORK adjust;
    adjust.method = truncate ? 1 : int32_t(extend);
    adjust.parameter = OptionReal(kFilterOptTun, 3.5);
    FilterSeriesAdjusted(x, work, range, &filter, &BaseDate(), &adjust);
  }
  if (range.end < range.start) return;
  double* y = reinterpret_cast<double*>(target->Data());
  std::copy(work + range.start, work + range.end + 1, y + range.start + offset);
}

}  // namespace zota
