// The one-click graphs: the joint axis of several series, lags and bands of the
// correlation plot, histogram counts that stay inside their buckets, box widths, and the
// graphs opened from a data window's toolbar and from the series editor, each in its own
// graph window and drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "datafiles/containers/zota_file.h"
#include "gui/data_windows/data_edit_document.h"
#include "gui/data_windows/native_data_document.h"
#include "gui/data_windows/quick_graphs.h"
#include "gui/framework/menu_table.h"
#include "gui/graph_window/graph_window.h"
#include "graphics/logging_device.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

DATEINFO Monthly(int16_t year, int16_t month) {
  DATEINFO d;
  d.dateClass = kCalendarPerYear;
  d.periods = 12;
  d.startYear = year;
  d.startPeriod = month;
  d.baseDay = 0;
  return d;
}

QuickSeries Quick(const char* name, const DATEINFO& dates, long count) {
  QuickSeries s;
  s.name = name;
  s.dates = dates;
  s.range.start = 1;
  s.range.end = count;
  s.values.assign(size_t(count) + 1, 0);
  for (long t = 1; t <= count; ++t) s.values[size_t(t)] = double(t);
  return s;
}

TEST(QuickGraphs, JointAxisOfSeveralCalendars) {
  // Monthly from 2000:4 and monthly from 2000:1: the second is the earliest, so the axis
  // starts at 2000:1 and the first series sits from entry 4.
  JointAxis axis;
  ASSERT_TRUE(JointCalendar({Quick("A", Monthly(2000, 4), 6), Quick("B", Monthly(2000, 1), 3)},
                            axis));
  EXPECT_EQ(axis.firsts, (std::vector<long>{4, 1}));
  EXPECT_EQ(axis.last, 9);
  EXPECT_EQ(axis.calendar.startYear, 2000);
  EXPECT_EQ(axis.calendar.startPeriod, 1);
  // Quarterly with monthly share the periodic class.
  DATEINFO quarterly = Monthly(2001, 1);
  quarterly.periods = 4;
  EXPECT_TRUE(JointCalendar({Quick("M", Monthly(2000, 1), 12), Quick("Q", quarterly, 4)}, axis));
  // A week-day calendar and a monthly one cannot share an axis; two undated ones can.
  DATEINFO weekly;
  weekly.dateClass = kCalendarPerWeek;
  weekly.periods = 5;
  EXPECT_FALSE(JointCalendar({Quick("D", weekly, 5), Quick("M", Monthly(2000, 1), 5)}, axis));
  DATEINFO undated, irregular;
  irregular.dateClass = kCalendarIrregular;
  ASSERT_TRUE(JointCalendar({Quick("U", undated, 5), Quick("I", irregular, 8)}, axis));
  EXPECT_EQ(axis.last, 8);
  // Panels must agree on their block.
  DATEINFO panel = undated, otherPanel = undated;
  panel.panelForm = otherPanel.panelForm = kPanelIndividuals;
  panel.block = 4;
  otherPanel.block = 5;
  EXPECT_FALSE(JointCalendar({Quick("P", panel, 8), Quick("R", otherPanel, 10)}, axis));
}

TEST(QuickGraphs, LagsBandsBucketsAndBoxes) {
  struct {
    long observations, lags;
  } lagCases[] = {{180, 30}, {179, 29}, {5, 0}, {0, 0}, {1000, 30}};
  for (const auto& c : lagCases)
    EXPECT_EQ(QuickCorrelationLags(c.observations), c.lags) << c.observations;

  // upper(1) = 2 sqrt(1/N); upper(k) adds the squares of the lower lags.
  const double r[] = {1, 0.5, -0.25, 0.1};
  double upper[4] = {};
  CorrelationBands(r, 3, 100, upper);
  EXPECT_DOUBLE_EQ(upper[1], 0.2);
  EXPECT_DOUBLE_EQ(upper[2], 2 * std::sqrt(1.5 / 100));
  EXPECT_DOUBLE_EQ(upper[3], 2 * std::sqrt((1 + 2 * (0.25 + 0.0625)) / 100));
  CorrelationBands(r, 3, 0, upper);  // no observation: no band, never a division by zero
  EXPECT_TRUE(IsMissing(upper[1]));

  // Buckets of width 2 from 0: a value on the top edge or past it is counted in the last
  // bucket, below the first in the first; missing and infinite values are not counted.
  BUCKETINFO b;
  b.step = 1;
  b.first = 0;
  b.stepsPer = 2;
  b.buckets = 3;
  std::vector<double> x = {0, 0.5, 1.9, 2, 5.9, 6, 7, -1, missing, INFINITY};
  RANGEINFO range;
  range.start = 1;
  range.end = long(x.size()) - 1;
  EXPECT_EQ(BucketCounts(x.data(), range, b), (std::vector<double>{3, 1, 3}));

  // Boxes are 2/9, 2/10, 2/11 of the width for one to three series, two thirds of the
  // cell from four on.
  for (long n : {1, 2, 3}) EXPECT_NEAR(1.0 / n - 2 * BoxPlotMargin(n), 2.0 / (n + 8), 1e-15);
  EXPECT_NEAR(0.25 - 2 * BoxPlotMargin(4), 0.25 * 2 / 3, 1e-15);
}

