// The one-click statistics windows: the full statistics of one series against R, the rows
// left out for a series without spread or too few values, and the per-series summary that
// skips a series without values.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QRectF>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/types.h"
#include "gui/framework/document_manager.h"
#include "gui/data_windows/quick_stats.h"
#include "gui/views/report/report_window.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

double Number(EReport* doc, long row, long column) {
  SPRDCELL cell;
  if (!doc->GetCell(row, column, cell)) return -12345;
  return cell.Kind() == kCellInteger ? double(cell.integer) : cell.value;
}

std::string Label(EReport* doc, long row, long column) {
  SPRDCELL cell;
  return doc->GetCell(row, column, cell) && cell.Kind() == kCellText ? cell.text : "";
}

// The row whose first column holds label, -1 when none.
long RowOf(EReport* doc, const char* label) {
  for (long r = 0; r < doc->BoundRows(); ++r)
    if (Label(doc, r, 0) == label) return r;
  return -1;
}

TEST(QuickStatistics, OneSeriesAgreesWithR) {
  // Entries 1..10 with one missing value inside the range.
  std::vector<double> x = {0, 2.5, 3.1, 4.7, 1.2, 5.9, 3.3, 2.8, 7.4, missing, 4.0};
  EReport* doc = BasicStats("GDP", x.data(), 1, 10);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(App().documents.FrontDocument(), doc);
  EXPECT_EQ(doc->GetTitle(), "Statistics: GDP");
  EXPECT_EQ(Label(doc, 0, 0), "Statistics: GDP");
  EXPECT_EQ(Number(doc, 1, 1), 9);
  EXPECT_EQ(Number(doc, 1, 4), 1);
  // Made with R 4 and e1071:
  //   y <- c(2.5, 3.1, 4.7, 1.2, 5.9, 3.3, 2.8, 7.4, 4.0)
  //   mean(y); var(y); skewness(y, type = 2); kurtosis(y, type = 2); t.test(y)
  const double n = 9, mean = 3.87777777777777777, variance = 3.54444444444444517;
  const double g1 = 0.69344358035161713, g2 = 0.28839813035305473;
  EXPECT_NEAR(Number(doc, 2, 1), mean, 1e-12);
  EXPECT_NEAR(Number(doc, 2, 4), variance, 1e-12);
  EXPECT_NEAR(Number(doc, 3, 1), std::sqrt(variance), 1e-12);
  EXPECT_NEAR(Number(doc, 3, 4), std::sqrt(variance / n), 1e-12);
  EXPECT_NEAR(Number(doc, 4, 1), 6.17916917242455810, 1e-10);
  EXPECT_NEAR(Number(doc, 4, 4), 0.00026539094988702, 1e-12);
  EXPECT_EQ(Label(doc, 5, 0), "Skewness");
  EXPECT_NEAR(Number(doc, 5, 1), g1, 1e-12);
  EXPECT_EQ(Label(doc, 6, 0), "Kurtosis (excess)");
  EXPECT_NEAR(Number(doc, 6, 1), g2, 1e-12);
  // Chi-square with 2 degrees of freedom has the upper tail exp(-x/2).
  const double jb = n * (g1 * g1 / 6 + g2 * g2 / 24);
  EXPECT_EQ(Label(doc, 7, 0), "Jarque-Bera");
  EXPECT_NEAR(Number(doc, 7, 1), jb, 1e-11);
  EXPECT_NEAR(Number(doc, 7, 4), std::exp(-jb / 2), 1e-12);
  EXPECT_EQ(Label(doc, 8, 0), "");
  EXPECT_EQ(RowOf(doc, "Minimum"), 9);
  EXPECT_EQ(Number(doc, 9, 1), 1.2);
  EXPECT_EQ(Number(doc, 10, 1), 7.4);
  EXPECT_EQ(Label(doc, 4, 3), "Signif Level (Mean=0)");
  CloseAllDocuments();
}

TEST(QuickStatistics, RowsLeftOutWithoutSpreadOrValues) {
  struct Case {
    std::vector<double> values;  // entries 1..n
    long minimumRow;             // two rows after the last statistics row
    bool tIsNA, varianceIsNA;
  };
  const Case cases[] = {
      {{5, 5, 5, 5, 5}, 6, true, false},  // no spread: no skewness, kurtosis or JB
      {{1, 2, 4}, 7, false, false},       // three values: skewness only
      {{3}, 6, true, true},               // one value: 0/0 is NA, not 0
  };
  for (const Case& c : cases) {
    std::vector<double> x = {0};
    x.insert(x.end(), c.values.begin(), c.values.end());
    EReport* doc = BasicStats("X", x.data(), 1, long(c.values.size()));
    SCOPED_TRACE(c.values.size());
    EXPECT_EQ(RowOf(doc, "Minimum"), c.minimumRow);
    EXPECT_EQ(RowOf(doc, "Kurtosis (excess)"), -1);
    EXPECT_EQ(IsMissing(Number(doc, 4, 1)), c.tIsNA);
    EXPECT_EQ(IsMissing(Number(doc, 4, 4)), c.tIsNA);
    EXPECT_EQ(IsMissing(Number(doc, 2, 4)), c.varianceIsNA);
    CloseAllDocuments();
  }
  // Made with R: library(e1071); z <- c(1, 2, 4); skewness(z, type = 2); t.test(z)
  std::vector<double> z = {0, 1, 2, 4};
  EReport* doc = BasicStats("Z", z.data(), 1, 3);
  EXPECT_NEAR(Number(doc, 5, 1), 0.935219529582823, 1e-12);
  EXPECT_NEAR(Number(doc, 4, 1), 2.645751311064591, 1e-12);
  EXPECT_NEAR(Number(doc, 4, 4), 0.118082896311803, 1e-12);
  CloseAllDocuments();
}

