// Day numbers of the proleptic Gregorian calendar (day 1 = Monday 1 January of year 1)
// and their inverse, the arithmetic under every calendar scheme.
#include "base/calendar_internal.h"

namespace zota {

bool DATEINFO::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DATEINFO::MonthLength(int year, int month) {
  const int index = int(FloorMod(month - 1, 12));
  if (index == 1) return IsLeapYear(year) ? 29 : 28;
  return mday[index];
}

int DATEINFO::Weekday(int32_t day) {
  return int(FloorMod(int64_t(day) + 6, 7));
}

int64_t DayNumber(int64_t year, int64_t month, int64_t day) {
  if (year < 100) year += 1900;
  if (month >= 13) {
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
  } else if (month <= 0) {
    year -= (-month) / 12 + 1;
    month = 12 - (-month) % 12;
  }
  int64_t dayOfYear = day;
  for (int m = 1; m < month; ++m) dayOfYear += DATEINFO::MonthLength(int(year), m);
  const int64_t y = year - 1;
  return 365 * year + y / 4 - y / 100 + y / 400 + dayOfYear - 365;
}

int32_t DATEINFO::YMDToJulian(int16_t year, int16_t month, int16_t day) {
  return int32_t(DayNumber(year, month, day));
}

// The year follows a closed form that is exact for years 1 to 9999; the intermediate o
// and the leap-day bracket are kept as 16-bit values as the stored algorithm does.
void DATEINFO::JulianToYMD(int32_t day, YMDINFO* date) {
  const int64_t c = day;
  const int16_t o = int16_t((c / 146097 + c) / 36524 - c / 146097);
  const int16_t bracket = int16_t((o + c) / 1461 - o);
  const int64_t year = (c - 1 - bracket) / 365 + 1;
  const int64_t y = year - 1;
  int64_t rest = c - 365 * y - y / 4 + y / 100 - y / 400;
  int month = 1;
  // Stop at December: a day number far outside the years the form is exact for leaves
  // its excess in the day rather than walking off the month table.
  while (month < 12 && rest > MonthLength(int(year), month)) {
    rest -= MonthLength(int(year), month);
    ++month;
  }
  date->year = int16_t(year);
  date->period = int16_t(month);
  date->day = int16_t(rest);
}

}  // namespace zota
