// The console user interface, and the installed one.
#include "base/user_interface.h"

#include <cstdio>

#include "base/filetype.h"
#include "base/thread.h"

namespace zota {

namespace {
// With constinit the compiler rejects a run-time initialiser, so the console object is ready
// before the static constructors of other files run, and installed can point at it from the start.
constinit ConsoleUserInterface theConsole;
}  // namespace

namespace ui_detail {
std::atomic<UserInterface*> installed{&theConsole};
std::atomic<bool> yields{false};
}  // namespace ui_detail


void InstallUserInterface(UserInterface* ui) {
  if (ui == nullptr) ui = &theConsole;
  // The flag is stored first because the release store below publishes it: a thread that loads the
  // new pointer with acquire also sees this flag and the finished object.
  ui_detail::yields.store(ui->TakesYields(), std::memory_order_relaxed);
  ui_detail::installed.store(ui, std::memory_order_release);
}

void ShowAlert(const char* text) { TheUserInterface().ShowAlert(text); }

void ConsoleUserInterface::BeginWorking(const char*) {}
void ConsoleUserInterface::AlterWorking(const char*) {}
int ConsoleUserInterface::EndWorking() { return -1; }  // no working display is open
void ConsoleUserInterface::ClearWorking() {}
void ConsoleUserInterface::BeginProgress(double, double) {}
void ConsoleUserInterface::AlterProgress(double) {}
void ConsoleUserInterface::EndProgress() {}
void ConsoleUserInterface::BeginIndeterminate() {}
void ConsoleUserInterface::EndIndeterminate() {}
LOGICAL ConsoleUserInterface::HaveProgressBox() { return FALSE; }

void ConsoleUserInterface::ShowAlert(const char* text) {
  std::fprintf(stderr, "%s\n", text != nullptr ? text : "");
  std::fflush(stderr);
}

// Nobody can answer: take the default, and say what was assumed.
LOGICAL ConsoleUserInterface::YesNoBox(const char* text, LOGICAL yesDefault) {
  std::fprintf(stderr, "%s [assumed %s]\n", text != nullptr ? text : "", yesDefault ? "Yes" : "No");
  return yesDefault ? TRUE : FALSE;
}

LOGICAL ConsoleUserInterface::OKCancel(const char*) { return TRUE; }
int16_t ConsoleUserInterface::YesNoCancel(const char*) { return 1; }
// The negative status counts as cancelled, and path is left unwritten.
int ConsoleUserInterface::FileNameGet(const char*, char*, ACCESSCODE, FILEFTYPE) { return -1; }

UNITDEVICE* ConsoleUserInterface::NewProjectDevice() { return nullptr; }
bool ConsoleUserInterface::TakesYields() { return false; }
void ConsoleUserInterface::Yield(short) {}

void ConsoleUserInterface::Abort(short code) {
  // Cleared before the throw, since nothing after it runs; otherwise the flag would still be set
  // when the code is caught. A thread without an EThread skips this.
  if (EThread* self = EThreadManager::CallingThreadIfAny()) self->breakFlag.store(0);
  // Thrown as int because handlers match the type without integer conversion: a catch (int) would
  // miss a short.
  throw int(code);
}

}  // namespace zota
