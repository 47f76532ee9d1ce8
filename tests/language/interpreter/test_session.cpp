// The session: requests run in order on the interpreter thread, a stop from another thread
// ends a long loop promptly with the break code, snapshots are copies taken between two
// instructions, and submit, stop and snapshot from several threads at once are safe.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/devices_memory.h"
#include "base/file_folders.h"
#include "base/io_test_support.h"
#include "base/locale_test_support.h"
#include "base/messages.h"
#include "base/thread.h"
#include "base/unit.h"
#include "base/unit_manager.h"
#include "base/user_interface.h"
#include "language/interpreter/interpreter_windows.h"
#include "language/interpreter/session.h"
#include "tests/language/interpreter/session_test_access.h"

namespace zota {
namespace {

using Clock = std::chrono::steady_clock;

// Hears the session's notices; a test waits for the idle one.
class SessionWatcher : public ConsoleInterpreterWindows {
 public:
  void SessionBusy(const char* sourceName) override {
    std::lock_guard<std::mutex> hold(lock_);
    busy.emplace_back(sourceName);
    busyAt = Clock::now();
    changed_.notify_all();
  }
  void SessionIdle(const RunOutcome& last) override {
    std::lock_guard<std::mutex> hold(lock_);
    idle.push_back(last);
    idleAt = Clock::now();
    changed_.notify_all();
  }
  // Waits until the count of idle notices reaches n; false after 30 s.
  bool WaitIdle(size_t n) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::seconds(30), [&] { return idle.size() >= n; });
  }
  bool WaitBusy(size_t n) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::seconds(30), [&] { return busy.size() >= n; });
  }
  std::vector<std::string> busy;
  std::vector<RunOutcome> idle;
  Clock::time_point busyAt, idleAt;

 private:
  std::mutex lock_;
  std::condition_variable changed_;
};

// A value delivered later, on the interpreter thread.
template <typename T>
class Delivered {
 public:
  std::function<void(T)> Receiver() {
    return [this](T value) {
      std::lock_guard<std::mutex> hold(lock_);
      values_.push_back(std::move(value));
      threads_.insert(std::this_thread::get_id());
      changed_.notify_all();
    };
  }
  bool Wait(size_t n) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, std::chrono::seconds(30), [&] { return values_.size() >= n; });
  }
  std::vector<T> Values() {
    std::lock_guard<std::mutex> hold(lock_);
    return values_;
  }
  std::set<std::thread::id> Threads() {
    std::lock_guard<std::mutex> hold(lock_);
    return threads_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<T> values_;
  std::set<std::thread::id> threads_;
};

// OUTPUT's device while a test runs: open for anything, keeping what it is given.
class OpenRecorder : public testing::RecordingDevice {
 public:
  int CompatibleWith(ACCESSCODE) override { return 0; }
};

class SessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (TheUnits().Manager == nullptr || TheUnits().Manager->Lookup("INPUT", 0) == nullptr) SetupUnits();
    errorOpenFile(ZOTA_RESOURCE_DIR "/zotaerrs.msg");
  }
  void SetUp() override {
    InstallInterpreterWindows(&watcher_);
    // What is printed on OUTPUT (reports) is kept with the rest.
    outputUnit_ = TheUnits().Manager->Lookup("OUTPUT", 1)->Resolved();
    savedDevice_ = outputUnit_->device;
    outputUnit_->device = &printed_;
  }
  static void TearDownTestSuite() { errorOpenFile(nullptr); }
  void TearDown() override {
    outputUnit_->device = savedDevice_;
    InstallInterpreterWindows(nullptr);
    if (HasFailure()) std::fprintf(stderr, "the runs printed:\n%s\n", Printed().c_str());
  }

  SessionWatcher watcher_;
  // What the runs printed, on the current unit and on OUTPUT.
  std::string Printed() {
    std::string all = output_.Text();
    for (const std::string& piece : printed_.pieces) all += piece;
    return all;
  }
  testing::CaptureOutput output_;
  OpenRecorder printed_;
  UNIT* outputUnit_ = nullptr;
  UNITDEVICE* savedDevice_ = nullptr;
};

