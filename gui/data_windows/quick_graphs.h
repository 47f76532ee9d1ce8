// One-click graphs of series in the data windows and the series editor: a time-series graph
// of up to nine series on their joint dates, autocorrelations, a frequency plot and box
// plots. Each is recorded into a document of its own (never the interpreter's graph being
// recorded) and shown in a new graph window. Callers hand series in through a DataPuller,
// so any list of series (a data window, the data-file editor) can use them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/cformat.h"
#include "base/dateinfo.h"
#include "base/rangeinfo.h"
#include "gui/data_windows/quick_stats.h"

namespace zota {

class EGraphDoc;
class EGraphWindow;

// The styles the quick graphs and the data-file editor's scatter plots use, 0-based (line
// style and scatter style code - 1); 0 at start, set for the run by the editor's types
// dialog. The label texts are the graph layer's (graphics/graph_labels.h).
struct QuickGraphSettings {
  int16_t timeSeriesStyle = 0;
  int16_t scatterStyle = 0;
};
QuickGraphSettings& TheQuickGraphSettings();

// One series as a quick graph takes it: values[t] for entries range.start..range.end of
// its calendar.
struct QuickSeries {
  std::string name;
  std::vector<double> values;  // indexed by entry; entries below range.start unused
  RANGEINFO range;
  DATEINFO dates;
};

// The series the puller hands out for indexes 0 to n - 1, copied (a puller may reuse its
// buffer); series it refuses are left out.
std::vector<QuickSeries> PullSeries(long n, DataPuller puller, long context);

// The joint axis of a time-series graph: the first series' calendar re-based so that the
// earliest first entry is entry 1, and where each series lies on it. FALSE when a series'
// calendar cannot share the axis (different panel form or block, different class unless
// both are undated).
struct JointAxis {
  DATEINFO calendar;
  std::vector<long> firsts;  // entry of each series' first value on the joint calendar
  long last = 0;             // the latest last entry
};
LOGICAL JointCalendar(const std::vector<QuickSeries>& series, JointAxis& axis);

// Lags of the autocorrelation plot for a range of n observations when none is asked.
long QuickCorrelationLags(long observations);
// The autocorrelations' upper band for lags 1..L (upper[0] unused) from r[0..L] and the
// number of observations used; every band is NA when n is 0.
void CorrelationBands(const double* r, long lags, long n, double* upper);
// Counts of the values in range by the histogram buckets; a value past either end falls
// in the end bucket, never outside the counters.
std::vector<double> BucketCounts(const double* x, const RANGEINFO& range, const BUCKETINFO& b);
// The margin each side of a box-plot cell of width 1/n.
double BoxPlotMargin(long n);

// The recordings, each a finished document; null when nothing is graphed (an alert says
// why where the user asked for something that cannot be drawn).
std::shared_ptr<EGraphDoc> RecordTimeSeriesGraph(const std::vector<QuickSeries>& series,
                                                 std::string* title);
std::shared_ptr<EGraphDoc> RecordCorrelationPlot(double* values, RANGEINFO range, long lags);
std::shared_ptr<EGraphDoc> RecordFrequencyPlot(double* values, RANGEINFO range);
std::shared_ptr<EGraphDoc> RecordBoxPlot(const std::vector<QuickSeries>& series);

// The graphs in new front graph windows. Null when nothing was graphed.
// Series 0 to n - 1 of the puller ("Time:NAME" or "Time:NAME.."): at most nine, on
// calendars that share one axis.
EGraphWindow* QuickTimeSeriesGraph(long n, DataPuller puller, long context);
// "Graph: NAME" over the range of the calendar.
EGraphWindow* QuickTSGraph(double* values, RANGEINFO range, const DATEINFO& calendar,
                           const char* name);
// "Autocorrelations of NAME"; lags 0 chooses them.
EGraphWindow* QuickCorrelationPlot(double* values, RANGEINFO range, const char* name, long lags);
// "Frequency Plot: NAME".
EGraphWindow* QuickFrequencyPlot(double* values, RANGEINFO range, const char* name);
// "Box Plot" of series 0 to n - 1 of the puller.
EGraphWindow* QuickBoxPlot(long n, DataPuller puller, long context);

}  // namespace zota
