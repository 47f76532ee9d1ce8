// Reading a number from a character source: FORTRAN-style "D" exponents, and the look-past
// that leaves "12.EQ.3" as the integer 12 followed by the operator .EQ.
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "base/messages.h"
#include "base/textsource.h"

namespace zota {

namespace {

bool IsAsciiLetter(int16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The text is kept whole however long, so that the value is what strtod makes of it; numbers
// of up to 15 characters stay within the string's own storage.
struct NumberText {
  std::string text;
  bool sign = false;
  bool point = false;
  bool digitAfterPoint = false;
  bool exponent = false;
  bool mantissaDigit = false;
  bool exponentDigit = false;

  void Keep(char c) { text.push_back(c); }
  // The point gives way to an operator that follows it (12.AND., 12.EQ.).
  void DropPoint() {
    if (!text.empty() && text.back() == '.') text.pop_back();
    point = false;
  }
};

// Locale-independent conversions: the decimal separator is always ".".
double ConvertReal(const char* text, int length) {
  const char* begin = text;
  if (*begin == '+') ++begin;
  double value = 0.0;
  const auto [end, status] = std::from_chars(begin, text + length, value);
  if (status == std::errc::result_out_of_range) {
    const char* e = std::strchr(text, 'E');
    const bool tiny = e != nullptr && e[1] == '-';
    value = tiny ? 0.0 : (text[0] == '-' ? -HUGE_VAL : HUGE_VAL);
  }
  return value;
}

long ConvertInteger(const char* text, int length) {
  const char* begin = text;
  if (*begin == '+') ++begin;
  const char* stop = begin;
  if (*stop == '-') ++stop;
  while (stop < text + length && *stop >= '0' && *stop <= '9') ++stop;
  long value = 0;
  const auto [end, status] = std::from_chars(begin, stop, value);
  if (status == std::errc::result_out_of_range) value = text[0] == '-' ? LONG_MIN : LONG_MAX;
  return value;
}

}  // namespace

namespace {

// Reads the characters of a number into n and leaves the character that ended it (and a
// point that belongs to a following operator) to be read again.
void ScanNumber(TextSource& source, NumberText& n, NumberStyle style) {
  int16_t c;
  for (;;) {
    c = source.CharGetNext();
    if (c == '+' || c == '-') {
      const bool mantissaStart = !n.exponent && !n.mantissaDigit && !n.point;
      const bool exponentStart = n.exponent && !n.exponentDigit;
      if (n.sign || !(mantissaStart || exponentStart)) break;
      n.sign = true;
      n.Keep(char(c));
    } else if (c >= '0' && c <= '9') {
      n.Keep(char(c));
      if (n.exponent) {
        n.exponentDigit = true;
      } else {
        n.mantissaDigit = true;
        if (n.point) n.digitAfterPoint = true;
      }
    } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      if (n.exponent || !n.mantissaDigit) break;
      // "12.EQ.": the point and the letter begin an operator, not an exponent.
      if (style == kNumberExpression && n.point && !n.digitAfterPoint &&
          IsAsciiLetter(source.CharTestNext())) {
        source.CharPushBack(c);
        source.CharPushBack('.');
        n.DropPoint();
        return;
      }
      n.Keep('E');
      n.exponent = true;
      n.sign = false;
    } else if (c == '.' && !n.point && !n.exponent) {
      n.Keep('.');
      n.point = true;
    } else {
      break;
    }
  }
  source.CharPushBack(c);
  if (IsAsciiLetter(c) && n.point && !n.digitAfterPoint && !n.exponent) {
    source.CharPushBack('.');
    n.DropPoint();
  }
}

}  // namespace

int TextSource::ProcessNumber(double& value, long& integer, NumberStyle style) {
  NumberText n;
  ScanNumber(*this, n, style);
  if (!n.mantissaDigit || (n.exponent && !n.exponentDigit)) {
    value = 0.0;
    integer = 0;
    if (style == kNumberQuiet) return kNumberFailed;
    syntaxError(msg::kInvalidNumber);
  }
  const int length = int(n.text.size());
  value = ConvertReal(n.text.c_str(), length);
  integer = ConvertInteger(n.text.c_str(), length);
  const bool real = n.point || n.exponent || std::fabs(value - double(integer)) > 0.1;
  return real ? kNumberReal : kNumberInteger;
}

}  // namespace zota
