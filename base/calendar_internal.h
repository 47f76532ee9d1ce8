// Helpers shared by the calendar sources and nothing else: floor division, the day
// number of a date with the two-digit-year rule and month normalisation, and safe
// narrowing of map values.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/dateinfo.h"

namespace zota {

inline int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

inline int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Day number of year/month/day: a year below 100 is that year plus 1900, a month outside
// 1..12 moves the year, the day is simply added to the first of the month.
int64_t DayNumber(int64_t year, int64_t month, int64_t day);

inline int64_t DayNumber(const YMDINFO& date) { return DayNumber(date.year, date.period, date.day); }

// The period of a per-year scheme of equal shares of a 365-day year that holds the day
// `days` after 1 January. The 366th day of a leap year would otherwise fall into the
// next year's first period; it stays in the last period of its own year.
inline int64_t ShareOfYear(int64_t periods, int64_t days) {
  const int64_t period = FloorDiv(periods * days, 365) + 1;
  return days == 365 && period > periods ? periods : period;
}

inline int64_t RaiseTwoDigitYear(int64_t year) { return year < 100 ? year + 1900 : year; }

// A map value as a day number; values outside the 32-bit range or not numbers (which a
// checked map never holds) are clamped rather than converted with undefined behaviour.
inline int32_t MapDay(double value) {
  if (!(value > -2147483648.0)) return INT32_MIN;
  if (!(value < 2147483647.0)) return INT32_MAX;
  return int32_t(value);
}

}  // namespace zota
