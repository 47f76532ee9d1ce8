// Helpers of the calendar and sample-range tests: calendars built the way CALENDAR
// builds them, and the number of the error an action raises.
#pragma once

#include "base/dateinfo.h"
#include "base/messages.h"
#include "base/raised_error.h"

namespace zota::test {

using testing::RaisedError;

inline YMDINFO Ymd(int year, int period, int day) {
  YMDINFO date;
  date.year = int16_t(year);
  date.period = int16_t(period);
  date.day = int16_t(day);
  return date;
}

inline DATEINFO PerYear(int periods, int year, int period) {
  DATEINFO c;
  c.dateClass = kCalendarPerYear;
  c.periods = periods;
  c.startYear = int16_t(year);
  c.startPeriod = int16_t(period);
  c.baseDay = 0;
  return c;
}

// A day-based calendar (per-week or days-per) whose entry 1 is built from a date.
inline DATEINFO DayBased(uint16_t dateClass, int periods, int year, int month, int day) {
  DATEINFO c;
  c.dateClass = dateClass;
  c.periods = periods;
  c.FromYMD(Ymd(year, month, day));
  return c;
}

inline DATEINFO WithPanel(DATEINFO c, int16_t form, int32_t block, int16_t digits) {
  c.panelForm = form;
  c.block = block;
  c.digits = digits;
  return c;
}

}  // namespace zota::test
