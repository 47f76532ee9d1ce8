// A plain alert over QMessageBox, shown on the GUI thread from any thread.
#include "gui/framework/alerts.h"

#include <QApplication>
#include <QMessageBox>

#include "base/ui_hooks.h"
#include "gui/framework/main_thread.h"

namespace zota {

namespace {
AlertRunner alertRunner;  // set by tests on the GUI thread before any alert
}

ErrorMessageFunction AlertDisplay() { return ShowAlertHandler; }

void ShowAlertText(const char* text) {
  if (ShowAlertHandler != nullptr) ShowAlertHandler(text);
}

void GuiShowAlert(const char* text) {
  const QString message = QString::fromUtf8(text != nullptr ? text : "");
  OnMainThread([&] {
    if (alertRunner) {
      alertRunner(message);
      return;
    }
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), message, QMessageBox::Ok);
    box.exec();
  });
}

void SetAlertRunner(AlertRunner runner) { alertRunner = std::move(runner); }

}  // namespace zota
