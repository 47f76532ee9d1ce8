// A window's toolbar: icon buttons made from a document's list of tools. A click reaches the
// front document as its tool number through the same wrapper as a menu command. Tools are
// enabled and disabled by number.
#pragma once

#include <QPointer>
#include <QToolBar>
#include <QString>
#include <cstdint>
#include <vector>

#include "base/types.h"

class QAction;
class QMainWindow;
class QToolBar;

namespace zota {

// One tool; a list ends with a negative tool number. The name names the tool's icon
// (toolbar/<name>.svg among the resources) and its tip; an empty name is a space.
struct TOOLBARITEM {
  const char* name;
  const char* alternate;  // a second name the tool answers to, or null
  int32_t tool;           // passed to DoToolBar; 0 for an entry that is no tool
  int16_t placed;         // set once the tool is in the bar
};

class EToolBarStrip {
 public:
  EToolBarStrip() = default;
  ~EToolBarStrip();
  EToolBarStrip(const EToolBarStrip&) = delete;
  EToolBarStrip& operator=(const EToolBarStrip&) = delete;

  // Takes the list and puts an empty toolbar, named after name and a running number, on the
  // window; the window's frame keeps its size.
  void TBSetup(const TOOLBARITEM* items, const char* name, QMainWindow* window);
  // Sets the tool's state; TRUE when it changed. FALSE for a number not in the list, and
  // before the bar was first drawn.
  LOGICAL TBSetActive(int tool, LOGICAL on);
  // Places the tools not yet placed (all of them the first time); nothing without a list.
  void Draw();

  QToolBar* Bar() const { return bar_; }
  const std::vector<TOOLBARITEM>& Items() const { return items_; }
  // The tip shown for a tool name ("No translation" when the tips have none).
  static QString ToolTip(const char* name);

 private:
  QAction* MakeAction(const TOOLBARITEM& item);

  std::vector<TOOLBARITEM> items_;
  std::vector<QAction*> actions_;  // one per entry once drawn
  QPointer<QToolBar> bar_;
};

// A tool of the front document was clicked: DoToolBar, then the per-command pass, with
// errors shown as alerts and an abort dropped, as for a menu command.
void ToolRespond(int tool);

}  // namespace zota
