// Numbered messages and errors. Texts come from the message file "zotaerrs.msg"; an
// error ends the running work by throwing an integer, which the control loop catches.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "base/types.h"

namespace zota {

using ErrorMessageFunction = void (*)(const char* text);
using DetailFunction = void (*)(void* data);

constexpr int kMaxDetails = 20;

extern FILE* errorFile;                                  // shared, read under a lock
extern thread_local ErrorMessageFunction errorMessageFunction;
extern thread_local int32_t errorHandling;               // 0 normal, 1 dialog text, 2 silent
extern thread_local int64_t ErrorCode;                   // %ERRCODE
extern thread_local int16_t activeDebug;

[[noreturn]] void error(short number, ...);
void warn(short number, ...);
[[noreturn]] void syntaxError(short number, ...);
void syntaxErrorDisplay(short number, ...);
void errorGenMessage(short number, va_list arguments);
void errorDefaultFunction(const char* text);
void errorSetFunction(ErrorMessageFunction function);
LOGICAL errorOpenFile(const char* path);
[[noreturn]] void OurBad(const char* file, int line);

void PushDetail(DetailFunction function, void* data);
void PopDetail();

}  // namespace zota
