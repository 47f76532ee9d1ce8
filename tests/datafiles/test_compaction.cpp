// Monthly data read onto a quarterly calendar by each compaction method, and quarterly
// data onto a monthly one, against values worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "data_test_support.h"
#include "datafiles/compaction.h"

namespace zota {
namespace {

using testing::CollectTarget;
using testing::ReadFile;
using testing::ScratchFolder;

// Writes small dated text files, reads them with a target calendar of another frequency set on the
// reader, and compares the collected entries with hand-worked values. PerYear supplies the
// calendars, and Compacted does one monthly-to-quarterly read for a given method. Entries are
// numbered from 1 at the target calendar's start. The last test needs no file: it calls the
// frequency comparison directly.
DATEINFO PerYear(int periods, int year, int period) {
  DATEINFO c;
  c.dateClass = kCalendarPerYear;
  c.periods = periods;
  c.startYear = int16_t(year);
  c.startPeriod = int16_t(period);
  return c;
}

// Feb 2000 to Sep 2000: the first quarter is only partly covered, the third holds NA.
const char kMonthly[] =
    "Date,X\n2000:02,2\n2000:03,4\n2000:04,1\n2000:05,2\n2000:06,4\n2000:07,3\n2000:08,NA\n"
    "2000:09,5\n";

std::map<long, double> Compacted(int method, long select = 1) {
  ScratchFolder folder;
  const std::string path = folder.Write("m.csv", kMonthly);
  CollectTarget target;
  ReadFile(path, 122, target, [&](EBaseRead& reader) {
    reader.compaction = method;
    reader.selectValue = select;
    reader.targetDates = PerYear(4, 2000, 1);
    reader.targetDatesSet = TRUE;
    reader.targetDatesConfirmed = TRUE;
  });
  // If X was never delivered, this indexing yields an empty map, which the caller's size check
  // catches.
  return target.series["X"];
}

TEST(Compaction, EachMethodOverMonthsIntoQuarters) {
  const double na = missing;
  struct Case {
    int method;
    long select;
    // For Q2 the geometric mean is the cube root of 1*2*4 = 8, so 2. First, last and select look
    // at one month only, so an NA elsewhere in the quarter doesn't matter: Q1's last is March's 4,
    // and Q3 gives 3 and 5. Select 2 takes the middle month: February's 2, May's 2, August's NA.
    double q1, q2, q3;
  };
  // Q2 holds 1, 2, 4. Q1 lacks January; Q3 holds 3, NA, 5.
  const Case cases[] = {
      {kCompactNone, 1, na, 7.0 / 3, na},  // no method given: average
      {kCompactAverage, 1, na, 7.0 / 3, na},
      {kCompactGeometric, 1, na, 2.0, na},
      {kCompactSum, 1, na, 7, na},
      {kCompactMaximum, 1, na, 4, na},
      {kCompactMinimum, 1, na, 1, na},
      {kCompactFirst, 1, na, 1, 3},
      {kCompactLast, 1, 4, 4, 5},
      {kCompactSelect, 2, 2, 2, na},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    std::map<long, double> q = Compacted(c.method, c.select);
    // Quarters that come out NA must still be stored. Checking the size first matters, since q[k]
    // below would add an absent key.
    ASSERT_EQ(q.size(), 3u);
    const double expected[] = {c.q1, c.q2, c.q3};
    for (long k = 1; k <= 3; ++k) {
      if (IsMissing(expected[k - 1])) EXPECT_TRUE(IsMissing(q[k])) << k;
      else EXPECT_NEAR(q[k], expected[k - 1], 1e-14) << k;
    }
  }
}

TEST(Compaction, QuartersExpandIntoMonths) {
  ScratchFolder folder;
  const std::string path = folder.Write("q.csv", "Date,Y\n2000:2,10\n2000:3,NA\n2000:4,30\n");
  CollectTarget target;
  ReadFile(path, 122, target, [](EBaseRead& reader) {
    // No compaction method is set: each quarter's value is repeated in its three months.
    reader.targetDates = PerYear(12, 2000, 1);
    reader.targetDatesSet = TRUE;
    reader.targetDatesConfirmed = TRUE;
  });
  const std::vector<double> months = target.Values("Y", 12);
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    if (m <= 3 || (m >= 7 && m <= 9)) EXPECT_TRUE(IsMissing(months[size_t(m - 1)]));
    else EXPECT_EQ(months[size_t(m - 1)], m <= 6 ? 10.0 : 30.0);
  }
  // Months before the data are not stored at all, though Values reports them as missing, while the
  // NA quarter lies inside the stored range.
  EXPECT_EQ(target.series["Y"].begin()->first, 4);  // April is the first month written
}

TEST(Compaction, FrequencyComparison) {
  DATEINFO undated, weekly, daily5;
  weekly.dateClass = kCalendarDaysPer;
  weekly.periods = 7;
  daily5.dateClass = kCalendarPerWeek;
  daily5.periods = 5;
  // The source calendar comes first and the target second: 12 periods a year into 4 compacts, 1
  // into 4 expands.
  EXPECT_EQ(DatesExpandOrCompact(PerYear(12, 2000, 1), PerYear(4, 2000, 1)), kNeedsCompaction);
  EXPECT_EQ(DatesExpandOrCompact(PerYear(1, 2000, 1), PerYear(4, 2000, 1)), kNeedsExpansion);
  // Different starting dates don't matter; only the frequencies are compared.
  EXPECT_EQ(DatesExpandOrCompact(PerYear(4, 1990, 1), PerYear(4, 2000, 3)), kSameFrequency);
  EXPECT_EQ(DatesExpandOrCompact(daily5, weekly), kNeedsCompaction);
  EXPECT_EQ(DatesExpandOrCompact(weekly, PerYear(12, 2000, 1)), kNeedsCompaction);
  // Only the sign is checked when one side has no dates.
  EXPECT_LT(DatesExpandOrCompact(undated, weekly), 0);
}

}  // namespace
}  // namespace zota
