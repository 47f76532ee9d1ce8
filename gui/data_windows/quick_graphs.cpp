/*
 * Draws quick graphs of series that a callback hands over: time series, correlations, frequencies
 * and box plots. A Quick function pulls or receives the data, a Record function or the drawing
 * code records it into a graph document, and Show puts that in a window. Recording keeps one
 * order: StartOwn, the frame, the axes closed by AxesAreDone, the data, then FinishOwn. A Record
 * function that cannot draw returns null, which Show passes on without making a window. Values are
 * addressed by entry number, so a series whose range starts at 1 has its first value at index 1.
 */
#include "gui/data_windows/quick_graphs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/message_numbers.h"
#include "base/user_interface.h"
#include "graphics/graph_document.h"
#include "graphics/graph_labels.h"
#include "graphics/graph_parameters.h"
#include "graphics/graph_ranges.h"
#include "graphics/zgf_recorder.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/message_alert.h"
#include "gui/graph_window/graph_window.h"
#include "numerics/statistics/moments.h"
#include "numerics/timeseries/autocorr.h"

namespace zota {

namespace {

// The alert texts spell this limit out, so a change here has to be made there too.
constexpr long kMaxTimeSeries = 9;
// The puller is given the name buffer without its size, so a name has to fit in 47 characters and
// the terminating null.
constexpr size_t kPulledName = 48;
// The plot's entry slots leave this share of its width free at each side.
constexpr double kSlotMargin = 0.05;

// A document of its own: the interpreter may be recording a graph at the same time.
std::shared_ptr<EGraphDoc> StartOwn() {
  // Each document gets its own recorder, with the graph parameters applied before it is
  // initialized. The caller must end with FinishOwn, which moves the recording into the document's
  // source.
  auto doc = std::make_shared<EGraphDoc>();
  doc->recorder = std::make_unique<ZGFGraph>();
  ApplyGraphParameters(*doc->recorder);
  doc->recorder->Initialize(GraphDefaultWidth(), GraphDefaultHeight());
  doc->recorder->SetViewMode(FALSE);
  return doc;
}

std::shared_ptr<EGraphDoc> FinishOwn(std::shared_ptr<EGraphDoc> doc) {
  GraphRecorder& r = *doc->recorder;
  // The settings are restored and the segment is closed while the recorder still holds the graph;
  // Release then hands the graph over, and ready is set once the source is in place.
  r.RestoreGraphSettings();
  r.EndGraphSegment();
  doc->source = r.Release();
  doc->ready = TRUE;
  return doc;
}

void Margins(GraphRecorder& g) {
  const AFFINE margins{0.95, 0, 0.025, 0, 0.9, 0.05};
  g.VPShrink(&margins);
}

// The margins and the standard labels.
void CommonFrame(GraphRecorder& g) {
  Margins(g);
  DoStandardLabels(g);
}

GENERALMODE ColourMode() {
  return GENERALMODE(int(TheGraphSettings().parameters[gp::kColour]));
}

// An axis range that spans something, so that the value map never divides by zero.
void Widen(double* lo, double* hi) {
  if (*hi > *lo) return;
  // Equal limits of 4 become 2 and 6, and limits of 0 become -1 and 1. The absolute value keeps
  // the order right for negatives: -4 gives -6 and -2.
  const double pad = *lo != 0 ? std::fabs(*lo) * 0.5 : 1;
  *lo -= pad;
  *hi += pad;
}

EGraphWindow* Show(std::shared_ptr<EGraphDoc> doc, const std::string& title) {
  // The null test lets callers nest a Record call directly. Without an application object the
  // window is still created and returned, but not selected.
  if (doc == nullptr) return nullptr;
  auto* window = new EGraphWindow(std::move(doc), title.c_str());
  if (theGui != nullptr) {
    theGui->documents.docsChanged = TRUE;
    theGui->documents.SelectDocument(window);
  }
  return window;
}

// The form must hold exactly one %s; a null name prints as nothing. The text is cut twice, first
// by the buffer and then to the cap.
std::string Titled(const char* form, const char* name, size_t cap = 255) {
  char text[512];
  std::snprintf(text, sizeof text, form, name != nullptr ? name : "");
  std::string out = text;
  if (out.size() > cap) out.resize(cap);
  return out;
}

// Records the time-series part of a graph whose series are laid on the calendar's entries
// first..last.
void DrawSeriesOnAxis(GraphRecorder& g, GRAPHINFO& info, const DATEINFO& calendar) {
  double lo = 0, hi = 0;
  GraphRangeOrEmpty(GraphFindMaxMin(info, &lo, &hi), &lo, &hi);
  const int style = info.lineStyle;
  const bool bars = style == scale::kSimpleBar || style == scale::kStackedBar ||
                    style == scale::kOverlappingBar || style == scale::kSpike;
  // Bars need zero on the axis: values from 5 to 9 get an axis from 0. A negative lower limit is
  // left as it is.
  if (bars && lo > 0) lo = 0;
  Widen(&lo, &hi);
  BUCKETINFO buckets;
  g.AdjustAxisLabeling(&lo, &hi, &buckets, 4, 8, scale::kVertical, scale::kLeftBottom,
                       scale::kTickExtended, FALSE, nullptr);
  // The map is built only now because the labelling call takes both limits by address; data and
  // axis must share the limits it leaves.
  info.vertical = GRAPHMAP::Linear(0, 1, lo, hi);
  g.DoTSLabeling(calendar, info.first, info.last, TRUE);
  g.DoAxisLabeling(&buckets, scale::kLeftBottom, scale::kVertical, scale::kTickExtended, FALSE,
                   &info.vertical, nullptr);
  g.AxesAreDone();
  g.SetGraphFrame(1);
  // Simple and overlapping bars and spikes also go through DrawLineGraph; only these three styles
  // need the bar routine.
  if (style == scale::kStackedBar || style == scale::kHighLowClose || style == scale::kFan)
    g.DrawBarGraph(info);
  else
    g.DrawLineGraph(info);
}

GRAPHINFO TimeSeriesInfo() {
  GRAPHINFO info;
  info.mode = ColourMode();
  // The stored setting is one less than the line style it selects.
  info.lineStyle = TheQuickGraphSettings().timeSeriesStyle + 1;
  info.barType = scale::kEither;
  info.scatterStyle = 1;
  return info;
}

bool Usable(double x) { return std::isfinite(x); }

}  // namespace

QuickGraphSettings& TheQuickGraphSettings() { return SessionRecord<QuickGraphSettings>(); }

// Copies what the puller hands out, since a puller may reuse one buffer for each series, as the
// data window's does. Series it refuses or gives no data for are skipped, so the result can be
// shorter than n and its positions need not match the puller's indexes.
std::vector<QuickSeries> PullSeries(long n, DataPuller puller, long context) {
  std::vector<QuickSeries> out;
  if (puller == nullptr) return out;
  for (long i = 0; i < n; ++i) {
    char name[kPulledName] = {};
    double* data = nullptr;
    long count = 0;
    QuickSeries s;
    if (!puller(i, name, &data, &count, s.range, s.dates, context) || data == nullptr) continue;
    s.name = name;
    // A reversed or negative range is replaced by entries 1 to count; a count of 0 then gives an
    // empty range and nothing is copied.
    if (s.range.end < s.range.start || s.range.start < 0) {
      s.range.start = 1;
      s.range.end = count;
    }
    // The copy drops the pointers the range came with, so later steps use plain entries from start
    // to end.
    s.range.smpl = nullptr;
    s.range.spread = s.range.weights = nullptr;
    s.range.map = nullptr;
    // The copy keeps entry numbers as indexes: a range of 3 to 5 gives six values, with 0 to 2
    // filled as missing.
    s.values.assign(size_t(s.range.end + 1), missing);
    std::copy(data + s.range.start, data + s.range.end + 1, s.values.begin() + s.range.start);
    out.push_back(std::move(s));
  }
  return out;
}

// Places the series on one axis, using the first one's calendar as the reference. On FALSE the
// calendar and last are untouched, but firsts may be partly filled, so the axis must not be used.
LOGICAL JointCalendar(const std::vector<QuickSeries>& series, JointAxis& axis) {
  axis.firsts.clear();
  if (series.empty()) return FALSE;
  DATEINFO joint = series[0].dates;
  long earliest = 1, latest = 0;
  for (size_t i = 0; i < series.size(); ++i) {
    const QuickSeries& s = series[i];
    const DATEINFO& d = s.dates;
    long first = 1;
    if (i > 0) {
      if (d.panelForm != joint.panelForm) return FALSE;
      if (d.panelForm != kPanelNone && d.block != joint.block) return FALSE;
      // Two undated-like series are accepted even when their date classes differ, and are then
      // lined up by entry number instead of by date.
      const bool bothUndated = d.IsUndatedLike() && joint.IsUndatedLike();
      if (d.dateClass != joint.dateClass && !bothUndated) return FALSE;
      first = bothUndated ? long(s.range.start)
                          : long(DATEINFO::EntryToEntry(int32_t(s.range.start), &d, &joint, TRUE));
    } else {
      first = long(s.range.start);
    }
    axis.firsts.push_back(first);
    earliest = i == 0 ? first : std::min(earliest, first);
    latest = i == 0 ? first + long(s.range.Count()) - 1
                    : std::max(latest, first + long(s.range.Count()) - 1);
  }
  // Shifts the axis so that the earliest entry becomes 1. If the first series covers 1 to 10 and a
  // second covers -3 to 1, the shift is 4: they start at 5 and 1, and the axis ends at 14. The
  // calendar is reset by the same earliest entry so that dates stay with their values.
  const long shift = 1 - earliest;
  for (long& f : axis.firsts) f += shift;
  if (earliest != 1) joint.ResetDateInfo(int32_t(earliest));
  axis.calendar = joint;
  axis.last = latest + shift;
  return TRUE;
}

long QuickCorrelationLags(long observations) {
  // A sixth of the observations, rounded down: 120 give 20 and 179 give 29, and from 180 on it
  // stays at 30. Fewer than 6 give no lags beyond 0.
  if (observations > 179) return 30;
  return observations > 0 ? observations / 6 : 0;
}

void CorrelationBands(const double* r, long lags, long n, double* upper) {
  double sum = 0;
  for (long k = 1; k <= lags; ++k) {
    // The band at lag k uses only the correlations below k, so r[k] is added after the band is
    // set. With n = 100 and r[1] = 0.5, the bands are 0.2 at lag 1 and about 0.245 at lag 2.
    // Element 0 is not written, and both arrays need lags + 1 elements.
    upper[k] = n > 0 ? 2 * std::sqrt((1 + 2 * sum) / double(n)) : missing;
    sum += r[k] * r[k];
  }
}

std::vector<double> BucketCounts(const double* x, const RANGEINFO& range, const BUCKETINFO& b) {
  const long m = std::max<long>(b.buckets, 1);
  std::vector<double> counts(size_t(m), 0);
  const double width = double(b.stepsPer) * b.step;
  const double base = double(b.first) * b.step;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!Usable(x[t])) continue;
    // With first 4, step 0.5 and 2 steps per bucket, the base is 2 and the width 1, so 4.7 falls
    // in bucket 2. The clamp puts a value on the top edge into the last bucket instead of past the
    // array.
    double at = width > 0 ? std::trunc((x[t] - base) / width) : 0;
    at = std::clamp(at, 0.0, double(m - 1));
    counts[size_t(at)] += 1;
  }
  return counts;
}

