// Menu items addressed by command number. Every command of the menu table has one QAction,
// carrying its number as data, shared by the menu bar of every window; a chosen item runs
// through one wrapper that shows errors as alerts and drops an abort. Documents enable,
// title and check items by number before a menu opens. Pop-up menus take the same road.
#pragma once

#include <QObject>
#include <map>
#include <vector>

#include "base/types.h"
#include "gui/framework/menu_table.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace zota {

// Set on a grid's cell field: a focused line edit carrying it leaves the edit commands
// (Copy, Paste, Select All, Undo) to its document instead of doing them itself.
inline constexpr const char* kCellEditorProperty = "zotaCellEditor";

class EMenu {
 public:
  EMenu();
  ~EMenu();
  EMenu(const EMenu&) = delete;
  EMenu& operator=(const EMenu&) = delete;

  // Makes the menus and their items from the table; once, on the GUI thread.
  void MenuSetup();
  // A menu bar for a window, holding the shared menus in bar order.
  QMenuBar* MakeMenuBar(QWidget* window);
  // The File menu's two recent-item submenus.
  QMenu* RecentFilesMenu() const { return recentFiles_; }
  QMenu* RecentDirectoriesMenu() const { return recentDirectories_; }

  // The first item carrying the command, searched menu by menu in bar order (an item with a
  // submenu is searched through, never matched); null when there is none.
  QAction* Item(int command) const;
  QMenu* Submenu(int menuNumber) const;
  // The item at a position (from 1, separators counted) of a menu, or null.
  QAction* ItemAt(int menuNumber, int position) const;

  // Enables or disables the item. Items the platform serves are left alone.
  void MenuItemActivate(int command, LOGICAL on);
  // Enables or disables every listed item of the menu that holds the command.
  void MenuActivateAll(int command, LOGICAL on);
  // Sets the item's title (an untitled item shows from then on).
  void MenuItemChange(int command, const char* title);
  // Sets or clears the item's check mark.
  void MenuItemTag(int command, LOGICAL on);
  LOGICAL MenuItemExists(int command) const;

  // A menu of the running program's, after the others in every window's menu bar (and in
  // the bars made later), its bar item carrying tag; RemoveBarMenu takes it out and frees it.
  QMenu* AddBarMenu(const QString& title, int tag);
  void RemoveBarMenu(int tag);
  QMenu* BarMenu(int tag) const;

  // Undo, redo, cut, copy, paste, delete and select all act on a focused line edit before
  // the document, and help asks the front document first: their items are never switched.
  static bool OSHandles(int command);

 private:
  void UpdateMenuVisibility(QMenu* menu);

  std::map<int, QMenu*> menus_;               // by menu number
  std::vector<QMenu*> barOrder_;
  std::vector<QMenu*> submenus_;  // menus that sit in another, not on the bar
  QMenu* recentFiles_ = nullptr;
  QMenu* recentDirectories_ = nullptr;
};

// What a chosen item does: the command with errors shown as alerts (the thread's error display
// and mode swapped in and restored), then the per-command pass; an abort (an int) ends it
// silently. Every menu, pop-up, key and tool reaches its command here.
void MenuRespond(int command);

// A pop-up menu built item by item with command numbers.
class EPopupMenu {
 public:
  EPopupMenu();
  ~EPopupMenu();
  EPopupMenu(const EPopupMenu&) = delete;
  EPopupMenu& operator=(const EPopupMenu&) = delete;

  // An item with the title and command; a null title adds a separator.
  void AddItem(const char* title, long command, LOGICAL enabled);
  QMenu* Menu() const { return menu_; }
  // Shows the menu at the global point and runs the chosen item's command; the number goes
  // as the 16-bit value pop-up numbers are. FALSE when nothing was chosen.
  LOGICAL Show(int globalX, int globalY);
  // Runs a chosen item as Show does.
  static void Respond(long command);

 private:
  QMenu* menu_;
};

}  // namespace zota
