// The GUI thread's loop and its three ways out, the per-command pass, and the termination
// signal, which reaches the loop through a pipe: its handler only writes one byte.
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"

namespace zota {

namespace {

int terminationPipe[2] = {-1, -1};
constexpr int kTerminationSweepMs = 50;
constexpr int kTerminationPatience = 100;  // steps (5 s) a stopped run may take to end
struct sigaction previousTermination;

void OnTermination(int) {
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a request.
  [[maybe_unused]] const ssize_t written = write(terminationPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

LOGICAL GuiApplication::EventLoop() {
  doThrow_.store(0);
  AdjustMenus();
  QEventLoop loop;
  loops_.push_back(&loop);
  loop.exec();
  loops_.pop_back();
  if (loops_.empty() && quitting_.load() != 0 && terminating_) EndTermination();
  if (doThrow_.load() != 0) throw int(1);
  return quitting_.load() == 0 ? TRUE : FALSE;
}

namespace {

// Ends the innermost loop after the events already queued, from any thread: the request is
// itself an event, so it also ends a loop that starts after it was made.
void StopInnermost(std::vector<QEventLoop*>& loops) {
  PostToMainThread([&loops] {
    if (!loops.empty()) loops.back()->exit(0);
  });
}

}  // namespace

void GuiApplication::PostQuit() {
  quitting_.store(1);
  ++quitsPosted_;
  StopInnermost(loops_);
}

void GuiApplication::PostLoopExit(LOGICAL throwOnReturn) {
  quitting_.store(0);
  doThrow_.store(throwOnReturn ? 1 : 0);
  StopInnermost(loops_);
}

void GuiApplication::ApplLoopTask() {
  OnMainThread([this] { Broadcast(kSpecialAfterCommand, nullptr); });
}

void GuiApplication::InstallTerminationSignal() {
  if (pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  termination_ = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, this);
  connect(termination_, &QSocketNotifier::activated, this, [this] { OnTerminationSignal(); });
  struct sigaction action = {};
  action.sa_handler = OnTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, &previousTermination);
}

void GuiApplication::RemoveTerminationSignal() {
  if (termination_ == nullptr) return;
  sigaction(SIGTERM, &previousTermination, nullptr);
  delete termination_;
  termination_ = nullptr;
  close(terminationPipe[0]);
  close(terminationPipe[1]);
  terminationPipe[0] = terminationPipe[1] = -1;
}

void GuiApplication::OnTerminationSignal() {
  char bytes[16];
  while (read(terminationPipe[0], bytes, sizeof bytes) > 0) {
  }
  if (terminating_) return;
  terminating_ = true;
  terminationSteps_ = 0;
  quitsAtTermination_ = quitsPosted_.load();
  terminationSweep_ = new QTimer(this);
  connect(terminationSweep_, &QTimer::timeout, this, [this] { TerminationStep(); });
  terminationSweep_->start(kTerminationSweepMs);
}

void GuiApplication::EndTermination() {
  delete terminationSweep_;
  terminationSweep_ = nullptr;
  terminating_ = false;
}

void GuiApplication::TerminationStep() {
  if (quitsPosted_.load() != quitsAtTermination_) return;  // the loop is ending
  // A panel open now unwinds first (its caller takes the refusal); the quit goes on from a
  // later pass, never inside the panel's loop.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
    return;
  }
  if (++terminationSteps_ > kTerminationPatience) {
    // A run that does not stop, or a window that will not close, keeps nobody from ending;
    // files are written safely or not at all.
    exitStatus_ = 1;
    PrepareToExit();
    PostQuit();
  } else if (!quitPending_) {
    // The windows go first, unasked: one that holds a run (a modal matrix window) lets it end.
    documents.CloseDescendants(nullptr, FALSE);
    QuitRequested(1);
  }
}

}  // namespace zota