TEST_F(SessionTest, RequestsRunInTheOrderGiven) {
  Delivered<SeriesSnapshot> series;
  {
    Session session;
    session.Run("CALENDAR(A) 2000\nALLOCATE 3\nSET X = 1\n", "first.zpf");
    session.Run("SET X = X*10 + 2\n", "second.zpf");
    session.Run("SET X = X*10 + 3\n", "third.zpf");
    EXPECT_EQ(session.Pending(), 3);
    session.Start();
    ASSERT_TRUE(watcher_.WaitIdle(1));
    EXPECT_EQ(session.Pending(), 0);
    session.SnapshotSeries("X", series.Receiver());
    ASSERT_TRUE(series.Wait(1));
    EXPECT_NE(*series.Threads().begin(), std::this_thread::get_id());
  }
  EXPECT_EQ(watcher_.busy, (std::vector<std::string>{"first.zpf", "second.zpf", "third.zpf"}));
  ASSERT_EQ(watcher_.idle.size(), 1u);
  EXPECT_EQ(watcher_.idle[0].sourceName, "third.zpf");
  EXPECT_FALSE(watcher_.idle[0].failed);
  const SeriesSnapshot s = series.Values().at(0);
  ASSERT_TRUE(s.found);
  EXPECT_EQ(s.first, 1);
  EXPECT_EQ(s.last, 3);
  EXPECT_EQ(s.values, (std::vector<double>{123, 123, 123}));
  EXPECT_EQ(s.dates, (std::vector<std::string>{"2000:01", "2001:01", "2002:01"}));
}

// A run that fails ends at its error and says so; the session goes on with the next.
TEST_F(SessionTest, AnErrorEndsItsRequestAndTheNextRuns) {
  Delivered<SymbolTableSnapshot> symbols;
  {
    Session session;
    session.Start();
    session.Run("COMPUTE A = 1\nCOMPUTE B = NOSUCHNAME\nCOMPUTE C = 3\n", "bad.zpf");
    ASSERT_TRUE(watcher_.WaitIdle(1));
    session.Run("DECLARE RECTANGULAR M\nDIMENSION M(2,3)\nCOMPUTE D = 4\n", "good.zpf");
    ASSERT_TRUE(watcher_.WaitIdle(2));
    session.SnapshotSymbols(symbols.Receiver());
    ASSERT_TRUE(symbols.Wait(1));
  }
  EXPECT_TRUE(watcher_.idle[0].failed);
  EXPECT_FALSE(watcher_.idle[0].stopped);
  EXPECT_NE(watcher_.idle[0].code, 0);
  EXPECT_FALSE(watcher_.idle[1].failed);
  std::set<std::string> names;
  const SymbolTableSnapshot all = symbols.Values().at(0);
  for (const SymbolSnapshotEntry& e : all) {
    names.insert(e.name);
    if (e.name == "M") {
      EXPECT_EQ(e.rows, 2);
      EXPECT_EQ(e.columns, 3);
      EXPECT_NE(e.typeText.find("RECTANGULAR"), std::string::npos) << e.typeText;
    }
  }
  EXPECT_TRUE(names.count("A") && names.count("D") && names.count("M"));
  EXPECT_FALSE(names.count("C")) << "the rest of the failed text was dropped";
}

// The desktop's members for a project run: "sub.zpf" of the project token, and nothing else.
class MemberDevice : public MEMORYDEVICE {
 public:
  static inline std::atomic<int> opened{0};
  static inline const void* token = nullptr;
  int Type() override { return kDeviceProject; }
  LOGICAL CanClose() override { return TRUE; }
  int ResourceOpen(const char*, const char* resource, DIRECTORY dir, ACCESSCODE, FILEFTYPE) override {
    if (dir.project != token || std::string(resource) != "sub.zpf") return 0;
    ++opened;
    const std::string text = "SET Y = 7\n";
    Clear();
    Write(text.data(), 1, text.size());
    Rewind();
    return kStatusExisting;
  }
};

