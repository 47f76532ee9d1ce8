// EXTREMUM: one scan of the sample for the extremes and their entries, into reserved
// variables and a short report.
#include "instructions/statistics/extremum_instruction.h"

#include "base/cformat.h"
#include "base/dateinfo.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "instructions/statistics/statistics_support.h"
#include "instructions/transforms/transform_support.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/series.h"
#include "numerics/statistics/moments.h"
#include "reports/report_show.h"
#include "reports/result_variables.h"
#include "reports/spread_report.h"

namespace zota {

// Finds the smallest and largest usable values of a series in a single pass, then publishes them
// and, on request, prints them. The sample comes from DescribedRange, and entries it leaves out or
// that are missing are skipped. The reserved variables are set before the print option is tested,
// so they are available with or without a report. An empty sample gives a warning and not an
// error, and the report can still be printed.
void ExtremumInstruction() {
  SERIES* series = ParamSeries(1);
  if (series == nullptr) ArgumentMissing("EXTREMUM", "series");
  RANGE range = DescribedRange(
      series, 2, OptionObject<int64_t>(kExtremumOptSmp), nullptr,
      OptionGiven(kExtremumOptShu) ? OptionObject<SERIES>(kExtremumOptShu) : nullptr);
  const auto* x = reinterpret_cast<const double*>(series->Data());

  // Ties keep the earlier entry; the entries reported are the scanned positions.
  double maximum = missing, minimum = missing;
  int64_t maxEntry = 0, minEntry = 0;
  bool found = false;
  // The value is read through RangeIndex, which may differ from t, while t itself is what gets
  // recorded.
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!RangeKeeps(range, long(t))) continue;
    const double v = x[RangeIndex(range, long(t))];
    if (IsMissing(v)) continue;
    // The first usable value seeds both extremes, so a constant series reports that entry twice.
    // After that minimum <= maximum holds, and no value can pass both tests. For 3, 5, 1, 5 the
    // maximum is 5 at entry 2 and the minimum 1 at entry 3.
    if (!found) {
      maximum = minimum = v;
      maxEntry = minEntry = t;
      found = true;
    } else if (v > maximum) {
      maximum = v;
      maxEntry = t;
    } else if (v < minimum) {
      minimum = v;
      minEntry = t;
    }
  }
  // With nothing found the variables say so: NA values at entry 0.
  if (!found) warn(msg::kNoUsableEntries);
  SetReserved("%MAXENT", double(maxEntry));
  SetReserved("%MAXIMUM", maximum);
  SetReserved("%MINENT", double(minEntry));
  SetReserved("%MINIMUM", minimum);
  if (OptionInteger(kExtremumOptPri) == 0) return;

  SPREADREPORT* report = SPREADREPORT::Create(kTemporary, FALSE);
  const char* title = OptionText(kExtremumOptTit);
  char heading[SPREADREPORT::kTitleBytes];
  if (title != nullptr) {
    // Passing the title through %s keeps any percent signs in it literal, and the buffer size
    // bounds its length.
    fmtStringN(heading, sizeof heading, "%s", title);
  } else {
    fmtStringN(heading, sizeof heading, "Extreme Values of Series %s", SeriesNameOf(series));
  }
  report->SetTitle(heading);
  report->ReplaceCell(0, {0, kLastRowCol}, kModSpan | kModLeft, heading);
  // The value rows move up to row 1 when no dates row was written.
  long row = ReportDatesRow(report, 1, range) ? 2 : 1;
  CFORMAT format;
  // One format is chosen for both numbers, so they print alike.
  MinimalRep::FromList(13, format, 2, maximum, minimum);
  const bool dated = !BaseDate().IsUndatedLike();
  char maxDate[64] = "", minDate[64] = "";
  // Entry 0 is not a real position, so it is not turned into a date; the text stays empty.
  if (dated && found) {
    BaseDate().dateField(long(maxEntry), maxDate, TRUE);
    BaseDate().dateField(long(minEntry), minDate, TRUE);
  }
  // %Y consumes two arguments, the format text and then the value, so their order must be kept.
  report->ReplaceCellF(row, {0, kLastRowCol}, kModSpan | kModLeft,
                       "Minimum Value is %Y at %s  Entry %ld", format.text, minimum, minDate,
                       long(minEntry));
  report->ReplaceCellF(row + 1, {0, kLastRowCol}, kModSpan | kModLeft,
                       "Maximum Value is %Y at %s  Entry %ld\n\n", format.text, maximum, maxDate,
                       long(maxEntry));
  ReportShow(report, nullptr);
}

}  // namespace zota
