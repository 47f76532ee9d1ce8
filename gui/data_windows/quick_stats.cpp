/*
 * Computes descriptive statistics of series and lays them out as tables in report windows. Both
 * entry points take the same path: computeMoments and findExtremeValues supply the numbers, the
 * small cell helpers place them in a SPREADREPORT, and ShowReport wraps the table in a document
 * and brings it forward. The table belongs to a unique_ptr that frees it on return, so the window
 * must never keep a pointer to it.
 */
#include "gui/data_windows/quick_stats.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "gui/framework/gui_application.h"
#include "gui/views/report/report_window.h"
#include "numerics/statistics/descriptive.h"
#include "numerics/statistics/moments.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

constexpr long kMaxSeries = 32767;  // series are counted with a 16-bit number
// Must stay equal to the 48 bytes the DataPuller contract promises, since a puller may fill them
// all.
constexpr size_t kNameBytes = 48;

// The window over its own copy of the table, brought to the front with the focus.
EReport* ShowReport(const SPREADREPORT* table) {
  auto* doc = new EReport(table);
  // Without an application object the document is still built and returned, but it is not
  // selected.
  if (theGui != nullptr) {
    theGui->documents.docsChanged = TRUE;
    theGui->documents.SelectDocument(doc);
  }
  doc->FitWidthToTable();
  return doc;
}

void Label(SPREADREPORT& r, long row, long column, const char* text) {
  r.ReplaceCell(SPRDCELL::Text(row, column, text, kModLeft));
}

void Value(SPREADREPORT& r, long row, long column, double value) {
  r.ReplaceCell(SPRDCELL::Real(row, column, value, kModRight));
}

void Count(SPREADREPORT& r, long row, long column, long value) {
  r.ReplaceCell(SPRDCELL::Integer(row, column, value, kModRight));
}

// One statistics row: label and value, then the second label and value after the spacer.
void Pair(SPREADREPORT& r, long row, const char* left, double a, const char* right, double b) {
  Label(r, row, 0, left);
  Value(r, row, 1, a);
  Label(r, row, 3, right);
  Value(r, row, 4, b);
}

}  // namespace

EReport* QuickStats(long n, DataPuller puller, long context) {
  if (n <= 0 || puller == nullptr) return nullptr;
  if (n > kMaxSeries) n = kMaxSeries;
  std::unique_ptr<SPREADREPORT> table(SPREADREPORT::Create(kPermanent, TRUE));
  table->SetTitle("Descriptive Statistics");
  table->SetBorder(0, 16, 'N', "Series", kModCentre);
  table->SetBorder(1, 7, '0', "Obs", kModCentre);
  table->SetBorder(2, 13, '0', "Mean", kModCentre);
  table->SetBorder(3, 13, '0', "Std Error", kModCentre);
  table->SetBorder(4, 13, '0', "Minimum", kModCentre);
  table->SetBorder(5, 13, '0', "Maximum", kModCentre);
  table->hasColumnHeaders = 1;
  long line = 0;
  for (long i = 0; i < n; ++i) {
    // Name, range and calendar are declared afresh for each series, so nothing one puller call
    // sets leaks into the next.
    char name[kNameBytes] = {};
    double* data = nullptr;
    long entries = 0;
    RANGEINFO range;
    DATEINFO dates;
    puller(i, name, &data, &entries, range, dates, context);
    name[kNameBytes - 1] = '\0';
    // Weights and entry map set by the puller are dropped, so the statistics are unweighted; a
    // mask it set stays in force.
    range.weights = nullptr;
    range.map = nullptr;
    if (entries < 1 || data == nullptr) continue;
    double m[3] = {};
    const long count = computeMoments(data, range, 2, TRUE, m);
    if (count == 0) continue;
    double low = 0, high = 0;
    findExtremeValues(data, range, &low, &high);
    // Rescales the variance from divisor count to count - 1: values 1, 2, 3 have m[2] = 2/3, times
    // 3/2 gives 1, so the column shows 1. It is the spread of the values, not the error of their
    // mean. A single value shows 0 here, where BasicStats shows NA.
    const double sd = count >= 2 && m[2] >= 0 ? std::sqrt(m[2] * count / (count - 1)) : 0;
    table->ReplaceCell(SPRDCELL::Text(line, 0, name, kModLeft));
    Count(*table, line, 1, count);
    Value(*table, line, 2, m[1]);
    Value(*table, line, 3, sd);
    Value(*table, line, 4, low);
    Value(*table, line, 5, high);
    ++line;
  }
  return ShowReport(table.get());
}

