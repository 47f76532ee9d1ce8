// Alerts and message boxes: a plain alert, OK/Cancel, Yes/No with a choosable default and
// Yes/No/Cancel, each shown on the GUI thread from any thread while the caller waits. The
// boxes are as wide as a one-line message, Ctrl+C copies their title and text, and once one
// is answered the front window gets the keyboard back. The plain alert is the installed
// user interface's (ShowAlert of base/user_interface.h), which shows this one.
#pragma once

#include <QString>
#include <functional>

#include "base/types.h"

namespace zota {

LOGICAL OKCancelBox(const char* text);
// TRUE for Yes; yesDefault chooses the button Return presses.
LOGICAL YesNoBox(const char* text, LOGICAL yesDefault);
// 1 Yes, 0 No, -1 Cancel.
int16_t YesNoCancelBox(const char* text);

// The kinds of box, and what runs one on the GUI thread. A test installs scripted answers
// (null: the boxes). The answer: 1 Yes or OK, 0 No, -1 Cancel; alerts ignore it. preferred is
// the default button's answer.
enum class MessageKind { kAlert, kYesNo, kOKCancel, kYesNoCancel };
using MessageRunner = std::function<int(MessageKind kind, const QString& text, int preferred)>;
void SetMessageRunner(MessageRunner runner);
// Shows a box of the kind and gives the answer.
int RunMessageBox(MessageKind kind, const char* text, int preferred);
// What Ctrl+C puts on the clipboard from a box: its title and its text.
QString AlertCopyText(const QString& title, const QString& text);

}  // namespace zota
