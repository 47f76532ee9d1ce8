// Helpers of the calendar and sample-range tests: calendars built the way CALENDAR
// builds them, and the number of the error an action raises.
#pragma once

#include "base/dateinfo.h"
#include "base/messages.h"

namespace zota::test {

// The message number an action raises (0 when it raises none), with messages silenced.
template <typename Action>
int RaisedError(Action action) {
  const int32_t savedHandling = errorHandling;
  errorHandling = 2;
  ErrorCode = 0;
  int raised = 0;
  try {
    action();
  } catch (int) {
    raised = int(ErrorCode);
  }
  errorHandling = savedHandling;
  return raised;
}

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
