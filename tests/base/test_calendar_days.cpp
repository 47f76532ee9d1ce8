// Day numbers and weekdays against Python's proleptic Gregorian calendar
// (calendar_oracle.py writes the table), and the month and two-digit-year rules.
#include <gtest/gtest.h>

#include <vector>

#include "base/dateinfo.h"

namespace zota {
namespace {

// Checks the conversion between dates and day numbers in both directions, along with weekdays and
// month lengths. A table of independently computed days anchors the absolute values, a long stride
// of round trips checks that the two conversions agree, and hand-picked cases cover leap years,
// two-digit years and out-of-range months and days.
struct OracleDay {
  int year, month, day;
  int32_t dayNumber;
  int weekday;
};

constexpr OracleDay kOracle[] = {
#include "calendar_oracle_table.inc"
};

TEST(CalendarDays, AgreeWithProlepticGregorianOracle) {
  // A truncated table would let the loop pass after checking almost nothing.
  ASSERT_GE(std::size(kOracle), 240u);
  for (const OracleDay& o : kOracle) {
    SCOPED_TRACE(testing::Message() << o.year << "-" << o.month << "-" << o.day);
    EXPECT_EQ(DATEINFO::YMDToJulian(int16_t(o.year), int16_t(o.month), int16_t(o.day)), o.dayNumber);
    EXPECT_EQ(DATEINFO::Weekday(o.dayNumber), o.weekday);
    YMDINFO back;
    DATEINFO::JulianToYMD(o.dayNumber, &back);
    EXPECT_EQ(back.year, o.year);
    EXPECT_EQ(back.period, o.month);
    EXPECT_EQ(back.day, o.day);
  }
}

TEST(CalendarDays, InverseIsExactUpToYear9999) {
  // Every 97th day from year 100 (below it a year reads as two-digit) to the last day.
  const int32_t first = DATEINFO::YMDToJulian(100, 1, 1);
  const int32_t last = DATEINFO::YMDToJulian(9999, 12, 31);
  std::vector<int32_t> days;
  for (int32_t c = first; c < last; c += 97) days.push_back(c);
  // The stride can step over the final day, so it is added by hand; the loop stops short of it,
  // which avoids a duplicate.
  days.push_back(last);
  for (int32_t c : days) {
    YMDINFO date;
    DATEINFO::JulianToYMD(c, &date);
    ASSERT_EQ(DATEINFO::YMDToJulian(date.year, date.period, date.day), c) << c;
    ASSERT_GE(date.day, 1);
    // The round trip alone would miss an unnormalised date, since YMDToJulian also accepts day 40
    // of January as 9 February.
    ASSERT_LE(date.day, DATEINFO::MonthLength(date.year, date.period));
  }
}

TEST(CalendarDays, FixedPointsAndLeapRule) {
  YMDINFO first;
  DATEINFO::JulianToYMD(1, &first);
  EXPECT_EQ(first.year, 1);
  EXPECT_EQ(first.period, 1);
  EXPECT_EQ(first.day, 1);
  EXPECT_EQ(DATEINFO::Weekday(1), 0);  // a Monday
  // Day 1 therefore does not round-trip: it converts to year 1, which reads back as 1901.
  EXPECT_EQ(DATEINFO::YMDToJulian(1, 1, 1), DATEINFO::YMDToJulian(1901, 1, 1));  // two-digit
  EXPECT_EQ(DATEINFO::YMDToJulian(1900, 1, 1), 693596);
  EXPECT_EQ(DATEINFO::YMDToJulian(2000, 1, 1), 730120);
  EXPECT_EQ(DATEINFO::YMDToJulian(2000, 3, 1) - DATEINFO::YMDToJulian(2000, 2, 29), 1);
  EXPECT_EQ(DATEINFO::MonthLength(2000, 2), 29);
  EXPECT_EQ(DATEINFO::MonthLength(1900, 2), 28);
  EXPECT_EQ(DATEINFO::MonthLength(2100, 2), 28);
  EXPECT_EQ(DATEINFO::MonthLength(2024, 2), 29);
  // The shared table is never rewritten: February stays 28 whatever year was asked.
  EXPECT_EQ(DATEINFO::mday[1], 28);
}

TEST(CalendarDays, MonthAndTwoDigitYearNormalisation) {
  struct Case { int year, month, day, sameYear, sameMonth, sameDay; };
  // The two-digit year is expanded before the month carries: 99 with month 13 becomes 1999, then
  // January 2000. Carrying first would give year 100, which is taken literally.
  const Case cases[] = {
      {2000, 13, 1, 2001, 1, 1},   {2000, 0, 1, 1999, 12, 1},  {2000, -11, 1, 1999, 1, 1},
      {2000, -12, 1, 1998, 12, 1}, {2000, 25, 1, 2002, 1, 1},  {95, 3, 17, 1995, 3, 17},
      {2000, 1, 0, 1999, 12, 31},  {2000, 1, 40, 2000, 2, 9},  {99, 13, 1, 2000, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "/" << c.month << "/" << c.day);
    EXPECT_EQ(DATEINFO::YMDToJulian(int16_t(c.year), int16_t(c.month), int16_t(c.day)),
              DATEINFO::YMDToJulian(int16_t(c.sameYear), int16_t(c.sameMonth), int16_t(c.sameDay)));
  }
}

}  // namespace
}  // namespace zota
