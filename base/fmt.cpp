// The formatted-output engine (fmtWalk and its entry points). Text accumulates in a
// per-thread line buffer that is written to the current unit line by line, or in a caller's
// buffer when formatting into memory. Every write is bounded: a conversion longer than the
// room left is written out in pieces (line mode) or cut (memory mode).
#include "base/fmt.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/base_state.h"
#include "base/cformat.h"
#include "base/devices.h"
#include "base/messages.h"
#include "base/unit.h"
#include "base/thread.h"
#include "platform/files.h"

namespace zota {


namespace {

constexpr int kMaxWidth = 256;     // widths above this are cut to it
constexpr int kMaxNesting = 16;    // "%Y" depth; each level takes an argument anyway
constexpr int kUnspecified = -2;   // width or precision not given
constexpr size_t kConversionSize = 1100;  // room for "%.256lf" of the largest double

// The per-thread state of the engine. Pointers are null until first use so that the
// thread_local needs no dynamic initialisation.
struct FmtState {
  char line[kFmtLineSize];
  char* linept = nullptr;    // where the next character goes
  char* linebase = nullptr;  // start of the current line; tab stops count from here
  char* limit = nullptr;     // last writable position (kept for the terminator)
  int16_t dontFlush = 0;     // 1: accumulate, never write to a unit
  FmtArgs* ap = nullptr;     // argument cursor of the call in progress
  bool fromFile = false;     // text not written by the program: never an internal error
  int depth = 0;
  bool overrideUnit = false;  // fmtOutputUnit in progress
  UNIT* unit = nullptr;       // its unit
};

thread_local FmtState fmtState;

FmtState& State() {
  FmtState& s = fmtState;
  if (s.linept == nullptr) {
    s.linept = s.linebase = s.line;
    s.limit = s.line + kFmtLineSize - 1;
  }
  return s;
}

// The echo of the program line being read is kept apart from the output: output made
// while the line is still being read (a DISPLAY that wraps, a warning, a DISPLAY to another
// unit) is held and written after the line, so a listing shows each statement and then
// what it did.
struct HeldText {
  UNIT* unit;
  std::string text;
};
struct EchoState {
  std::string line;  // echoed so far, without its line end
  bool open = false;
  std::vector<HeldText> held;
};
thread_local EchoState echoState;

// A unit that refuses output: when it is a file other than the one messages go to, the
// message names it and the system's reason; otherwise error 1506, which shows nothing more.
// The message itself goes to the current unit, never back to the refusing one (a unit
// given to fmtOutputUnit stops being this state's for it).
[[noreturn]] void OutputRefused(UNIT* unit, FmtState* state = nullptr) {
  static thread_local bool reporting = false;
  UNIT* current = CurrentUnit().load();
  if (current != nullptr) current = current->Resolved();
  if (!reporting && unit == current && unit->device->Type() == kDeviceFile) {
    // The listing itself: the error stream is the only place left for the reason, once.
    static thread_local bool told = false;
    if (!told) {
      told = true;
      const std::array<MsgArg, 3> args{MsgArg(unit->resourceName), MsgArg(FileErrorMsg), MsgArg(nullptr)};
      char text[kMessageSize];
      errorFormatMessage(msg::kFileNotWritten, args.data(), 2, text, sizeof text);
      std::fprintf(stderr, "## %s\n", text);
    }
  }
  if (!reporting && unit != current && unit->device->Type() == kDeviceFile) {
    if (state != nullptr) state->overrideUnit = false;
    struct Reporting {
      Reporting() { reporting = true; }
      ~Reporting() { reporting = false; }
    } scope;
    error(msg::kFileNotWritten, unit->resourceName, FileErrorMsg);
  }
  error(msg::kOutputNotWritten);
}

void WriteText(UNIT* unit, const char* text) {
  if (unit != nullptr && unit->device != nullptr && text[0] != 0) {
    if (unit->device->TextOutput(5, text) == 0) OutputRefused(unit);
    if (FmtTextCopy() != nullptr) FmtTextCopy()(unit, text);
  }
}

// Writes the echo line, ended, to the current unit, then the output held behind it.
void CloseEcho() {
  EchoState& e = echoState;
  if (!e.open) return;
  e.open = false;
  while (!e.line.empty() && e.line.back() == ' ') e.line.pop_back();
  e.line += '\n';
  std::vector<HeldText> held;
  held.swap(e.held);
  std::string line;
  line.swap(e.line);
  UNIT* unit = CurrentUnit().load();
  WriteText(unit != nullptr ? unit->Resolved() : nullptr, line.c_str());
  for (const HeldText& h : held) WriteText(h.unit, h.text.c_str());
}

// Hands the buffered text (terminated here) to the receiving unit's device and empties
// the buffer. A device refusal is error 1506, which aborts without a further message.
void WriteOut(FmtState& s) {
  *s.linept = 0;
  UNIT* unit = s.overrideUnit ? s.unit : CurrentUnit().load();
  if (unit != nullptr) unit = unit->Resolved();
  if (echoState.open && unit != nullptr && s.linept != s.line) {
    echoState.held.push_back({unit, s.line});
    s.linept = s.linebase = s.line;
    return;
  }
  bool refused = false;
  if (unit != nullptr && unit->device != nullptr && s.linept != s.line) {
    refused = unit->device->TextOutput(5, s.line) == 0;
    if (!refused && FmtTextCopy() != nullptr) FmtTextCopy()(unit, s.line);
  }
  s.linept = s.linebase = s.line;
  if (refused) OutputRefused(unit, &s);
}

// Room for one more character: in line mode a full buffer is written out as a piece, in
// memory mode the character is dropped.
inline bool Room(FmtState& s) {
  if (s.linept < s.limit) return true;
  if (s.dontFlush) return false;
  WriteOut(s);
  return true;
}

void Put(FmtState& s, char c) {
  if (Room(s)) *s.linept++ = c;
}

void PutText(FmtState& s, const char* text, size_t n) {
  while (n > 0) {
    if (!Room(s)) return;
    size_t room = size_t(s.limit - s.linept);
    size_t part = n < room ? n : room;
    std::memcpy(s.linept, text, part);
    s.linept += part;
    text += part;
    n -= part;
  }
}

void PutRepeat(FmtState& s, char c, size_t n) {
  for (; n > 0; --n) {
    if (!Room(s)) return;
    *s.linept++ = c;
  }
}

// A line feed: in line mode trailing blanks before it go, and the line is written out.
void NewLine(FmtState& s) {
  if (s.dontFlush) {
    Put(s, '\n');
    s.linebase = s.linept;
    return;
  }
  while (s.linept > s.line && s.linept[-1] == ' ') --s.linept;
  Put(s, '\n');
  WriteOut(s);
}

// Centres text in width: its leading blanks are dropped, half the spare room goes before
// it (only when there are at least two spare columns) and the rest after it.
void PutCentred(FmtState& s, const char* text, size_t n, int width) {
  while (n > 0 && *text == ' ') {
    ++text;
    --n;
  }
  int spare = width - int(n);
  if (spare < 0) spare = 0;
  int before = spare >= 2 ? spare / 2 : 0;
  PutRepeat(s, ' ', size_t(before));
  PutText(s, text, n);
  PutRepeat(s, ' ', size_t(spare - before));
}

struct Spec {
  char flag = 0;  // '+', '-', '^' or none
  LOGICAL zero = FALSE;
  int width = kUnspecified;
  int precision = kUnspecified;
  char modifier = 0;
  char conversion = 0;
};

// The printf conversion rebuilt from the parsed one ("%", flag, "0", width, precision).
int PrintfPrefix(char* out, const Spec& spec, bool withWidth) {
  int n = 0;
  out[n++] = '%';
  if (spec.flag == '-' || spec.flag == '+') out[n++] = spec.flag;
  if (spec.zero) out[n++] = '0';
  if (withWidth && spec.width > 0) n += std::snprintf(out + n, 8, "%d", spec.width);
  if (spec.precision >= 0) n += std::snprintf(out + n, 8, ".%d", spec.precision);
  return n;
}

void PutMiss(FmtState& s, const Spec& spec) {
  if (spec.flag == '^') {
    PutCentred(s, "?", 1, spec.width);
    return;
  }
  PutText(s, "?", 1);
}

// Writes a finished conversion, centred when the flag asks for it.
void PutConverted(FmtState& s, const Spec& spec, const char* text, int n) {
  if (n < 0) return;
  size_t length = size_t(n) < kConversionSize ? size_t(n) : kConversionSize - 1;
  if (spec.flag == '^') {
    PutCentred(s, text, length, spec.width);
  } else {
    PutText(s, text, length);
  }
}

// Fixed or exponent form for "f" and "g" with a width: exponent when the integer part
// would not fit in the room the width leaves, and for "g" also when the value is small.
char ChooseRealForm(double magnitude, double signedValue, const Spec& spec) {
  char c = spec.conversion;
  bool upper = c == 'F' || c == 'G';
  if ((c != 'f' && c != 'F' && c != 'g' && c != 'G') || spec.width == 0 ||
      spec.width == kUnspecified) {
    return c;
  }
  int precision = spec.precision >= 0 ? spec.precision : 6;  // printf's default
  int k = magnitude <= 1e-200 ? 0 : int(std::trunc(std::log10(magnitude)));
  int room = spec.width - precision - (signedValue < -1.0 ? 1 : 0);
  if (k > room) return upper ? 'E' : 'e';
  if ((c == 'g' || c == 'G') && k < 3 - precision) return upper ? 'E' : 'e';
  return upper ? 'F' : 'f';
}

void ConvertReal(FmtState& s, const Spec& spec) {
  double x = 0;
  if (!s.ap->Real(x)) return PutMiss(s, spec);
  if (IsMissing(x)) {
    PutCentred(s, "NA", 2, spec.width == kUnspecified ? 2 : spec.width);
    return;
  }
  char format[32];
  int n = PrintfPrefix(format, spec, true);
  format[n++] = ChooseRealForm(std::fabs(x), x, spec);
  format[n] = 0;
  char text[kConversionSize];
  PutConverted(s, spec, text, std::snprintf(text, sizeof text, format, x));
}

void PutComplexPart(FmtState& s, double x, char form, const Spec& spec) {
  if (IsMissing(x)) {
    PutText(s, "NA", 2);
    return;
  }
  const char format[] = {'%', '*', '.', '*', form, 0};
  char text[kConversionSize];
  int width = spec.width == kUnspecified ? -2 : spec.width;
  int n = std::snprintf(text, sizeof text, format, width, spec.precision, x);
  if (n > 0) PutText(s, text, size_t(n) < sizeof text ? size_t(n) : sizeof text - 1);
}

void ConvertComplex(FmtState& s, const Spec& spec) {
  double re = 0, im = 0;
  if (!s.ap->Real(re) || !s.ap->Real(im)) return PutMiss(s, spec);
  char form = spec.conversion;
  if (!IsMissing(re) && !IsMissing(im)) {
    form = ChooseRealForm(std::sqrt(re * re + im * im), 0.0, spec);
  }
  Put(s, '(');
  PutComplexPart(s, re, form, spec);
  Put(s, ',');
  PutComplexPart(s, im, form, spec);
  Put(s, ')');
}

void ConvertInteger(FmtState& s, const Spec& spec) {
  int bits = spec.modifier == 'l' ? 64 : spec.modifier == 'h' ? 16 : 32;
  bool isSigned = spec.conversion == 'd' || spec.conversion == 'i';
  int64_t value = 0;
  if (!s.ap->Integer(bits, isSigned, value)) return PutMiss(s, spec);
  char format[32];
  int n = PrintfPrefix(format, spec, true);
  format[n++] = 'l';
  format[n++] = 'l';
  format[n++] = spec.conversion;
  format[n] = 0;
  char text[kConversionSize];
  int written = isSigned ? std::snprintf(text, sizeof text, format, (long long)value)
                         : std::snprintf(text, sizeof text, format, (unsigned long long)value);
  PutConverted(s, spec, text, written);
}

// Text and characters are padded here rather than by printf, so a long text is never cut.
void PutPadded(FmtState& s, const Spec& spec, const char* text, size_t length) {
  if (spec.flag == '^') return PutCentred(s, text, length, spec.width);
  size_t pad = spec.width > 0 && size_t(spec.width) > length ? size_t(spec.width) - length : 0;
  if (spec.flag != '-') PutRepeat(s, ' ', pad);
  PutText(s, text, length);
  if (spec.flag == '-') PutRepeat(s, ' ', pad);
}

void ConvertText(FmtState& s, const Spec& spec) {
  const char* text = nullptr;
  if (!s.ap->Text(text)) return PutMiss(s, spec);
  if (text == nullptr) text = "";
  size_t length = spec.precision >= 0 ? strnlen(text, size_t(spec.precision)) : std::strlen(text);
  PutPadded(s, spec, text, length);
}

void ConvertCharacter(FmtState& s, const Spec& spec) {
  int64_t value = 0;
  if (!s.ap->Integer(32, true, value)) return PutMiss(s, spec);
  char c = char(value);
  PutPadded(s, spec, &c, 1);
}

void ConvertPointer(FmtState& s, const Spec& spec) {
  const void* p = nullptr;
  if (!s.ap->Pointer(p)) return PutMiss(s, spec);
  if (spec.conversion == 'n') return;  // never store through an argument
  char text[64];
  int n = std::snprintf(text, sizeof text, "%p", p);
  PutPadded(s, spec, text, n > 0 ? size_t(n) : 0);
}

// Tab stop: pad the current line with the fill character up to column width.
void TabStop(FmtState& s, int width, char fill) {
  if (width <= 0) return;
  long column = long(s.linept - s.linebase);
  if (column < width) PutRepeat(s, fill, size_t(width - column));
}

// Reads "*" width and precision from the arguments, width first.
bool TakeStarArguments(FmtState& s, Spec& spec) {
  int64_t value = 0;
  if (spec.width == -1) {
    if (!s.ap->Integer(32, true, value)) return false;
    if (value < 0) {
      spec.flag = '-';
      value = -value;
    }
    spec.width = int(value > kMaxWidth ? kMaxWidth : value);
  }
  if (spec.precision == -1) {
    if (!s.ap->Integer(32, true, value)) return false;
    spec.precision = value < 0 ? kUnspecified : int(value > kMaxWidth ? kMaxWidth : value);
  }
  // A precision written in the format is cut as a star one is: a longer one would not fit
  // the conversion's own format text (a report file's cell format is outside input).
  if (spec.width > kMaxWidth) spec.width = kMaxWidth;
  if (spec.precision > kMaxWidth) spec.precision = kMaxWidth;
  return true;
}

void Walk(FmtState& s, const char* format);

// One conversion after "%". Returns the position after it, or null when the
// format ends inside it (the output ends there).
const char* Conversion(FmtState& s, const char* p, const char* percent) {
  Spec spec;
  const char* next = CFORMAT::Parse(p, spec.flag, spec.zero, spec.width, spec.precision,
                                         spec.modifier, spec.conversion);
  if (spec.conversion == 0 && *next == 0) return nullptr;
  if (spec.conversion == 0 || spec.modifier == 'L') {
    if (!s.fromFile) OurBad("formatio", 414);
    // A message text's bad conversion is shown as written.
    if (spec.conversion == 0) ++next;
    PutText(s, percent, size_t(next - percent));
    return next;
  }
  if ((spec.conversion == 'r' || spec.conversion == 'R') && spec.modifier == 0) return nullptr;
  if (!TakeStarArguments(s, spec)) {
    PutMiss(s, spec);
    return next;
  }
  switch (spec.conversion) {
    case 't':
      TabStop(s, spec.width, ' ');
      break;
    case 'r':
      TabStop(s, spec.width, spec.modifier);
      break;
    case 'T':
      PutRepeat(s, ' ', spec.width > 0 ? size_t(spec.width) : 0);
      break;
    case 'R':
      PutRepeat(s, spec.modifier, spec.width > 0 ? size_t(spec.width) : 0);
      break;
    case 'e': case 'E': case 'f': case 'g': case 'G':
      if (spec.modifier == 'Z') {
        ConvertComplex(s, spec);
      } else {
        ConvertReal(s, spec);
      }
      break;
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
      ConvertInteger(s, spec);
      break;
    case 'c':
      ConvertCharacter(s, spec);
      break;
    case 's':
      ConvertText(s, spec);
      break;
    default:  // 'p' and 'n'
      ConvertPointer(s, spec);
      break;
  }
  return next;
}

// fmtWalk: the engine proper. One item at a time; after each, a line buffer holding more
// than kFmtPieceSize characters is written out as a piece.
void Walk(FmtState& s, const char* format) {
  if (format == nullptr) return;
  const char* p = format;
  while (*p != 0) {
    if (*p == '\n') {
      NewLine(s);
      ++p;
    } else if (*p != '%') {
      Put(s, *p++);
    } else if (p[1] == '%') {
      Put(s, '%');
      p += 2;
    } else if (p[1] == 'Y') {
      const char* nested = nullptr;
      p += 2;
      if (s.ap->Text(nested) && s.depth < kMaxNesting) {
        ++s.depth;
        Walk(s, nested);
        --s.depth;
      }
    } else {
      p = Conversion(s, p + 1, p);
      if (p == nullptr) return;
    }
    if (!s.dontFlush && size_t(s.linept - s.line) > kFmtPieceSize) WriteOut(s);
  }
}

// Saves the argument cursor (and the origin of the format) of an enclosing call and
// restores them on the way out, error or not, so formatting calls nest.
class ArgScope {
 public:
  ArgScope(FmtState& s, FmtArgs* args, bool fromFile)
      : s_(s), savedArgs_(s.ap), savedFromFile_(s.fromFile) {
    s.ap = args;
    s.fromFile = fromFile;
  }
  ~ArgScope() {
    s_.ap = savedArgs_;
    s_.fromFile = savedFromFile_;
  }

