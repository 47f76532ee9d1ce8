// The core's alerts and questions as message boxes, and the file panel of the core's file-name requests.
#include "gui/framework/gui_interface.h"

#include <QApplication>

#include "base/thread.h"
#include "framework/application.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/progress/progress.h"

namespace zota {

void GuiUserInterface::ShowAlert(const char* text) { RunMessageBox(MessageKind::kAlert, text, 1); }

// The zota:: prefix reaches the free function of the same name. Without it the name would find
// this member, which would call itself without end.
LOGICAL GuiUserInterface::YesNoBox(const char* text, LOGICAL yesDefault) { return zota::YesNoBox(text, yesDefault); }

LOGICAL GuiUserInterface::OKCancel(const char* text) { return OKCancelBox(text); }

int16_t GuiUserInterface::YesNoCancel(const char* text) { return YesNoCancelBox(text); }

int GuiUserInterface::FileNameGet(const char* title, char* path, ACCESSCODE access, FILEFTYPE type) {
  return FileNameGetDialog(title, path, access, type);
}

void GuiUserInterface::BeginWorking(const char* message) {
  // A thread with no handler gets no working window: the message is dropped, and the caller need
  // not test for it.
  if (EProgressHandler* h = CallingProgressHandler()) h->BeginWorking(message);
}

void GuiUserInterface::AlterWorking(const char* message) {
  // The stop request is honoured before the handler is fetched, so work that ends here leaves the
  // window's text as it was.
  YieldCheck(1);
  if (EProgressHandler* h = CallingProgressHandler()) h->AlterWorking(message);
}

int GuiUserInterface::EndWorking() {
  YieldCheck(1);
  EProgressHandler* h = CallingProgressHandler();
  // -1 tells the caller that this thread had no handler to close a window on.
  return h != nullptr ? h->EndWorking() : -1;
}

void GuiUserInterface::ClearWorking() {
  // Clearing makes no YieldCheck, so a pending stop request does not get in the way of it.
  if (EProgressHandler* h = CallingProgressHandler()) h->ClearWorking();
}

void GuiUserInterface::BeginProgress(double low, double high) {
  YieldCheck(1);
  if (EProgressHandler* h = CallingProgressHandler()) h->BeginProgress(low, high);
}

void GuiUserInterface::AlterProgress(double value) {
  YieldCheck(1);
  if (EProgressHandler* h = CallingProgressHandler()) h->AlterProgress(value);
}

// The handler is not told that progress ended; this is just one more point where a stop request is
// honoured.
void GuiUserInterface::EndProgress() { YieldCheck(1); }

void GuiUserInterface::BeginIndeterminate() {
  YieldCheck(1);
  if (EProgressHandler* h = CallingProgressHandler()) h->BeginIndeterminate();
}

void GuiUserInterface::EndIndeterminate() {
  YieldCheck(1);
  if (EProgressHandler* h = CallingProgressHandler()) h->EndIndeterminate();
}

void GuiUserInterface::Abort(short code) {
  if (theAppl != nullptr) {
    theAppl->AbortThread(code);
    // AbortThread can come back when another thread asked for the stop, so the return keeps the
    // console's Abort for the case of no application object.
    return;
  }
  ConsoleUserInterface::Abort(code);
}

}  // namespace zota
