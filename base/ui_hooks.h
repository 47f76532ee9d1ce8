// Function hooks through which the non-graphical layers reach the user interface.
// The defaults need no display: progress does nothing, alerts go to the error stream,
// questions take their default answer and file panels are cancelled.
#pragma once

#include "base/types.h"

namespace zota {

class FILEFTYPE;  // base/filetype.h

extern void (*BeginWorkingHandler)(const char* message);
extern void (*AlterWorkingHandler)(const char* message);
extern int (*EndWorkingHandler)();
extern void (*ClearWorkingHandler)();
extern void (*BeginProgressHandler)(double low, double high);
extern void (*AlterProgressHandler)(double value);
extern void (*EndProgressHandler)();
extern void (*BeginIndeterminateHandler)();
extern void (*EndIndeterminateHandler)();
extern void (*ShowAlertHandler)(const char* text);
extern LOGICAL (*YesNoBoxHandler)(const char* text, LOGICAL yesDefault);
extern LOGICAL (*OKCancelHandler)(const char* text);
extern int16_t (*YesNoCancelHandler)(const char* text);
extern int (*FileNameGetHandler)(const char* title, char* path, ACCESSCODE access, FILEFTYPE type);

// Stop and yield, set by the application at start-up (see base/thread.h for the checks
// that call them). YieldHandler gives the user interface a turn; null where there is none,
// as in batch. AbortHandler ends the running work with a code; it may return where the work
// is another thread's. Null: the calling thread's break flag is cleared and the code thrown.
extern void (*YieldHandler)(short kind);
extern void (*AbortHandler)(short code);

extern int16_t HaveProgressBox;
extern int16_t SuppressProgress;

void InstallDefaultHandlers();

}  // namespace zota
