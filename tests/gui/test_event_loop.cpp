// The GUI thread's loop and its three ways out, and the one road from other threads to the
// GUI thread: results and thrown ints come back to the caller, and a stop is seen at once.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "framework/application.h"
#include "gui/framework/main_thread.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

enum Outcome { kReturnedFalse, kReturnedTrue, kThrewOne, kThrewOther };

Outcome RunLoop() {
  try {
    return App().EventLoop() ? kReturnedTrue : kReturnedFalse;
  } catch (int code) {
    return code == 1 ? kThrewOne : kThrewOther;
  }
}

TEST(EventLoop, EachStopRequestGivesItsOutcome) {
  const struct {
    const char* what;
    std::function<void()> stop;
    Outcome outcome;
  } cases[] = {
      {"PostQuit", [] { App().PostQuit(); }, kReturnedFalse},
      {"PostLoopExit(FALSE)", [] { App().PostLoopExit(FALSE); }, kReturnedTrue},
      {"PostLoopExit(TRUE)", [] { App().PostLoopExit(TRUE); }, kThrewOne},
      // The loop after a throwing one starts with the throw request cleared.
      {"PostLoopExit(FALSE) after a throw", [] { App().PostLoopExit(FALSE); }, kReturnedTrue},
      {"PostQuit after PostLoopExit(TRUE)", [] { App().PostLoopExit(TRUE); App().PostQuit(); },
       kThrewOne},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTimer::singleShot(0, c.stop);
    EXPECT_EQ(RunLoop(), c.outcome);
  }
}

TEST(EventLoop, AStopRequestedBeforeTheLoopRunsEndsIt) {
  App().PostLoopExit(FALSE);
  EXPECT_EQ(RunLoop(), kReturnedTrue);
}

TEST(EventLoop, AWorkerThatAsksForAThrowUnwindsTheLoopWithOne) {
  std::thread worker([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    App().PostLoopExit(TRUE);
  });
  EXPECT_EQ(RunLoop(), kThrewOne);
  worker.join();
}

TEST(EventLoop, ANestedLoopEndsAloneAndTheOuterOneGoesOn) {
  Outcome inner = kThrewOther;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [] { App().PostLoopExit(FALSE); });
    inner = RunLoop();
    App().PostQuit();
  });
  EXPECT_EQ(RunLoop(), kReturnedFalse);
  EXPECT_EQ(inner, kReturnedTrue);
}

// Runs work on a worker thread while the GUI thread's loop serves it; the loop ends with it.
template <typename Work>
void OnWorker(Work work) {
  std::thread worker([&] {
    work();
    App().PostLoopExit(FALSE);
  });
  RunLoop();
  worker.join();
}

TEST(MainThread, WorkRunsOnTheGuiThreadAndItsResultOrThrownIntComesBack) {
  QThread* gui = QThread::currentThread();
  bool ranOnGui = false;
  int result = 0, thrown = 0;
  OnWorker([&] {
    result = OnMainThread([&] {
      ranOnGui = QThread::currentThread() == gui;
      return 42;
    });
    try {
      OnMainThread([] { throw int(5); });
    } catch (int code) {
      thrown = code;
    }
  });
  EXPECT_TRUE(ranOnGui);
  EXPECT_EQ(result, 42);
  EXPECT_EQ(thrown, 5);
  // On the GUI thread the work runs at once, and its throw is the caller's.
  EXPECT_EQ(OnMainThread([] { return 7; }), 7);
  EXPECT_THROW(OnMainThread([] { throw int(5); }), int);
}

