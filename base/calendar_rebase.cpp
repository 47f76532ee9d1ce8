// Moving a calendar's start: re-basing on one of its entries, copying a calendar so that
// an entry becomes entry 1, setting the start from a date, and turning year/month/day
// dates into the periods of a per-year scheme.
#include "base/calendar_internal.h"

namespace zota {

void DATEINFO::ResetDateInfo(int32_t entry) {
  const int32_t core = SplitEntry(entry);
  YMDINFO date;
  EntryToDate(core, &date);
  startYear = date.year;
  startPeriod = date.period;
  startDay = date.day;
  if (IsDayBased()) baseDay = int32_t(DayNumber(date));
  else if (IsUndatedLike()) baseDay = int32_t(int64_t(baseDay) + core - 1);
  else baseDay = 0;
}

// The map is shared with the source, not shifted.
void DATEINFO::DateBaseSetRelative(int32_t entry, const DATEINFO* fromPointer, DATEINFO* to) {
  const DATEINFO& from = *fromPointer;
  *to = from;
  if (from.IsUndatedLike()) {
    to->startYear = 1;
    to->baseDay = 1;
    return;
  }
  YMDINFO date;
  from.EntryToDate(from.SplitEntry(entry), &date);
  to->startYear = date.year;
  to->startPeriod = date.period;
  to->startDay = date.day;
  if (from.IsDayBased()) to->baseDay = int32_t(DayNumber(date));
}

void DATEINFO::FromYMD(const YMDINFO& date) {
  YMDINFO converted = date;
  YMDConvert(&converted);
  startYear = converted.year;
  startPeriod = converted.period;
  startDay = converted.day;
  if (IsDayBased()) baseDay = int32_t(DayNumber(converted));
}

namespace {

// The period of a per-year scheme that holds the year/month/day date: whole months when
// the count divides 12, otherwise equal shares of a 365-day year.
void MonthToPeriod(int64_t periods, YMDINFO* date) {
  if (periods < 1) periods = 1;
  if (12 % periods == 0) {
    date->period = int16_t((date->period - 1) / (12 / periods) + 1);
  } else {
    const int64_t days = DayNumber(*date) - DayNumber(date->year, 1, 1);
    date->period = int16_t(ShareOfYear(periods, days));
  }
  date->day = 0;
}

}  // namespace

void DATEINFO::YMDConvert(YMDINFO* date) const {
  if (dateClass == kCalendarPerYear && date->day != 0) MonthToPeriod(periods, date);
}

int32_t DATEINFO::Cal3Function(int16_t year, int16_t period, int16_t day) const {
  YMDINFO date;
  date.year = year;
  date.period = period;
  date.day = day;
  date.dayNumber = year;
  if (dateClass == kCalendarPerYear) MonthToPeriod(periods, &date);
  return DateToEntry(date);
}

}  // namespace zota
