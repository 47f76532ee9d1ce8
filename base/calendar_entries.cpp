// Conversions within one calendar: entry to date, date to entry, day number to entry,
// the days a date covers, trading-day counts and membership of a mapped calendar.
#include <algorithm>

#include "base/calendar_internal.h"
#include "base/messages.h"

namespace zota {

namespace {

// A period count usable as a divisor; only an unchecked calendar built in code can hold
// 0 here, and it then behaves as a count of 1 instead of faulting.
int64_t Divisor(int32_t periods) { return periods > 0 ? periods : 1; }

void SetFromDay(int64_t day, YMDINFO* date) { DATEINFO::JulianToYMD(int32_t(day), date); }

}  // namespace

double DATEINFO::EntryToDate(int32_t k, YMDINFO* date) const {
  const int64_t p = Divisor(periods);
  switch (dateClass) {
    case kCalendarPerYear: {
      const int64_t c = int64_t(k) - 1 + startPeriod;
      const int64_t f = c > 0 ? (c - 1) / p : c / p - 1;
      date->year = int16_t(startYear + f);
      date->period = int16_t(c - f * p);
      date->day = 1;
      return 0;
    }
    case kCalendarPerWeek: {
      const int64_t w = Weekday(baseDay);
      const int64_t j = int64_t(k) - 1 + std::min(w, p);
      const int64_t h = FloorDiv(j, p);
      SetFromDay(baseDay - w + 7 * h + (j - h * p), date);
      return 0;
    }
    case kCalendarDaysPer:
      SetFromDay(baseDay + (int64_t(k) - 1) * p, date);
      return 0;
    case kCalendarYearsPer:
      date->year = int16_t(startYear + (int64_t(k) - 1) * p);
      date->period = 1;
      date->day = 1;
      return 0;
    case kCalendarUndated:
    case kCalendarIrregular:
    case kCalendarMapped:
      break;
    default:
      return 0;
  }
  if (!HasMap()) {
    date->dayNumber = int32_t(int64_t(baseDay) + k - 1);
    date->year = int16_t(startYear + int64_t(k) - 1);
    return 0;
  }
  // Beyond either end of the map the calendar goes on one day per entry.
  double v;
  if (k < 1) v = double(int64_t(k) - 1) + map[1];
  else if (k > mapCount) v = double(k - mapCount) + map[mapCount];
  else v = map[k];
  SetFromDay(MapDay(v), date);
  date->dayNumber = int32_t(int64_t(k) + baseDay);
  return v;
}

// The first mapped entry on or after day d, by interpolation search (the map is
// monotone); days outside the map extrapolate one entry per day.
static int64_t MapEntryOfDay(const double* map, int64_t n, int64_t d) {
  if (d < map[1]) return d - int64_t(map[1]) + 1;
  if (d > map[n]) return d - int64_t(map[n]) + n;
  int64_t g = 1;
  if (map[n] > map[1]) g = int64_t(double(n - 1) * (double(d) - map[1]) / (map[n] - map[1])) + 1;
  g = std::clamp<int64_t>(g, 1, n);
  if (map[g] == d) return g;
  int64_t lower = 1, upper = n;
  while (upper - lower > 1) {
    const int64_t probe = lower + (upper - lower) / 2;
    if (map[probe] == d) return probe;
    if (map[probe] < d) lower = probe;
    else upper = probe;
  }
  return upper;
}

int32_t DATEINFO::DateToEntry(const YMDINFO& date) const {
  if (IsUndatedLike()) return int32_t(int64_t(date.dayNumber) - baseDay + 1);
  int64_t c = int64_t(date.year) - startYear;
  if (startYear < 100 && date.year > 1000) c -= 1900;
  if (startYear > 1000 && date.year < 100) c += 1900;
  const int64_t year = RaiseTwoDigitYear(startYear + c);
  const int64_t p = Divisor(periods);
  switch (dateClass) {
    case kCalendarPerYear:
      return int32_t(c * p + date.period - startPeriod + 1);
    case kCalendarPerWeek: {
      const int64_t r = Weekday(baseDay);
      const int64_t f = r + DayNumber(year, date.period, date.day) - baseDay;
      const int64_t v = FloorDiv(f, 7) * p - std::min(r, p);
      return int32_t(v + std::min(FloorMod(f, 7), p) + 1);
    }
    case kCalendarDaysPer: {
      const int64_t e = DayNumber(year, date.period, date.day) - baseDay;
      return int32_t(e > 0 ? (e - 1) / p + 2 : e / p + 1);
    }
    case kCalendarYearsPer:
      return int32_t(c / p + 1);
    case kCalendarMapped:
      return int32_t(MapEntryOfDay(map, mapCount, DayNumber(year, date.period, date.day)));
  }
  OurBad(__FILE__, __LINE__);
}

// The period of a per-year scheme that holds a date: whole months when the count divides
// 12, otherwise equal shares of a 365-day year.
static int64_t PeriodOfYear(int64_t periods, const YMDINFO& date, int64_t dayOfYear) {
  if (12 % periods == 0) return (date.period - 1) / (12 / periods) + 1;
  return ShareOfYear(periods, dayOfYear - 1);
}

int32_t DATEINFO::JulianToEntry(int32_t day) const {
  if (IsUndatedLike()) return int32_t(int64_t(day) - baseDay + 1);
  YMDINFO date;
  JulianToYMD(day, &date);
  if (IsDayBased()) return DateToEntry(date);
  if (dateClass == kCalendarPerYear) {
    const int64_t p = Divisor(periods);
    const int64_t dayOfYear = day - DayNumber(date.year, 1, 1) + 1;
    const int64_t period = PeriodOfYear(p, date, dayOfYear);
    return int32_t(period + p * (int64_t(date.year) - startYear) - startPeriod + 1);
  }
  date.period = 1;
  date.day = 1;
  return DateToEntry(date);
}

void DATEINFO::DateToJulianRange(const YMDINFO* datePointer, double* first, double* end) const {
  const YMDINFO& date = *datePointer;
  *first = 0;
  *end = 0;
  if (IsUndatedLike()) {
    *first = date.dayNumber;
    *end = double(date.dayNumber) + 1;
    return;
  }
  const int64_t p = Divisor(periods);
  switch (dateClass) {
    case kCalendarPerYear:
      if (12 % p == 0) {
        const int64_t months = 12 / p;
        const int64_t month = (date.period - 1) * months + 1;
        *first = double(DayNumber(date.year, month, 1));
        *end = double(DayNumber(date.year, month + months, 1));
      } else {
        const int64_t year = RaiseTwoDigitYear(date.year);
        const double length = (IsLeapYear(int(year)) ? 366.0 : 365.0) / double(p);
        *first = double(DayNumber(year, 1, 1)) + double(date.period - 1) * length;
        *end = *first + length;
      }
      return;
    case kCalendarPerWeek:
    case kCalendarMapped:
      *first = double(DayNumber(date));
      *end = *first + 1;
      return;
    case kCalendarDaysPer:
      *end = double(DayNumber(date) + 1);
      *first = *end - double(p);
      return;
    case kCalendarYearsPer: {
      const int64_t year = RaiseTwoDigitYear(date.year);
      *first = double(DayNumber(year, 1, 1));
      *end = double(DayNumber(year + p, 1, 1));
      return;
    }
  }
  error(msg::kCalendarFrequencyUnusable);
}

int32_t DATEINFO::TradingDayCount(int32_t entry, int weekday) const {
  if (weekday < 0 || weekday > 7) return 0;
  YMDINFO date;
  EntryToDate(SplitEntry(entry), &date);
  double first, end;
  DateToJulianRange(&date, &first, &end);
  const int64_t start = int64_t(std::floor(first));
  const int64_t n = int64_t(end - first);
  const int64_t offset = FloorMod((weekday == 0 ? 7 : weekday) - Weekday(int32_t(start)) - 1, 7);
  return int32_t(n / 7 + (n % 7 > offset ? 1 : 0));
}

LOGICAL DATEINFO::IsInMap(int32_t day) const {
  if (!HasMap()) return TRUE;
  YMDINFO date;
  const double v = EntryToDate(int32_t(MapEntryOfDay(map, mapCount, day)), &date);
  return MapDay(v) == day ? TRUE : FALSE;
}

}  // namespace zota
