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

}  // namespace zota
