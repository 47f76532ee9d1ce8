// Tokens of text data: the buffer a text-data reader cuts its fields into, the classifier
// that says what a field is (number, missing value, date, text), and the clean-text form.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace zota {

constexpr int kTokenLength = 255;

// The current token; each thread reading text data has its own.
extern thread_local char token[kTokenLength + 1];
extern thread_local char* tokenPt;      // write position while a token is collected
extern thread_local int16_t KeepToken;  // set: the next token request returns this one again

// Token types; TokenTypeStd adds kTokenMatched when a scan pattern matched.
enum : int16_t {
  kTokenInteger = 1,
  kTokenReal = 2,
  kTokenMissing = 3,
  kTokenQuotedInteger = 4,  // a one-part date such as '1999'
  kTokenDate2 = 5,          // 1999:4, 1999Q4
  kTokenDate3 = 6,          // 1999/4/15
  kTokenText = 7,
  kTokenQuotedBlank = 8,
  kTokenEmpty = 9,
  kTokenMatched = 0x100,
};

// What the date tokens of a file looked like so far, for guessing its date layout.
struct DATEPARTSTATS {
  int64_t smallest = -1;
  int64_t largest = -1;
  int64_t last = 0;
  int64_t changes = 0;
};

// The text-data readers' and writers' layout record.
struct SDATAINFO {
  int organisation = 0;      // 0 one series per column, 1 one series per row
  int16_t verbose = 0;
  int16_t withDates = 0;     // one more column or row holds the dates
  int16_t dateStatistics = 0;  // TokenTypeStd gathers DATEPARTSTATS when set
  DATEPARTSTATS parts[3];
  char separator = 0;  // the character after the first integer of the last date token
};

// Classifies token (which it may rewrite: quotes become single quotes, a FORTRAN "D"
// exponent becomes "E").
int16_t TokenTypeStd(SDATAINFO& info);
// The token without its quotes and surrounding blanks, at most length characters (all when
// 0, none when negative); buffer needs length + 1 bytes (kTokenLength + 1 when length is 0).
char* TokenReturnString(char* buffer, long length);

}  // namespace zota
