// The range, dates row and output series rules the statistics instructions share.
#include "instructions/statistics/statistics_support.h"

#include <algorithm>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/transforms/transform_support.h"
#include "language/frontend/handler_args.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "reports/spread_report.h"

namespace zota {

// Settles which entries of a series an instruction works on, writes the dates line of its report,
// and prepares output series numbered from entry 1. In DescribedRange the order matters: the ends
// are refined from the series before the formulas run over them, and the shuffle map is drawn from
// the validated range.
RANGE DescribedRange(SERIES* series, long firstParam, int64_t* smplFormula, int64_t* weightFormula,
                     SERIES* shuffle) {
  const ParamEntries entries = ParamRange(firstParam);
  RANGE range(entries.start, entries.end);
  range.open = 1;
  range.RefineFromSeriesLag(series, 0);
  const bool hasEntries = !range.IsEmpty() && range.start != kEntryNotGiven &&
                          range.end != kEntryNotGiven && range.end >= range.start;
  // The sample and weight formulas are evaluated over the range, so they wait until both ends are
  // known and in order.
  if (hasEntries) {
    range.SMPLSetFromFRML(smplFormula);
    if (weightFormula != nullptr)
      range.weights = SeriesGenerateFromFRML(&range, weightFormula, kSmplDropNegative);
  }
  range.Validate();
  if (shuffle != nullptr) range.map = SampleShuffleMap(shuffle, range);
  SERIES::ExtendRange(series, range, "Using");
  return range;
}

bool ReportDatesRow(SPREADREPORT* report, long row, const RANGEINFO& range) {
  if (BaseDate().IsUndatedLike()) return false;
  char frequency[64], first[64], last[64];
  report->ReplaceCellF(row, {0, kLastRowCol}, kModSpan | kModLeft, "%s Data From %s To %s",
                       BaseDate().frequencyName(frequency, FALSE),
                       BaseDate().dateField(long(range.start), first, TRUE),
                       BaseDate().dateField(long(range.end), last, TRUE));
  return true;
}

double* OutputFromOne(SERIES* series, int64_t count) {
  if (series == nullptr || series == SeriesNotGiven()) return nullptr;
  // Read before the defined range is reset below; a start of 0 or less counts as no earlier
  // values.
  const int64_t oldEnd = series->definedStart > 0 ? series->definedEnd : 0;
  double* d = PrepareWriting(series, 1, std::max<int64_t>(count, 1));
  series->definedStart = 1;
  // Never shortens the series: an old end of 50 with a count of 20 stays 50.
  series->definedEnd = std::max<int64_t>(oldEnd, count);
  return d;
}

}  // namespace zota