DATALISTELEMENT Series(const char* name, const DATEINFO& dates, std::vector<double> values) {
  DATALISTELEMENT e;
  e.SetName(name);
  e.dates = dates;
  e.values = std::move(values);
  return e;
}

// The front window as a graph window that draws something other than white.
EGraphWindow* FrontGraph(const char* title) {
  auto* window = dynamic_cast<EGraphWindow*>(App().documents.FrontDocument());
  if (window == nullptr) return nullptr;
  EXPECT_EQ(window->GetTitle(), title);
  EXPECT_TRUE(window->Graph()->ready);
  const QImage image = GraphImage(*window->Graph()->source, 400, 300);
  long ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(ink, 500) << title;
  return window;
}

// The frequency plot as drawn: where each bar stands on the value axis its labels give.
struct DrawnHistogram {
  std::map<double, double> labels;  // horizontal-axis label value by its x
  std::vector<std::pair<double, double>> bars;  // x from, x to
};

// Boxes logged on the page, as the labels are.
class PageDevice : public LoggingDevice {
 public:
  PageDevice() { logMaps = true; }
  void PaintBox(const VPOINT* c, LOGICAL outline) override {
    const VPOINT a = Shown(c[0]), b = Shown(c[1]);
    Log("PaintBox %.6f %.6f %.6f %.6f %d", a.x, a.y, b.x, b.y, int(outline));
  }
};

DrawnHistogram DrawHistogram(std::vector<double> values) {
  values.insert(values.begin(), 0);  // entries from 1
  RANGEINFO range;
  range.start = 1;
  range.end = long(values.size()) - 1;
  std::shared_ptr<EGraphDoc> doc = RecordFrequencyPlot(values.data(), range);
  DrawnHistogram drawn;
  if (doc == nullptr || doc->source == nullptr) return drawn;
  PageDevice device;
  PlayLogged(*doc->source, &device);
  // The value axis' labels stand lowest on the page; bars are the filled boxes.
  std::vector<std::pair<double, std::pair<double, double>>> numbers;  // y, (x, value)
  for (const std::string& call : device.Only("DrawString \"")) {
    char text[64];
    int h, v, b;
    double x, y;
    if (std::sscanf(call.c_str(), "DrawString \"%63[^\"]\" %d %d %d %lf %lf", text, &h, &v, &b, &x, &y) != 6) continue;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end != text && *end == '\0') numbers.push_back({y, {x, value}});
  }
  double lowest = 1e9;
  for (const auto& n : numbers) lowest = std::min(lowest, n.first);
  for (const auto& n : numbers)
    if (std::fabs(n.first - lowest) < 1e-9) drawn.labels[n.second.first] = n.second.second;
  // The bars are the boxes painted after the fill is chosen.
  bool filling = false;
  for (const std::string& call : device.calls) {
    filling |= call.rfind("FillChoice", 0) == 0;
    double x0, y0, x1, y1;
    int outline;
    // A bin without values is a box of no height.
    if (filling && std::sscanf(call.c_str(), "PaintBox %lf %lf %lf %lf %d", &x0, &y0, &x1, &y1, &outline) == 5 &&
        std::fabs(y1 - y0) > 1e-9)
      drawn.bars.push_back({std::min(x0, x1), std::max(x0, x1)});
  }
  return drawn;
}

// The value at x by the axis' labels (linear between its first and last).
double AxisValue(const DrawnHistogram& h, double x) {
  const auto first = h.labels.begin();
  const auto last = std::prev(h.labels.end());
  return first->second + (x - first->first) * (last->second - first->second) / (last->first - first->first);
}