class MemberInterface : public ConsoleUserInterface {
 public:
  UNITDEVICE* NewProjectDevice() override { return new MemberDevice(); }
};

// A project's program finds the files it names among the project's members first; the same
// text run as an ordinary program looks on disk only.
TEST_F(SessionTest, AProjectsProgramOpensItsMembersFirst) {
  MemberInterface members;
  InstallUserInterface(&members);
  int project = 0;
  MemberDevice::token = &project;
  MemberDevice::opened = 0;
  Delivered<SeriesSnapshot> series;
  {
    Session session;
    session.Start();
    session.Run("CALENDAR(A) 2000\nALLOCATE 2\nSOURCE sub.zpf\n", "model.zpf", &project);
    ASSERT_TRUE(watcher_.WaitIdle(1));
    session.SnapshotSeries("Y", series.Receiver());
    ASSERT_TRUE(series.Wait(1));
    session.Run("SOURCE sub.zpf\n", "plain.zpf");
    ASSERT_TRUE(watcher_.WaitIdle(2));
  }
  InstallUserInterface(nullptr);
  EXPECT_FALSE(watcher_.idle[0].failed) << Printed();
  EXPECT_EQ(series.Values().at(0).values, (std::vector<double>{7, 7}));
  EXPECT_EQ(MemberDevice::opened.load(), 1) << "the plain program looked for no member";
}