EReport* BasicStats(const char* seriesName, double* values, long firstEntry, long lastEntry) {
  RANGEINFO range;
  range.start = firstEntry;
  range.end = lastEntry;
  double m[5] = {};
  const long n = values != nullptr ? computeMoments(values, range, 4, TRUE, m) : 0;
  // Both start as missing so that a null or empty series shows NA, not 0, as its extremes.
  double low = missing, high = missing;
  if (n > 0) findExtremeValues(values, range, &low, &high);
  MomentTests s = DescribeMoments(m, double(n), true);
  // One value has no spread to speak of: its variance is 0/0, shown as NA rather than 0.
  if (n < 2) s.variance = s.stdDev = s.stdErrMean = missing;
  if (n < 1) s.mean = missing;

  char title[SPREADREPORT::kTitleBytes];
  // A null name prints as nothing, and a long one is cut to fit the title buffer.
  std::snprintf(title, sizeof title, "Statistics: %s", seriesName != nullptr ? seriesName : "");
  std::unique_ptr<SPREADREPORT> table(SPREADREPORT::Create(kPermanent, TRUE));
  table->SetTitle(title);
  // Measured by the characters their texts are made of, as the per-series summary's are:
  // a column of digits sized in m's is half as wide again as its numbers.
  for (long c : {0L, 3L}) table->SetBorder(c, 0, 'N', nullptr, 0);
  for (long c : {1L, 2L, 4L}) table->SetBorder(c, 0, '0', nullptr, 0);
  table->ReplaceCell(0, {0, 4}, kModSpan | kModLeft, title);
  // Both ends count: entries 3 to 10 make 8, so 6 usable values leave 2 missing. A reversed range
  // counts as 0.
  const long entries = lastEntry >= firstEntry ? lastEntry - firstEntry + 1 : 0;
  Label(*table, 1, 0, "Observations");
  Count(*table, 1, 1, n);
  Label(*table, 1, 3, "Missing");
  Count(*table, 1, 4, entries - n);
  Pair(*table, 2, "Sample Mean", s.mean, "Variance", s.variance);
  Pair(*table, 3, "Standard Error", s.stdDev, "SE of Sample Mean", s.stdErrMean);
  Pair(*table, 4, "t-Statistic (Mean=0)", s.t, "Signif Level (Mean=0)", s.tSignif);
  // The optional rows decide where the extremes go. With skewness and kurtosis both present rows 5
  // to 7 fill, row 8 stays blank and Minimum is on row 9; with neither, row 5 is blank and Minimum
  // is on row 6.
  long row = 5;
  if (s.hasSkewness) Pair(*table, row++, "Skewness", s.skewness, "Signif Level (Sk=0)", s.skewSignif);
  if (s.hasKurtosis) {
    Pair(*table, row++, "Kurtosis (excess)", s.kurtosis, "Signif Level (Ku=0)", s.kurtSignif);
    Pair(*table, row++, "Jarque-Bera", s.jarqueBera, "Signif Level (JB=0)", s.jbSignif);
  }
  ++row;
  Label(*table, row, 0, "Minimum");
  Value(*table, row++, 1, low);
  Label(*table, row, 0, "Maximum");
  Value(*table, row, 1, high);
  // Widths are fitted once all the cells are in. The loop also covers the empty spacer column 2,
  // so its own width has to be set afterwards.
  for (long c = 0; c <= 4; ++c) table->ColumnAutowidth(c);
  table->ColumnsSetWidth(2, 2, 2);
  return ShowReport(table.get());
}

}  // namespace zota
