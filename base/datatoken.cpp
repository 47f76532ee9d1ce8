// Classifying text-data tokens. The classifier tries a fixed list of scan patterns in
// order; the patterns are read by a small scanner of our own that follows the C library's
// scanf rules for the directives used, but converts with range checks and accepts only
// decimal numbers (never "nan", "inf" or hexadecimal forms, which are data of their own).
#include "base/datatoken.h"

#include <algorithm>
#include <iterator>
#include <cstring>

namespace zota {

thread_local char token[kTokenLength + 1];
thread_local char* tokenPt = token;
thread_local int16_t KeepToken = 0;

namespace {

// Kinds: -1 no conversion, 0 one value, 1 integer-separator-integer, 2 three integers.
struct TOKENPATTERN {
  const char* format;
  int16_t type;
  int16_t kind;
};

constexpr TOKENPATTERN kPatterns[] = {
    {"'%d%c%d%c%d'%n", 6, 2}, {"'%d%c%d'%n", 5, 1}, {"'%d'%n", 4, 0},    {"%d%n", 1, 0},
    {"%lf%n", 2, 0},          {"%d%c%d%c%d%n", 6, 2}, {"%d%c%d%n", 5, 1}, {" %n", 8, -1},
    {"' '%n", 8, -1},         {"'NA'%n", 3, -1},    {"'na'%n", 3, -1},   {"'Na'%n", 3, -1},
    {"'N/A'%n", 3, -1},       {"'#N/A'%n", 3, -1},  {"'#NA'%n", 3, -1},  {"'NAN'%n", 3, -1},
    {"'nan'%n", 3, -1},       {"'NaN'%n", 3, -1},   {"NA%n", 3, -1},     {"na%n", 3, -1},
    {"Na%n", 3, -1},          {"N/A%n", 3, -1},     {"#N/A%n", 3, -1},   {"#NA%n", 3, -1},
    {"NAN%n", 3, -1},         {"nan%n", 3, -1},     {"NaN%n", 3, -1},    {"'.'%n", 3, -1},
    {"'.%c'%n", 3, 0},        {"'.%2c'%n", 3, 0},   {".%n", 3, -1},      {".%c%n", 3, 0},
    {".%2c%n", 3, 0},
};
static_assert(std::size(kPatterns) == 33);

constexpr int kWorkLength = kTokenLength + 3;  // an added quote, the appended blank, NUL

bool IsScanSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct SCANRESULT {
  bool complete = false;  // every directive was satisfied, "%n" included
  int consumed = 0;
  int ints = 0;
  int64_t value[3] = {0, 0, 0};
  char separator[2] = {0, 0};
  int separators = 0;
  int afterFirstInteger = -1;  // position just after the first integer
  int realEnd = -1;            // where the real-number conversion stopped
};

// "%d": blanks, an optional sign, digits; a value beyond 32 bits does not convert.
bool ScanInteger(const char* text, int& pos, int64_t& value) {
  while (IsScanSpace(text[pos])) ++pos;
  int p = pos;
  const bool negative = text[p] == '-';
  if (text[p] == '+' || text[p] == '-') ++p;
  if (!IsDigit(text[p])) return false;
  int64_t v = 0;
  for (; IsDigit(text[p]); ++p) {
    v = v * 10 + (text[p] - '0');
    if (v > int64_t(INT32_MAX) + 1) return false;
  }
  v = negative ? -v : v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = v;
  pos = p;
  return true;
}

// "%lf" restricted to decimal numbers: sign, digits, point, digits, exponent.
bool ScanReal(const char* text, int& pos) {
  while (IsScanSpace(text[pos])) ++pos;
  int p = pos;
  if (text[p] == '+' || text[p] == '-') ++p;
  int digits = 0;
  for (; IsDigit(text[p]); ++p) ++digits;
  if (text[p] == '.') {
    for (++p; IsDigit(text[p]); ++p) ++digits;
  }
  if (digits == 0) return false;
  if (text[p] == 'e' || text[p] == 'E') {
    int q = p + 1;
    if (text[q] == '+' || text[q] == '-') ++q;
    if (IsDigit(text[q])) {
      while (IsDigit(text[q])) ++q;
      p = q;
    }
  }
  pos = p;
  return true;
}

bool ScanDirective(const char*& f, const char* text, int& pos, SCANRESULT& r) {
  if (f[0] == 'n') {
    r.consumed = pos;
    ++f;
  } else if (f[0] == 'd') {
    if (r.ints == 3 || !ScanInteger(text, pos, r.value[r.ints])) return false;
    if (r.ints++ == 0) r.afterFirstInteger = pos;
    ++f;
  } else if (f[0] == 'l' && f[1] == 'f') {
    if (!ScanReal(text, pos)) return false;
    r.realEnd = pos;
    f += 2;
  } else {
    int width = 1;
    if (f[0] == '2') {
      width = 2;
      ++f;
    }
    for (int i = 0; i < width; ++i) {
      if (text[pos + i] == '\0') return false;
    }
    if (width == 1 && r.separators < 2) r.separator[r.separators++] = text[pos];
    pos += width;
    ++f;  // the "c"
  }
  return true;
}

SCANRESULT Scan(const char* text, const char* format) {
  SCANRESULT r;
  int pos = 0;
  for (const char* f = format; *f != '\0';) {
    if (*f == '%') {
      ++f;
      if (!ScanDirective(f, text, pos, r)) return r;
    } else if (*f == ' ') {
      while (IsScanSpace(text[pos])) ++pos;
      ++f;
    } else {
      if (text[pos] != *f) return r;
      ++pos;
      ++f;
    }
  }
  r.complete = true;
  return r;
}

bool IsDateSeparator(char c) {
  return std::strchr("-./:QMPqmp", c) != nullptr && c != '\0';
}

bool Matches(const TOKENPATTERN& pattern, const SCANRESULT& r, int length) {
  if (!r.complete || r.consumed != length) return false;
  if (pattern.kind == 1) return IsDateSeparator(r.separator[0]);
  if (pattern.kind == 2) {
    return IsDateSeparator(r.separator[0]) && r.separator[1] == r.separator[0];
  }
  return true;
}

// The real-number pattern reads FORTRAN "D" exponents as "E". The letter is changed only
// when the changed text then reads as a number: a label such as "2D" keeps its letter.
bool MatchReal(const TOKENPATTERN& pattern, char* work, int length, SCANRESULT& r) {
  int changed[kWorkLength];
  int changes = 0;
  for (;;) {
    r = Scan(work, pattern.format);
    if (Matches(pattern, r, length)) return true;
    if (r.realEnd < 0 || r.realEnd >= length || (work[r.realEnd] != 'D' && work[r.realEnd] != 'd')) {
      break;
    }
    changed[changes++] = r.realEnd;
    work[r.realEnd] = work[r.realEnd] == 'D' ? 'E' : 'e';
  }
  while (changes > 0) {
    const int at = changed[--changes];
    work[at] = work[at] == 'E' ? 'D' : 'd';
  }
  return false;
}

void UpdatePart(DATEPARTSTATS& part, int64_t v) {
  if (part.smallest == -1) {
    part.last = v;
    part.changes = 0;
    part.smallest = v;
  } else {
    part.smallest = std::min(part.smallest, v);
  }
  if (part.largest == -1 || part.largest < v) part.largest = v;
  if (part.last != v) ++part.changes;
  part.last = v;
}

void GatherDateStatistics(SDATAINFO& info, const SCANRESULT& r, const char* work) {
  info.separator = work[r.afterFirstInteger];
  for (int i = 0; i < r.ints; ++i) UpdatePart(info.parts[i], r.value[i]);
}

// A quoted token ends up between single quotes, whatever its opening quote was.
int NormaliseQuotes(char* work, int length) {
  const char open = work[0];
  if (open != '"' && open != '\'' && open != '^') return length;
  work[0] = '\'';
  if (work[length - 1] == open) {
    work[length - 1] = '\'';
    return length;
  }
  while (length > 0 && work[length - 1] == ' ') --length;
  work[length++] = '\'';
  return length;
}

}  // namespace

int16_t TokenTypeStd(SDATAINFO& info) {
  const int tokenLength = int(strnlen(token, kTokenLength));
  if (std::all_of(token, token + tokenLength, [](char c) { return c == ' '; })) return kTokenEmpty;

  char work[kWorkLength];
  std::memcpy(work, token, size_t(tokenLength));
  const int length = NormaliseQuotes(work, tokenLength);
  work[length] = ' ';
  work[length + 1] = '\0';

  int16_t result = kTokenText;
  for (const TOKENPATTERN& pattern : kPatterns) {
    SCANRESULT r;
    const bool matched = pattern.type == kTokenReal ? MatchReal(pattern, work, length, r)
                                                    : Matches(pattern, r = Scan(work, pattern.format), length);
    if (!matched) continue;
    result = int16_t(pattern.type | kTokenMatched);
    if (info.dateStatistics && pattern.type >= kTokenQuotedInteger && pattern.type <= kTokenDate3) {
      GatherDateStatistics(info, r, work);
    }
    break;
  }
  const int kept = std::min(length, kTokenLength);
  std::memcpy(token, work, size_t(kept));
  token[kept] = '\0';
  return result;
}

namespace {

bool IsQuote(char c) { return c == '"' || c == '\'' || c == '^'; }
bool IsTokenBlank(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u == ' ' || u == '\t' || u == 0xA0 || u == 0xFE;
}

}  // namespace

char* TokenReturnString(char* buffer, long length) {
  const char* start = token;
  if (IsQuote(*start)) ++start;
  while (*start != '\0' && IsTokenBlank(*start)) ++start;
  size_t n = std::strlen(start);
  std::memmove(token, start, n + 1);
  while (n > 0 && (token[n - 1] == ' ' || IsQuote(token[n - 1]))) token[--n] = '\0';

  size_t copied = length == 0 ? n : length < 0 ? 0 : std::min(n, size_t(length));
  std::memcpy(buffer, token, copied);
  while (copied > 0 && IsTokenBlank(buffer[copied - 1])) --copied;
  buffer[copied] = '\0';
  return buffer;
}

}  // namespace zota
