// The formatted-output engine: a printf-like walker with conversions of its own, writing
// complete lines to the current unit. Its line buffer is per thread.
#pragma once

#include <cstdarg>

#include "base/types.h"

namespace zota {

class UNIT;

int fmtOutput(const char* format, ...);
int fmtOutputUnit(UNIT* unit, const char* format, ...);
int fmtBuffer(const char* format, ...);
int fmtString(char* out, const char* format, ...);
// Bounded forms: never write more than size bytes (terminator included).
int fmtStringN(char* out, size_t size, const char* format, ...);
int fmtStringV(char* out, size_t size, const char* format, va_list arguments);

// The unit that receives output; set by the interpreter's start and by OPEN/CLOSE/CHANGE.
UNIT* GetCurrentUnit();
void SetCurrentUnit(UNIT* unit);

}  // namespace zota
