// Showing a report: every report shown is kept as a copy in a queue of the newest 15 (the
// interface lists them), then opened in a window when a window title is given, else
// printed on the unit "Output".
#pragma once

#include "base/user_interface.h"
#include "reports/spread_report.h"

namespace zota {

constexpr int kReportQueueSlots = 15;

// Queues a copy, then a window (with a title) or the text on "Output" (message 1804 when
// there is none). The caller's report is neither changed nor freed.
void ReportShow(const SPREADREPORT* report, const char* windowTitle);
// Appends a locked copy to the queue, dropping the oldest when it is full.
void ReportPushQueue(const SPREADREPORT* report);
// Reports queued, and the slot of the newest (-1 while empty).
int ReportQueueCount();
int ReportQueueNewest();
// Deep copy of the queued report in a slot into the caller's report; FALSE when the slot
// holds none. The queue is read under its lock, so another thread may be pushing.
LOGICAL ReportQueueCopy(int slot, SPREADREPORT* into);
// The title of the queued report in a slot ("" when none), copied under the lock.
void ReportQueueTitle(int slot, char* out, size_t size);
// Empties the queue (program end and tests).
void ReportQueueClear();

// The report windows of the user interface. A shell derives from ReportWindows and
// installs it once at start-up (null: the console); both methods are called on the thread
// that shows the report, the interpreter's. ShowWindow answers nothing but may block until
// the window exists (the report is the caller's: copy it); QueueChanged must return at once.
class ReportWindows {
 public:
  virtual ~ReportWindows() = default;
  // A report shown with a window title.
  virtual void ShowWindow(const SPREADREPORT* report, const char* title) = 0;
  // A report was pushed on the queue (the interface relabels its list of reports).
  virtual void QueueChanged() = 0;
};

// Without windows a report shown with a window title is printed under that title.
class ConsoleReportWindows : public ReportWindows {
 public:
  void ShowWindow(const SPREADREPORT* report, const char* title) override;
  void QueueChanged() override {}
};

void InstallReportWindows(ReportWindows* windows);
ReportWindows& TheReportWindows();

}  // namespace zota
