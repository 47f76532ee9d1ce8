// Parsing date pictures and converting between date labels and dates with them.
#include "datafiles/date_picture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/messages.h"
#include "datafiles/data_records.h"

namespace zota {

namespace {

// Adds character i to a run: starts it, extends it, or marks it broken.
void ExtendRun(DATERUN& run, int16_t i, bool& broken) {
  // A broken run keeps last at -1, so no later character of the same letter can extend it again:
  // in "yyyy-yy" the y at position 5 does not follow last = 3.
  if (run.first < 0) {
    run.first = run.last = i;
  } else if (run.last >= 0 && i == run.last + 1) {
    run.last = i;
  } else {
    run.last = -1;
    broken = true;
  }
}

// Counts the other present runs that start before this one, which is the index of its number in a
// label: in mm/dd/yyyy the month gets 0, the day 1 and the year 2. An absent run gets 2, still an
// index into three numbers.
int Rank(const DATERUN& own, const DATERUN& a, const DATERUN& b) {
  if (!own.Present()) return 2;
  return (a.Present() && a.first < own.first) + (b.Present() && b.first < own.first);
}

bool ValidDate(const YMDINFO& date, char letter, bool hasDay) {
  // A maximum of 0 sets no upper limit, as with the letter p or a picture without a period.
  const int maxPeriod = MaxPeriodOfLetter(letter);
  if (date.period < 1 || (maxPeriod > 0 && date.period > maxPeriod)) return false;
  if (!hasDay) return true;
  // With a day the period has to be a month, whatever its letter, because MonthLength is asked for
  // that month's days.
  if (date.period > 12) return false;
  return date.day >= 1 && date.day <= DATEINFO::MonthLength(date.year, date.period);
}

// Reads an unsigned decimal number of digits [first, last); false when any is not a digit.
bool ReadDigits(const char* first, const char* last, long& value) {
  // Nine digits at most, so the value fits even a 32-bit long; an empty range is no number.
  if (first >= last || last - first > 9) return false;
  value = 0;
  for (const char* p = first; p < last; ++p) {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    value = value * 10 + (*p - '0');
  }
  return true;
}

// Only a two-digit run adds the century: under yy, 85 becomes 1985, while a label that spells out
// 1999 keeps it. Under yyyy the year 85 stays 85.
int16_t FullYear(long year, int runLength) {
  return int16_t(runLength == 2 && year < 100 ? year + 1900 : year);
}

}  // namespace

void CopyField(char* field, size_t size, const char* text) {
  if (text == nullptr) text = "";
  // strncpy writes no terminator when the text fills the field, hence the one set below; size must
  // be at least 1.
  std::strncpy(field, text, size - 1);
  field[size - 1] = '\0';
}

int MaxPeriodOfLetter(char letter) {
  if (letter == 'm') return 12;
  if (letter == 'q') return 4;
  return 0;
}

void DATETOKEN::SetPicture(const char* text) {
  if (text == nullptr) text = "";
  if (std::strlen(text) > size_t(kDatePictureLength)) error(1852, text);
  std::strcpy(picture, text);
  // The runs of the former picture stay in place until ParseFormatString resets them, and until
  // then labels are read as if there were no picture.
  state = kNotParsed;
}

void DATETOKEN::ParseFormatString() {
  // Repeated calls cost nothing; only SetPicture makes the picture parse again.
  if (state != kNotParsed) return;
  year = period = day = DATERUN();
  periodLetter = separator = 0;
  bool broken = false, mixed = false;
  int separators = 0;
  afterPoint = 0;
  int16_t parsed = kNotParsed;
  for (int16_t i = 0; picture[i] != '\0'; ++i) {
    const char c = char(std::tolower(static_cast<unsigned char>(picture[i])));
    if (c == 'y') {
      ExtendRun(year, i, broken);
    } else if (c == 'd') {
      // The first period letter met fixes the kind; after it, either of the other two letters
      // counts as a separator character.
      ExtendRun(day, i, broken);
    } else if ((c == 'm' || c == 'q' || c == 'p') && (periodLetter == 0 || c == periodLetter)) {
      periodLetter = c;
      ExtendRun(period, i, broken);
      ++afterPoint;
      continue;
    } else {
      parsed = kSeparated;
      if (separators == 0) separator = picture[i];
      else if (separator != picture[i]) mixed = true;
      ++separators;
      // Restarted at each separator, so at the end it holds the characters after the last one,
      // which become the decimals of a picture such as yyyy.mm.
      afterPoint = 0;
      continue;
    }
    ++afterPoint;
  }
  // A day needs both a year and a period, and a picture with neither year nor day, the empty one
  // included, is refused. So are a broken run and unlike separators, as in yyyy-mm/dd.
  const bool refused = broken || (day.Present() && (!year.Present() || !period.Present())) ||
                       (!day.Present() && !year.Present()) || (parsed == kSeparated && mixed);
  if (refused) error(1852, picture);
  if (mixed) separator = 0;
  fieldCount = int16_t(year.Present() + period.Present() + day.Present());
  const int length = int(std::strlen(picture));
  if (parsed == kNotParsed) {
    state = kPlainNumber;
    // Without ".0" the number would print six decimals after the picture's digits.
    std::snprintf(numberFormat, sizeof numberFormat, "%%0%d.0lf", length);
  } else if (separators == 1 && separator == '.') {
    state = kPointNumber;
    std::snprintf(numberFormat, sizeof numberFormat, "%%0%d.0%dlf", length, int(afterPoint));
  } else {
    state = kSeparated;
    year.rank = int16_t(Rank(year, period, day));
    period.rank = int16_t(Rank(period, year, day));
    day.rank = int16_t(Rank(day, year, period));
  }
}

bool DATETOKEN::TokenYMDValue(const char* label, YMDINFO* date) const {
  while (*label == ' ' || *label == '"' || *label == '\'') ++label;
  size_t length = std::strlen(label);
  while (length > 0 && (label[length - 1] == ' ' || label[length - 1] == '"' ||
                        label[length - 1] == '\''))
    --length;
  // The result is built here and copied to *date on success only, so a refused label leaves the
  // caller's date as it was.
  YMDINFO result;
  result.day = 0;
  if (state == kNotParsed) {
    // No picture: year, year:period or year:period:day with any one separator.
    long numbers[3] = {0, 1, 0};
    int count = 0;
    const char* p = label;
    const char* end = label + length;
    while (p < end && count < 3) {
      const char* start = p;
      while (p < end && std::isdigit(static_cast<unsigned char>(*p))) ++p;
      // Two separators in a row, or a label that starts with one, give an empty range and are
      // refused.
      if (!ReadDigits(start, p, numbers[count])) return false;
      ++count;
      if (p == end) break;
      ++p;  // the separator, whatever it is
      // A label that ends in a separator is refused.
      if (p == end || std::isdigit(static_cast<unsigned char>(*(p - 1)))) return false;
    }
    // Without a picture only four-digit years make dates: a column of small whole numbers
    // (row numbers) is data, not years.
    if (p != end || count == 0 || numbers[0] < 1000 || numbers[0] > 9999) return false;
    result.year = int16_t(numbers[0]);
    result.period = int16_t(numbers[1]);
    result.day = int16_t(numbers[2]);
    // Three numbers are checked as a calendar date, months up to 12. Two are checked without an
    // upper limit, so 1999:52 passes; a lone year has period 1 from the array's initial value.
    if (!ValidDate(result, count == 3 ? 'm' : 'p', count == 3)) return false;
    *date = result;
    return true;
  }
  char text[64];
  if (state == kSeparated) {
    long numbers[3] = {0, 0, 0};
    int count = 0;
    const char* p = label;
    const char* end = label + length;
    while (count < 3) {
      const char* start = p;
      while (p < end && *p != separator) ++p;
      // Numbers are stored in label order and picked by rank below: for mm/dd/yyyy, "03/15/1999"
      // gives 3, 15, 1999, and the year is the number at index 2.
      if (!ReadDigits(start, p, numbers[count])) return false;
      ++count;
      if (p == end) break;
      ++p;
    }
    // The label must hold as many numbers as the picture has runs.
    if (p != end || count != fieldCount) return false;
    result.year = year.Present() ? FullYear(numbers[year.rank], year.Length()) : 0;
    result.period = period.Present() ? int16_t(numbers[period.rank]) : 1;
    result.day = day.Present() ? int16_t(numbers[day.rank]) : 0;
  } else {
    // A number: printed again at the picture's width the digits stand where the picture
    // says, so "1999.1" reads as yyyy.mm's "1999.10".
    double value;
    char* stop;
    if (length >= sizeof text) return false;
    std::memcpy(text, label, length);
    text[length] = '\0';
    value = std::strtod(text, &stop);
    if (stop == text || *stop != '\0' || value < 0 || value > 1e15) return false;
    std::snprintf(text, sizeof text, numberFormat, value);
    // The width in the format is only a minimum, so a number with too many digits prints longer
    // than the picture and is refused. One with too few is padded: 1999 under yyyymm prints
    // "001999", whose month 99 then fails ValidDate.
    if (std::strlen(text) != std::strlen(picture)) return false;
    long number = 0;
    if (year.Present()) {
      if (!ReadDigits(text + year.first, text + year.last + 1, number)) return false;
      result.year = FullYear(number, year.Length());
    }
    result.period = 1;
    if (period.Present()) {
      if (!ReadDigits(text + period.first, text + period.last + 1, number)) return false;
      result.period = int16_t(number);
    }
    if (day.Present()) {
      if (!ReadDigits(text + day.first, text + day.last + 1, number)) return false;
      result.day = int16_t(number);
    }
  }
  if (!ValidDate(result, periodLetter, day.Present())) return false;
  *date = result;
  return true;
}

void DATETOKEN::YMDToString(const YMDINFO& date, char* buffer) const {
  if (state == kNotParsed) {
    std::snprintf(buffer, kDateTextSize, "%d:%02d", int(date.year), int(date.period));
    return;
  }
  // Each run gets its number zero-padded to the run's width; a two-digit year run shows the
  // year within its century.
  char text[kDatePictureLength + 1];
  // Starting from the picture itself leaves the separators where they stand; put overwrites only
  // the letters of each run.
  std::strcpy(text, picture);
  auto put = [&](const DATERUN& run, long value) {
    if (!run.Present()) return;
    const int width = run.Length();
    long shown = value;
    if (width < 9) {
      long limit = 1;
      for (int k = 0; k < width; ++k) limit *= 10;
      // The remainder keeps the number within the run, so the copy below cannot spill into its
      // neighbours: 1999 in a yy run gives 1999 % 100 = 99.
      shown = value % limit;
    }
    char digits[kDatePictureLength + 1];
    std::snprintf(digits, sizeof digits, "%0*ld", width, shown);
    // Copies the digits without their terminating null, which would cut off the rest of the text.
    std::memcpy(text + run.first, digits, size_t(width));
  };
  put(year, date.year);
  put(period, date.period);
  put(day, date.day);
  const size_t length = std::min(std::strlen(text), size_t(kDateTextSize - 1));
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

}  // namespace zota
