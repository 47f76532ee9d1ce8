// The shared layout of the correlation reports.
#include "instructions/statistics/correlation_report.h"

#include <algorithm>
#include <cstring>

#include "base/cformat.h"
#include "base/rangeinfo.h"
#include "instructions/statistics/statistics_support.h"
#include "reports/report_show.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

// Lays out a correlation report in stages on one SPREADREPORT that is passed from call to call.
// The start function makes the report with its title and dates, the values go in next, and the
// Ljung-Box headings follow when a Q block is wanted. Value rows and the Q block find their place
// from the report's current bounds, so the calls must be made in the order they should appear. The
// finishing call comes last, because formats and widths are fitted to cells already there.
constexpr long kLagsPerRow = 10;

}  // namespace

SPREADREPORT* CorrelationReportStart(const char* title, const RANGEINFO& range) {
  SPREADREPORT* report = SPREADREPORT::Create(kTemporary, FALSE);
  report->SetTitle(title);
  report->ReplaceCell(0, {0, kLastRowCol}, kModSpan | kModLeft, title);
  ReportDatesRow(report, 1, range);
  return report;
}

void ReportCorrelations(SPREADREPORT* report, const double* values, long first, long last,
                        long row, long column, bool byColumns, const char* heading,
                        const char* title) {
  // The call with column 1 also writes the lag labels, and calls for further columns share them,
  // so they need the same row and first. With row 2 and first 0, lag 3 lands in row 2 + 1 + 3 = 6.
  if (byColumns) {
    if (column == 1) report->ReplaceCell(SPRDCELL::Text(row, 0, "Lag", kModCentre));
    report->ReplaceCell(SPRDCELL::Text(row, column, heading, kModCentre));
    for (long k = first; k <= last; ++k) {
      const long r = row + 1 + (k - first);
      if (column == 1) report->ReplaceCell(SPRDCELL::Integer(r, 0, k, kModRight));
      report->ReplaceCell(SPRDCELL::Real(r, column, values[k - first], kModRight));
    }
    return;
  }
  // BoundRows counts rows, so adding 1 leaves an empty row above the title.
  long r = report->BoundRows() + 1;
  report->ReplaceCell(r, {0, kLastRowCol}, kModSpan | kModLeft, title != nullptr ? title : "");
  for (long chunk = first; chunk <= last; chunk += kLagsPerRow) {
    ++r;
    // The last chunk may be short: lags 1 to 24 give 1-10, 11-20 and 21-24.
    const long end = std::min(last, chunk + kLagsPerRow - 1);
    for (long k = chunk; k <= end; ++k) {
      // Right-justified as the values are, so each lag stands over its own value whatever
      // width the column takes from the rest of the report.
      report->ReplaceCell(SPRDCELL::Integer(r, k - chunk, k, kModRight));
      report->ReplaceCell(SPRDCELL::Real(r + 1, k - chunk, values[k - first], kModRight));
    }
    // Steps onto the value row just filled, so each chunk takes two rows and r ends on the last
    // one used.
    ++r;
  }
  report->UpdateTableBounds(std::max(report->BoundRows(), r + 1), std::max(report->BoundColumns(), kLagsPerRow));
  report->currentRow = report->BoundRows() + 1;
}

long CorrelationQBlockStart(SPREADREPORT* report, const char* lagsHeading) {
  const long row = report->BoundRows() + 1;
  report->ReplaceCell(row, {0, kLastRowCol}, kModSpan | kModLeft, "Ljung-Box Q-Statistics");
  report->ReplaceCell(SPRDCELL::Text(row + 1, 0, lagsHeading, kModRight));
  report->ReplaceCell(SPRDCELL::Text(row + 1, 1, "Statistic", kModRight));
  report->ReplaceCell(SPRDCELL::Text(row + 1, 2, "Signif Lvl", kModRight));
  return row + 2;
}

void CorrelationReportFinish(SPREADREPORT* report, const double* values, long count,
                             const char* picture, long lastValueRow, long qFirstRow, bool print,
                             const char* window) {
  CFORMAT format;
  // A null picture never reaches FromPicture; one that fails to parse falls back to the best
  // format.
  if (picture == nullptr || format.FromPicture(picture) == FALSE) {
    BestRep(values, nullptr, TRUE, count, 8, format);
  }
  report->FloatingFormatRectSet(0, lastValueRow, 0, kLastRowCol, format);
  // A negative qFirstRow, or one at or past the bounds, means there are no Q rows to format.
  if (qFirstRow >= 0 && qFirstRow < report->BoundRows()) {
    CFORMAT q, s;
    std::strcpy(q.text, "%10.3lg");
    std::strcpy(s.text, "%8.6lf");
    report->FloatingFormatRectSet(qFirstRow, kLastRowCol, 1, 1, q);
    report->FloatingFormatRectSet(qFirstRow, kLastRowCol, 2, 2, s);
  }
  for (long c = 0; c < report->BoundColumns(); ++c) report->ColumnAutowidth(c);
  if (print || window != nullptr) ReportShow(report, window);
}

}  // namespace zota
