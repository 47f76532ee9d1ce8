// Showing a report: every report shown is kept as a copy in a queue of the newest 15 (the
// interface lists them), then opened in a window when a window title is given, else
// printed on the unit "Output".
#pragma once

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

// Opens a report window with the title; installed by the interface. Without one, a report
// shown with a window title is printed under that title.
using ReportWindowFunction = void (*)(const SPREADREPORT* report, const char* title);
extern ReportWindowFunction reportWindowHook;
// Told after each push, so the interface can relabel its list of reports.
extern void (*reportQueueChangedHook)();

}  // namespace zota
