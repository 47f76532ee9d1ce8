// MESSAGEBOX, USERMENU, INFOBOX and OS: the program talks to the user and to the shell.
// The user interface installs the menu hooks; OS runs the command itself.
#pragma once

#include <cstdint>
#include <string>

#include "base/types.h"

namespace zota {

// User menus in the menu bar (the window shell installs them; a batch run has none).
struct UserMenuHooks {
  void (*init)(const char* title, int64_t id) = nullptr;
  void (*item)(int64_t key, const char* text) = nullptr;
  void (*modify)(int64_t key, const char* text, int64_t enable, int64_t check) = nullptr;
  void (*run)() = nullptr;
  void (*destroy)(int64_t id) = nullptr;
};
extern UserMenuHooks userMenuHooks;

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