double BoxPlotMargin(long n) {
  const double w = 1.0 / double(n);
  // The box keeps a width of 2 / (n + 8) below four series and two thirds of its slot from four
  // on; the two rules agree at n = 4, where both give 1/6. The count must be positive.
  return n >= 4 ? w / 6 : (w - 2.0 / double(n + 8)) / 2;
}

std::shared_ptr<EGraphDoc> RecordTimeSeriesGraph(const std::vector<QuickSeries>& series,
                                                 std::string* title) {
  if (series.empty()) return nullptr;
  if (long(series.size()) > kMaxTimeSeries) {
    ShowAlert("Sorry.  I Can Graph At Most 9");
    return nullptr;
  }
  JointAxis axis;
  if (!JointCalendar(series, axis)) {
    AlertMessage(msg::kCalendarsDiffer);
    return nullptr;
  }
  GRAPHINFO info = TimeSeriesInfo();
  info.count = long(series.size());
  info.first = 1;
  info.last = axis.last;
  for (size_t i = 0; i < series.size(); ++i) {
    const QuickSeries& s = series[i];
    const long first = axis.firsts[i];
    // Value of joint entry t: entry t - first + range.start of the series.
    const double* at = s.values.data() + s.range.start;
    // The graph refers to the values without copying them, so the series must outlive the drawing
    // below.
    info.series.push_back({at, first, first, first + long(s.range.Count()) - 1});
  }
  if (title != nullptr) {
    *title = Titled("Time:%s", series.back().name.c_str(), 59);
    // Several series are named by the last one, with dots added: GDP and CPI give "Time:CPI..".
    if (series.size() > 1) *title = (*title + "..").substr(0, 59);
  }
  auto doc = StartOwn();
  GraphRecorder& g = *doc->recorder;
  CommonFrame(g);
  DrawSeriesOnAxis(g, info, axis.calendar);
  return FinishOwn(std::move(doc));
}

