// The alert every command error is shown in while a menu, pop-up or tool command runs, and
// the plain alert of the desktop's user interface.
#pragma once

#include <QString>
#include <functional>

#include "base/messages.h"

namespace zota {

// The display a command's errors are shown through (the installed alert).
ErrorMessageFunction AlertDisplay();
// Shows a text in an alert through the installed user interface, from any thread.
void ShowAlertText(const char* text);
// The desktop's alert: a message box on the GUI thread while the caller waits.
void GuiShowAlert(const char* text);

// What shows an alert on the GUI thread; a test installs scripted answers (null: the box).
using AlertRunner = std::function<void(const QString& text)>;
void SetAlertRunner(AlertRunner runner);

}  // namespace zota
