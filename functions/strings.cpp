// String and label functions: pieces of texts, case, comparison, search, escaping, and the
// conversions between numbers and texts. Texts hold at most 255 characters; a longer result
// is cut there, as every STRING value is. Positions count from 1.
#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "base/cformat.h"
#include "base/fmt.h"
#include "base/strings.h"
#include "base/textsource.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/families.h"
#include "functions/values.h"
#include "platform/cut_texts.h"

namespace zota {

namespace {

constexpr size_t kMaxText = STRING::kMaxLength;

// A result text being built, never longer than a STRING can hold.
struct TextBuilder {
  char text[STRING::kBytes] = {};
  size_t length = 0;

  void Add(const char* from, size_t n) {
    const size_t kept = std::min(n, kMaxText - length);
    std::memcpy(text + length, from, kept);
    length += kept;
    text[length] = 0;
    if (kept < n) NoteCutText(text, length);
  }
  void Add(const char* from) { Add(from, std::strlen(from)); }
};

// The n characters from position start (from 1) that lie inside the text.
void Piece(EVALSTACKTYPE* result, const char* text, int64_t start, int64_t n) {
  const int64_t length = int64_t(std::strlen(text));
  const int64_t first = std::max<int64_t>(start, 1);
  // A count reaching past the largest integer reaches the end of the text.
  const int64_t end = n <= 0 ? 0 : start <= INT64_MAX - n ? start + n - 1 : INT64_MAX;
  const int64_t last = n > 0 ? std::min(end, length) : 0;
  TextBuilder out;
  if (last >= first) out.Add(text + first - 1, size_t(last - first + 1));
  SetString(result, out.text);
}

void Repeat(EVALSTACKTYPE* result, const char* text, int64_t times) {
  TextBuilder out;
  const size_t length = std::strlen(text);
  int64_t i = 0;
  for (; i < times && length > 0 && out.length < kMaxText; ++i) out.Add(text);
  if (i < times && length > 0) NoteCutText(out.text, out.length);
  SetString(result, out.text);
}

// Letters of ASCII only: bytes of UTF-8 sequences pass unchanged.
void ChangeCase(EVALSTACKTYPE* result, const char* text, bool upper) {
  TextBuilder out;
  out.Add(text);
  for (size_t i = 0; i < out.length; ++i) {
    const char c = out.text[i];
    if (upper && c >= 'a' && c <= 'z') out.text[i] = char(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') out.text[i] = char(c - 'A' + 'a');
  }
  SetString(result, out.text);
}

char FoldCase(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// -1, 0 or 1 in the order of STRING::PtrSorter (bytes signed, a text before its extensions).
int64_t Compare(const char* a, const char* b, bool ignoreCase) {
  for (;; ++a, ++b) {
    const signed char x = static_cast<signed char>(ignoreCase ? FoldCase(*a) : *a);
    const signed char y = static_cast<signed char>(ignoreCase ? FoldCase(*b) : *b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

// Every character of the text that appears among the special ones gets the escape text
// before it.
void Escape(EVALSTACKTYPE* result, const char* text, const char* special, const char* escape) {
  TextBuilder out;
  for (const char* p = text; *p != 0 && out.length < kMaxText; ++p) {
    if (std::strchr(special, *p) != nullptr) out.Add(escape);
    out.Add(p, 1);
  }
  SetString(result, out.text);
}

// Without leading and trailing blanks, tabs and line ends. Only ASCII ones: the shared
// trimmer also drops bytes 0xA0 and 0xFE, which end UTF-8 characters such as "à".
const char* TrimBlanks(char (&out)[STRING::kBytes], const char* text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (blank(*text)) ++text;
  size_t n = std::min(std::strlen(text), kMaxText);
  while (n > 0 && blank(text[n - 1])) --n;
  std::memcpy(out, text, n);
  out[n] = 0;
  return out;
}

// Position (from 1) of the first occurrence, 0 for none or an empty text to look for.
int64_t Find(const char* text, const char* wanted) {
  if (*wanted == 0) return 0;
  const char* at = std::strstr(text, wanted);
  return at == nullptr ? 0 : int64_t(at - text) + 1;
}

// The number a text holds, read as the language reads numbers; NA unless the whole text
// (blanks around it aside) is one number.
double TextValue(const char* text) {
  char trimmed[STRING::kBytes];
  TrimBlanks(trimmed, text);
  if (trimmed[0] == 0) return missing;
  StringSource* source = new StringSource(trimmed);
  double value = 0;
  long integer = 0;
  const int kind = source->ProcessNumber(value, integer, kNumberQuiet);
  const bool whole = kind != kNumberFailed && source->CharGetNext() == kCharIgnorable;
  delete source;
  return whole ? value : missing;
}

// The value written by the output engine through a format: one with "%" is used as it
// stands (a conversion that does not take a REAL prints "?"), anything else is read as a
// picture of "#" digits, a "." and an optional "*" integer part.
void RealToText(EVALSTACKTYPE* result, double x, const char* format) {
  CFORMAT picture;
  if (std::strchr(format, '%') == nullptr) {
    picture.FromPicture(format);
    format = picture.c_str();
  }
  const MsgArg argument(x);
  TypedFmtArgs arguments(&argument, 1);
  char text[STRING::kBytes];
  fmtStringArgs(text, sizeof text, format, arguments);
  SetString(result, text);
}

// %BESTREP and %MINIMALREP: the output format that shows every value of the array within
// the width, as a label such as "%10.4lf".
void Representation(EVALSTACKTYPE* result, int opcode, MATRIX* array, int64_t width) {
  long n = 0;
  const double* values = static_cast<const double*>(MATRIX::Check(array)->data);
  if (!array->ViewAlive()) values = nullptr;
  if (values != nullptr) n = long(array->count);
  const long w = long(std::clamp<int64_t>(width, 1, 255));
  CFORMAT format;
  if (opcode == kOpBestRep)
    BestRep(values, nullptr, TRUE, n, short(w), format);
  else
    MinimalRep::FromData(values, n, w, format);
  SetLabel(result, format.c_str());
}

void Concat(EVALSTACKTYPE* result, const EVALSTACKTYPE& second) {
  char tail[kLabelLength + 1];
  LabelArgument(second, tail);
  LABEL label;
  std::memcpy(label.text, result->label, kLabelLength);
  LabelConcat(label, tail, FALSE);
  std::memcpy(result->label, label.text, kLabelLength);
}

int64_t IntegerStringFunction(int opcode, const EVALSTACKTYPE* args) {
  const char* a = TextArgument(args[0]);
  switch (opcode) {
    case kOpStrLen: return int64_t(std::strlen(a));
    case kOpStrCmp: return Compare(a, TextArgument(args[1]), false);
    case kOpStrCmpNC: return Compare(a, TextArgument(args[1]), true);
    case kOpStrMatch: return CharStringMatchPattern(a, TextArgument(args[1]), 0) ? 1 : 0;
    default: return Find(a, TextArgument(args[1]));
  }
}

}  // namespace

void StringFunctions(int opcode, EVALSTACKTYPE* args, int /*count*/) {
  const char* a = TextArgument(args[0]);
  char text[STRING::kBytes];
  switch (opcode) {
    case kOpConcat: Concat(args, args[1]); return;
    case kOpString:
      std::snprintf(text, sizeof text, "%" PRId64, IntegerArgument(args[0]));
      SetLabel(args, text);
      return;
    case kOpLeft: Piece(args, a, 1, IntegerArgument(args[1])); return;
    case kOpRight: {
      const int64_t n = std::clamp<int64_t>(IntegerArgument(args[1]), 0, int64_t(kMaxText));
      Piece(args, a, int64_t(std::strlen(a)) - n + 1, n);
      return;
    }
    case kOpMid: {
      // A count of 0 or less takes the rest of the string, as the picker's text says.
      const int64_t n = IntegerArgument(args[2]);
      Piece(args, a, IntegerArgument(args[1]), n > 0 ? n : int64_t(kMaxText));
      return;
    }
    case kOpStrRep: Repeat(args, a, IntegerArgument(args[1])); return;
    case kOpStrUpper: ChangeCase(args, a, true); return;
    case kOpStrLower: ChangeCase(args, a, false); return;
    case kOpStrTrim: SetString(args, TrimBlanks(text, a)); return;
    case kOpStrEscape: Escape(args, a, TextArgument(args[1]), TextArgument(args[2])); return;
    case kOpValue: SetReal(args, TextValue(a)); return;
    case kOpBestRep:
    case kOpMinimalRep:
      Representation(args, opcode, static_cast<MATRIX*>(args[0].address), IntegerArgument(args[1]));
      return;
    case kOpStrVal: RealToText(args, RealArgument(args[0]), TextArgument(args[1])); return;
    default: SetInteger(args, IntegerStringFunction(opcode, args));
  }
}

BuiltinFamily StringFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kConcat, StringFunctions},
      {op::kString, StringFunctions},
      {op::kLeft, StringFunctions},
      {op::kRight, StringFunctions},
      {op::kMid, StringFunctions},
      {op::kStrLen, StringFunctions},
      {op::kStrRep, StringFunctions},
      {op::kStrUpper, StringFunctions},
      {op::kStrLower, StringFunctions},
      {op::kStrCmp, StringFunctions},
      {op::kStrCmpNC, StringFunctions},
      {op::kStrMatch, StringFunctions},
      {op::kStrTrim, StringFunctions},
      {op::kStrEscape, StringFunctions},
      {op::kStrFind, StringFunctions},
      {op::kValue, StringFunctions},
      {op::kBestRep, StringFunctions},
      {op::kMinimalRep, StringFunctions},
      {op::kStrVal, StringFunctions},
  };
  return rows;
}

}  // namespace zota
