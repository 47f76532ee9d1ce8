// Date functions and date operators, called as the evaluator calls them. Day numbers are
// checked against Python's date.toordinal (the same proleptic Gregorian count from
// 1 January of year 1); Easter against Gauss's method with its two exceptions, which is
// independent of the computus in the code (and agrees with dateutil.easter for 1583-2400).
#include <cstring>

#include "base/calendar_test_util.h"
#include "functions/test_support.h"
#include "language/workspace/range.h"

namespace zota::test {
namespace {

class DateFunctionTest : public FunctionFamilyTest {
 protected:
  void SetUp() override {
    FunctionFamilyTest::SetUp();
    saved_ = BaseDate();
    savedEnd_ = StandardEnd;
  }
  void TearDown() override {
    BaseDate() = saved_;
    StandardEnd = savedEnd_;
  }
  static int64_t I(int opcode, std::initializer_list<EVALSTACKTYPE> args) {
    const EVALSTACKTYPE r = Call(opcode, args);
    EXPECT_EQ(r.type, kTypeInteger);
    return r.integer;
  }

 private:
  DATEINFO saved_;
  int64_t savedEnd_ = 0;
};

TEST_F(DateFunctionTest, WeekdaysAndMonthLengths) {
  struct Case {
    int opcode;
    int64_t a, b, c, expected;
  };
  const Case cases[] = {
      {kOpDow, 2024, 1, 1, 1},         {kOpDow, 2024, 3, 31, 7},
      {kOpDow, 24, 3, 31, 1},          // two-digit years are 1900s
      {kOpYMDDow, 2024, 1, 1, 1},      {kOpDow, 2024, 1, 32, 4},  // 1 February
      {kOpDow, 2023, 13, 1, 1},        // month 13 is January 2024
      {kOpYMDayCount, 2100, 2, 0, 28}, {kOpYMDayCount, 2000, 2, 0, 29},
      {kOpYMDayCount, 2023, 0, 0, 31}, {kOpYMDayCount, 2023, 14, 0, 29},
  };
  for (const Case& c : cases) {
    const int64_t got = c.opcode == kOpYMDayCount ? I(c.opcode, {Int(c.a), Int(c.b)})
                                                  : I(c.opcode, {Int(c.a), Int(c.b), Int(c.c)});
    EXPECT_EQ(got, c.expected) << c.opcode << " " << c.a << "," << c.b << "," << c.c;
  }
}

// Gauss's Easter algorithm for the Gregorian calendar, days after 22 March.
int64_t GaussEaster(int64_t y) {
  const int64_t a = y % 19, b = y % 4, c = y % 7, k = y / 100;
  const int64_t p = (13 + 8 * k) / 25, q = k / 4;
  const int64_t m = (15 - p + k - q) % 30, n = (4 + k - q) % 7;
  const int64_t d = (19 * a + m) % 30, e = (2 * b + 4 * c + 6 * d + n) % 7;
  int64_t offset = d + e;
  if (d == 29 && e == 6) offset -= 7;
  if (d == 28 && e == 6 && (11 * m + 11) % 30 < 19) offset -= 7;
  return offset;
}

TEST_F(DateFunctionTest, EasterEveryGregorianYear) {
  EXPECT_EQ(I(kOpEaster, {Int(2024)}), 9);    // 31 March
  EXPECT_EQ(I(kOpEaster, {Int(2025)}), 29);   // 20 April
  EXPECT_EQ(I(kOpEaster, {Int(2000)}), 32);   // 23 April
  EXPECT_EQ(I(kOpEaster, {Int(1818)}), 0);    // 22 March, the earliest
  EXPECT_EQ(I(kOpEaster, {Int(1943)}), 34);   // 25 April, the latest
  EXPECT_EQ(I(kOpEaster, {Int(1700)}), 20);   // 11 April: the short rule is a week off
  EXPECT_EQ(I(kOpEaster, {Int(24)}), I(kOpEaster, {Int(1924)}));
  for (int64_t y = 1583; y <= 2400; ++y) ASSERT_EQ(EasterOffset(y), GaussEaster(y)) << y;
}

TEST_F(DateFunctionTest, FloatingAndClosestDates) {
  struct Case {
    int opcode;
    std::vector<int64_t> args;
    int64_t expected;
  };
  const Case cases[] = {
      {kOpFloatingDate, {2024, 11, 4, 4}, 28},  // fourth Thursday of November
      {kOpFloatingDate, {2024, 11, 1, 1}, 4},   // first Monday
      {kOpFloatingDate, {2024, 11, 5, 1}, 1},   // first Friday is the first
      {kOpFloatingDate, {2024, 11, 4, 5}, 35},  // no fifth Thursday: past the month's end
      {kOpClosestWeekday, {2024, 6, 1}, 3},     // Saturday the first: Monday
      {kOpClosestWeekday, {2024, 3, 31}, 29},   // Sunday the last: Friday
      {kOpClosestWeekday, {2024, 7, 4}, 4},
      {kOpClosestWeekday, {2024, 6, 29}, 28},   // Saturday: Friday
      {kOpClosestWeekday, {2024, 6, 2}, 3},     // Sunday: Monday
      {kOpClosestDate, {2024, 7, 4, 1}, 1},     // Thursday: the Monday before
      {kOpClosestDate, {2024, 7, 5, 1}, 8},     // Friday: the Monday after
      {kOpClosestDate, {2024, 7, 1, 7}, 7},     // 30 June would leave the month
      {kOpClosestDate, {2024, 6, 30, 1}, 24},   // 1 July would leave the month
  };
  for (const Case& c : cases) {
    std::vector<EVALSTACKTYPE> a;
    for (int64_t v : c.args) a.push_back(Int(v));
    const int64_t got = a.size() == 3 ? I(c.opcode, {a[0], a[1], a[2]})
                                      : I(c.opcode, {a[0], a[1], a[2], a[3]});
    EXPECT_EQ(got, c.expected) << c.opcode << " " << c.args[0] << "-" << c.args[1] << "-"
                               << c.args[2];
  }
}

TEST_F(DateFunctionTest, DayNumbers) {
  const int64_t jan5 = 738890;  // date(2024, 1, 5).toordinal()
  EXPECT_EQ(I(kOpYMDJulian, {Real(2024), Real(1), Real(5.9)}), jan5);
  EXPECT_EQ(I(kOpJulianFromYMD, {Real(2024), Real(1), Real(5)}), jan5);
  EXPECT_EQ(I(kOpYMDJulian, {Real(2024), Real(missing), Real(5)}), 0);
  EXPECT_EQ(I(kOpJulianFromCoded, {Real(20240105), Str("YYYYMMDD")}), jan5);
  // A leading zero of the day must not shift the fields.
  EXPECT_EQ(I(kOpJulianFromCoded, {Real(5012024), Str("DDMMYYYY")}), jan5);
  EXPECT_EQ(I(kOpJulianFromCoded, {Real(240105), Str("yymmdd")}), 702365);  // 1924-01-05
  EXPECT_EQ(I(kOpJulianFromCoded, {Real(202401), Str("YYYYMM")}), 0);
  EXPECT_EQ(CallError(kOpDow, {Int(40000), Int(1), Int(1)}), 1502);
  EXPECT_EQ(CallError(kOpYMDJulian, {Real(1e300), Real(1), Real(1)}), 1502);
}

TEST_F(DateFunctionTest, QuarterlyEntries) {
  BaseDate() = PerYear(4, 2000, 1);
  EXPECT_EQ(I(kOpCal, {Int(2001), Int(2)}), 6);
  EXPECT_EQ(I(kOpYearPeriod, {Int(2001), Int(2)}), 6);
  EXPECT_EQ(I(kOpYear, {Int(6)}), 2001);
  EXPECT_EQ(I(kOpMonth, {Int(6)}), 2);
  EXPECT_EQ(I(kOpPeriod, {Int(6)}), 2);
  EXPECT_EQ(I(kOpIndiv, {Int(6)}), 1);
  EXPECT_EQ(I(kOpDayCount, {Int(1)}), 91);  // 2000 is a leap year
  EXPECT_EQ(I(kOpJulianStart, {Int(1)}), 730120);
  EXPECT_EQ(I(kOpJulian, {Int(1)}), 730210);  // 31 March 2000
  EXPECT_EQ(I(kOpYearMonthDay, {Int(2000), Int(5), Int(17)}), 2);
  EXPECT_EQ(I(kOpPanelEntry, {Int(3), Int(4)}), 4);  // no panel: the period itself
}

TEST_F(DateFunctionTest, DailyEntriesAndLabels) {
  BaseDate() = DayBased(kCalendarPerWeek, 7, 2024, 1, 1);
  EXPECT_EQ(I(kOpCal, {Int(2024), Int(32)}), 32);
  EXPECT_EQ(I(kOpYearMonthDay, {Int(2024), Int(2), Int(1)}), 32);
  EXPECT_EQ(I(kOpMonth, {Int(32)}), 2);
  EXPECT_EQ(I(kOpDay, {Int(32)}), 1);
  EXPECT_EQ(I(kOpWeekday, {Int(1)}), 1);
  EXPECT_EQ(I(kOpPeriod, {Int(32)}), 32);
  EXPECT_EQ(I(kOpDayCount, {Int(32)}), 1);
  EXPECT_EQ(I(kOpTradeDay, {Int(1), Int(1)}), 1);
  EXPECT_EQ(I(kOpTradeDay, {Int(1), Int(2)}), 0);
  struct Case {
    const char* picture;
    const char* label;
  };
  const Case cases[] = {
      {"YYYY-MM-DD", "2024-01-05"}, {"DD MMM YY", "05 Jan 24"}, {"M/D/YYYY", "1/5/2024"},
      {"Week of YYYY.MM.DD and more", "Week of 2024.01."},  // cut at 16 characters
  };
  for (const Case& c : cases)
    EXPECT_EQ(LabelText(Call(kOpDateLabelFormat, {Str(c.picture), Int(5)})), c.label);
  EXPECT_FALSE(LabelText(Call(kOpDateLabel, {Int(5)})).empty());
}

TEST_F(DateFunctionTest, PanelCalendar) {
  BaseDate() = WithPanel(DATEINFO(), kPanelIndividuals, 10, 2);
  StandardEnd = 45;
  EXPECT_EQ(I(kOpIndiv, {Int(23)}), 3);
  EXPECT_EQ(I(kOpPeriod, {Int(23)}), 3);
  EXPECT_EQ(I(kOpPanelEntry, {Int(3), Int(3)}), 23);
  EXPECT_EQ(I(kOpPanelObs, {}), 10);
  EXPECT_EQ(I(kOpPanelSize, {}), 5);
  EXPECT_EQ(I(kOpAllocEnd, {}), 45);
  StandardEnd = kEntryNotGiven;
  EXPECT_EQ(I(kOpPanelSize, {}), 0);
  EXPECT_EQ(I(kOpAllocEnd, {}), 0);
}

TEST_F(DateFunctionTest, CalendarVectorAndClock) {
  BaseDate() = PerYear(12, 1990, 3);
  const std::vector<int64_t> v = Elements<int64_t>(Call(kOpCalendar, {}));
  const std::vector<int64_t> expected = {52719, 0, 0, 0, kCalendarPerYear, 12, 1990, 3, 1};
  EXPECT_EQ(v, expected);
  const std::string now = Text(Call(kOpDateAndTime, {}));
  ASSERT_EQ(now.size(), 16u);
  EXPECT_EQ(now[2], '/');
  EXPECT_EQ(now[10], ' ');
  EXPECT_EQ(now[13], ':');
  EXPECT_GT(I(kOpToday, {}), (2024 - 1990) * 12);
}

TEST_F(DateFunctionTest, ThroughTheEvaluator) {
  const std::pair<const char*, int64_t> cases[] = {
      {"%DOW(2024,1,1)", 1},
      {"%EASTER(2025)", 29},
      {"%FLOATINGDATE(2024,11,4,4)", 28},
      {"%CLOSESTWEEKDAY(2024,6,1)", 3},
  };
  for (const auto& [text, expected] : cases) {
    EVALSTACKTYPE r{};
    const std::string missing = Evaluate(kTypeInteger, text, &r);
    if (!missing.empty()) GTEST_SKIP() << "needs " << missing;
    EXPECT_EQ(r.type, kTypeInteger) << text;
    EXPECT_EQ(r.integer, expected) << text;
  }
}

}  // namespace
}  // namespace zota::test