struct Series {
  const char* name;
  std::vector<double> values;  // entries 1..n
};

const Series kSeries[] = {
    {"A", {0, 1, 2, 3, 4}},
    {"EMPTY", {0, missing, missing}},
    {"NONE", {0}},
    {"ONE", {0, missing, 7}},
};

LOGICAL Pull(long index, char* name, double** data, long* entryCount, RANGEINFO& range,
             DATEINFO& dates, long context) {
  const Series& s = kSeries[index + context];
  std::strcpy(name, s.name);
  *data = const_cast<double*>(s.values.data());
  *entryCount = long(s.values.size()) - 1;
  range.start = 1;
  range.end = *entryCount;
  EXPECT_EQ(dates.dateClass, kCalendarUndated);
  EXPECT_EQ(range.smpl, nullptr);
  return TRUE;
}

TEST(QuickStatistics, SummarySkipsSeriesWithoutValues) {
  EXPECT_EQ(QuickStats(0, Pull, 0), nullptr);
  EReport* doc = QuickStats(4, Pull, 0);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetTitle(), "Descriptive Statistics");
  EXPECT_STREQ(doc->ColumnTitle(3), "Std Error");
  EXPECT_EQ(Label(doc, 0, 0), "A");
  EXPECT_EQ(Number(doc, 0, 1), 4);
  EXPECT_DOUBLE_EQ(Number(doc, 0, 2), 2.5);
  EXPECT_DOUBLE_EQ(Number(doc, 0, 3), std::sqrt(5.0 / 3.0));
  EXPECT_EQ(Number(doc, 0, 4), 1);
  EXPECT_EQ(Number(doc, 0, 5), 4);
  // The series without a usable value and the one without entries get no line; a single
  // value has no spread.
  EXPECT_EQ(Label(doc, 1, 0), "ONE");
  EXPECT_EQ(Number(doc, 1, 1), 1);
  EXPECT_EQ(Number(doc, 1, 3), 0);
  EXPECT_EQ(Label(doc, 2, 0), "");
  CloseAllDocuments();
}

// Every column of the report whole in the window, or, for a report wider than the screen,
// the window as wide as the screen lets it be; never past the screen. Gives the width the
// whole report needs the window to be.
int ExpectEveryColumnShown(EReport* doc) {
  SCROLLCOORD rows = 0, columns = 0;
  doc->GetDimensions(rows, columns);
  EXPECT_GT(columns, 0);
  const QRect zone = EDocumentManager::WorkZone();
  const QRect frame = doc->Window()->frameGeometry();
  EXPECT_LE(frame.right(), zone.right());
  const ERECT last = doc->DocumentCell(1, columns - 1);
  for (SCROLLCOORD c = 0; c < columns; ++c) {
    if (frame.right() == zone.right()) break;
    EXPECT_TRUE(doc->IsFullyVisible(doc->DocumentCell(1, c)))
        << "column " << c << " of " << columns << " cut: the last ends at " << last.right << " in a window "
        << frame.width() << " wide";
  }
  return int(last.right) + doc->ChromeWidth();
}

TEST(QuickStatistics, WindowsOpenAsWideAsTheirReports) {
  // New windows take the frame the user last gave one: here one narrower than any report.
  App().documents.RememberFrame(QRectF(0, 0, 320, 240));
  std::vector<double> x = {0, 12.5, 3.1, 40.7, 1.2, 5.9, 3.3, 2.8, 7.4, missing, 6038.5};
  const int wanted = ExpectEveryColumnShown(BasicStats("GDP", x.data(), 1, 10));
  // The two columns of statistics fit a screen 1024 pixels wide.
  EXPECT_LE(wanted, 1024);
  CloseAllDocuments();
  ExpectEveryColumnShown(QuickStats(4, Pull, 0));
  CloseAllDocuments();
  App().documents.haveLastFrame = FALSE;
}

}  // namespace
}  // namespace zota::testing
