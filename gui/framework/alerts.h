// The alert every command error is shown in while a menu, pop-up or tool command runs.
#pragma once

#include "base/messages.h"

namespace zota {

// The display a command's errors are shown through (the installed alert).
ErrorMessageFunction AlertDisplay();
// Shows a text in an alert on the GUI thread, from any thread.
void ShowAlertText(const char* text);

}  // namespace zota
