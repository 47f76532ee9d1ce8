// The queue of shown reports and the text path of ReportShow. The interpreter pushes and
// the interface reads, so the queue is locked; its copies are locked storage and survive
// the release of permanent storage.
#include "reports/report_show.h"

#include <cstring>
#include <mutex>

#include "base/fmt.h"
#include "base/messages.h"
#include "base/unit_manager.h"

namespace zota {

namespace {

// Guards queue, sqfill and sqpop together.
std::mutex queueLock;
// Slots 0 to sqfill - 1 own their reports, oldest first.
SPREADREPORT* queue[kReportQueueSlots] = {};
int sqfill = 0;
int sqpop = -1;

void PrintOnOutput(const SPREADREPORT* report, const char* heading) {
  if (heading != nullptr) fmtOutput("\n%s\n", heading);
  // A missing unit manager is treated like a missing unit.
  UNIT* output = TheUnits().Manager != nullptr ? TheUnits().Manager->Lookup("Output", 3) : nullptr;
  if (output == nullptr) error(msg::kNoUnitNamed, "Output");
  report->TextToUnit(output);
  fmtOutput("\n");
}

constinit ConsoleReportWindows consoleWindows;
// Constant initialization puts the console default in place before any dynamic initializer runs.
constinit InterfaceSlot<ReportWindows> windowSlot{&consoleWindows};

}  // namespace

void ConsoleReportWindows::ShowWindow(const SPREADREPORT* report, const char* title) {
  PrintOnOutput(report, title);
}

void InstallReportWindows(ReportWindows* windows) { windowSlot.Install(windows); }
ReportWindows& TheReportWindows() { return windowSlot.Get(); }

void ReportPushQueue(const SPREADREPORT* report) {
  // The copy is made outside the lock; only the slot moves happen under it.
  SPREADREPORT* copy = SPREADREPORT::Create(kLocked, TRUE);
  copy->CopyFrom(report);
  SPREADREPORT* dropped = nullptr;
  {
    std::lock_guard<std::mutex> hold(queueLock);
    if (sqfill == kReportQueueSlots) {
      dropped = queue[0];
      // With all 15 slots full, slots 1 to 14 move down to 0 to 13 and the new copy takes slot 14.
      // The ranges overlap, hence memmove.
      std::memmove(queue, queue + 1, sizeof(queue[0]) * (kReportQueueSlots - 1));
      sqfill = kReportQueueSlots - 1;
    }
    queue[sqfill] = copy;
    sqpop = sqfill;
    ++sqfill;
  }
  delete dropped;
  // Called after the lock is released: the mutex is not recursive, so an implementation that asks
  // for the queue count here would otherwise deadlock.
  TheReportWindows().QueueChanged();
}

void ReportShow(const SPREADREPORT* report, const char* windowTitle) {
  if (report == nullptr) return;
  // Queued before it is displayed, so the report is already listed when a window opens or "Output"
  // is looked up.
  ReportPushQueue(report);
  if (windowTitle != nullptr) {
    TheReportWindows().ShowWindow(report, windowTitle);
    return;
  }
  PrintOnOutput(report, report->titleFlag ? report->title : nullptr);
}

int ReportQueueCount() {
  std::lock_guard<std::mutex> hold(queueLock);
  return sqfill;
}

int ReportQueueNewest() {
  std::lock_guard<std::mutex> hold(queueLock);
  return sqpop;
}

LOGICAL ReportQueueCopy(int slot, SPREADREPORT* into) {
  std::lock_guard<std::mutex> hold(queueLock);
  if (slot < 0 || slot >= sqfill || into == nullptr) return FALSE;
  // Copied under the lock, so a concurrent push or clear cannot delete the source midway.
  into->CopyFrom(queue[slot]);
  return TRUE;
}

void ReportQueueTitle(int slot, char* out, size_t size) {
  if (size == 0) return;
  std::lock_guard<std::mutex> hold(queueLock);
  const char* title = slot >= 0 && slot < sqfill ? queue[slot]->title : "";
  std::strncpy(out, title, size - 1);
  // strncpy writes no terminator when the title fills the buffer.
  out[size - 1] = '\0';
}

void ReportQueueClear() {
  std::lock_guard<std::mutex> hold(queueLock);
  for (int i = 0; i < sqfill; ++i) delete queue[i];
  // The deleted pointers stay in the array; readers test their slot against sqfill, so they are
  // not reached.
  sqfill = 0;
  sqpop = -1;
}

}  // namespace zota
