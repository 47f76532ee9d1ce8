// Raising numbered messages: generating the text, the context an error prints, recovery, and
// the abort by an integer throw.
#include "base/messages.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/fmt.h"
#include "base/unit_manager.h"
#include "base/thread.h"
#include "base/user_interface.h"

namespace zota {

constinit thread_local ErrorMessageFunction errorMessageFunction = nullptr;
constinit thread_local int32_t errorHandling = 0;
constinit thread_local int64_t ErrorCode = 0;
constinit thread_local int16_t activeDebug = 0;
ErrorContextHooks errorContext = {errorRecoveryBase, nullptr, nullptr, nullptr};

namespace {

constexpr int kSilent = 2;

// The program-wide message function; a thread that has not swapped in its own uses it.
std::atomic<ErrorMessageFunction> defaultMessageFunction{errorDefaultFunction};

struct Detail {
  DetailFunction function;
  void* data;
};
thread_local Detail details[kMaxDetails];
thread_local int16_t detailCount = 0;

ErrorMessageFunction CurrentMessageFunction() {
  return errorMessageFunction != nullptr ? errorMessageFunction : defaultMessageFunction.load();
}

// Ends the running work. Code parsing dialog text with the alert function installed catches
// the integer itself; otherwise the application aborts the thread. Where it declines to
// (a thread other than the interpreter's), the work of this thread ends here all the same.
[[noreturn]] void Abort() {
  if (CurrentMessageFunction() == ShowAlert) throw int(0);
  AbortThread(0);
  throw int(0);
}

// Calls the pending detail entries, newest first. The count is cleared first, so an error
// raised by a reporter cannot call them again.
void CallDetails() {
  int count = detailCount < kMaxDetails ? detailCount : kMaxDetails;
  Detail pending[kMaxDetails];
  std::memcpy(pending, details, sizeof(Detail) * size_t(count));
  detailCount = 0;
  for (int i = count - 1; i >= 0; --i) {
    if (pending[i].function != nullptr) pending[i].function(pending[i].data);
  }
}

void CollapseBlanks(char* text) {
  char* out = text;
  for (const char* p = text; *p != 0; ++p) {
    if (*p == ' ' && out > text && out[-1] == ' ') continue;
    *out++ = *p;
  }
  *out = 0;
}

// A message cut at its size limit must not end inside a UTF-8 sequence.
void TrimPartialCharacter(char* text) {
  size_t n = std::strlen(text);
  size_t start = n;
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return;
  auto lead = static_cast<unsigned char>(text[start - 1]);
  size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (n - (start - 1) < need) text[start - 1] = 0;
}

}  // namespace

void errorRecoveryBase() {
  ProgressSuppressed() = 0;
  ErrorStatus = 1;
  TheUserInterface().ClearWorking();
}

void errorRecovery() {
  if (errorContext.recovery != nullptr) errorContext.recovery();
}

int errorFormatMessage(short number, const MsgArg* args, int count, char* out, size_t size) {
  char text[kMessageSize * 2];
  MsgArg unassigned[] = {MsgArg(int(number))};
  if (!MessageLookup(number, text, sizeof text)) {
    std::strcpy(text, "Unassigned %d");
    args = unassigned;
    count = 1;
  }
  TypedFmtArgs typed(args, count);
  int used = fmtStringArgs(out, size, text, typed);
  if (std::strlen(out) + 1 >= size) TrimPartialCharacter(out);
  CollapseBlanks(out);
  return typed.Misses() + (count - used);
}

void errorGenMessage(short number, const MsgArg* args, int count) {
  char line[kMessageSize];
  errorFormatMessage(number, args, count, line, sizeof line);
  ErrorCode = number;
  if (errorHandling != kSilent) {
    if (ErrorMessageFunction show = CurrentMessageFunction()) show(line);
  }
}

void errorTyped(short number, const MsgArg* args, int count) {
  // Output that cannot be written ends the work without a word: there is nowhere to show it.
  if (number == msg::kOutputNotWritten || errorHandling == kSilent) {
    ErrorCode = number;  // a silently trapped failure still reads as one in %ERRCODE
    Abort();
  }
  errorGenMessage(number, args, count);
  if (errorHandling != 0) Abort();
  int32_t handling = errorHandling;
  CallDetails();
  if (errorHandling != handling) Abort();
  if (errorContext.traceback != nullptr) errorContext.traceback();
  if (errorHandling == 0) errorRecovery();
  Abort();
}

void warnTyped(short number, const MsgArg* args, int count) {
  if (errorHandling == 0 && errorContext.traceback != nullptr) errorContext.traceback();
  errorGenMessage(number, args, count);
}

void syntaxErrorTyped(short number, const MsgArg* args, int count) {
  if (errorHandling == kSilent) {
    ErrorCode = number;
    Abort();
  }
  syntaxErrorDisplayTyped(number, args, count);
  if (errorHandling == 0) errorRecovery();
  Abort();
}

void syntaxErrorDisplayTyped(short number, const MsgArg* args, int count) {
  if (errorHandling == kSilent) {
    ErrorCode = number;
    return;
  }
  bool normal = errorHandling == 0;
  if (normal && errorContext.inputEchoing != nullptr && errorContext.inputEchoing()) {
    fmtEchoBreak("<<<<");
  }
  errorGenMessage(number, args, count);
  if (normal && errorContext.showPosition != nullptr) errorContext.showPosition();
}

// A message is a line of its own, never glued to a partly echoed line.
void errorDefaultFunction(const char* text) {
  if (fmtPendingPartialLine()) fmtOutput("\n");
  fmtOutput("## %s\n", text);
}

void errorSetFunction(ErrorMessageFunction function) {
  defaultMessageFunction.store(function);
  errorMessageFunction = nullptr;
}

void OurBad(const char* file, int line) {
  char text[256];
  std::snprintf(text, sizeof text, "Program Bug:\\\\%s Line %d", file != nullptr ? file : "",
                line);
  ShowAlert(text);
  std::fflush(nullptr);
  std::_Exit(70);
}

void PushDetail(DetailFunction function, void* data) {
  if (detailCount < kMaxDetails) details[detailCount] = {function, data};
  if (detailCount < INT16_MAX) ++detailCount;
}

void PopDetail() {
  if (detailCount > 0) --detailCount;
}

void ClearDetails() { detailCount = 0; }

int DetailCount() { return detailCount; }

}  // namespace zota
