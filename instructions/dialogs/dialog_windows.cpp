// The installed dialog windows and their batch answers.
#include "instructions/dialogs/dialog_windows.h"

#include "base/fmt.h"

namespace zota {

namespace {

constinit ConsoleDialogWindows consoleWindows;
constinit InterfaceSlot<DialogWindows> windowSlot{&consoleWindows};

// Nobody can see the window: say so, and accept nothing.
int64_t NotShown(const char* instruction) {
  fmtOutput("%s needs the graphical interface\n", instruction);
  return 0;
}

}  // namespace

int64_t ConsoleDialogWindows::MeditWindow(MeditRequest&) { return NotShown("MEDIT"); }
int64_t ConsoleDialogWindows::DboxWindow(DboxRequest&) { return NotShown("DBOX"); }
int64_t ConsoleDialogWindows::SelectWindow(SelectRequest&) { return NotShown("SELECT"); }
int64_t ConsoleDialogWindows::QueryWindow(QueryRequest&) { return NotShown("QUERY"); }

void ServedWait::Serve() {
  std::unique_lock<std::mutex> hold(lock_);
  server_ = std::this_thread::get_id();
  while (true) {
    changed_.wait(hold, [&] { return pending_ != nullptr || finished_; });
    if (pending_ == nullptr) break;
    const std::function<void()>* work = pending_;
    hold.unlock();
    // The work keeps its own errors (the dialog's functions show them); nothing it throws
    // may end the wait with the window still open.
    try {
      (*work)();
    } catch (...) {
    }
    hold.lock();
    pending_ = nullptr;
    changed_.notify_all();
  }
  server_ = std::thread::id();
}

void ServedWait::Finish() {
  std::lock_guard<std::mutex> hold(lock_);
  finished_ = true;
  changed_.notify_all();
}

void ServedWait::Call(const std::function<void()>& work) {
  std::unique_lock<std::mutex> hold(lock_);
  if (server_ == std::this_thread::get_id()) {
    hold.unlock();
    work();
    return;
  }
  // One call at a time: a second caller waits for the first to be served.
  changed_.wait(hold, [&] { return pending_ == nullptr || finished_; });
  if (finished_) return;
  pending_ = &work;
  changed_.notify_all();
  // Served even when Finish comes meanwhile: the wait runs what is pending before it ends.
  changed_.wait(hold, [&] { return pending_ != &work; });
}

void InstallDialogWindows(DialogWindows* windows) { windowSlot.Install(windows); }
DialogWindows& TheDialogWindows() { return windowSlot.Get(); }

void InstallConsoleInterfaceParts() {
  InstallUserInterface(nullptr);
  InstallReportWindows(nullptr);
  InstallGraphWindows(nullptr);
  InstallDocumentWindows(nullptr);
  InstallInterpreterWindows(nullptr);
  InstallDialogWindows(nullptr);
}

}  // namespace zota