TEST_F(SessionTest, StopEndsALongLoopPromptlyWithTheBreakCode) {
  Delivered<SymbolTableSnapshot> after;
  Clock::time_point stoppedAt;
  {
    Session session;
    session.Start();
    session.Run("{\nCOMPUTE X = 0.0\nDO I=1,100000000\n  COMPUTE X = X + I*0.5\nEND\n}\n"
                "COMPUTE NEVER = 1\n",
                "loop.zpf");
    ASSERT_TRUE(watcher_.WaitBusy(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stoppedAt = Clock::now();
    session.Stop();
    ASSERT_TRUE(watcher_.WaitIdle(1));
    session.Run("COMPUTE AFTER = 1\n", "after.zpf");  // the stop is not left for this one
    ASSERT_TRUE(watcher_.WaitIdle(2));
    session.SnapshotSymbols(after.Receiver());
    ASSERT_TRUE(after.Wait(1));
  }
  EXPECT_LT(watcher_.idleAt - stoppedAt, std::chrono::milliseconds(200));
  EXPECT_TRUE(watcher_.idle[0].stopped);
  EXPECT_EQ(watcher_.idle[0].code, 1);
  EXPECT_FALSE(watcher_.idle[1].stopped);
  EXPECT_FALSE(watcher_.idle[1].failed);
  std::set<std::string> names;
  const SymbolTableSnapshot all = after.Values().at(0);
  for (const SymbolSnapshotEntry& e : all) names.insert(e.name);
  EXPECT_TRUE(names.count("AFTER"));
  EXPECT_FALSE(names.count("NEVER"));
}

// A stop pressed after Return, before the thread has taken the run, still ends that run at
// once with the break code; the run after it is left alone.
TEST_F(SessionTest, StopBeforeTheRunIsTakenEndsThatRun) {
  Delivered<SymbolTableSnapshot> after;
  {
    Session session;  // not started yet: the run waits in the queue
    session.Run("{\nDO I=1,1000000000\n  COMPUTE X = I\nEND\n}\n", "loop.zpf");
    session.Stop();
    session.Start();
    ASSERT_TRUE(watcher_.WaitIdle(1));
    session.Run("COMPUTE AFTER = 1\n", "after.zpf");
    ASSERT_TRUE(watcher_.WaitIdle(2));
    session.SnapshotSymbols(after.Receiver());
    ASSERT_TRUE(after.Wait(1));
  }
  EXPECT_TRUE(watcher_.idle[0].stopped);
  EXPECT_EQ(watcher_.idle[0].code, 1);
  EXPECT_FALSE(watcher_.idle[1].stopped);
  std::set<std::string> names;
  const SymbolTableSnapshot all = after.Values().at(0);
  for (const SymbolSnapshotEntry& e : all) names.insert(e.name);
  EXPECT_TRUE(names.count("AFTER"));
  EXPECT_FALSE(names.count("X"));
}

// Snapshots asked while a long run changes a series one instruction at a time each see the
// series between two instructions: all its entries from the same pass, never half of one.
TEST_F(SessionTest, SnapshotsDuringARunSeeWholeInstructions) {
  Delivered<SeriesSnapshot> seen;
  int asked = 0;
  {
    Session session;
    session.Start();
    session.Run("CALENDAR(A) 1900\nALLOCATE 2000\nSET X = 0\n{\nDO I=1,3000\n  SET X = X + 1\nEND\n}\n",
                "passes.zpf");
    ASSERT_TRUE(watcher_.WaitBusy(1));
    // Each snapshot is asked once the one before has arrived, so each meets a later point.
    while (session.Pending() > 0 && asked < 100) {
      session.SnapshotSeries("X", seen.Receiver());
      ASSERT_TRUE(seen.Wait(size_t(++asked)));
    }
    ASSERT_TRUE(watcher_.WaitIdle(1));
  }
  std::set<double> passes;
  const std::vector<SeriesSnapshot> all = seen.Values();
  for (const SeriesSnapshot& s : all) {
    if (!s.found || s.values.empty()) continue;
    ASSERT_EQ(s.values.size(), 2000u);
    for (double v : s.values) ASSERT_EQ(v, s.values.front()) << "a snapshot inside an instruction";
    passes.insert(s.values.front());
  }
  EXPECT_GT(passes.size(), 1u) << "every snapshot came at the same point of the run";
  ASSERT_EQ(watcher_.idle.size(), 1u);
  EXPECT_FALSE(watcher_.idle[0].failed);
}

// The series list's copy is taken between the same two instructions: of two series a loop
// sets one after the other, the second is the first or one pass behind, never further.
TEST_F(SessionTest, TheSeriesListIsCopiedBetweenTheSameTwoInstructions) {
  Delivered<SeriesListSnapshot> seen;
  int asked = 0;
  {
    Session session;
    session.Start();
    session.Run("CALENDAR(A) 1900\nALLOCATE 50\nSET A = 0\nSET B = 0\n{\n"
                "DO I=1,20000\n  SET A = I\n  SET B = I\nEND\n}\n",
                "pair.zpf");
    ASSERT_TRUE(watcher_.WaitBusy(1));
    while (session.Pending() > 0 && asked < 100) {
      session.SnapshotSeriesList(seen.Receiver());
      ASSERT_TRUE(seen.Wait(size_t(++asked)));
    }
    ASSERT_TRUE(watcher_.WaitIdle(1));
  }
  std::set<double> passes;
  for (const SeriesListSnapshot& list : seen.Values()) {
    std::map<std::string, double> at;  // the program's two (the table has its own too)
    for (const SeriesSnapshot& s : list.series) {
      if (s.name != "A" && s.name != "B") continue;
      ASSERT_TRUE(s.found) << s.name;
      ASSERT_EQ(s.values.size(), 50u) << s.name;
      at[s.name] = s.values[0];
    }
    if (at.size() < 2) continue;  // copied before the loop began
    const double behind = at["A"] - at["B"];
    EXPECT_TRUE(behind == 0 || behind == 1) << at["A"] << " " << at["B"];
    passes.insert(at["A"]);
  }
  EXPECT_GT(passes.size(), 1u) << "every copy came at the same point of the run";
  ASSERT_EQ(watcher_.idle.size(), 1u);
  EXPECT_FALSE(watcher_.idle[0].failed) << Printed();
}

// Another thread's change to what the interpreter reads is made on the interpreter's thread,
// while the run goes on, in the order asked.
TEST_F(SessionTest, JobsRunOnTheInterpreterThreadDuringARunInOrder) {
  std::mutex lock;
  std::condition_variable done;
  std::vector<int> order;
  bool onThread = true, duringRun = true;
  {
    Session session;
    session.Start();
    session.Run("{\nDO I=1,1000000000\n  COMPUTE X = I\nEND\n}\n", "loop.zpf");
    ASSERT_TRUE(watcher_.WaitBusy(1));
    for (int job = 1; job <= 2; ++job) {
      SessionTestAccess::OnInterpreter(session, [&, job] {
        std::lock_guard<std::mutex> hold(lock);
        onThread = onThread && EThreadManager::CallingThreadIfAny() == session.Thread();
        duringRun = duringRun && session.Pending() > 0;
        order.push_back(job);
        done.notify_all();
      });
    }
    {
      std::unique_lock<std::mutex> hold(lock);
      ASSERT_TRUE(done.wait_for(hold, std::chrono::seconds(30), [&] { return order.size() == 2; }));
    }
    session.Stop();
    ASSERT_TRUE(watcher_.WaitIdle(1));
  }
  EXPECT_TRUE(onThread);
  EXPECT_TRUE(duringRun);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(watcher_.idle[0].stopped);
}

// The call for the end of the work comes once every request has ended, not between the
// instructions of the one running, on the interpreter thread; asked when idle, at once.
TEST_F(SessionTest, WhenIdleIsCalledOnceTheRequestsHaveEnded) {
  Delivered<int> ended;
  std::atomic<int> pendingThen{-1};
  std::atomic<bool> onThread{false};
  {
    Session session;
    session.Start();
    session.Run("{\nDO I=1,1000000000\n  COMPUTE X = I\nEND\n}\n", "loop.zpf");
    session.Run("COMPUTE AFTER = 1\n", "after.zpf");
    ASSERT_TRUE(watcher_.WaitBusy(1));
    session.WhenIdle([&, receive = ended.Receiver()] {
      pendingThen = session.Pending();
      onThread = EThreadManager::CallingThreadIfAny() == session.Thread();
      receive(1);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(ended.Values().empty()) << "called while the loop still ran";
    session.Stop();
    ASSERT_TRUE(ended.Wait(1));
    EXPECT_EQ(watcher_.idle.size(), 1u) << "called before the second request had run";
    session.WhenIdle([receive = ended.Receiver()] { receive(2); });
    ASSERT_TRUE(ended.Wait(2));
  }
  EXPECT_EQ(pendingThen.load(), 0);
  EXPECT_TRUE(onThread.load());
  EXPECT_EQ(ended.Values(), (std::vector<int>{1, 2}));
}

TEST_F(SessionTest, TheLastRegressionArrivesAsACopy) {
  Delivered<RegressionSnapshot> first, second;
  {
    Session session;
    session.Start();
    session.SnapshotRegression(first.Receiver());
    session.Run("CALENDAR(A) 1900\nALLOCATE 20\nSET X = T\nSET Y = 1 + 2*X + SIN(T)\n"
                "LINREG Y\n# CONSTANT X\n",
                "reg.zpf");
    ASSERT_TRUE(watcher_.WaitIdle(1));
    session.SnapshotRegression(second.Receiver());
    ASSERT_TRUE(second.Wait(1));
    ASSERT_TRUE(first.Wait(1));
  }
  EXPECT_FALSE(first.Values().at(0).have);
  const RegressionSnapshot r = second.Values().at(0);
  ASSERT_TRUE(r.have);
  EXPECT_EQ(r.dependent, "Y");
  EXPECT_EQ(r.regressors, (std::vector<std::string>{"Constant", "X"}));
  EXPECT_EQ(r.lags, (std::vector<int64_t>{0, 0}));
  ASSERT_EQ(r.coefficients.size(), 2u);
  EXPECT_NEAR(r.coefficients[1], 2.0, 0.1);
  EXPECT_EQ(r.stdErrors.size(), 2u);
  EXPECT_EQ(r.record.NObs, 20);
  EXPECT_EQ(r.record.Coefficients, nullptr);
  EXPECT_EQ(r.record.Dependent, nullptr);
}

// Dialogs list the series without the dropped ones: the copy gives each series' place in
// that list, never its number, and the instruments beside the table.
TEST_F(SessionTest, TheLastRegressionGivesItsSeriesByListPosition) {
  Delivered<RegressionSnapshot> got;
  {
    Session session;
    session.Start();
    session.Run("CALENDAR(A) 1900\nALLOCATE 20\nSET A = T\nSET X = T\nSET Y = 1 + 2*X + SIN(T)\nRELEASE A\n"
                "INSTRUMENTS CONSTANT X{1 2}\nLINREG Y\n# CONSTANT X{0 1}\n",
                "reg.zpf");
    ASSERT_TRUE(watcher_.WaitIdle(1));
    session.SnapshotRegression(got.Receiver());
    ASSERT_TRUE(got.Wait(1));
  }
  const RegressionSnapshot r = got.Values().at(0);
  ASSERT_TRUE(r.have);
  EXPECT_EQ(r.dependentPosition, 1);
  EXPECT_EQ(r.positions, (std::vector<int64_t>{-1, 0, 0}));
  EXPECT_EQ(r.instruments, (std::vector<std::string>{"Constant", "X", "X"}));
  EXPECT_EQ(r.instrumentLags, (std::vector<int64_t>{0, 1, 2}));
  EXPECT_EQ(r.instrumentPositions, (std::vector<int64_t>{-1, 0, 0}));
}

// The shell's toolkit sets the process locale from the environment, a decimal comma here;
// the interpreter still reads and prints numbers with a point.
TEST_F(SessionTest, NumbersKeepTheirPointWhateverTheProcessLocale) {
  const std::string unavailable = testing::CommaLocaleUnavailable();
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  testing::CommaLocaleScope comma;
  ASSERT_STREQ(localeconv()->decimal_point, ",");
  Delivered<SeriesSnapshot> series;
  {
    Session session;
    session.Start();
    session.Run("CALENDAR(A) 2000\nALLOCATE 1\nSET X = 12.25\nDISPLAY 12.25*2\n", "comma.zpf");
    ASSERT_TRUE(watcher_.WaitIdle(1));
    session.SnapshotSeries("X", series.Receiver());
    ASSERT_TRUE(series.Wait(1));
  }
  EXPECT_EQ(series.Values().at(0).values, std::vector<double>{12.25});
  EXPECT_NE(Printed().find("24.5"), std::string::npos) << Printed();
  EXPECT_EQ(Printed().find("24,5"), std::string::npos) << Printed();
}

// Two threads submit, stop and ask for snapshots at once (the thread sanitizer's case).
TEST_F(SessionTest, SubmitStopAndSnapshotFromTwoThreads) {
  std::atomic<int> delivered{0};
  {
    Session session;
    session.Start();
    auto rounds = [&](int which) {
      for (int i = 0; i < 500; ++i) {
        session.Run("COMPUTE K" + std::to_string(which) + " = " + std::to_string(i) + "\n",
                    "round.zpf");
        if (i % 3 == which) session.Stop();
        session.SnapshotSymbols([&](SymbolTableSnapshot) { ++delivered; });
        if (i % 50 == 0) session.Reinitialize();
      }
    };
    std::thread one(rounds, 0), two(rounds, 1);
    one.join();
    two.join();
    session.SnapshotSymbols([&](SymbolTableSnapshot) { ++delivered; });
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while ((session.Pending() > 0 || delivered.load() == 0) && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  EXPECT_GT(delivered.load(), 0);
  EXPECT_FALSE(watcher_.busy.empty());
}

// The shell's own work on the interpreter's state is done only while no interpreter thread
// runs: before Start and after Shutdown, never beside the thread.
TEST_F(SessionTest, WorkWithoutTheThreadIsRefusedWhileItRuns) {
  Session session;
  int ran = 0;
  EXPECT_TRUE(session.WhileNoThread([&] { ++ran; }));
  session.Start();
  EXPECT_FALSE(session.WhileNoThread([&] { ++ran; }));
  session.Shutdown();
  EXPECT_TRUE(session.WhileNoThread([&] { ++ran; }));
  EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace zota