EGraphWindow* QuickTimeSeriesGraph(long n, DataPuller puller, long context) {
  if (n <= 0) return nullptr;
  // Tested before pulling, so that a refused request reads no data; the recording function repeats
  // the test for callers that pass their own series.
  if (n > kMaxTimeSeries) {
    ShowAlert("Sorry.  I Can Graph At Most 9");
    return nullptr;
  }
  std::string title;
  auto doc = RecordTimeSeriesGraph(PullSeries(n, puller, context), &title);
  return Show(std::move(doc), title);
}

// The series is drawn on its own calendar, with its entry numbers used unchanged as axis entries.
// Only the margins are set, without the standard labels the other graphs get.
EGraphWindow* QuickTSGraph(double* values, RANGEINFO range, const DATEINFO& calendar,
                           const char* name) {
  if (values == nullptr || range.Count() == 0) return nullptr;
  GRAPHINFO info = TimeSeriesInfo();
  info.count = 1;
  info.first = long(range.start);
  info.last = long(range.end);
  info.series.push_back({values + range.start, info.first, info.first, info.last});
  auto doc = StartOwn();
  GraphRecorder& g = *doc->recorder;
  Margins(g);
  DrawSeriesOnAxis(g, info, calendar);
  return Show(FinishOwn(std::move(doc)), Titled("Graph: %s", name));
}

