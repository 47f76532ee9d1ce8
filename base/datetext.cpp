// Date texts of a calendar: the text shown for an entry (2000:04, 1995:03:17,
// 12//2003:02, 2003:02:14//07), the calendar's frequency name, and the reading of a
// date text back into a date record.
#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/calendar_internal.h"

namespace zota {

namespace {

char* SkipBlanks(char* text) {
  while (*text == ' ') ++text;
  return text;
}

// Writes at most kDateTextSize characters with the terminator: longer texts are cut,
// which is the documented limit of every date text.
char* Cut(char* buffer, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, kDateTextSize, format, arguments);
  va_end(arguments);
  return SkipBlanks(buffer);
}

}  // namespace

char* DATEINFO::basicDateField(long entry, char* buffer, LOGICAL dated) const {
  if (!dated) return Cut(buffer, "%10ld", entry);
  YMDINFO date;
  EntryToDate(SplitEntry(entry), &date);
  if (IsDayBased()) return Cut(buffer, "%4d:%02d:%02d", date.year, date.period, date.day);
  if (dateClass == kCalendarPerYear || dateClass == kCalendarYearsPer)
    return Cut(buffer, "%4d:%02d", date.year, date.period);
  return Cut(buffer, "%10ld", long(date.dayNumber));
}

char* DATEINFO::dateField(long entry, char* buffer, LOGICAL dated) const {
  if (!dated || block < 1 || (panelForm != kPanelIndividuals && panelForm != kPanelIntraday))
    return basicDateField(entry, buffer, dated);
  char date[kDateTextSize];
  long part;
  SplitEntry(entry, &part);
  if (panelForm == kPanelIntraday) {
    const char* text = basicDateField(entry, date, TRUE);
    return Cut(buffer, "%s//%0*ld", text, int(digits), part);
  }
  const char* text = date;
  if (IsUndatedLike())
    std::snprintf(date, sizeof date, "%0*ld", int(digits),
                  long(baseDay + FloorMod(entry - 1, block)));
  else
    text = basicDateField(entry, date, TRUE);
  return Cut(buffer, "%6ld//%s", part, text);
}

namespace {

struct FrequencyRow {
  const char* code;
  const char* name;
  bool takesPeriods;
};

constexpr FrequencyRow kFrequencies[] = {
    {"U", "Undated", false},    {"A", "Annual", false},     {"S", "Semi-Annual", false},
    {"Q", "Quarterly", false},  {"M", "Monthly", false},    {"i", "%ld/Year", true},
    {"D", "Daily(%ld)", true},  {"7", "Daily(7)", false},   {"W", "Weekly", false},
    {"B", "BiWeekly", false},   {"i", "%ld-Day", true},     {"i", "%ld-Year", true},
    {"i", "Irregular", false},
};

int FrequencyRowOf(const DATEINFO& calendar) {
  const int32_t p = calendar.periods;
  switch (calendar.dateClass) {
    case kCalendarUndated:
    case kCalendarIrregular:
      return 0;
    case kCalendarPerYear:
      return p == 1 ? 1 : p == 2 ? 2 : p == 4 ? 3 : p == 12 ? 4 : 5;
    case kCalendarPerWeek:
      return p == 1 ? 8 : 6;
    case kCalendarDaysPer:
      return p == 1 ? 7 : p == 7 ? 8 : p == 14 ? 9 : 10;
    case kCalendarYearsPer:
      return 11;
    case kCalendarMapped:
      return calendar.HasMap() ? 12 : 0;
    default:
      return 12;
  }
}

}  // namespace

char* DATEINFO::frequencyName(char* buffer, LOGICAL codeOnly) const {
  const FrequencyRow& row = kFrequencies[FrequencyRowOf(*this)];
  if (codeOnly) return Cut(buffer, "%s", row.code);
  char name[kDateTextSize];
  if (row.takesPeriods) std::snprintf(name, sizeof name, row.name, long(periods));
  else std::snprintf(name, sizeof name, "%s", row.name);
  if (block >= 1 && panelForm == kPanelIntraday)
    return Cut(buffer, "%ld/Day of %s", long(block), name);
  if (block >= 1 && panelForm == kPanelIndividuals)
    return Cut(buffer, "Panel(%ld) of %s", long(block), name);
  return Cut(buffer, "%s", name);
}

}  // namespace zota

namespace zota {

namespace {

// One decimal integer as "%ld" reads it (leading blanks, optional sign); a number out of
// the range of long is refused rather than read with undefined behaviour.
bool ReadLong(const char** text, long* value) {
  char* end;
  errno = 0;
  const long v = std::strtol(*text, &end, 10);
  if (end == *text || errno == ERANGE) return false;
  *value = v;
  *text = end;
  return true;
}

// The shapes "%ld", "%ld%c%ld" and "%ld%c%ld%c%ld" and nothing after them; returns the
// count of numbers read, or 0 for any other shape.
int ReadDateNumbers(const char* text, long numbers[3]) {
  for (int i = 0; i < 3; ++i) {
    if (!ReadLong(&text, &numbers[i])) return 0;
    if (*text == '\0') return i + 1;
    ++text;  // the separator, any one character
  }
  return 0;
}

bool IsBlank(const char* text) {
  for (; *text; ++text)
    if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
  return true;
}

bool FitsShort(long v) { return v >= INT16_MIN && v <= INT16_MAX; }

}  // namespace

int DATEINFO::DateStringParse(const char* text, YMDINFO* date, long* number) const {
  if (text == nullptr || IsBlank(text)) return -1;
  std::string datePart = text;
  long part = 1;
  if (const char* split = std::strstr(text, "//")) {
    std::string first(text, split), second(split + 2);
    const char* partText;
    if (panelForm == kPanelIndividuals) {
      partText = first.c_str();
      datePart = second;
    } else if (panelForm == kPanelIntraday) {
      partText = second.c_str();
      datePart = first;
    } else {
      return 0;
    }
    if (!ReadLong(&partText, &part)) return 0;
  }
  long numbers[3] = {0, 0, 0};
  const int count = ReadDateNumbers(datePart.c_str(), numbers);
  if (count == 0) return 0;
  // Numbers that do not fit the record's fields are not dates of this calendar: cutting
  // them down would give a different, valid-looking date.
  if (numbers[0] < INT32_MIN || numbers[0] > INT32_MAX) return 0;
  if (!IsUndatedLike() && !FitsShort(numbers[0])) return 0;
  if (!FitsShort(numbers[1]) || !FitsShort(numbers[2])) return 0;
  date->year = int16_t(numbers[0]);
  date->period = int16_t(numbers[1]);
  date->day = int16_t(numbers[2]);
  date->dayNumber = int32_t(numbers[0]);
  if (number) *number = part;
  return 1;
}

}  // namespace zota
