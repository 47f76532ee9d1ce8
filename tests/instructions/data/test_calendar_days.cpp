// Day numbers of calendar entries against the proleptic Gregorian ordinals of a reference
// implementation (day 1 is 1 January of year 1), on weekly, 5-day and 7-day calendars from
// 1600 to 2400. A weekly entry is the week that ends on its stamped day.
#include <string>

#include "instructions/program_test_support.h"

namespace zota::test {
namespace {

using CalendarDays = ProgramTest;

TEST_F(CalendarDays, JulianStartAgainstOrdinals) {
  const struct {
    const char* calendar;
    long ordinals[5];  // of the stamped day of entries 1, 2, 6, 100 and 1000
    long periodDays;   // days in an entry's period
  } cases[] = {
      {"CALENDAR(W) 1600 1 3", {584025, 584032, 584060, 584718, 591018}, 7},
      {"CALENDAR(W) 1999 12 27", {730115, 730122, 730150, 730808, 737108}, 7},
      {"CALENDAR(W) 2400 2 29", {876276, 876283, 876311, 876969, 883269}, 7},
      {"CALENDAR(D) 1600 1 3", {584025, 584026, 584032, 584162, 585422}, 1},
      {"CALENDAR(D) 1900 3 1", {693655, 693656, 693662, 693794, 695054}, 1},
      {"CALENDAR(D) 2400 12 1", {876552, 876555, 876559, 876691, 877951}, 1},
      {"CALENDAR(7) 1600 2 28", {584081, 584082, 584086, 584180, 585080}, 1},
      {"CALENDAR(7) 2000 2 27", {730177, 730178, 730182, 730276, 731176}, 1},
      {"CALENDAR(7) 2399 12 30", {876215, 876216, 876220, 876314, 877214}, 1},
  };
  const int entries[] = {1, 2, 6, 100, 1000};
  for (const auto& c : cases) {
    std::string program = std::string(c.calendar) + "\nDISPLAY";
    std::string expected;
    for (int k = 0; k < 5; ++k) {
      program += " %JULIAN(" + std::to_string(entries[k]) + ") %JULIANSTART(" +
                 std::to_string(entries[k]) + ")";
      expected += (k > 0 ? " " : "") + std::to_string(c.ordinals[k]) + " " +
                  std::to_string(c.ordinals[k] - c.periodDays + 1);
    }
    EXPECT_EQ(Run((program + "\n").c_str()), expected + "\n") << c.calendar;
    EXPECT_EQ(ErrorCode, 0) << c.calendar;
  }
}

TEST_F(CalendarDays, AllocateMakesTheDataMatrix) {
  EXPECT_EQ(Run("ALLOCATE 2 100\nDISPLAY %ROWS(%X) %COLS(%X)\n"), "100 2\n");
  EXPECT_EQ(ErrorCode, 0);
}

}  // namespace
}  // namespace zota::test