namespace {

// One panel of the correlation plot: the correlations as bars from lag 0, the bands as
// lines from lag 1.
void CorrelationPanel(GraphRecorder& g, const GRAPHMAP& map, const std::vector<double>& r,
                      const std::vector<double>& upper, const std::vector<double>& lower,
                      long lags) {
  GRAPHINFO bars;
  bars.mode = ColourMode();
  bars.count = 1;
  bars.first = 0;
  bars.last = lags;
  bars.series.push_back({r.data(), 0, 0, lags});
  bars.vertical = map;
  bars.lineStyle = scale::kSimpleBar;
  bars.barType = scale::kFat;
  bars.scatterStyle = 1;
  g.DrawLineGraph(bars);
  // With lag 0 alone there is no band to draw, and reading upper[1] would pass the end of the
  // array; the order of the two tests matters.
  if (lags < 1 || !Usable(upper[1])) return;
  static const int16_t kBandStyles[] = {2, 2};
  GRAPHINFO bands = bars;
  bands.count = 2;
  bands.first = 1;
  // The arrays start at lag 0 but are drawn from 1, because element 0 holds no band.
  bands.series = {{upper.data(), 0, 1, lags}, {lower.data(), 0, 1, lags}};
  bands.styles = kBandStyles;
  bands.lineStyle = scale::kLine;
  g.DrawLineGraph(bands);
}

}  // namespace

