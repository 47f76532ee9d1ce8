// Parsing FORTRAN FORMAT texts into edit descriptors, and starting passes over groups.
#include "base/fortran.h"

#include <cctype>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"

namespace zota {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
void SkipBlanks(const char*& p) {
  while (IsBlank(*p)) ++p;
}

// A signed decimal number after optional blanks; p moves only on success. Values beyond
// 16 bits are not numbers here.
bool ReadNumber(const char*& p, int16_t& value) {
  const char* q = p;
  SkipBlanks(q);
  const bool negative = *q == '-';
  if (*q == '+' || *q == '-') ++q;
  if (!std::isdigit(static_cast<unsigned char>(*q))) return false;
  long v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*q)); ++q) {
    v = v * 10 + (*q - '0');
    if (v > INT16_MAX) return false;
  }
  value = int16_t(negative ? -v : v);
  p = q;
  return true;
}

// "w.d" with both numbers present.
bool ReadWidthDecimals(const char*& p, int16_t& width, int16_t& decimals) {
  const char* q = p;
  if (!ReadNumber(q, width) || *q != '.') return false;
  ++q;
  if (!ReadNumber(q, decimals)) return false;
  p = q;
  return true;
}

char* CopyText(const char* from, size_t length) {
  auto* text = static_cast<char*>(EMemoryManager::AllocTemp(length + 1, 1));
  std::memcpy(text, from, length);
  text[length] = '\0';
  return text;
}

// Reads the operands of one descriptor whose code is at codeStart; p is just past the code.
void ReadOperands(FORTRANDESCRIPTOR& d, const char* codeStart, const char*& p, bool counted) {
  switch (d.code) {
    case '(': case ')': case '/': case ':':
      break;
    case 'D': case 'E': case 'F': case 'G':
      if (!ReadWidthDecimals(p, d.width, d.decimals)) error(msg::kInvalidFortranFormat, codeStart);
      break;
    case 'A': case 'I':
      if (!ReadNumber(p, d.width)) error(msg::kInvalidFortranFormat, codeStart);
      break;
    case 'X':
      d.width = counted ? d.repeat : 0;
      d.repeat = 1;
      break;
    case 'B': {
      const char next = char(std::toupper(static_cast<unsigned char>(*p)));
      if (next != 'N' && next != 'Z') error(msg::kInvalidFortranFormat, codeStart);
      d.width = next == 'Z' ? 1 : 0;
      ++p;
      break;
    }
    case 'H': {
      const int n = counted ? d.repeat : 0;
      if (n < 1 || std::strlen(p) < size_t(n)) error(msg::kInvalidHollerithCount, n);
      d.text = CopyText(p, size_t(n));
      d.width = int16_t(n);
      d.repeat = 1;
      p += n;
      break;
    }
    case '"': case '\'': {
      const char* close = std::strchr(p, d.code);
      if (close == nullptr) error(msg::kMissingClosingQuote, int(d.code));
      d.text = CopyText(p, size_t(close - p));
      d.width = int16_t(close - p);
      d.code = 'H';
      p = close + 1;
      break;
    }
    default:
      error(msg::kInvalidFortranFormat, codeStart);
  }
  if (d.width < 0 || d.decimals < 0 || d.repeat < 0 || d.width < d.decimals)
    error(msg::kInvalidFortranFormat, codeStart);
}

// Levels and partners of the parentheses. The text must be one group: every parenthesis
// has its partner and the first "(" closes only at the very end (a reader jumping to a
// missing partner would never come back).
void LinkParentheses(FORTRANDESCRIPTOR* d, int count) {
  int level = 0;
  for (int i = 0; i < count; ++i) {
    if (d[i].code == '(') d[i].width = int16_t(++level);
    if (d[i].code == ')') d[i].width = int16_t(level--);
    if (level <= 0 && i != count - 1) error(msg::kFortranFormatNotEnclosed);
  }
  if (count == 0 || d[count - 1].code != ')' || d[count - 1].width != 1)
    error(msg::kFortranFormatNotEnclosed);
  for (int i = 0; i < count; ++i) {
    if (d[i].code != '(') continue;
    int j = i + 1;
    while (j < count && !(d[j].code == ')' && d[j].width == d[i].width)) ++j;
    if (j == count) error(msg::kFortranFormatNotEnclosed);
    d[i].decimals = d[j].decimals = int16_t(j - i);
  }
}

}  // namespace

void Fortran::ParseFormat(const char* text) {
  const size_t length = std::strlen(text);
  descriptors = length > 0 ? static_cast<FORTRANDESCRIPTOR*>(
                                 EMemoryManager::AllocTemp(length, sizeof(FORTRANDESCRIPTOR)))
                           : nullptr;
  count = 0;
  current = descriptors;
  outerEnd = nullptr;
  const char* p = text;
  while (*p != '\0') {
    FORTRANDESCRIPTOR d{0, nullptr, 0, 0, 0, 0};
    const bool counted = ReadNumber(p, d.repeat);
    if (counted) SkipBlanks(p);
    const char* codeStart = p;
    if (*p == '\0') error(msg::kInvalidFortranFormat, codeStart);  // a count with nothing after it
    d.code = char(std::toupper(static_cast<unsigned char>(*p++)));
    if (IsBlank(d.code)) continue;
    ReadOperands(d, codeStart, p, counted);
    SkipBlanks(p);
    if (*p == ',') {
      ++p;
      SkipBlanks(p);
    }
    if (d.repeat == 0) d.repeat = 1;
    descriptors[count++] = d;
  }
  LinkParentheses(descriptors, count);
  for (int i = 0; i < count; ++i) {
    if (std::strchr("EDFGIA", descriptors[i].code) != nullptr) {
      current = descriptors + i;
      return;
    }
  }
  error(msg::kFortranNoDataDescriptor);
}

void Fortran::ActivateFormat() {
  FORTRANDESCRIPTOR* const last = descriptors + count - 1;
  if (current->code == '(') {
    --current->remaining;
    ++current;
  }
  for (FORTRANDESCRIPTOR* d = current; d <= last; ++d) d->remaining = d->repeat;
  outerEnd = last;
  while (current < last && current->code == '(') {
    --current->remaining;
    ++current;
  }
}

}  // namespace zota
