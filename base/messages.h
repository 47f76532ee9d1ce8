// Numbered messages and errors. Texts come from the message file "zotaerrs.msg"; an error
// ends the running work by throwing an integer, which the control loop catches. Nothing but
// an integer is ever thrown.
//
// Message arguments are passed typed (texts, integers of any width, reals): a message text
// is read from a file, and a conversion that does not fit its argument prints "?" instead
// of reading the wrong type. Texts use "%s" for texts, "%d" (any width) for integers and
// "%lf"/"%lg" for reals.
#pragma once

#include <array>
#include <cstdio>

#include "base/fmt_args.h"
#include "base/message_numbers.h"
#include "base/types.h"

namespace zota {

using ErrorMessageFunction = void (*)(const char* text);
using DetailFunction = void (*)(void* data);

constexpr int kMaxDetails = 20;    // pushes beyond these are counted but not called
constexpr size_t kMessageSize = 256;  // a formatted message is cut to 255 characters

// The open message file; shared by all threads and read under a lock.
extern FILE* errorFile;
// Per thread: the function that shows a finished message (null: the program's default,
// see errorSetFunction); dialogs swap in the alert function while they parse text.
extern constinit thread_local ErrorMessageFunction errorMessageFunction;
// Per thread: 0 normal, 1 while dialog, menu or query text is parsed (shown, no context, no
// recovery), 2 silent (no message at all).
extern constinit thread_local int32_t errorHandling;
extern constinit thread_local int64_t ErrorCode;  // the last message number (%ERRCODE)
extern constinit thread_local int16_t activeDebug;

// What the interpreter adds to an error, installed at its start; a program without an
// interpreter keeps the defaults. The hooks are process-wide and set before threads start.
struct ErrorContextHooks {
  void (*recovery)();            // errorRecovery: base part by default
  void (*traceback)();           // prints the traceback when compiled code runs (mode 3)
  LOGICAL (*inputEchoing)();     // input echo is on and the current source echoes its lines
  void (*showPosition)();        // shows where a syntax error was found (">>>>")
};
extern ErrorContextHooks errorContext;

// The base part of recovery: clears ProgressSuppressed(), sets ErrorStatus, removes the
// working indicator. The interpreter's routine calls it and adds its own steps (among them
// dropping an unfinished graph).
void errorRecoveryBase();
// Runs the installed recovery routine.
void errorRecovery();

// Typed entry points; use the templates below.
[[noreturn]] void errorTyped(short number, const MsgArg* args, int count);
void warnTyped(short number, const MsgArg* args, int count);
[[noreturn]] void syntaxErrorTyped(short number, const MsgArg* args, int count);
void syntaxErrorDisplayTyped(short number, const MsgArg* args, int count);

// Reports an error and ends the running work (it never returns).
template <typename... A>
[[noreturn]] void error(short number, const A&... a) {
  const std::array<MsgArg, sizeof...(A) + 1> args{MsgArg(a)..., MsgArg(nullptr)};
  errorTyped(number, args.data(), int(sizeof...(A)));
}

// Reports a warning and returns.
template <typename... A>
void warn(short number, const A&... a) {
  const std::array<MsgArg, sizeof...(A) + 1> args{MsgArg(a)..., MsgArg(nullptr)};
  warnTyped(number, args.data(), int(sizeof...(A)));
}

// Reports a syntax error with its position, recovers and ends the running work.
template <typename... A>
[[noreturn]] void syntaxError(short number, const A&... a) {
  const std::array<MsgArg, sizeof...(A) + 1> args{MsgArg(a)..., MsgArg(nullptr)};
  syntaxErrorTyped(number, args.data(), int(sizeof...(A)));
}

// Shows a syntax error and its position and returns.
template <typename... A>
void syntaxErrorDisplay(short number, const A&... a) {
  const std::array<MsgArg, sizeof...(A) + 1> args{MsgArg(a)..., MsgArg(nullptr)};
  syntaxErrorDisplayTyped(number, args.data(), int(sizeof...(A)));
}

// Looks the text up, formats it with the arguments, collapses runs of blanks, stores the
// number in ErrorCode and, unless silent, shows it.
void errorGenMessage(short number, const MsgArg* args, int count);
// The same without showing it: the finished text into out (kMessageSize bytes). Returns
// the number of conversions that found no fitting argument plus the arguments left unused.
int errorFormatMessage(short number, const MsgArg* args, int count, char* out, size_t size);

// Writes "## " and the text as a line of the current output unit.
void errorDefaultFunction(const char* text);
// Installs the function that shows messages for the whole program (and this thread).
void errorSetFunction(ErrorMessageFunction function);
// Opens the message file and keeps it open: a path, or a bare name ("zotaerrs.msg") looked
// up in the program's resource folder. FALSE (and no file) when it cannot be opened.
LOGICAL errorOpenFile(const char* path);
// Looks a message text up; false when the file is missing or has no such number.
bool MessageLookup(short number, char* out, size_t size);

// Internal-error stop: reports the source position and ends the program with a failure
// status (70, a software error), after flushing what was written.
[[noreturn]] void OurBad(const char* file, int line);

// Context reporters pushed by long evaluations and called, newest first, by an error.
void PushDetail(DetailFunction function, void* data);
void PopDetail();
void ClearDetails();
int DetailCount();

// Shared text of chi-squared test lines (the statistic's degrees, value and significance).
inline constexpr char ChiSqrFormat[] =
    "Chi-Squared(%ld)=%14.6lg with Significance Level %9.8lf\n";

}  // namespace zota
