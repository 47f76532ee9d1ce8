// Conversions at the ends of the value ranges a file or a program can hand over: every
// result must stay defined (the sanitizer build turns overflow or a bad index into a
// failure), whatever the date it names.
#include <gtest/gtest.h>

#include "base/dateinfo.h"
#include "calendar_test_util.h"

namespace zota {
namespace {

TEST(CalendarExtremes, ConversionsStayDefined) {
  double days[3] = {730120, 730121, 740000};
  const int32_t entries[] = {1, 0, -1, 1000000, INT32_MAX, INT32_MIN};
  const int16_t shorts[] = {1, 0, 13, 95, INT16_MIN, INT16_MAX};
  const int32_t dayNumbers[] = {1, 0, 730120, INT32_MAX, INT32_MIN};
  int calendars = 0;
  for (uint16_t dateClass = 0; dateClass <= kCalendarMapped; ++dateClass) {
    for (int32_t periods : {1, 5, 7, 12, INT32_MAX}) {
      for (int16_t form : {kPanelNone, kPanelIndividuals, kPanelIntraday}) {
        DATEINFO c;
        c.dateClass = dateClass;
        c.periods = periods;
        c.panelForm = form;
        c.block = form == kPanelNone ? 0 : 24;
        c.digits = 2;
        c.baseDay = dayNumbers[calendars % 5];
        c.startYear = shorts[calendars % 6];
        if (dateClass == kCalendarMapped && calendars % 2 == 0) {
          c.map = days - 1;
          c.mapCount = 3;
        }
        ++calendars;
        if (!c.IsValid()) continue;
        char text[kDateTextSize];
        for (int32_t e : entries) {
          YMDINFO date;
          c.EntryToDate(c.SplitEntry(e), &date);
          c.DateToEntry(date);
          c.TradingDayCount(e, 3);
          EXPECT_LT(std::strlen(c.dateField(e, text, TRUE)), size_t(kDateTextSize));
          DATEINFO copy = c;
          copy.ResetDateInfo(e);
        }
        for (int16_t s : shorts) {
          const YMDINFO date = test::Ymd(s, s, s);
          c.DateToEntry(date);
          c.Cal3Function(s, s, s);
          double first, end;
          c.DateToJulianRange(&date, &first, &end);
        }
        for (int32_t d : dayNumbers) {
          c.JulianToEntry(d);
          c.IsInMap(d);
        }
      }
    }
  }
  EXPECT_EQ(calendars, 7 * 5 * 3);
}

}  // namespace
}  // namespace zota