std::shared_ptr<EGraphDoc> RecordCorrelationPlot(double* values, RANGEINFO range, long lags) {
  if (values == nullptr) return nullptr;
  // The range is a copy, so dropping its sample does not touch the caller's.
  range.smpl = nullptr;
  // Zero or negative lags ask for the default count, which is taken from the length of the range
  // and not from the usable observations.
  if (lags <= 0) lags = QuickCorrelationLags(long(range.Count()));
  std::vector<double> r(size_t(lags) + 1, 0), p(size_t(lags) + 1, 0);
  long n = 0;
  YuleCorrelations(values, range, lags, TRUE, r.data(), p.data(), nullptr, FALSE, &n);
  if (n == 0) {
    ShowAlert("No Data");
    return nullptr;
  }
  // Lag 0 is set by hand so that both panels start with a full bar.
  r[0] = p[0] = 1;
  std::vector<double> upper(size_t(lags) + 1, missing), lower(upper);
  std::vector<double> pUpper(upper), pLower(upper);
  CorrelationBands(r.data(), lags, n, upper.data());
  // The second set has constant bands, 0.2 for n = 100, while those of the first widen as the
  // correlations add up.
  for (long k = 1; k <= lags; ++k) {
    lower[size_t(k)] = -upper[size_t(k)];
    pUpper[size_t(k)] = 2 * std::sqrt(1 / double(n));
    pLower[size_t(k)] = -pUpper[size_t(k)];
  }
  auto doc = StartOwn();
  GraphRecorder& g = *doc->recorder;
  CommonFrame(g);
  double lo = -1, hi = 1;
  BUCKETINFO buckets;
  g.AdjustAxisLabeling(&lo, &hi, &buckets, 3, 7, scale::kVertical, scale::kBoth,
                       scale::kTickOutside, FALSE, nullptr);
  DATEINFO undated;
  undated.baseDay = 0;  // entry t is lag t
  g.DoTSLabeling(undated, 0, lags, TRUE);
  // The panels split the frame at 0.5, and each maps the same values from -1 to 1 onto its half,
  // so bars can be compared across them.
  GRAPHMAP first{0, 0.5, -1, 1, -1, 0.25, nullptr};
  GRAPHMAP second{0.5, 1, -1, 1, -1, 0.25, nullptr};
  g.DoAxisLabeling(&buckets, scale::kLeftPartial, scale::kVertical, scale::kTickOutside, TRUE,
                   &first, nullptr);
  g.DoAxisLabeling(&buckets, scale::kRightPartial, scale::kVertical, scale::kTickOutside, TRUE,
                   &second, nullptr);
  g.AxesAreDone();
  g.SetGraphFrame(1);
  g.FontSize(14);
  CorrelationPanel(g, first, r, upper, lower, lags);
  CorrelationPanel(g, second, p, pUpper, pLower, lags);
  return FinishOwn(std::move(doc));
}

EGraphWindow* QuickCorrelationPlot(double* values, RANGEINFO range, const char* name, long lags) {
  return Show(RecordCorrelationPlot(values, range, lags), Titled("Autocorrelations of %s", name));
}

std::shared_ptr<EGraphDoc> RecordFrequencyPlot(double* values, RANGEINFO range) {
  if (values == nullptr) return nullptr;
  range.smpl = nullptr;
  double lo = 0, hi = 0;
  if (!findExtremeValues(values, range, &lo, &hi)) {
    ShowAlert("No Data");
    return nullptr;
  }
  Widen(&lo, &hi);
  auto doc = StartOwn();
  GraphRecorder& g = *doc->recorder;
  CommonFrame(g);
  // The bucket count asked for grows with the square root of the length: 100 entries give 11, with
  // an upper limit of 16. Short ranges get 6, with a limit of 9.
  const long b = long(std::max(std::sqrt(1.4 * double(range.Count())), 6.0));
  BUCKETINFO bins;
  g.AdjustAxisLabeling(&lo, &hi, &bins, b, 3 * b / 2, scale::kHorizontal, scale::kLeftBottom,
                       scale::kTickOutside, FALSE, nullptr);
  // Counting has to wait for the horizontal axis, which fills in the bins, and must come before
  // the vertical one, whose top is the tallest count.
  const std::vector<double> counts = BucketCounts(values, range, bins);
  double low = 0, high = *std::max_element(counts.begin(), counts.end());
  BUCKETINFO countAxis;
  g.AdjustAxisLabeling(&low, &high, &countAxis, 4, 8, scale::kVertical, scale::kLeftBottom,
                       scale::kTickExtended, FALSE, nullptr);
  // The bars stand in the entry slots of the plot, which leave a margin of 5 percent at each
  // side: the bins' edges are labelled where the slots put them, so each bar stands over
  // the values it counts.
  const long m = std::max<long>(bins.buckets, 1);
  const double width = double(bins.stepsPer) * bins.step, start = double(bins.first) * bins.step;
  std::vector<double> edges;
  // There is one more edge than there are bins, so that the last bar is labelled on both sides.
  for (long j = 0; j <= m; ++j) edges.push_back(start + double(j) * width);
  const GRAPHMAP slotMap = GRAPHMAP::Linear(kSlotMargin, 1 - kSlotMargin, edges.front(), edges.back());
  const CFORMAT format = AxisLabelFormat(bins, nullptr);
  g.DoAxisLabeling(edges.data(), long(edges.size()), scale::kLeftBottom, scale::kHorizontal,
                   scale::kTickOutside, FALSE, &slotMap, &format);
  g.DoAxisLabeling(&countAxis, scale::kLeftBottom, scale::kVertical, scale::kTickExtended,
                   FALSE, nullptr, nullptr);
  g.AxesAreDone();
  GRAPHINFO info;
  info.mode = ColourMode();
  info.count = 1;
  info.first = 0;
  info.last = long(counts.size()) - 1;
  info.series.push_back({counts.data(), 0, 0, info.last});
  // The bars are scaled to the top the axis settled on, so they agree with its labels; the 1
  // avoids a map of no height.
  info.vertical = GRAPHMAP::Linear(0, 1, 0, high > 0 ? high : 1);
  info.lineStyle = scale::kSimpleBar;
  info.barType = scale::kFat;
  info.scatterStyle = 1;
  g.DrawLineGraph(info);
  g.SetGraphFrame(1);
  return FinishOwn(std::move(doc));
}

