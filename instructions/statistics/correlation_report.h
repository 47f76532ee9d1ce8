// The report layout CORRELATE and CROSS share: a title, the dates row, blocks of values by
// lag (in columns, or in rows of ten lags), the Ljung-Box Q block, and their formats.
#pragma once

namespace zota {

class SPREADREPORT;
struct RANGEINFO;

// A temporary report with the title in row 0 (also its own title) and the dates row.
SPREADREPORT* CorrelationReportStart(const char* title, const RANGEINFO& range);
// values[0] belongs to lag first. byColumns: a "Lag" column (when column is 1) and a column
// headed heading from row on; else a spanning title row (or an empty one) and rows of ten
// lags with their values below the report's last row.
void ReportCorrelations(SPREADREPORT* report, const double* values, long first, long last,
                        long row, long column, bool byColumns, const char* heading,
                        const char* title);
// The title and heading rows of the Q block, one row below the report's last; the row
// where the first Q row goes.
long CorrelationQBlockStart(SPREADREPORT* report, const char* lagsHeading);
// PIC (when a valid picture) or the best format of the values over the real cells of rows
// 0..lastValueRow; the Q block's formats from qFirstRow on; widths fitted; shown when print
// or a window title.
void CorrelationReportFinish(SPREADREPORT* report, const double* values, long count,
                             const char* picture, long lastValueRow, long qFirstRow, bool print,
                             const char* window);

}  // namespace zota
