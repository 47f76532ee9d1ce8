// Date functions and the date operators year:period, year:month:day and individual//period:
// conversions between entries of the workspace calendar (BaseDate()) and dates, day counts,
// weekdays, holidays and the calendar's own description.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/families.h"
#include "functions/values.h"
#include "language/workspace/range.h"

namespace zota {

namespace {

constexpr int64_t kCalendarMarker = 52719;  // first element of a %CALENDAR vector

// The calendar stores years, months and days in 16 bits; a value that does not fit is
// refused rather than wrapped into another date.
int16_t DatePart(int64_t value, const char* what) {
  if (value < INT16_MIN || value > INT16_MAX)
    error(msg::kInvalidValue, what, double(value), "between -32768 and 32767");
  return int16_t(value);
}

int32_t EntryPart(int64_t value) {
  if (value <= INT32_MIN || value > INT32_MAX)
    error(msg::kInvalidValue, "entry", double(value), "a 32-bit entry number");
  return int32_t(value);
}

int64_t FloorMod(int64_t a, int64_t b) {
  const int64_t r = a % b;
  return r < 0 ? r + b : r;
}

// Day number (1 = 1 January of year 1) with the calendar's year and month rules.
int64_t DayOf(int64_t year, int64_t month, int64_t day) {
  return DATEINFO::YMDToJulian(DatePart(year, "year"), DatePart(month, "month"),
                               DatePart(day, "day"));
}

// 1 Monday ... 7 Sunday.
int64_t WeekdayOf(int64_t dayNumber) { return DATEINFO::Weekday(int32_t(dayNumber)) + 1; }

int64_t DaysInMonth(int64_t year, int64_t month) {
  return DayOf(year, month + 1, 1) - DayOf(year, month, 1);
}

// The date of an entry's period (panel calendars) or day (intraday calendars).
YMDINFO EntryDate(int64_t entry) {
  YMDINFO date;
  BaseDate().EntryToDate(BaseDate().SplitEntry(EntryPart(entry)), &date);
  return date;
}

bool CountsDaysInYear() {
  const uint16_t c = BaseDate().dateClass;
  return c == kCalendarPerWeek || c == kCalendarDaysPer || c == kCalendarMapped;
}

// year:period and %CAL. Day-based calendars count the period in entries from 1 January.
int64_t YearPeriodEntry(int64_t year, int64_t period) {
  if (CountsDaysInYear()) {
    const int64_t first = BaseDate().Cal3Function(DatePart(year, "year"), 1, 1);
    return first + int64_t(EntryPart(period)) - 1;
  }
  YMDINFO date;
  date.year = DatePart(year, "year");
  date.period = DatePart(period, "period");
  date.day = 1;
  date.dayNumber = date.year;
  return BaseDate().DateToEntry(date);
}

bool HasSubEntries() {
  return BaseDate().block > 0 &&
         (BaseDate().panelForm == kPanelIndividuals || BaseDate().panelForm == kPanelIntraday);
}

int64_t PeriodOf(int64_t entry) {
  long part = 1;
  const int32_t core = BaseDate().SplitEntry(EntryPart(entry), &part);
  if (HasSubEntries()) return BaseDate().panelForm == kPanelIndividuals ? core : part;
  const uint16_t c = BaseDate().dateClass;
  if (c <= kCalendarIrregular || (c == kCalendarMapped && !BaseDate().HasMap())) return entry;
  YMDINFO date;
  BaseDate().EntryToDate(core, &date);
  if (!CountsDaysInYear()) return date.period;
  return core - BaseDate().Cal3Function(date.year, 1, 1) + 1;
}

// %DAYCOUNT, %JULIANSTART and %JULIAN: the entry's period as the day numbers [first, end).
int64_t PeriodDays(int opcode, int64_t entry) {
  YMDINFO date = EntryDate(entry);
  double first = 0, end = 0;
  BaseDate().DateToJulianRange(&date, &first, &end);
  if (opcode == kOpDayCount) return int64_t(end - first);
  if (opcode == kOpJulianStart) return int64_t(first);
  return int64_t(end - 1e-6);
}

}  // namespace

// Anonymous Gregorian computus (Meeus, Astronomical Algorithms, 2nd ed., ch. 8): the short
// rule without century terms is right only for 1900-2099.
int64_t EasterOffset(int64_t year) {
  if (year < 100) year += 1900;
  const int64_t a = FloorMod(year, 19);
  const int64_t b = year / 100, c = FloorMod(year, 100);
  const int64_t d = b / 4, e = FloorMod(b, 4);
  const int64_t f = (b + 8) / 25, g = (b - f + 1) / 3;
  const int64_t h = FloorMod(19 * a + b - d - g + 15, 30);
  const int64_t i = c / 4, k = FloorMod(c, 4);
  const int64_t l = FloorMod(32 + 2 * e + 2 * i - h - k, 7);
  const int64_t m = (a + 11 * h + 22 * l) / 451;
  const int64_t month = (h + l - 7 * m + 114) / 31;
  const int64_t day = FloorMod(h + l - 7 * m + 114, 31) + 1;
  return month == 3 ? day - 22 : day + 9;
}

namespace {

int64_t FloatingDate(int64_t year, int64_t month, int64_t weekday, int64_t n) {
  const int64_t u = WeekdayOf(DayOf(year, month, 1)) - 1;
  const int64_t w = DatePart(weekday, "weekday"), k = DatePart(n, "n");
  return w + 7 * k - u - (u < w ? 7 : 0);
}

int64_t ClosestDate(int64_t year, int64_t month, int64_t day, int64_t weekday) {
  const int64_t k = FloorMod(WeekdayOf(DayOf(year, month, day)) - DatePart(weekday, "weekday"), 7);
  int64_t result = k < 4 ? day - k : day - k + 7;
  if (result > DaysInMonth(year, month))
    result -= 7;
  else if (result <= 0)
    result += 7;
  return result;
}

int64_t ClosestWeekday(int64_t year, int64_t month, int64_t day) {
  const int64_t w = WeekdayOf(DayOf(year, month, day));
  if (w == 6) return day == 1 ? day + 2 : day - 1;
  if (w == 7) return day == DaysInMonth(year, month) ? day - 2 : day + 1;
  return day;
}

// A REAL date part: missing and non-finite values give no date; one outside the calendar's
// 16 bits is refused with the value as given.
bool RealDatePart(double x, const char* what, int64_t* out) {
  if (IsMissing(x) || !std::isfinite(x)) return false;
  if (!(x > INT16_MIN - 1.0 && x < INT16_MAX + 1.0))
    error(msg::kInvalidValue, what, x, "between -32768 and 32767");
  *out = int64_t(x);
  return true;
}

int64_t YMDJulian(const EVALSTACKTYPE* args) {
  int64_t y, m, d;
  if (!RealDatePart(RealArgument(args[0]), "year", &y) ||
      !RealDatePart(RealArgument(args[1]), "month", &m) ||
      !RealDatePart(RealArgument(args[2]), "day", &d))
    return 0;
  return DayOf(y, m, d);
}

// The digits of the picture's positions first..last of the letter, as an integer.
int64_t CodedField(const char* digits, const char* picture, char letter) {
  const char* first = nullptr;
  const char* last = nullptr;
  for (const char* p = picture; *p; ++p) {
    if (std::toupper(static_cast<unsigned char>(*p)) != letter) continue;
    if (first == nullptr) first = p;
    last = p;
  }
  if (first == nullptr) return -1;
  const size_t length = std::strlen(digits);
  const size_t from = size_t(first - picture), to = size_t(last - picture);
  if (from >= length) return 0;
  char field[32] = {};
  const size_t n = std::min(to - from + 1, std::min(length - from, sizeof field - 1));
  std::memcpy(field, digits + from, n);
  return std::strtol(field, nullptr, 10);
}

// The integer part is zero-padded to the picture's length, so that a leading zero
// (DDMMYYYY 05012024) keeps every field in its place.
int64_t JulianFromCoded(double value, const char* picture) {
  if (IsMissing(value) || !std::isfinite(value) || std::fabs(value) >= 1e18) return 0;
  char digits[64];
  std::snprintf(digits, sizeof digits, "%0*.0f", int(std::min<size_t>(std::strlen(picture), 40)),
                std::trunc(value));
  const int64_t y = CodedField(digits, picture, 'Y');
  const int64_t m = CodedField(digits, picture, 'M');
  const int64_t d = CodedField(digits, picture, 'D');
  if (y < 0 || m < 0 || d < 0) return 0;
  return DayOf(y, m, d);
}

void Calendar(EVALSTACKTYPE* result) {
  int64_t* v = SetVector<int64_t>(result, kTypeVectorInteger, 9);
  const DATEINFO& c = BaseDate();
  const int64_t fields[9] = {kCalendarMarker, c.baseDay,   c.panelForm,   c.block,   c.dateClass,
                             c.periods,       c.startYear, c.startPeriod, c.startDay};
  std::memcpy(v, fields, sizeof fields);
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

void DateAndTime(EVALSTACKTYPE* result) {
  const std::tm t = LocalNow();
  char text[64];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", t.tm_mon + 1, t.tm_mday,
                t.tm_year + 1900, t.tm_hour, t.tm_min);
  SetString(result, text);
}

int64_t PanelSize() {
  if (BaseDate().panelForm != kPanelIndividuals || BaseDate().block < 1 || StandardEnd < 1) return 0;
  return (StandardEnd - 1) / BaseDate().block + 1;
}

int64_t PanelEntry(int64_t individual, int64_t period) {
  const int64_t p = EntryPart(period);
  if (!HasSubEntries()) return p;
  return p + (int64_t(EntryPart(individual)) - 1) * BaseDate().block;
}

void DateLabel(EVALSTACKTYPE* result, int64_t entry) {
  char text[kDateTextSize];
  SetLabel(result, BaseDate().dateField(EntryPart(entry), text, TRUE));
}

// Functions of one entry.
int64_t EntryFunction(int opcode, int64_t entry) {
  switch (opcode) {
    case kOpYear: return EntryDate(entry).year;
    case kOpMonth: return EntryDate(entry).period;
    case kOpDay: return EntryDate(entry).day;
    case kOpWeekday: {
      const YMDINFO date = EntryDate(entry);
      return WeekdayOf(DayOf(date.year, date.period, date.day));
    }
    case kOpIndiv: {
      long part = 1;
      BaseDate().SplitEntry(EntryPart(entry), &part);
      return HasSubEntries() ? part : 1;
    }
    case kOpPeriod: return PeriodOf(entry);
    default: return PeriodDays(opcode, entry);
  }
}

int64_t IntegerDateFunction(int opcode, const EVALSTACKTYPE* args) {
  auto arg = [args](int i) { return IntegerArgument(args[i]); };
  switch (opcode) {
    case kOpCal:
    case kOpYearPeriod: return YearPeriodEntry(arg(0), arg(1));
    case kOpYearMonthDay:
      return BaseDate().Cal3Function(DatePart(arg(0), "year"), DatePart(arg(1), "month"),
                                   DatePart(arg(2), "day"));
    case kOpPanelEntry: return PanelEntry(arg(0), arg(1));
    case kOpToday: {
      const std::tm t = LocalNow();
      return BaseDate().Cal3Function(int16_t(t.tm_year + 1900), int16_t(t.tm_mon + 1),
                                   int16_t(t.tm_mday));
    }
    case kOpPanelObs: return BaseDate().panelForm == kPanelIndividuals ? BaseDate().block : 0;
    case kOpPanelSize: return PanelSize();
    case kOpTradeDay:
      return BaseDate().TradingDayCount(EntryPart(arg(0)), int(DatePart(arg(1), "weekday")));
    case kOpEaster: return EasterOffset(DatePart(arg(0), "year"));
    case kOpFloatingDate: return FloatingDate(arg(0), arg(1), arg(2), arg(3));
    case kOpClosestDate: return ClosestDate(arg(0), arg(1), arg(2), arg(3));
    case kOpClosestWeekday: return ClosestWeekday(arg(0), arg(1), arg(2));
    case kOpDow:
    case kOpYMDDow: return WeekdayOf(DayOf(arg(0), arg(1), arg(2)));
    case kOpYMDJulian:
    case kOpJulianFromYMD: return YMDJulian(args);
    case kOpJulianFromCoded: return JulianFromCoded(RealArgument(args[0]), TextArgument(args[1]));
    case kOpYMDayCount: return DaysInMonth(arg(0), arg(1));
    case kOpAllocEnd: return StandardEnd >= 1 ? StandardEnd : 0;
    default: return EntryFunction(opcode, arg(0));
  }
}

// A run of one picture letter written as the date part: a run of two Y is the year's last
// two digits, M or D alone the number without padding, three or more M the month's name.
size_t WritePart(char* out, size_t room, char letter, size_t run, const YMDINFO& date) {
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int written = 0;
  if (letter == 'Y') {
    const int year = date.year < 100 ? date.year + 1900 : date.year;
    written = run == 2 ? std::snprintf(out, room, "%02d", int(FloorMod(year, 100)))
                       : std::snprintf(out, room, "%0*d", int(std::min<size_t>(run, 8)), year);
  } else if (letter == 'M' && run >= 3 && date.period >= 1 && date.period <= 12) {
    written = std::snprintf(out, room, "%s", kMonths[date.period - 1]);
  } else {
    const int value = letter == 'M' ? date.period : date.day;
    written = std::snprintf(out, room, "%0*d", run >= 2 ? 2 : 1, value);
  }
  return written < 0 ? 0 : std::min(size_t(written), room - 1);
}

}  // namespace

// Calendars without dates show the entry number whatever the picture.
void FormattedDateLabel(EVALSTACKTYPE* result, const char* format, int64_t entry) {
  char text[64] = {};
  if (BaseDate().IsUndatedLike()) {
    std::snprintf(text, sizeof text, "%ld", long(EntryPart(entry)));
    SetLabel(result, text);
    return;
  }
  const YMDINFO date = EntryDate(entry);
  size_t n = 0;
  for (const char* p = format; *p != 0 && n < kLabelLength;) {
    const char letter = char(std::toupper(static_cast<unsigned char>(*p)));
    if (letter != 'Y' && letter != 'M' && letter != 'D') {
      text[n++] = *p++;
      continue;
    }
    size_t run = 1;
    while (std::toupper(static_cast<unsigned char>(p[run])) == letter) ++run;
    n += WritePart(text + n, sizeof text - n, letter, run, date);
    p += run;
  }
  text[std::min(n, sizeof text - 1)] = 0;
  SetLabel(result, text);
}

void DateFunctions(int opcode, EVALSTACKTYPE* args, int /*count*/) {
  switch (opcode) {
    case kOpDateLabel: DateLabel(args, IntegerArgument(args[0])); return;
    case kOpDateLabelFormat:
      FormattedDateLabel(args, TextArgument(args[0]), IntegerArgument(args[1]));
      return;
    case kOpCalendar: Calendar(args); return;
    case kOpDateAndTime: DateAndTime(args); return;
    default: SetInteger(args, IntegerDateFunction(opcode, args));
  }
}

BuiltinFamily DateFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kCal, DateFunctions},
      {op::kYear, DateFunctions},
      {op::kMonth, DateFunctions},
      {op::kDay, DateFunctions},
      {op::kToday, DateFunctions},
      {op::kWeekday, DateFunctions},
      {op::kIndiv, DateFunctions},
      {op::kPeriod, DateFunctions},
      {op::kDateLabel, DateFunctions},
      {op::kDateLabelFormat, DateFunctions},
      {op::kCalendar, DateFunctions},
      {op::kPanelObs, DateFunctions},
      {op::kPanelSize, DateFunctions},
      {op::kDateAndTime, DateFunctions},
      {op::kTradeDay, DateFunctions},
      {op::kDayCount, DateFunctions},
      {op::kEaster, DateFunctions},
      {op::kFloatingDate, DateFunctions},
      {op::kClosestDate, DateFunctions},
      {op::kClosestWeekday, DateFunctions},
      {op::kDow, DateFunctions},
      {op::kJulian, DateFunctions},
      {op::kJulianStart, DateFunctions},
      {op::kYMDJulian, DateFunctions},
      {op::kJulianFromCoded, DateFunctions},
      {op::kJulianFromYMD, DateFunctions},
      {op::kYMDayCount, DateFunctions},
      {op::kYMDDow, DateFunctions},
      {op::kAllocEnd, DateFunctions},
      {op::kDateOfThree, DateFunctions},
      {op::kDateEntry, DateFunctions},
      {op::kPanelEntry, DateFunctions},
  };
  return rows;
}

}  // namespace zota
