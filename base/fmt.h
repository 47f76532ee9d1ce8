// The formatted-output engine: a printf-like walker with conversions of its own (tab stops,
// repeated characters, complex numbers, nested formats, NA for missing values, centring),
// writing complete lines to the current unit. The line buffer, its pointers and the argument
// cursor are per thread, so the interpreter and the interface never mix their lines.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "base/fmt_args.h"
#include "base/types.h"

namespace zota {

class UNIT;

// Size of the line buffer; a line is written out in pieces once it holds more than
// kFmtPieceSize characters.
constexpr size_t kFmtLineSize = 512;
constexpr size_t kFmtPieceSize = 256;
// fmtString writes at most this many bytes (terminator included); callers with smaller
// buffers use fmtStringN.
constexpr size_t kFmtStringLimit = kFmtLineSize;

// Yield check, then format into the line buffer, writing complete lines to the current unit.
int fmtOutput(const char* format, ...);
// As fmtOutput, with the given unit (or what it stands for) receiving the lines of this call;
// a null unit discards them.
int fmtOutputUnit(UNIT* unit, const char* format, ...);
// Format into the line buffer with the current flush mode, without a yield check.
int fmtBuffer(const char* format, ...);
// Format into the caller's buffer (at most kFmtStringLimit bytes); nothing reaches a unit.
int fmtString(char* out, const char* format, ...);
// Bounded forms: never write more than size bytes (terminator included).
int fmtStringN(char* out, size_t size, const char* format, ...);
int fmtStringV(char* out, size_t size, const char* format, va_list arguments);
// Format a text that did not come from the program (a message text): conversions that do
// not fit the typed arguments print "?", and a bad conversion is copied as it stands.
// Returns the number of arguments used; misses counts the conversions that found none.
int fmtStringArgs(char* out, size_t size, const char* format, TypedFmtArgs& arguments);

// Sends the text pending in the line buffer (if output is not held off) to the current unit.
void fmtFlushPending();
// The echo of program text, one character at a time: the line goes to the current unit
// when its line end is echoed, and output made meanwhile is written after it.
void fmtEcho(int16_t c);
// Text added to the echo line (a compile-mode prefix, a position mark).
void fmtEchoText(const char* text);
// Ends the echo line with a mark, as if its line end had come.
void fmtEchoBreak(const char* mark);
// Writes an unfinished echo line and what is held behind it (at the end of a run).
void fmtEchoFinish();
// Number of characters pending in the calling thread's line buffer.
size_t fmtPendingLength();
// True when text is pending that does not end its line.
bool fmtPendingPartialLine();

// The unit that receives output (the interpreter thread sets it at its start and on OPEN,
// CLOSE and CHANGE); within fmtOutputUnit the calling thread sees the unit given there.
UNIT* GetCurrentUnit();
// Called with every piece of text written to a unit (after the unit's own device took it);
// null when nothing copies output.
using TextCopyFunction = void (*)(UNIT* unit, const char* text);
TextCopyFunction& FmtTextCopy();
void SetCurrentUnit(UNIT* unit);

}  // namespace zota
