// Date pictures such as yyyy-mm-dd, mm/dd/yyyy, yyyyq or yyyy.mm: parsed once, they tell a
// reader how to turn a date label into year, period and day, and a writer how to write one.
#pragma once

#include <cstdint>

#include "base/dateinfo.h"
#include "base/types.h"

namespace zota {

constexpr int kDatePictureLength = 255;

struct DATERUN {
  int16_t first = -1;  // first character position of the run in the picture
  int16_t last = -1;   // last position; -1 when absent or when the run is broken
  int16_t rank = 2;    // place among the numbers of a date written with separators
  bool Present() const { return first >= 0; }
  int Length() const { return last - first + 1; }
};

class DATETOKEN {
 public:
  enum : int16_t { kNotParsed = -1, kSeparated = 1, kPlainNumber = 2, kPointNumber = 3 };

  int16_t state = kNotParsed;
  char picture[kDatePictureLength + 1] = {};
  char numberFormat[32] = {};  // states 2 and 3: how the date is printed as a number
  DATERUN year, period, day;
  char periodLetter = 0;      // m, q or p
  char separator = 0;         // state 1: the one separator character
  int16_t fieldCount = 0;     // year, period and day runs present
  int16_t afterPoint = 0;     // state 3: characters after the point

  DATETOKEN() = default;
  explicit DATETOKEN(const char* text) { SetPicture(text); }

  // Stores a new picture and marks it not parsed; an over-long one is error 1852.
  void SetPicture(const char* text);
  // Parses the picture when not yet parsed; a bad picture is error 1852 with its text.
  void ParseFormatString();
  // The date a label stands for; false when the label is not a date of this picture
  // (or, without a picture, not a year:period or year:period:day label).
  bool TokenYMDValue(const char* label, YMDINFO* date) const;
  // Writes the date as the picture shows it (kDateTextSize bytes at least).
  void YMDToString(const YMDINFO& date, char* buffer) const;
};

// The largest period a picture's period letter allows (12 for m, 4 for q, none for p).
int MaxPeriodOfLetter(char letter);

}  // namespace zota