TEST(MainThread, AStopIsSeenByTheWorkerWithinAFifthOfASecond) {
  std::atomic<EThread*> record{nullptr};
  std::atomic<bool> stopped{false};
  std::chrono::steady_clock::time_point asked, seen;
  std::thread worker([&] {
    record = theAppl->CurrentThread();
    try {
      for (;;) {
        YieldCheck(0);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    } catch (int) {
      seen = std::chrono::steady_clock::now();
      stopped = true;
    }
    App().PostLoopExit(FALSE);
  });
  QTimer::singleShot(50, [&] {
    while (record.load() == nullptr) std::this_thread::yield();
    asked = std::chrono::steady_clock::now();
    record.load()->breakFlag.store(1);  // what the Stop command does
  });
  RunLoop();
  worker.join();
  ASSERT_TRUE(stopped);
  EXPECT_LT(std::chrono::duration<double>(seen - asked).count(), 0.2);
  EXPECT_EQ(record.load()->breakFlag.load(), 0);  // cleared before the throw
}

TEST(MainThread, ManyRoundsFromTwoThreadsAllArrive) {
  std::atomic<int> sum{0};
  auto rounds = [&] {
    for (int i = 0; i < 1000; ++i) {
      sum += OnMainThread([i] { return i % 7; });
      PostToMainThread([&sum] { sum += 1; });
    }
  };
  std::thread a(rounds), b(rounds);
  std::thread ender([&] {
    a.join();
    b.join();
    // The posted work is queued before this request, so it has all run when the loop ends.
    App().PostLoopExit(FALSE);
  });
  RunLoop();
  ender.join();
  int expected = 0;
  for (int i = 0; i < 1000; ++i) expected += i % 7;
  EXPECT_EQ(sum.load(), 2 * expected + 2000);
}

}  // namespace
}  // namespace zota::testing

namespace zota::testing {
namespace {

// The quit roads: each closes every document first; a refused close keeps the program going.
TEST(Quit, EveryRoadClosesTheDocumentsAndARefusalKeepsTheProgramGoing) {
  QMainWindow* start = App().StartWindow();
  ASSERT_NE(start, nullptr);
  const struct {
    const char* road;
    std::function<void()> ask;
    int status;
  } roads[] = {
      {"Ctrl+Q", [] { App().menus.Item(10013)->trigger(); }, 0},
      {"the close box", [start] { start->close(); }, 0},
      {"the termination signal", [] { std::raise(SIGTERM); }, 1},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    auto* refusing = new RecordingDocument;
    refusing->refuseClose = TRUE;
    QTimer::singleShot(0, road.ask);
    QTimer::singleShot(300, [] { App().PostLoopExit(FALSE); });
    EXPECT_EQ(RunLoop(), kReturnedTrue);  // still running when the test ended the loop
    EXPECT_EQ(App().documents.FirstDocument(), refusing);
    refusing->refuseClose = FALSE;
    int closed = 0;
    refusing->closed = &closed;
    App().calls.clear();
    QTimer::singleShot(0, road.ask);
    // A guard only; it goes with the round, so it cannot end a later loop.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { App().PostLoopExit(FALSE); });
    guard.start(2000);
    EXPECT_EQ(RunLoop(), kReturnedFalse);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(App().ExitStatus(), road.status);
    EXPECT_EQ(App().calls, std::vector<std::string>{"PrepareToExit"});
  }
}

// Told to terminate, the program ends with 1 and nobody is asked: an open panel is dismissed,
// and a window that keeps refusing to close holds the end up 5 s at most. A loop run after
// that end is no longer terminating.
TEST(Quit, TheTerminationSignalEndsPastAnOpenPanelAndAWindowThatRefuses) {
  auto* refusing = new RecordingDocument;
  refusing->refuseClose = TRUE;
  int panelResult = -1;
  QTimer::singleShot(0, [&] {
    QDialog panel;
    QTimer::singleShot(50, [] { std::raise(SIGTERM); });
    panelResult = panel.exec();
  });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { App().PostLoopExit(FALSE); });
  guard.start(8000);
  EXPECT_EQ(RunLoop(), kReturnedFalse);
  EXPECT_EQ(panelResult, int(QDialog::Rejected));
  EXPECT_EQ(App().ExitStatus(), 1);
  EXPECT_FALSE(App().Terminating());
  refusing->refuseClose = FALSE;
  EXPECT_TRUE(App().documents.CloseDescendants(nullptr, FALSE));
}

TEST(Quit, RunningWorkIsStoppedAndTheQuitWaitsForItWithoutBlocking) {
  App().working = true;
  App().stops = 0;
  bool servedMeanwhile = false;
  QTimer::singleShot(0, [] { App().ControlledQuit(); });
  QTimer::singleShot(150, [&] {
    servedMeanwhile = true;  // the GUI thread kept running events
    App().working = false;   // the interpreter has stopped
  });
  // A guard only; it goes with the test, so it cannot end a later test's loop.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { App().PostLoopExit(FALSE); });
  guard.start(3000);
  EXPECT_EQ(RunLoop(), kReturnedFalse);
  EXPECT_TRUE(servedMeanwhile);
  EXPECT_EQ(App().stops.load(), 1);
}

}  // namespace
}  // namespace zota::testing