 private:
  FmtState& s_;
  FmtArgs* savedArgs_;
  bool savedFromFile_;
};

// Points the line pointers at a caller's buffer with flushing held off; restores them.
class RedirectScope {
 public:
  RedirectScope(FmtState& s, char* out, size_t size)
      : s_(s), pt_(s.linept), base_(s.linebase), limit_(s.limit), flush_(s.dontFlush) {
    s.linept = s.linebase = out;
    s.limit = out + size - 1;
    s.dontFlush = 1;
  }
  ~RedirectScope() {
    s_.linept = pt_;
    s_.linebase = base_;
    s_.limit = limit_;
    s_.dontFlush = flush_;
  }

 private:
  FmtState& s_;
  char* pt_;
  char* base_;
  char* limit_;
  int16_t flush_;
};

int StringInto(char* out, size_t size, const char* format, FmtArgs& args, bool fromFile) {
  if (out == nullptr || size == 0) return 0;
  FmtState& s = State();
  ArgScope argScope(s, &args, fromFile);
  RedirectScope redirect(s, out, size);
  Walk(s, format);
  *s.linept = 0;
  return 0;
}

void YieldCheck() { ::zota::YieldCheck(1); }

}  // namespace

int fmtOutput(const char* format, ...) {
  YieldCheck();
  FmtState& s = State();
  va_list list;
  va_start(list, format);
  VaFmtArgs args(list);
  va_end(list);
  ArgScope scope(s, &args, false);
  s.dontFlush = 0;
  Walk(s, format);
  return 0;
}

int fmtOutputUnit(UNIT* unit, const char* format, ...) {
  YieldCheck();
  FmtState& s = State();
  va_list list;
  va_start(list, format);
  VaFmtArgs args(list);
  va_end(list);
  ArgScope scope(s, &args, false);
  // The unit is this thread's for the call only; CurrentUnit is shared and stays as it is.
  struct UnitScope {
    FmtState& s;
    bool active;
    UNIT* unit;
    ~UnitScope() {
      s.overrideUnit = active;
      s.unit = unit;
    }
  } unitScope{s, s.overrideUnit, s.unit};
  s.overrideUnit = true;
  s.unit = unit != nullptr ? unit->Resolved() : nullptr;
  s.dontFlush = 0;
  Walk(s, format);
  return 0;
}

int fmtBuffer(const char* format, ...) {
  FmtState& s = State();
  va_list list;
  va_start(list, format);
  VaFmtArgs args(list);
  va_end(list);
  ArgScope scope(s, &args, false);
  Walk(s, format);
  return 0;
}

int fmtString(char* out, const char* format, ...) {
  va_list list;
  va_start(list, format);
  VaFmtArgs args(list);
  va_end(list);
  return StringInto(out, kFmtStringLimit, format, args, false);
}

int fmtStringN(char* out, size_t size, const char* format, ...) {
  va_list list;
  va_start(list, format);
  VaFmtArgs args(list);
  va_end(list);
  return StringInto(out, size, format, args, false);
}

int fmtStringV(char* out, size_t size, const char* format, va_list arguments) {
  VaFmtArgs args(arguments);
  return StringInto(out, size, format, args, false);
}

int fmtStringArgs(char* out, size_t size, const char* format, TypedFmtArgs& arguments) {
  StringInto(out, size, format, arguments, true);
  return arguments.Used();
}

void fmtFlushPending() {
  FmtState& s = State();
  if (s.dontFlush || s.linept == s.line) return;
  // As at a line end: blanks before a final line feed are dropped.
  if (s.linept[-1] == '\n') {
    char* end = s.linept - 1;
    while (end > s.line && end[-1] == ' ') --end;
    *end++ = '\n';
    s.linept = end;
  }
  WriteOut(s);
}

void fmtEcho(int16_t c) {
  EchoState& e = echoState;
  if (c == '\n') {
    e.open = true;  // an empty line is echoed as one
    CloseEcho();
    return;
  }
  e.line += char(c);
  e.open = true;
}

void fmtEchoText(const char* text) {
  echoState.line += text;
  echoState.open = true;
}

void fmtEchoBreak(const char* mark) {
  fmtEchoText(mark);
  CloseEcho();
}

void fmtEchoFinish() { CloseEcho(); }

size_t fmtPendingLength() {
  FmtState& s = State();
  return size_t(s.linept - s.linebase);
}

bool fmtPendingPartialLine() {
  FmtState& s = State();
  return s.linept > s.linebase && s.linept[-1] != '\n';
}

UNIT* GetCurrentUnit() {
  FmtState& s = State();
  return s.overrideUnit ? s.unit : CurrentUnit().load();
}

void SetCurrentUnit(UNIT* unit) { CurrentUnit().store(unit); }

}  // namespace zota
