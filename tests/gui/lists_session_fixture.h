// A real session behind the workspace lists: programs run through it, snapshots read back,
// and the shell's answers to the interpreter (the series list's selection, EDIT's windows).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gui/framework/gui_application.h"
#include "gui/shell/lists/hash_list_window.h"
#include "gui/shell/lists/list_commands.h"
#include "gui/shell/lists/series_list_window.h"
#include "gui_test.h"
#include "session_output.h"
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

// A series' row in the list as shown, or -1.
inline long RowOf(const ZOTASeriesList* list, const char* name) {
  for (long r = 0; r < long(list->shown.size()); ++r)
    if (std::strcmp(list->directory.entries[size_t(list->shown[size_t(r)])].name, name) == 0) return r;
  return -1;
}

class SessionLists : public ::testing::Test {
 protected:
  // Programs come from the session's text through INPUT, as in the desktop program; what
  // they print goes to a recorder.
  void SetUp() override {
    output_.Attach();
    InstallInterpreterWindows(&windows_);
    session_.Start();
  }
  void TearDown() override {
    CloseAllDocuments();
    session_.Shutdown();
    InstallInterpreterWindows(nullptr);
    output_.Detach();
  }
  RecordedOutput output_;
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
  // After a run the notices still on their way mark the lists again: commands every 100 ms,
  // as a user gives them (one each wait step would queue a copy per step faster than a slow
  // build answers), until both lists are current and list the named series.
  bool ListsCatchUp(ZOTASeriesList* list, ZOTAHashList* vars, const char* name) {
    list->workspaceChanged = true;
    int step = 0;
    return WaitFor([&] {
      if (step++ % 20 == 0) App().Broadcast(kSpecialAfterCommand, nullptr);
      // A copy asked for before the run ended may still be on its way behind the one shown.
      return !list->workspaceChanged && !list->RefreshOutstanding() && !vars->regenerate &&
             !vars->RefreshOutstanding() && RowOf(list, name) >= 0;
    }, 120);
  }
  Session session_;
  ListWindows windows_{session_};
};

}  // namespace zota::testing
