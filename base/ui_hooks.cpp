// The display-free defaults of the user-interface hooks, used by batch runs and tests until
// a graphical shell installs its own.
#include "base/ui_hooks.h"
#include "base/filetype.h"

#include <cstdio>

namespace zota {

namespace {

void NoWorking(const char*) {}
int NoEndWorking() { return -1; }  // no working display is open
void NoAction() {}
void NoProgress(double, double) {}
void NoProgressValue(double) {}

void AlertToErrorStream(const char* text) {
  std::fprintf(stderr, "%s\n", text != nullptr ? text : "");
  std::fflush(stderr);
}

// Nobody can answer: take the default, and say what was assumed.
LOGICAL AssumeDefault(const char* text, LOGICAL yesDefault) {
  std::fprintf(stderr, "%s [assumed %s]\n", text != nullptr ? text : "", yesDefault ? "Yes" : "No");
  return yesDefault ? TRUE : FALSE;
}

LOGICAL AssumeOK(const char*) { return TRUE; }
int16_t AssumeYes(const char*) { return 1; }
int CancelFilePanel(const char*, char*, ACCESSCODE, FILEFTYPE) { return -1; }

}  // namespace

void (*BeginWorkingHandler)(const char* message) = NoWorking;
void (*AlterWorkingHandler)(const char* message) = NoWorking;
int (*EndWorkingHandler)() = NoEndWorking;
void (*ClearWorkingHandler)() = NoAction;
void (*BeginProgressHandler)(double low, double high) = NoProgress;
void (*AlterProgressHandler)(double value) = NoProgressValue;
void (*EndProgressHandler)() = NoAction;
void (*BeginIndeterminateHandler)() = NoAction;
void (*EndIndeterminateHandler)() = NoAction;
void (*ShowAlertHandler)(const char* text) = AlertToErrorStream;
LOGICAL (*YesNoBoxHandler)(const char* text, LOGICAL yesDefault) = AssumeDefault;
LOGICAL (*OKCancelHandler)(const char* text) = AssumeOK;
int16_t (*YesNoCancelHandler)(const char* text) = AssumeYes;
int (*FileNameGetHandler)(const char* title, char* path, ACCESSCODE access,
                          FILEFTYPE type) = CancelFilePanel;

// Owned by the application object, which sets them once at start-up; not reset by
// InstallDefaultHandlers, which is about dialogs.
void (*YieldHandler)(short kind) = nullptr;
void (*AbortHandler)(short code) = nullptr;

int16_t HaveProgressBox = 0;
int16_t SuppressProgress = 0;

void InstallDefaultHandlers() {
  BeginWorkingHandler = NoWorking;
  AlterWorkingHandler = NoWorking;
  EndWorkingHandler = NoEndWorking;
  ClearWorkingHandler = NoAction;
  BeginProgressHandler = NoProgress;
  AlterProgressHandler = NoProgressValue;
  EndProgressHandler = NoAction;
  BeginIndeterminateHandler = NoAction;
  EndIndeterminateHandler = NoAction;
  ShowAlertHandler = AlertToErrorStream;
  YesNoBoxHandler = AssumeDefault;
  OKCancelHandler = AssumeOK;
  YesNoCancelHandler = AssumeYes;
  FileNameGetHandler = CancelFilePanel;
  HaveProgressBox = 0;
}

}  // namespace zota
