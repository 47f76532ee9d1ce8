// Entries and dates within one calendar: each scheme class, two-digit start years,
// mapped calendars, day intervals, trading-day counts, panel splitting and re-basing.
// Expected dates were checked with Python's datetime (weekdays noted beside them).
#include <gtest/gtest.h>

#include "base/dateinfo.h"
#include "calendar_test_util.h"

namespace zota {
namespace {

using test::DayBased;
using test::PerYear;
using test::RaisedError;
using test::Ymd;

struct EntryDate {
  int32_t entry;
  int year, period, day;
};

void ExpectEntryDates(const DATEINFO& c, std::initializer_list<EntryDate> cases) {
  for (const EntryDate& e : cases) {
    SCOPED_TRACE(testing::Message() << "entry " << e.entry);
    YMDINFO date;
    c.EntryToDate(e.entry, &date);
    EXPECT_EQ(date.year, e.year);
    EXPECT_EQ(date.period, e.period);
    EXPECT_EQ(date.day, e.day);
  }
}

// Dates of entries, then back: every entry of a stretch converts to itself.
void ExpectRoundTrip(const DATEINFO& c, int32_t from, int32_t to) {
  for (int32_t k = from; k <= to; ++k) {
    YMDINFO date;
    c.EntryToDate(k, &date);
    ASSERT_EQ(c.DateToEntry(date), k) << "entry " << k;
  }
}

TEST(CalendarEntries, PerYearCountsOnAcrossYears) {
  const DATEINFO quarterly = PerYear(4, 1990, 1);
  ExpectEntryDates(quarterly, {{1, 1990, 1, 1}, {5, 1991, 1, 1}, {0, 1989, 4, 1},
                               {-3, 1989, 1, 1}, {-4, 1988, 4, 1}});
  ExpectEntryDates(PerYear(12, 2000, 5), {{9, 2001, 1, 1}, {-4, 1999, 12, 1}});
  ExpectRoundTrip(quarterly, -20, 60);
  ExpectRoundTrip(PerYear(12, 2000, 5), -30, 30);
  ExpectRoundTrip(PerYear(7, 1960, 3), -30, 30);
}

TEST(CalendarEntries, FiveDayWeekStartingOnSaturday) {
  // 1 January 2000 is a Saturday: entry 1 is Monday the 3rd.
  const DATEINFO c = DayBased(kCalendarPerWeek, 5, 2000, 1, 1);
  ExpectEntryDates(c, {{1, 2000, 1, 3}, {5, 2000, 1, 7}, {6, 2000, 1, 10}, {0, 1999, 12, 31}});
  EXPECT_EQ(c.DateToEntry(Ymd(2000, 1, 1)), 1);
  EXPECT_EQ(c.DateToEntry(Ymd(2000, 1, 2)), 1);
  EXPECT_EQ(c.DateToEntry(Ymd(2000, 1, 8)), 6);  // weekend days go to the next Monday
  EXPECT_EQ(c.DateToEntry(Ymd(2000, 1, 7)), 5);
  ExpectRoundTrip(c, -40, 300);
  ExpectRoundTrip(DayBased(kCalendarPerWeek, 6, 1999, 12, 29), -40, 300);
}

TEST(CalendarEntries, WeeklyFromWednesdayStartsNextMonday) {
  // 5 January 2000 is a Wednesday.
  const DATEINFO c = DayBased(kCalendarPerWeek, 1, 2000, 1, 5);
  ExpectEntryDates(c, {{1, 2000, 1, 10}, {2, 2000, 1, 17}, {0, 2000, 1, 3}});
  EXPECT_EQ(c.DateToEntry(Ymd(2000, 1, 10)), 1);
  EXPECT_EQ(c.DateToEntry(Ymd(2000, 1, 11)), 2);
  ExpectRoundTrip(c, -20, 120);
}

TEST(CalendarEntries, DaysPerPeriodEndsOnItsLabelDay) {
  // 7 January 2000 is a Friday; an entry covers the days after the previous label day.
  const DATEINFO weekly = DayBased(kCalendarDaysPer, 7, 2000, 1, 7);
  ExpectEntryDates(weekly, {{1, 2000, 1, 7}, {2, 2000, 1, 14}, {0, 1999, 12, 31}});
  EXPECT_EQ(weekly.DateToEntry(Ymd(2000, 1, 12)), 2);  // Wednesday after the base day
  EXPECT_EQ(weekly.DateToEntry(Ymd(2000, 1, 5)), 1);   // Wednesday before it
  EXPECT_EQ(weekly.DateToEntry(Ymd(2000, 1, 6)), 1);
  EXPECT_EQ(weekly.DateToEntry(Ymd(2000, 1, 7)), 1);
  EXPECT_EQ(weekly.DateToEntry(Ymd(1999, 12, 31)), 0);
  const DATEINFO daily = DayBased(kCalendarDaysPer, 1, 2000, 2, 27);
  ExpectEntryDates(daily, {{3, 2000, 2, 29}, {4, 2000, 3, 1}});
  ExpectRoundTrip(daily, -400, 400);
  ExpectRoundTrip(weekly, -60, 60);
}

TEST(CalendarEntries, YearsPerPeriod) {
  DATEINFO c;
  c.dateClass = kCalendarYearsPer;
  c.periods = 5;
  c.startYear = 1990;
  ExpectEntryDates(c, {{3, 2000, 1, 1}, {0, 1985, 1, 1}});
  EXPECT_EQ(c.DateToEntry(Ymd(2004, 1, 1)), 3);
  ExpectRoundTrip(c, 1, 20);
}

TEST(CalendarEntries, UndatedEntriesAreSequenceNumbers) {
  DATEINFO c;
  c.baseDay = 11;
  YMDINFO date;
  c.EntryToDate(5, &date);
  EXPECT_EQ(date.dayNumber, 15);
  EXPECT_EQ(c.DateToEntry(date), 5);
  EXPECT_EQ(c.JulianToEntry(15), 5);
}

TEST(CalendarEntries, TwoDigitStartYearConvertsBothForms) {
  const DATEINFO quarterly = PerYear(4, 95, 1);
  EXPECT_EQ(quarterly.DateToEntry(Ymd(1995, 2, 1)), 2);
  EXPECT_EQ(quarterly.DateToEntry(Ymd(95, 2, 1)), 2);
  const DATEINFO daily = DayBased(kCalendarDaysPer, 1, 95, 1, 1);
  EXPECT_EQ(daily.baseDay, 728294);  // 1 January 1995
  EXPECT_EQ(daily.DateToEntry(Ymd(1995, 1, 10)), 10);
  EXPECT_EQ(daily.DateToEntry(Ymd(95, 1, 10)), 10);
  // The weekday of a two-digit calendar is that of the full year: 2 January 1995 is a
  // Monday, so a five-day week on 1 January 1995 (a Sunday) begins on the 2nd.
  const DATEINFO fiveDay = DayBased(kCalendarPerWeek, 5, 95, 1, 1);
  ExpectEntryDates(fiveDay, {{1, 1995, 1, 2}});
  EXPECT_EQ(fiveDay.DateToEntry(Ymd(95, 1, 6)), 5);
}

class MappedCalendar : public testing::Test {
 protected:
  // 1, 3, 6 and 11 January 2000.
  double days_[4] = {730120, 730122, 730125, 730130};
  DATEINFO c_;
  void SetUp() override {
    c_.dateClass = kCalendarMapped;
    c_.map = days_ - 1;
    c_.mapCount = 4;
  }
};

TEST_F(MappedCalendar, DatesExtrapolateOneDayPerEntry) {
  YMDINFO date;
  EXPECT_EQ(c_.EntryToDate(2, &date), 730122);
  EXPECT_EQ(date.day, 3);
  EXPECT_EQ(date.dayNumber, 2 + c_.baseDay);
  EXPECT_EQ(c_.EntryToDate(0, &date), 730119);
  EXPECT_EQ(date.day, 31);
  EXPECT_EQ(c_.EntryToDate(6, &date), 730132);
}

TEST_F(MappedCalendar, DateBetweenMappedDaysBelongsToTheLater) {
  const struct { int day; int32_t entry; } cases[] = {
      {1, 1}, {2, 2}, {3, 2}, {4, 3}, {6, 3}, {7, 4}, {11, 4}, {12, 5}, {14, 7}};
  for (const auto& c : cases) EXPECT_EQ(c_.DateToEntry(Ymd(2000, 1, c.day)), c.entry) << c.day;
  EXPECT_EQ(c_.DateToEntry(Ymd(1999, 12, 30)), -1);
  EXPECT_TRUE(c_.IsInMap(730122));
  EXPECT_FALSE(c_.IsInMap(730121));
  EXPECT_TRUE(c_.IsInMap(730140));  // beyond the map every day is present
  EXPECT_TRUE(c_.IsInMap(730100));
}

TEST_F(MappedCalendar, RepeatedDaysDoNotDivideByZero) {
  double same[3] = {730120, 730120, 730120};
  c_.map = same - 1;
  c_.mapCount = 3;
  EXPECT_TRUE(c_.IsValid());
  EXPECT_EQ(c_.DateToEntry(Ymd(2000, 1, 1)), 1);
  EXPECT_EQ(c_.DateToEntry(Ymd(2000, 1, 2)), 4);
  c_.mapCount = 1;
  EXPECT_EQ(c_.DateToEntry(Ymd(2000, 1, 1)), 1);
}

TEST_F(MappedCalendar, WithoutMapBehavesAsUndated) {
  c_.map = nullptr;
  EXPECT_TRUE(c_.IsUndatedLike());
  YMDINFO date;
  EXPECT_EQ(c_.EntryToDate(4, &date), 0);
  EXPECT_EQ(date.dayNumber, 4);
}

TEST(CalendarEntries, JulianToEntryOfPerYearSchemes) {
  EXPECT_EQ(PerYear(12, 2000, 1).JulianToEntry(DATEINFO::YMDToJulian(2000, 3, 15)), 3);
  EXPECT_EQ(PerYear(4, 1999, 3).JulianToEntry(DATEINFO::YMDToJulian(2000, 5, 1)), 4);
  EXPECT_EQ(PerYear(3, 2000, 1).JulianToEntry(DATEINFO::YMDToJulian(2000, 5, 1)), 2);
  // Five periods of 73 days: day 73 of the year is still period 1, day 74 period 2.
  const DATEINFO fifths = PerYear(5, 2000, 1);
  EXPECT_EQ(fifths.JulianToEntry(DATEINFO::YMDToJulian(2000, 3, 13)), 1);
  EXPECT_EQ(fifths.JulianToEntry(DATEINFO::YMDToJulian(2000, 3, 14)), 2);
  // The 366th day of a leap year stays in the year's last period.
  EXPECT_EQ(fifths.JulianToEntry(DATEINFO::YMDToJulian(2000, 12, 31)), 5);
  EXPECT_EQ(fifths.JulianToEntry(DATEINFO::YMDToJulian(2001, 1, 1)), 6);
  EXPECT_EQ(DayBased(kCalendarDaysPer, 1, 2000, 1, 1).JulianToEntry(730125), 6);
}

TEST(CalendarEntries, DaysCoveredByADate) {
  struct Case { DATEINFO c; YMDINFO date; double first, end; };
  const double jan1 = DATEINFO::YMDToJulian(2000, 1, 1);
  DATEINFO fiveYears;
  fiveYears.dateClass = kCalendarYearsPer;
  fiveYears.periods = 5;
  const Case cases[] = {
      {PerYear(4, 2000, 1), Ymd(2000, 1, 1), jan1, double(DATEINFO::YMDToJulian(2000, 4, 1))},
      {PerYear(4, 2000, 1), Ymd(2000, 4, 1), double(DATEINFO::YMDToJulian(2000, 10, 1)),
       double(DATEINFO::YMDToJulian(2001, 1, 1))},
      {PerYear(5, 2000, 1), Ymd(2000, 2, 0), jan1 + 73.2, jan1 + 146.4},
      {DayBased(kCalendarDaysPer, 7, 2000, 1, 7), Ymd(2000, 1, 7), jan1, jan1 + 7},
      {DayBased(kCalendarPerWeek, 5, 2000, 1, 3), Ymd(2000, 1, 4), jan1 + 3, jan1 + 4},
      {fiveYears, Ymd(2000, 1, 1), jan1, double(DATEINFO::YMDToJulian(2005, 1, 1))},
  };
  for (const Case& c : cases) {
    double first, end;
    c.c.DateToJulianRange(&c.date, &first, &end);
    EXPECT_NEAR(first, c.first, 1e-9) << "class " << c.c.dateClass;
    EXPECT_NEAR(end, c.end, 1e-9) << "class " << c.c.dateClass;
  }
  DATEINFO bad;
  bad.dateClass = 9;
  double first = 5, end = 5;
  const YMDINFO date = Ymd(2000, 1, 1);
  EXPECT_EQ(RaisedError([&] { bad.DateToJulianRange(&date, &first, &end); }), 1503);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(end, 0);
}

TEST(CalendarEntries, TradingDayCounts) {
  // January 2001 has 31 days and starts on a Monday; February 2000 has 29 and starts on
  // a Tuesday.
  const DATEINFO monthly = PerYear(12, 2001, 1);
  const int january[8] = {4, 5, 5, 5, 4, 4, 4, 4};  // Sunday as 0, Monday .. Sunday as 7
  for (int k = 0; k <= 7; ++k) EXPECT_EQ(monthly.TradingDayCount(1, k), january[k]) << k;
  EXPECT_EQ(monthly.TradingDayCount(1, 8), 0);
  EXPECT_EQ(monthly.TradingDayCount(1, -1), 0);
  const DATEINFO february = PerYear(12, 2000, 2);
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(february.TradingDayCount(1, k), k == 2 ? 5 : 4) << k;
  // Intraday entries count the days of their date.
  const DATEINFO hours = test::WithPanel(DayBased(kCalendarDaysPer, 1, 2000, 1, 3), kPanelIntraday, 24, 2);
  EXPECT_EQ(hours.TradingDayCount(30, 2), 1);  // entry 30 is on Tuesday the 4th
  EXPECT_EQ(hours.TradingDayCount(30, 1), 0);
}

TEST(CalendarEntries, PanelAndIntradaySplitting) {
  const DATEINFO panel = test::WithPanel(PerYear(1, 1990, 1), kPanelIndividuals, 20, 2);
  long part = 0;
  EXPECT_EQ(panel.SplitEntry(23, &part), 3);
  EXPECT_EQ(part, 2);
  EXPECT_EQ(panel.SplitEntry(20, &part), 20);
  EXPECT_EQ(part, 1);
  const DATEINFO intraday = test::WithPanel(DayBased(kCalendarPerWeek, 5, 2000, 5, 15), kPanelIntraday, 24, 2);
  EXPECT_EQ(intraday.SplitEntry(51, &part), 3);
  EXPECT_EQ(part, 3);
  // Entry 0 is the last hour of the date before entry 1, not a second first hour.
  EXPECT_EQ(intraday.SplitEntry(0, &part), 0);
  EXPECT_EQ(part, 24);
}

TEST(CalendarRebase, ResetMakesEntryTheFirst) {
  DATEINFO quarterly = PerYear(4, 1990, 1);
  quarterly.ResetDateInfo(6);
  EXPECT_EQ(quarterly.startYear, 1991);
  EXPECT_EQ(quarterly.startPeriod, 2);
  EXPECT_EQ(quarterly.baseDay, 0);

  DATEINFO daily = DayBased(kCalendarDaysPer, 1, 2000, 2, 27);
  daily.setMark = 1;
  daily.reversed = 1;
  daily.ResetDateInfo(4);
  EXPECT_EQ(daily.baseDay, 730180);  // 1 March 2000
  EXPECT_EQ(daily.startPeriod, 3);
  EXPECT_EQ(daily.startDay, 1);
  EXPECT_EQ(daily.setMark, 1);
  EXPECT_EQ(daily.reversed, 1);

  DATEINFO undated;
  undated.ResetDateInfo(5);
  EXPECT_EQ(undated.baseDay, 5);
}

TEST(CalendarRebase, RelativeCopyAndStartFromDate) {
  DATEINFO to;
  const DATEINFO monthly = PerYear(12, 2000, 1);
  DATEINFO::DateBaseSetRelative(14, &monthly, &to);
  EXPECT_EQ(to.startYear, 2001);
  EXPECT_EQ(to.startPeriod, 2);
  EXPECT_EQ(to.periods, 12);
  DATEINFO undated;
  undated.baseDay = 40;
  DATEINFO::DateBaseSetRelative(14, &undated, &to);
  EXPECT_EQ(to.baseDay, 1);
  EXPECT_EQ(to.startYear, 1);

  DATEINFO quarterly = PerYear(4, 2000, 1);
  quarterly.FromYMD(Ymd(1995, 5, 17));
  EXPECT_EQ(quarterly.startYear, 1995);
  EXPECT_EQ(quarterly.startPeriod, 2);
  EXPECT_EQ(quarterly.startDay, 0);
  EXPECT_EQ(DayBased(kCalendarDaysPer, 1, 2000, 3, 1).baseDay, 730180);
}

TEST(CalendarRebase, MonthsBecomePeriods) {
  YMDINFO date = Ymd(2000, 5, 17);
  PerYear(12, 2000, 1).YMDConvert(&date);
  EXPECT_EQ(date.period, 5);
  EXPECT_EQ(date.day, 0);
  date = Ymd(2000, 3, 15);  // 74 days after 1 January
  PerYear(5, 2000, 1).YMDConvert(&date);
  EXPECT_EQ(date.period, 2);
  date = Ymd(2000, 12, 31);  // the 366th day
  PerYear(5, 2000, 1).YMDConvert(&date);
  EXPECT_EQ(date.period, 5);
  date = Ymd(2000, 13, 5);  // a month past December counts on into the next year
  PerYear(5, 2000, 1).YMDConvert(&date);
  EXPECT_EQ(date.period, 6);
  date = Ymd(2000, 7, 0);  // no day: already a period
  PerYear(4, 2000, 1).YMDConvert(&date);
  EXPECT_EQ(date.period, 7);

  EXPECT_EQ(PerYear(4, 2000, 1).Cal3Function(2001, 5, 0), 6);
  EXPECT_EQ(PerYear(12, 2000, 1).Cal3Function(2000, 12, 31), 12);
  DATEINFO undated;
  EXPECT_EQ(undated.Cal3Function(10, 0, 0), 10);
  EXPECT_EQ(DayBased(kCalendarDaysPer, 1, 2000, 1, 1).Cal3Function(2000, 2, 1), 32);
}

}  // namespace
}  // namespace zota
