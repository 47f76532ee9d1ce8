// The core's alerts and questions as message boxes, and the file panel of the core's file-name requests.
#include "gui/framework/gui_interface.h"

#include <QApplication>

#include "framework/application.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/main_thread.h"

namespace zota {

void GuiUserInterface::ShowAlert(const char* text) { RunMessageBox(MessageKind::kAlert, text, 1); }

LOGICAL GuiUserInterface::YesNoBox(const char* text, LOGICAL yesDefault) { return zota::YesNoBox(text, yesDefault); }

LOGICAL GuiUserInterface::OKCancel(const char* text) { return OKCancelBox(text); }

int16_t GuiUserInterface::YesNoCancel(const char* text) { return YesNoCancelBox(text); }

int GuiUserInterface::FileNameGet(const char* title, char* path, ACCESSCODE access, FILEFTYPE type) {
  return FileNameGetDialog(title, path, access, type);
}

void GuiUserInterface::Abort(short code) {
  if (theAppl != nullptr) {
    theAppl->AbortThread(code);
    return;
  }
  ConsoleUserInterface::Abort(code);
}

}  // namespace zota
