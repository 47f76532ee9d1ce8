// The shell's way to the workspace lists and editors: their menu commands, the series list's
// selection for %SELSERIES and EDIT's windows, as the interface's windows ask for them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/types.h"
#include "language/interpreter/interpreter_windows.h"

namespace zota {

class Session;

// 10301 (the series list), 10305 (a variable list), 10404 (a new workspace series); FALSE
// for any other command.
LOGICAL ListsMenuCommand(int command, Session& session);
// From the interpreter thread: the series list's selected positions; FALSE without a list.
bool ListsSelection(std::vector<int64_t>& rows);
// From the interpreter thread: EDIT's windows, their writes going through the session.
int64_t ListsEditWindows(const InterpreterWindows::EditRequest& request, Session& session);

// Installs (or, with false, removes) the documents notice: 516 storage changed, 517 a global
// name entered and QUIT's notice, each carried from the interpreter thread to the GUI thread
// once however often it comes before the GUI thread gets to it, and broadcast to every
// document there.
void InstallListsDocumentNotices(bool on);

}  // namespace zota
