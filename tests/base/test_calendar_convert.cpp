// Conversions between calendars: the entry of one calendar answering an entry of
// another, how observations of two calendars overlap, and moving a range into a
// common calendar.
#include <gtest/gtest.h>

#include "base/dateinfo.h"
#include "base/rangeinfo.h"
#include "calendar_test_util.h"

namespace zota {
namespace {

using test::DayBased;
using test::PerYear;
using test::RaisedError;
using test::WithPanel;
using test::Ymd;

// Checks three ways of reading one calendar in terms of another: EntryToEntry turns an entry
// number into an entry of a second calendar, DateCompare orders two observations or measures their
// overlap, and DateCommonFrame rewrites a range in place. The first two are driven mainly by
// tables of expected values. The third is called in sequence, because its first call fills the
// common calendar that later calls convert into. EntryToEntry and DateCommonFrame are expected to
// raise error 1838 for calendars that cannot be matched.
struct EntryCase {
  const char* what;
  DATEINFO from, to;
  int32_t entry, start, end;
};

TEST(CalendarConvert, EntryToEntryAcrossFrequencies) {
  const DATEINFO monthly = PerYear(12, 2000, 1), quarterly = PerYear(4, 2000, 1);
  const DATEINFO daily = DayBased(kCalendarDaysPer, 1, 2000, 1, 1);
  const DATEINFO fiveDay = DayBased(kCalendarPerWeek, 5, 2000, 1, 3);  // a Monday
  // Entry 1 covers 1 to 7 January and is labelled by its last day, so entry 2 covers the 8th to
  // the 14th.
  const DATEINFO weekly = DayBased(kCalendarDaysPer, 7, 2000, 1, 7);   // Fridays
  DATEINFO undated;
  // From days to months or weeks, start is the first period beginning on or after the day and end
  // the last one finished by it, so start can exceed end: 15 January gives 2 and 0, 31 January
  // gives 2 and 1. From months to quarters, end is instead the quarter holding the month, so
  // February gives 2 and 1.
  const EntryCase cases[] = {
      {"quarter 2000:2 to months", quarterly, monthly, 2, 4, 6},
      {"month 2000:2 to quarters", monthly, quarterly, 2, 2, 1},
      {"month 2000:3 to quarters", monthly, quarterly, 3, 2, 1},
      {"month 2000:1 to quarters", monthly, quarterly, 1, 1, 1},
      {"month 2000:2 to days", monthly, daily, 2, 32, 60},
      {"15 January to months", daily, monthly, 15, 2, 0},
      {"1 January to months", daily, monthly, 1, 1, 0},
      {"31 January to months", daily, monthly, 31, 2, 1},
      {"week to Friday 14 January to days", weekly, daily, 2, 8, 14},
      {"Monday 10 January to weeks", fiveDay, weekly, 6, 3, 1},
      {"five-day to days", fiveDay, daily, 6, 10, 10},
      {"undated to months", undated, monthly, 7, 7, 7},
      {"months to undated", monthly, undated, 7, 7, 7},
      {"quarters of 1999 to quarters of 2000", PerYear(4, 1999, 1), quarterly, 6, 2, 2},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DATEINFO::EntryToEntry(c.entry, &c.from, &c.to, TRUE), c.start);
    EXPECT_EQ(DATEINFO::EntryToEntry(c.entry, &c.from, &c.to, FALSE), c.end);
  }
}

TEST(CalendarConvert, EntryToEntryKeepsPanelAndIntradayParts) {
  const DATEINFO panel90 = WithPanel(PerYear(1, 1990, 1), kPanelIndividuals, 20, 2);
  const DATEINFO panel85 = WithPanel(PerYear(1, 1985, 1), kPanelIndividuals, 20, 2);
  // The individual is kept and the year renumbered: 23 is 20 + 3 counted from 1990, and 1992 is
  // the eighth year from 1985, giving 20 + 8.
  EXPECT_EQ(DATEINFO::EntryToEntry(23, &panel90, &panel85, TRUE), 28);  // individual 2, 1992

  // Hours of a five-day week from Monday 15 May 2000; entry 51 is hour 3 of the 17th.
  const DATEINFO hours = WithPanel(DayBased(kCalendarPerWeek, 5, 2000, 5, 15), kPanelIntraday, 24, 2);
  const DATEINFO days = DayBased(kCalendarDaysPer, 1, 2000, 5, 15);
  EXPECT_EQ(DATEINFO::EntryToEntry(51, &hours, &days, TRUE), 3);
  // A day widens to its whole block of hours: day 3 begins at 2 * 24 + 1 = 49 and ends at 3 * 24 =
  // 72.
  EXPECT_EQ(DATEINFO::EntryToEntry(3, &days, &hours, TRUE), 49);
  EXPECT_EQ(DATEINFO::EntryToEntry(3, &days, &hours, FALSE), 72);

  const DATEINFO plain = PerYear(1, 1990, 1);
  // An individual has no counterpart in a calendar without a panel, so both directions must fail
  // instead of returning an entry.
  EXPECT_EQ(RaisedError([&] { DATEINFO::EntryToEntry(3, &panel90, &plain, TRUE); }), 1838);
  EXPECT_EQ(RaisedError([&] { DATEINFO::EntryToEntry(3, &plain, &panel90, TRUE); }), 1838);
}

// The expected value is 2 when left lies before right, -2 when it lies after, and otherwise the
// share of right that left covers; a panel against an intraday calendar gives 0. The entry fields
// carry the individual of a panel or the hour within an intraday day.
struct CompareCase {
  const char* what;
  int32_t leftEntry;
  YMDINFO leftDate;
  DATEINFO left;
  int32_t rightEntry;
  YMDINFO rightDate;
  DATEINFO right;
  double expected;
};

TEST(CalendarConvert, DateCompareGivesOrderOrShare) {
  const DATEINFO monthly = PerYear(12, 2000, 1), quarterly = PerYear(4, 2000, 1);
  const DATEINFO daily = DayBased(kCalendarDaysPer, 1, 2000, 1, 1);
  const DATEINFO weekly = DayBased(kCalendarDaysPer, 7, 2000, 1, 7);
  const DATEINFO panelA = WithPanel(PerYear(1, 1990, 1), kPanelIndividuals, 20, 2);
  const DATEINFO hoursA = WithPanel(daily, kPanelIntraday, 24, 2);
  // With 12 entries a day each one spans two hours, so entry 3 covers hours 5 and 6 of the 24-hour
  // calendar.
  const DATEINFO halfDays = WithPanel(daily, kPanelIntraday, 12, 2);
  DATEINFO undated;
  // An undated calendar has no year or month to compare, so the position goes in dayNumber.
  YMDINFO seq5, seq7;
  seq5.dayNumber = 5;
  seq7.dayNumber = 7;
  const YMDINFO jan5 = Ymd(2000, 1, 5), y1992 = Ymd(1992, 1, 1);
  const CompareCase cases[] = {
      {"month inside quarter", 1, Ymd(2000, 2, 1), monthly, 1, Ymd(2000, 1, 1), quarterly, 1.0 / 3},
      {"quarter covers month", 1, Ymd(2000, 1, 1), quarterly, 1, Ymd(2000, 2, 1), monthly, 1.0},
      {"month after quarter", 1, Ymd(2000, 4, 1), monthly, 1, Ymd(2000, 1, 1), quarterly, -2.0},
      {"month before quarter", 1, Ymd(1999, 12, 1), monthly, 1, Ymd(2000, 1, 1), quarterly, 2.0},
      {"day inside week", 1, jan5, daily, 1, Ymd(2000, 1, 7), weekly, 1.0 / 7},
      {"day after week", 1, Ymd(2000, 1, 8), daily, 1, Ymd(2000, 1, 7), weekly, -2.0},
      {"undated before", 1, seq5, undated, 1, seq7, undated, 2.0},
      {"undated equal", 1, seq7, undated, 1, seq7, undated, 1.0},
      {"undated against months", 1, seq5, undated, 1, Ymd(2000, 3, 1), monthly, -2.0},
      {"individual 1 before 2", 1, y1992, panelA, 2, y1992, panelA, 2.0},
      {"individual 3 after 2", 3, y1992, panelA, 2, y1992, panelA, -2.0},
      {"panel against intraday", 1, y1992, panelA, 1, jan5, hoursA, 0.0},
      {"individual 2 against plain", 2, y1992, panelA, 1, y1992, PerYear(1, 1990, 1), -2.0},
      {"hour 3 before hour 5", 3, jan5, hoursA, 5, jan5, hoursA, 2.0},
      {"hour 5 is hour 5", 5, jan5, hoursA, 5, jan5, hoursA, 1.0},
      {"half-day covers hour", 3, jan5, halfDays, 5, jan5, hoursA, 1.0},
      {"hour is half a half-day", 5, jan5, hoursA, 3, jan5, halfDays, 0.5},
      {"day covers hour", 1, jan5, daily, 5, jan5, hoursA, 1.0},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Shares such as 1/3 and 1/7 are not exact in binary, hence the tolerance.
    EXPECT_NEAR(DATEINFO::DateCompare(c.leftEntry, &c.leftDate, &c.left, c.rightEntry,
                                      &c.rightDate, &c.right),
                c.expected, 1e-12);
  }
}

TEST(CalendarConvert, CommonFrameMovesRangeByDate) {
  DATEINFO common;
  const DATEINFO from2000 = PerYear(12, 2000, 1), from1999 = PerYear(12, 1999, 1);
  RANGEINFO range;
  range.start = 1;
  range.end = 12;
  EXPECT_TRUE(DATEINFO::DateCommonFrame(0, &common, &from2000, &range));
  EXPECT_EQ(common.startYear, 2000);
  EXPECT_EQ(range.start, 1);
  // The range still holds 1 to 12, now read as entries of the 1999 calendar. January 1999 lies
  // twelve months before common's entry 1, so the range becomes -11 to 0.
  EXPECT_TRUE(DATEINFO::DateCommonFrame(1, &common, &from1999, &range));
  EXPECT_EQ(range.start, -11);
  EXPECT_EQ(range.end, 0);
  const DATEINFO quarterly = PerYear(4, 2000, 1);
  // A frequency that differs from common's is refused, and the range must keep its earlier start.
  EXPECT_EQ(RaisedError([&] { DATEINFO::DateCommonFrame(2, &common, &quarterly, &range); }), 1838);
  EXPECT_EQ(range.start, -11);
}

TEST(CalendarConvert, CommonFrameKeepsTheHourOfIntradayRanges) {
  // Hours of five-day weeks from Monday 15 May 2000 and from Monday 8 May 2000: hours 3
  // to 12 of Wednesday 10 May are entries 51..60 of the second.
  DATEINFO common;
  const DATEINFO from15 = WithPanel(DayBased(kCalendarPerWeek, 5, 2000, 5, 15), kPanelIntraday, 24, 2);
  const DATEINFO from8 = WithPanel(DayBased(kCalendarPerWeek, 5, 2000, 5, 8), kPanelIntraday, 24, 2);
  RANGEINFO range;
  // This call sets up common, so the range is filled afterwards, in entries of the second
  // calendar.
  DATEINFO::DateCommonFrame(0, &common, &from15, &range);
  range.start = 51;
  range.end = 60;
  EXPECT_TRUE(DATEINFO::DateCommonFrame(1, &common, &from8, &range));
  // Comparing date texts checks day and hour together. Wednesday 10 May is three weekdays before
  // common's first day, so hour 3 lands on entry -3 * 24 + 3 = -69.
  char first[kDateTextSize], last[kDateTextSize];
  EXPECT_STREQ(common.dateField(long(range.start), first, TRUE), "2000:05:10//03");
  EXPECT_STREQ(common.dateField(long(range.end), last, TRUE), "2000:05:10//12");
}

}  // namespace
}  // namespace zota
