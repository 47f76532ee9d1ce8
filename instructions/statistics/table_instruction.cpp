// TABLE: one row of statistics per series, shown as a report and stored in MAT; the
// extremes over all series go to %MAXIMUM and %MINIMUM.
#include "instructions/statistics/table_instruction.h"

#include <algorithm>
#include <cmath>

#include "base/cformat.h"
#include "base/messages.h"
#include "base/fmt.h"
#include "instructions/transforms/transform_support.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/tolist.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/statistics/moments.h"
#include "reports/report_show.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

// Measures a list of series one by one and gathers the results in a report, an optional matrix and
// two reserved variables. TableInstruction reads the range entries and the options once, then
// calls Measure for each usable series, which works out its own range from the shared entries. The
// loop also tracks the extremes over all series, and these later choose the number format and
// become %MAXIMUM and %MINIMUM. The report is built even if it is not shown.
constexpr long kStatColumns = 5;  // observations, mean, standard error, minimum, maximum

// The defaults describe a series without observations, so Measure can return early with a count of
// 0 and NA for the rest.
struct SeriesStats {
  long count = 0;
  double mean = missing, stdError = missing, minimum = missing, maximum = missing;
};

// The statistics of one series over its own range within start..end.
SeriesStats Measure(SERIES* series, const ParamEntries& entries, int64_t* sample,
                    int64_t* weight) {
  SeriesStats s;
  RANGE range(entries.start, entries.end);
  range.open = 1;
  range.RefineFromSeriesLag(series, 0);
  if (range.IsEmpty() || range.start == kEntryNotGiven || range.end == kEntryNotGiven ||
      range.end < range.start) {
    return s;
  }
  // The sample mask is set before the weights are generated and the moments taken, since both work
  // from this range.
  range.SMPLSetFromFRML(sample);
  double* x = PrepareReading(series, range);
  if (weight != nullptr) range.weights = SeriesGenerateFromFRML(&range, weight, kSmplDropNegative);
  double m[3] = {0, 0, 0};
  s.count = computeMoments(x, range, 2, TRUE, m);
  if (s.count == 0) return s;
  double w[3] = {0, 0, 0};
  computeWeightMoments(x, range, 2, w);
  // Equals the plain count when w[1] and w[2] both equal it, and falls below it when the weights
  // are uneven.
  const double effective = w[2] > 0 ? w[1] * w[1] / w[2] : 0;
  s.mean = m[1];
  // Rescales the second moment about the mean by effective / (effective - 1): a moment of 4 with 5
  // effective observations gives the square root of 5, about 2.236. One effective observation or
  // fewer gives 0, which avoids dividing by zero.
  s.stdError = m[2] >= 0 && effective > 1 ? std::sqrt(m[2] * effective / (effective - 1)) : 0;
  findExtremeValues(x, range, &s.minimum, &s.maximum);
  return s;
}

}  // namespace

void TableInstruction() {
  const ParamEntries entries = ParamRange(1);
  SERIES** list = nullptr;
  // The first two parameters are the range ends, so the list starts at the third; without one,
  // SeriesExpandList supplies the series.
  const long n = ParamCount() > 2 ? ParamSeriesFrom(3, ParamCount() - 2, &list)
                                  : SeriesExpandList(0, nullptr, &list);
  MATRIX* table = OptionObject<MATRIX>(kTableOptMat);
  double* cells = nullptr;
  if (table != nullptr) cells = static_cast<double*>(table->Write(std::max(n, 1L), kStatColumns));
  int64_t* sample = OptionObject<int64_t>(kTableOptSmp);
  int64_t* weight = OptionObject<int64_t>(kTableOptWei);

  const char* title = OptionText(kTableOptTit);
  const char* window = OptionText(kTableOptWin);
  SPREADREPORT* report = SPREADREPORT::Create(kTemporary, FALSE);
  report->SetTitle(title != nullptr ? title : window != nullptr ? window : "Table of Statistics");
  report->SetBorder(0, 16, 'N', "Series", kModLeft);
  report->SetBorder(1, 7, '0', "Obs", kModCentre);
  report->SetBorder(2, 13, '0', "Mean", kModCentre);
  report->SetBorder(3, 13, '0', "Std Error", kModCentre);
  report->SetBorder(4, 13, '0', "Minimum", kModCentre);
  report->SetBorder(5, 13, '0', "Maximum", kModCentre);

  double lowest = missing, highest = missing;
  bool any = false;
  long row = 0;
  for (long k = 0; k < n; ++k) {
    SERIES* series = list[k];
    if (series == nullptr || series == SeriesNotGiven()) continue;
    const SeriesStats s = Measure(series, entries, sample, weight);
    report->ReplaceCell(SPRDCELL::Text(row, 0, series->name));
    report->ReplaceCell(SPRDCELL::Integer(row, 1, s.count));
    if (s.count > 0) {
      report->ReplaceCell(SPRDCELL::Real(row, 2, s.mean));
      report->ReplaceCell(SPRDCELL::Real(row, 3, s.stdError));
      report->ReplaceCell(SPRDCELL::Real(row, 4, s.minimum));
      report->ReplaceCell(SPRDCELL::Real(row, 5, s.maximum));
      // The first series with observations replaces the missing start value, which must not enter
      // a comparison.
      lowest = any ? std::min(lowest, s.minimum) : s.minimum;
      highest = any ? std::max(highest, s.maximum) : s.maximum;
      any = true;
    }
    if (cells != nullptr) {
      // A series without observations holds NA after its count of 0.
      const double values[kStatColumns] = {double(s.count), s.mean, s.stdError, s.minimum,
                                           s.maximum};
      // The matrix is stored by columns: with 3 rows, series k = 1 and statistic j = 2 land in
      // cell 7.
      for (long j = 0; j < kStatColumns; ++j) cells[j * table->rows + k] = values[j];
    }
    ++row;
  }
  if (cells != nullptr) {
    // With an empty list the matrix still has the one row requested above, and this fills it with
    // NA.
    for (long k = n; k < table->rows; ++k) {
      for (long j = 0; j < kStatColumns; ++j) cells[j * table->rows + k] = missing;
    }
  }
  report->UpdateTableBounds(std::max(row, 1L), 6);

  CFORMAT format;
  bool formatted = false;
  const char* picture = OptionText(kTableOptPic);
  if (picture != nullptr) formatted = format.FromPicture(picture) != FALSE;
  // Reached without a picture or with one that did not parse. One format is fitted to the lowest
  // and highest values so that all the series share it.
  if (!formatted && any) {
    BestRepList(13, format, 2, lowest, highest);
    formatted = true;
  }
  // Starts at column 2 because column 1 holds integer counts.
  if (formatted && row > 0) report->FloatingFormatRectSet(0, row - 1, 2, 5, format);
  for (long c = 0; c <= 5; ++c) report->ColumnAutowidth(c);

  // Both stay missing when no series had an observation.
  SetReserved("%MAXIMUM", highest);
  SetReserved("%MINIMUM", lowest);

  const bool print = OptionInteger(kTableOptPri) != 0;
  // The title is printed as a line of output only when the report does not go to a window.
  if (print && title != nullptr && window == nullptr) fmtOutput("%s\n", title);
  if (print || window != nullptr) ReportShow(report, window);
}

}  // namespace zota
