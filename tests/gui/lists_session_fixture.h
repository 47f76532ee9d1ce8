// A real session behind the workspace lists: programs run through it, snapshots read back,
// and the shell's answers to the interpreter (the series list's selection, EDIT's windows).
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/io_test_support.h"
#include "base/unit_manager.h"
#include "gui/shell/lists/list_commands.h"
#include "gui_test.h"
#include "language/code/interpreter_state.h"
#include "language/interpreter/interpreter_windows.h"
#include "language/interpreter/session.h"

namespace zota::testing {

// The shell's answers to the interpreter: the series list's selection and EDIT's windows.
class ListWindows : public ConsoleInterpreterWindows {
 public:
  explicit ListWindows(Session& session) : session_(session) {}
  bool SeriesListSelection(std::vector<int64_t>& rows) override { return ListsSelection(rows); }
  int64_t EditWindows(const EditRequest& request) override { return ListsEditWindows(request, session_); }
  void SessionIdle(const RunOutcome& last) override { failed = last.failed; code = last.code; }
  std::atomic<bool> failed{false};
  std::atomic<int> code{0};

 private:
  Session& session_;
};

inline bool WaitFor(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class SessionLists : public ::testing::Test {
 protected:
  // Programs come from the session's text through INPUT, as in the desktop program; what
  // they print goes to a recorder.
  void SetUp() override {
    {
      const InterpreterThreadScope owner;
      if (TheUnits().Manager == nullptr) SetupUnits();  // the program's own units
      EUnitManager* units = TheUnits().Manager;
      ASSERT_NE(units, nullptr);
      if (units->Lookup("INPUT", 3) == nullptr) {
        units->CreateAlias("INPUT", "KEYBOARD", FALSE);
        units->ResolveAliases();
      }
      output_ = units->Lookup("OUTPUT", 1)->Resolved();
      saved_ = output_->device;
      output_->device = &recorder_;
    }
    InstallInterpreterWindows(&windows_);
    session_.Start();
  }
  void TearDown() override {
    CloseAllDocuments();
    session_.Shutdown();
    InstallInterpreterWindows(nullptr);
    const InterpreterThreadScope owner;
    if (output_ != nullptr) output_->device = saved_;
  }
  class Recorder : public RecordingDevice {
   public:
    int CompatibleWith(ACCESSCODE) override { return 0; }
  };
  Recorder recorder_;
  UNIT* output_ = nullptr;
  UNITDEVICE* saved_ = nullptr;
  void Run(const std::string& text) {
    session_.Run(text, "lists.zpf");
    ASSERT_TRUE(WaitFor([&] { return session_.Pending() == 0; }));
    EXPECT_FALSE(windows_.failed.load()) << "message " << windows_.code.load() << " in\n" << text;
  }
  // A global's snapshot entry, by name.
  SymbolSnapshotEntry Symbol(const std::string& name) {
    std::atomic<bool> got{false};
    SymbolTableSnapshot all;
    session_.SnapshotSymbols([&](SymbolTableSnapshot s) {
      all = std::move(s);
      got.store(true);
    });
    EXPECT_TRUE(WaitFor([&] { return got.load(); }));
    for (const SymbolSnapshotEntry& e : all)
      if (e.name == name) return e;
    return {};
  }
  SeriesSnapshot Series(const std::string& name) {
    std::atomic<bool> got{false};
    SeriesSnapshot out;
    session_.SnapshotSeries(name, [&](SeriesSnapshot s) {
      out = std::move(s);
      got.store(true);
    });
    EXPECT_TRUE(WaitFor([&] { return got.load(); }));
    return out;
  }
  Session session_;
  ListWindows windows_{session_};
};

}  // namespace zota::testing
