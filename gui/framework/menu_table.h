// Row layouts of the menu tables. Their rows, the menu and command numbers' names
// (menu::k<name>, cmd::k<name>) and the sizes are made from gui/framework/menus.tbl at build
// time; nothing here holds a number of its own.
#pragma once

#include <cstdint>

#include "gui/framework/menu_codes.h"

namespace zota {

struct MENUDEFINITION {
  int16_t number;
  const char* title;  // null: not on the bar
  int16_t parent = 0;    // a submenu: the menu it sits in (then not on the bar)
  int16_t position = 0;  // and its position there
};

// What an item of a menu carries.
enum MENUITEMKIND : int16_t {
  kMenuItemCommand = 0,
  kMenuItemRecentFiles = 1,        // the recent-file submenu
  kMenuItemRecentDirectories = 2,  // the recent-directory submenu
};

struct MENUITEMROW {
  int16_t menu;
  int16_t position;  // from 1; a position without a row is a separator
  int32_t command;   // 0 for a submenu
  int16_t kind;
  const char* title;     // null: made, but not shown until its owner titles it
  const char* shortcut;  // a QKeySequence in portable text, or null
};

// The menu bar's menus in bar order.
extern const MENUDEFINITION kMenuOrder[kMenuCount];
// Every item of every menu, menu by menu in bar order and each by position.
extern const MENUITEMROW kMenuItems[kMenuItemCount];

// The tables a program's menu bar is made from: the main program's, unless a program with a
// bar of its own installs its tables before the application object is made.
struct MENUTABLES {
  const MENUDEFINITION* menus;
  int menuCount;
  const MENUITEMROW* items;
  int itemCount;
  const MENUDEFINITION* begin() const { return menus; }
  const MENUDEFINITION* end() const { return menus + menuCount; }
};
const MENUTABLES& ProgramMenuTables();
void InstallMenuTables(const MENUTABLES& tables);

}  // namespace zota
