// Date texts: the text of an entry, frequency names, parsing date texts back, and the
// round trip from entry to text to entry.
#include <gtest/gtest.h>

#include <string>

#include "base/dateinfo.h"
#include "calendar_test_util.h"

namespace zota {
namespace {

using test::DayBased;
using test::PerYear;
using test::WithPanel;

// The return value is a std::string, so the text is copied out before the local buffer goes out of
// scope.
std::string Field(const DATEINFO& c, long entry, LOGICAL dated = TRUE) {
  char buffer[kDateTextSize];
  return c.dateField(entry, buffer, dated);
}

DATEINFO Hours() {  // hours of a five-day week from Monday 15 May 2000
  return WithPanel(DayBased(kCalendarPerWeek, 5, 2000, 5, 15), kPanelIntraday, 24, 2);
}

DATEINFO Panel() {  // 20 annual observations per individual from 1990
  return WithPanel(PerYear(1, 1990, 1), kPanelIndividuals, 20, 2);
}

TEST(DateText, EntryTexts) {
  DATEINFO undated;
  DATEINFO fiveYears;
  fiveYears.dateClass = kCalendarYearsPer;
  fiveYears.periods = 5;
  fiveYears.startYear = 1990;
  // Entry 2 of the mapped calendar is day number 730125 and prints as 2000:01:06, which makes
  // 730120 the first of January 2000.
  double days[2] = {730120, 730125};
  DATEINFO mapped;
  mapped.dateClass = kCalendarMapped;
  mapped.map = days - 1;
  mapped.mapCount = 2;
  // Some rows worked out: five-year entry 3 is 1990 + 2 * 5 = 2000. Hour entry 51 is two full days
  // of 24 plus 3, so hour 3 of the third day, Wednesday the 17th. Panel entry 23 is one full
  // individual of 20 plus 3, so individual 2 in 1992. With dated FALSE the plain entry number is
  // printed, even for a panel.
  const struct { const char* what; DATEINFO c; long entry; LOGICAL dated; const char* text; } cases[] = {
      {"undated", undated, 17, TRUE, "17"},
      {"monthly", PerYear(12, 2000, 1), 5, TRUE, "2000:05"},
      {"monthly, not dated", PerYear(12, 2000, 1), 5, FALSE, "5"},
      {"daily", DayBased(kCalendarDaysPer, 1, 2000, 5, 1), 17, TRUE, "2000:05:17"},
      {"five years", fiveYears, 3, TRUE, "2000:01"},
      {"mapped", mapped, 2, TRUE, "2000:01:06"},
      {"intraday hour", Hours(), 51, TRUE, "2000:05:17//03"},
      {"panel", Panel(), 23, TRUE, "2//1992:01"},
      {"undated panel", WithPanel(undated, kPanelIndividuals, 20, 2), 23, TRUE, "2//03"},
      {"panel, not dated", Panel(), 23, FALSE, "23"},
      {"negative entry", undated, -4, FALSE, "-4"},
  };
  for (const auto& c : cases) EXPECT_EQ(Field(c.c, c.entry, c.dated), c.text) << c.what;
  char buffer[kDateTextSize];
  EXPECT_STREQ(PerYear(4, 1990, 1).basicDateField(3, buffer, TRUE), "1990:03");
}

// The second argument chooses between the readable name and the one-character code.
TEST(DateText, FrequencyNames) {
  DATEINFO undated, mapped, years;
  double day = 730120;
  // The class alone does not make a calendar irregular: with no map attached it is still named
  // "Undated". The end of the test attaches a map of one day, and the name becomes "Irregular".
  mapped.dateClass = kCalendarMapped;
  years.dateClass = kCalendarYearsPer;
  years.periods = 5;
  // Frequencies without a name of their own, such as 3 a year or every 10 days, get a built-up
  // name and the code "i". Different settings may share a name: one day per week and every 7 days
  // are both "Weekly". Panel and intraday names are put in front of the base calendar's name,
  // while the code stays that of the base calendar.
  const struct { DATEINFO c; const char* name; const char* code; } cases[] = {
      {undated, "Undated", "U"},
      {PerYear(1, 2000, 1), "Annual", "A"},
      {PerYear(2, 2000, 1), "Semi-Annual", "S"},
      {PerYear(4, 2000, 1), "Quarterly", "Q"},
      {PerYear(12, 2000, 1), "Monthly", "M"},
      {PerYear(3, 2000, 1), "3/Year", "i"},
      {DayBased(kCalendarPerWeek, 5, 2000, 1, 3), "Daily(5)", "D"},
      {DayBased(kCalendarPerWeek, 1, 2000, 1, 3), "Weekly", "W"},
      {DayBased(kCalendarDaysPer, 1, 2000, 1, 3), "Daily(7)", "7"},
      {DayBased(kCalendarDaysPer, 7, 2000, 1, 3), "Weekly", "W"},
      {DayBased(kCalendarDaysPer, 14, 2000, 1, 3), "BiWeekly", "B"},
      {DayBased(kCalendarDaysPer, 10, 2000, 1, 3), "10-Day", "i"},
      {years, "5-Year", "i"},
      {mapped, "Undated", "U"},
      {Hours(), "24/Day of Daily(5)", "D"},
      {Panel(), "Panel(20) of Annual", "A"},
  };
  char buffer[kDateTextSize];
  for (const auto& c : cases) {
    EXPECT_STREQ(c.c.frequencyName(buffer, FALSE), c.name);
    // Both calls write into the same buffer, so the name has to be compared before the code is
    // asked for.
    EXPECT_STREQ(c.c.frequencyName(buffer, TRUE), c.code) << c.name;
  }
  mapped.map = &day - 1;
  mapped.mapCount = 1;
  EXPECT_STREQ(mapped.frequencyName(buffer, FALSE), "Irregular");
}

TEST(DateText, ParseShapes) {
  const DATEINFO monthly = PerYear(12, 2000, 1);
  DATEINFO undated;
  // Result 1 means parsed, 0 malformed and -1 blank. The number is the part before "//" for
  // individuals and the part after it for hours, and it is 1 when the text has no such part. A
  // period or day left out comes back as 0.
  const struct { const char* what; DATEINFO c; const char* text; int result; int year, period, day; long number; } cases[] = {
      {"year and period", monthly, "1995:3", 1, 1995, 3, 0, 1},
      {"full date", monthly, "1995:03:17", 1, 1995, 3, 17, 1},
      {"year only", monthly, "1995", 1, 1995, 0, 0, 1},
      {"any separator", monthly, "1995/3", 1, 1995, 3, 0, 1},
      {"trailing separator", monthly, "1995:3:", 0, 0, 0, 0, 0},
      {"separator without number", monthly, "1995:", 0, 0, 0, 0, 0},
      {"trailing character", monthly, "1995:3:17x", 0, 0, 0, 0, 0},
      {"trailing blank", monthly, "1995:3 ", 0, 0, 0, 0, 0},
      {"not a number", monthly, "x", 0, 0, 0, 0, 0},
      {"blanks", monthly, "   ", -1, 0, 0, 0, 0},
      {"empty", monthly, "", -1, 0, 0, 0, 0},
      {"individual", Panel(), "4//1995:3", 1, 1995, 3, 0, 4},
      {"individual, no panel", monthly, "4//1995:3", 0, 0, 0, 0, 0},
      {"individual not a number", Panel(), "a//1995", 0, 0, 0, 0, 0},
      {"hour", Hours(), "2000:05:17//03", 1, 2000, 5, 17, 3},
      {"hour missing", Hours(), "2000:05:17//", 0, 0, 0, 0, 0},
      {"number too long", monthly, "99999999999999999999:1", 0, 0, 0, 0, 0},
      {"year beyond 16 bits", monthly, "70000:1", 0, 0, 0, 0, 0},
      {"period beyond 16 bits", monthly, "1995:70000", 0, 0, 0, 0, 0},
      {"large sequence number", undated, "100000", 1, int16_t(100000), 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    YMDINFO date;
    // Starting from 0 shows that the parser itself sets the 1 expected for texts without "//".
    long number = 0;
    ASSERT_EQ(c.c.DateStringParse(c.text, &date, &number), c.result);
    // After a refused or blank text the output fields are not looked at.
    if (c.result != 1) continue;
    EXPECT_EQ(date.year, c.year);
    EXPECT_EQ(date.period, c.period);
    EXPECT_EQ(date.day, c.day);
    EXPECT_EQ(number, c.number);
  }
  YMDINFO date;
  // A null text counts as blank, and the pointer for the number may be null as well.
  EXPECT_EQ(monthly.DateStringParse(nullptr, &date, nullptr), -1);
  ASSERT_EQ(undated.DateStringParse("100000", &date, nullptr), 1);
  // The 16-bit year cannot hold 100000 and wraps to -31072, so the full value has to be taken from
  // dayNumber.
  EXPECT_EQ(date.dayNumber, 100000);
}

// The entry a parsed text names, as the callers of the parser compute it.
long ParsedEntry(const DATEINFO& c, const char* text) {
  YMDINFO date;
  long number = 1;
  // No entry in these tests is negative, so -999 shows up as a plain mismatch when a text fails to
  // parse.
  if (c.DateStringParse(text, &date, &number) != 1) return -999;
  const long core = c.DateToEntry(date);
  // For "4//1995:1" in the panel from 1990, the core entry is 6 and three whole individuals come
  // before it: 6 + 3 * 20 = 66.
  if (c.panelForm == kPanelIndividuals) return core + (number - 1) * c.block;
  // For "2000:05:17//03" the core entry is day 3, so (3 - 1) * 24 + 3 = 51.
  if (c.panelForm == kPanelIntraday) return (core - 1) * c.block + number;
  return core;
}

TEST(DateText, EntryTextEntryRoundTrip) {
  EXPECT_EQ(ParsedEntry(PerYear(12, 1995, 1), "1995:3"), 3);
  EXPECT_EQ(ParsedEntry(Panel(), "4//1995:1"), 66);
  EXPECT_EQ(ParsedEntry(Hours(), "2000:05:17//03"), 51);
  DATEINFO undated;
  // The quarterly calendar starts in the middle of a year and the daily one runs over 29 February
  // 2000. With 200 entries the panels pass through ten individuals, and the hours run past a
  // weekend that the five-day week leaves out.
  const DATEINFO calendars[] = {PerYear(12, 1995, 1), PerYear(4, 1990, 3), Panel(), Hours(),
                                DayBased(kCalendarDaysPer, 1, 2000, 2, 27), undated,
                                WithPanel(undated, kPanelIndividuals, 20, 2)};
  for (const DATEINFO& c : calendars) {
    for (long e = 1; e <= 200; ++e) {
      const std::string text = Field(c, e);
      ASSERT_EQ(ParsedEntry(c, text.c_str()), e) << text;
    }
  }
}

}  // namespace
}  // namespace zota
