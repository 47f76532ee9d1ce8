// Calendar schemes: the record DATEINFO that says which date each entry (observation
// number 1, 2, 3, ...) of a data set stands for, the day-number arithmetic under it, the
// conversions between entries, dates and day numbers, the date texts and the JSON and
// 48-byte stored forms of a calendar.
#pragma once

#include <cstdint>

#include <json/value.h>

#include "base/types.h"

namespace zota {

struct RANGEINFO;

// A date: year and period (or month for day-based schemes), day of month (0 in a
// year/period date means no day is given) and the day number (for undated schemes the
// sequence number of the entry). The defaults are the values every conversion expects
// the caller to start from, since several classes fill only some fields.
struct YMDINFO {
  int16_t year = 1;
  int16_t period = 1;
  int16_t day = 1;
  int32_t dayNumber = 0;
};

// Scheme classes.
enum : uint16_t {
  kCalendarUndated = 0,
  kCalendarIrregular = 1,
  kCalendarPerYear = 2,
  kCalendarPerWeek = 3,
  kCalendarDaysPer = 4,
  kCalendarYearsPer = 5,
  kCalendarMapped = 6,
};

// Panel forms.
enum : int16_t {
  kPanelNone = 0,
  kPanelIndividuals = 1,  // individual k holds entries (k - 1) x block + 1 .. k x block
  kPanelIntraday = 2,     // date d holds entries (d - 1) x block + 1 .. d x block
};

// Size of the text buffers the date-text routines write into.
constexpr int kDateTextSize = 30;
// Size of the stored form of a calendar in a data file's directory record.
constexpr int kDateBlockSize = 48;

// A calendar scheme: a plain record copied by value. Day numbers count days of the
// proleptic Gregorian calendar with day 1 = Monday 1 January of year 1. A year below 100
// means that year plus 1900 wherever it is turned into a day number.
struct DATEINFO {
  int32_t baseDay = 1;     // day of entry 1 (day-based) or sequence number of entry 1
  int16_t panelForm = kPanelNone;
  int32_t block = 0;       // entries per individual (panel) or per date (intraday)
  uint16_t dateClass = kCalendarUndated;
  int32_t periods = 1;     // periods per year, days per week, days or years per period
  int16_t digits = 0;      // digits shown for panel and intraday sub-entry numbers
  int16_t startYear = 2000;
  int16_t startPeriod = 1;  // the month for day-based schemes
  int16_t startDay = 1;
  int16_t setMark = 0;     // carried along unchanged; raised by CALENDAR
  int16_t reversed = 0;    // carried along unchanged; a flag of the data-file readers
  double* map = nullptr;   // mapped class: day numbers of entries, map[1] is entry 1
  int64_t mapCount = 0;

  // Month lengths of a common year. Read-only on purpose: the interpreter and interface
  // threads both convert dates, so each routine takes February for its own year from
  // MonthLength rather than rewriting a shared table.
  static constexpr int16_t mday[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

  // Day-number arithmetic.
  static bool IsLeapYear(int year);
  static int MonthLength(int year, int month);  // month 1..12, year as given (no 1900 rule)
  static int Weekday(int32_t day);              // 0 Monday .. 6 Sunday
  static int32_t YMDToJulian(int16_t year, int16_t month, int16_t day);
  static void JulianToYMD(int32_t day, YMDINFO* date);

  // Kinds of scheme.
  bool HasMap() const { return dateClass == kCalendarMapped && map != nullptr && mapCount >= 1; }
  bool IsUndatedLike() const;
  bool IsDayBased() const;
  bool IsPerYear() const { return dateClass == kCalendarPerYear; }
  // The core entry of an entry of a panel or intraday calendar, and its individual
  // (panel) or sub-entry (intraday); other calendars give the entry itself and 1.
  int32_t SplitEntry(long entry, long* part = nullptr) const;

  // Conversions between entries, dates and day numbers.
  double EntryToDate(int32_t entry, YMDINFO* date) const;
  int32_t DateToEntry(const YMDINFO& date) const;
  int32_t JulianToEntry(int32_t day) const;
  void DateToJulianRange(const YMDINFO* date, double* first, double* end) const;
  int32_t TradingDayCount(int32_t entry, int weekday) const;
  static int32_t EntryToEntry(int32_t entry, const DATEINFO* from, const DATEINFO* to,
                              LOGICAL start);
  // The entries are the individuals of panel calendars and the sub-entries of intraday
  // ones, which the dates do not carry.
  static double DateCompare(int32_t leftEntry, const YMDINFO* leftDate, const DATEINFO* left,
                            int32_t rightEntry, const YMDINFO* rightDate,
                            const DATEINFO* right);
  static LOGICAL DateCommonFrame(long k, DATEINFO* common, const DATEINFO* dates,
                                 RANGEINFO* range);

  // Re-basing and start dates.
  void ResetDateInfo(int32_t entry);
  static void DateBaseSetRelative(int32_t entry, const DATEINFO* from, DATEINFO* to);
  void FromYMD(const YMDINFO& date);
  void YMDConvert(YMDINFO* date) const;
  int32_t Cal3Function(int16_t year, int16_t period, int16_t day) const;
  LOGICAL IsInMap(int32_t day) const;

  // Date text. Buffers hold at least kDateTextSize characters; each routine returns a
  // pointer to the first non-blank character it wrote.
  char* basicDateField(long entry, char* buffer, LOGICAL dated) const;
  char* dateField(long entry, char* buffer, LOGICAL dated) const;
  char* frequencyName(char* buffer, LOGICAL codeOnly) const;
  int DateStringParse(const char* text, YMDINFO* date, long* number) const;

  // Whether the fields are in the ranges the conversions need (no division by zero, no
  // panel split by zero, a monotone map); files are checked with it before use.
  bool IsValid() const;

  // JSON form (graph files). FromJSON checks every key and raises error 1503 on a bad
  // one, leaving the calendar as it was; a map is allocated in the given storage class,
  // which should be the storage of the calendar's owner.
  Json::Value ToJSON(Json::Value& object) const;
  void FromJSON(Json::Value object, MEMTYPE storage = kTemporary);

  // The 48-byte little-endian stored form; the map pointer is written as 0 and never
  // read back. FromBlock48 returns FALSE (calendar unchanged) for a block out of range.
  void ToBlock48(unsigned char* block48) const;
  LOGICAL FromBlock48(const unsigned char* block48);
};

// The workspace calendar. Owned by the interpreter thread (CALENDAR sets it, the
// interpreter's reset restores the default); the interface thread reads it for labels.
DATEINFO& BaseDate();

}  // namespace zota
