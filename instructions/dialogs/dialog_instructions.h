// MESSAGEBOX, USERMENU, INFOBOX and OS: the program talks to the user and to the shell.
// User menus go through the installed dialog windows; OS runs the command itself.
#pragma once

#include <cstdint>
#include <string>

#include "base/types.h"

namespace zota {

// The user menus and dialog windows these instructions reach: dialog_windows.h.

// Breaks a message into lines: at each double backslash, or else near characters 80 and
// 160.
std::string MessageBoxLines(const char* message);

// Runs a shell command in the folder (empty: the current one). With wait, its output
// lines are copied to the output as they come; without, it runs on its own.
void OSEscape(const char* command, const char* folder, LOGICAL wait);

void MessageBoxInstruction();
void UserMenuInstruction();
void InfoBoxInstruction();
void OSInstruction();

}  // namespace zota