TEST(QuickGraphs, FrequencyBarsStandOverTheValuesTheyCount) {
  // Whole ages 30 to 60, each at least once (as a survey's ages of wives), and a spread of
  // fractions: each bar must lie over the bin of the values it counts.
  std::vector<double> ages;
  for (int k = 0; k < 753; ++k) ages.push_back(30 + (k * 7) % 31);
  std::vector<double> spread;
  for (int k = 0; k < 40; ++k) spread.push_back(0.125 * k - 2);
  for (const auto& values : {ages, spread}) {
    const DrawnHistogram h = DrawHistogram(values);
    ASSERT_GE(h.labels.size(), 2u);
    ASSERT_FALSE(h.bars.empty());
    // Every value falls under a bar, and every bar stands over values. A narrow bar (fewer
    // than 21 bins) leaves a tenth of its slot free at each side: its extent is widened so.
    auto over = [&](const std::pair<double, double>& bar, double v) {
      const double from = AxisValue(h, bar.first), to = AxisValue(h, bar.second);
      const double slack = (to - from) / 8;
      return from - slack <= v + 1e-9 && v < to + slack - 1e-9;
    };
    for (double v : values) {
      bool under = false;
      for (const auto& bar : h.bars) under |= over(bar, v);
      EXPECT_TRUE(under) << v;
    }
    for (const auto& bar : h.bars) {
      bool counted = false;
      for (double v : values) counted |= over(bar, v);
      EXPECT_TRUE(counted) << AxisValue(h, bar.first) << " to " << AxisValue(h, bar.second);
    }
  }
}

TEST(QuickGraphs, FromTheDataWindowAndTheEditor) {
  auto* doc = new ZOTADataDocument;
  doc->DoNew();
  std::vector<double> ramp;
  for (int k = 0; k < 60; ++k) ramp.push_back(std::sin(k / 3.0) + k / 20.0);
  DATEINFO weekly;
  weekly.dateClass = kCalendarPerWeek;
  weekly.periods = 5;
  doc->AddSeries(Series("A", Monthly(1990, 1), ramp));
  doc->AddSeries(Series("B", Monthly(1991, 7), {3, 1, 4, 1, 5, 9, 2, 6}));
  doc->AddSeries(Series("D", weekly, {1, 2, 3}));
  doc->AddSeries(Series("E", Monthly(1990, 1), {missing, missing}));
  TakeAlerts();

  struct {
    std::vector<long> rows;
    int tool;
    const char* title;  // null: no window, alert instead
    const char* alert;
  } cases[] = {
      {{0}, 11, "Time:A", nullptr},
      {{0, 1}, 11, "Time:B..", nullptr},
      {{0, 2}, 11, nullptr, "The calendars do not match"},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 11, nullptr, "Sorry.  I Can Graph At Most 9"},
      {{1, 0}, 12, "Frequency Plot: B", nullptr},
      {{3}, 12, nullptr, "No Data"},
      {{0}, 15, "Autocorrelations of A", nullptr},
      {{0, 1, 3}, 13, "Box Plot", nullptr},
  };
  for (const auto& c : cases) {
    doc->selected = c.rows;
    EDocument* before = App().documents.FrontDocument();
    ASSERT_TRUE(doc->DoToolBar(c.tool));
    if (c.title != nullptr) {
      EXPECT_NE(FrontGraph(c.title), nullptr) << c.title;
    } else {
      EXPECT_EQ(App().documents.FrontDocument(), before) << c.alert;
    }
    EXPECT_EQ(TakeAlerts(), c.alert != nullptr ? QStringList{c.alert} : QStringList{});
  }
  // The menu commands reach the same graphs.
  doc->selected = {0};
  ASSERT_TRUE(doc->DoMenuCommand(cmd::kQuickGraph));
  EXPECT_NE(FrontGraph("Time:A"), nullptr);

  // The editor graphs the series as it stands, on its own dates.
  DataEditDocument* editor = OpenDataEditor(doc, 1);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->DoToolBar(14));
  EXPECT_NE(FrontGraph("Graph: B"), nullptr);
  ASSERT_TRUE(editor->DoToolBar(15));
  EXPECT_NE(FrontGraph("Frequency Plot: B"), nullptr);
  ASSERT_TRUE(editor->DoMenuCommand(cmd::kQuickCorrelations));
  EXPECT_NE(FrontGraph("Autocorrelations of B"), nullptr);
  EXPECT_TRUE(editor->DoMenuCommand(cmd::kQuickBoxPlot));
  EXPECT_FALSE(editor->DoMenuCommand(cmd::kCopy));
  EXPECT_TRUE(TakeAlerts().isEmpty());
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