EGraphWindow* QuickFrequencyPlot(double* values, RANGEINFO range, const char* name) {
  return Show(RecordFrequencyPlot(values, range), Titled("Frequency Plot: %s", name));
}

std::shared_ptr<EGraphDoc> RecordBoxPlot(const std::vector<QuickSeries>& series) {
  const long n = long(series.size());
  if (n == 0) return nullptr;
  std::vector<std::vector<double>> sorted(series.size());
  std::vector<std::string> names;
  double lo = 0, hi = 0;
  bool found = false;
  for (size_t i = 0; i < series.size(); ++i) {
    const QuickSeries& s = series[i];
    names.push_back(s.name);
    for (int64_t t = s.range.start; t <= s.range.end; ++t)
      if (Usable(s.values[size_t(t)])) sorted[i].push_back(s.values[size_t(t)]);
    std::sort(sorted[i].begin(), sorted[i].end());
    // A series without usable values does not affect the axis limits but keeps its slot and its
    // name.
    if (sorted[i].empty()) continue;
    lo = found ? std::min(lo, sorted[i].front()) : sorted[i].front();
    hi = found ? std::max(hi, sorted[i].back()) : sorted[i].back();
    found = true;
  }
  if (!found) {
    ShowAlert("No Data");
    return nullptr;
  }
  Widen(&lo, &hi);
  auto doc = StartOwn();
  GraphRecorder& g = *doc->recorder;
  CommonFrame(g);
  BUCKETINFO buckets;
  g.AdjustAxisLabeling(&lo, &hi, &buckets, 4, 8, scale::kVertical, scale::kLeftBottom,
                       scale::kTickOutside, FALSE, nullptr);
  g.DoAxisLabelingStringsSetup(scale::kLeftBottom, scale::kHorizCells, scale::kTickNone, TRUE, n,
                               names);
  const GRAPHMAP map = GRAPHMAP::Linear(0, 1, lo, hi);
  g.DoAxisLabeling(&buckets, scale::kLeftBottom, scale::kVertical, scale::kTickNone, FALSE, &map,
                   nullptr);
  g.AxesAreDone();
  g.SetGraphFrame(1);
  const double w = 1.0 / double(n), margin = BoxPlotMargin(n);
  for (long i = 0; i < n; ++i) {
    // The pointers refer to the sorted values in ascending order, so those vectors must not change
    // until the box is drawn.
    std::vector<const double*> order;
    for (const double& v : sorted[size_t(i)]) order.push_back(&v);
    VRECT cell;
    // With four series the slot is 0.25 wide and the margin about 0.042, so the second box runs
    // from about 0.292 to 0.458.
    cell.left = double(i) * w + margin;
    cell.right = double(i + 1) * w - margin;
    g.BoxPlot(order.data(), long(order.size()), cell, map);
  }
  return FinishOwn(std::move(doc));
}

// Unlike the time-series graph this sets no upper limit on the number of series; the boxes just
// get narrower.
EGraphWindow* QuickBoxPlot(long n, DataPuller puller, long context) {
  if (n <= 0) return nullptr;
  return Show(RecordBoxPlot(PullSeries(n, puller, context)), "Box Plot");
}

}  // namespace zota
