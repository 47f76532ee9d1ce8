// Message boxes over QMessageBox, and the file panel of the core's file-name requests.
#include "gui/framework/gui_interface.h"

#include <QApplication>
#include <QMessageBox>

#include "framework/application.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/main_thread.h"

namespace zota {

namespace {

MessageRunner messageRunner;  // set by tests on the GUI thread before any box

int RunBox(MessageKind kind, const char* text, int preferred) {
  const QString message = QString::fromUtf8(text != nullptr ? text : "");
  return OnMainThread([&] {
    if (messageRunner) return messageRunner(kind, message, preferred);
    QMessageBox box(kind == MessageKind::kAlert ? QMessageBox::Warning : QMessageBox::Question,
                    QApplication::applicationName(), message);
    switch (kind) {
      case MessageKind::kAlert: box.setStandardButtons(QMessageBox::Ok); break;
      case MessageKind::kYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(preferred ? QMessageBox::Yes : QMessageBox::No);
        break;
      case MessageKind::kOKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
      case MessageKind::kYesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    switch (box.exec()) {
      case QMessageBox::Yes:
      case QMessageBox::Ok: return 1;
      case QMessageBox::No: return 0;
      default: return -1;
    }
  });
}

}  // namespace

void SetMessageRunner(MessageRunner runner) { messageRunner = std::move(runner); }

void GuiUserInterface::ShowAlert(const char* text) { RunBox(MessageKind::kAlert, text, 1); }

LOGICAL GuiUserInterface::YesNoBox(const char* text, LOGICAL yesDefault) {
  return RunBox(MessageKind::kYesNo, text, yesDefault ? 1 : 0) == 1 ? TRUE : FALSE;
}

LOGICAL GuiUserInterface::OKCancel(const char* text) {
  return RunBox(MessageKind::kOKCancel, text, 1) == 1 ? TRUE : FALSE;
}

int16_t GuiUserInterface::YesNoCancel(const char* text) {
  return int16_t(RunBox(MessageKind::kYesNoCancel, text, 1));
}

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
