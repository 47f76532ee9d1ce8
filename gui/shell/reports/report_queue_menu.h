// The desktop's side of shown reports: a window for a report shown with a window title, and
// the Window menu's Reports list, rebuilt on the GUI thread from the queue's own copies
// whenever a report is queued; choosing an entry opens a window on the queued copy.
#pragma once

#include <QString>

#include "reports/report_show.h"

class QAction;
class QMenu;

namespace zota {

class ShellReportWindows : public ReportWindows {
 public:
  // On the interpreter thread: the window is made on the GUI thread while it waits.
  void ShowWindow(const SPREADREPORT* report, const char* title) override;
  // On the interpreter thread: the list is rebuilt later, on the GUI thread.
  void QueueChanged() override;
};

// The text of a Reports entry: "&%d %s" with the report's title, whose own '&' are doubled
// so that they show; at most 255 characters.
QString ReportMenuText(int number, const char* title);
// The Window menu's Reports item, and its submenu (made and attached to its Window item on first use; null without the
// application's menus). GUI thread.
QAction* ReportsItem();
QMenu* ReportSubMenu();
// The item is enabled exactly while the queue holds a report. GUI thread.
void EnableReportsItem();
// Sets the submenu's entries from the queue, newest first, each carrying the command of its
// slot; items are reused, and removed only when the queue was emptied. GUI thread.
void AdjustReportSubMenu();
// A new window, in front, over a copy of the queued report in the slot; nothing when the
// slot holds none. GUI thread.
void ReportLoad(int slot);

}  // namespace zota
