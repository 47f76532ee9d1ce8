// The desktop's windows over a real session while a program runs on the interpreter thread:
// graph windows repainting as graphs finish, the series list shown and refreshed while the
// program stores series, and the variable list beside it. Built for the thread checker.
#include <gtest/gtest.h>

#include <QDir>
#include <QMainWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/graph_document.h"
#include "gui/framework/menu_codes.h"
#include "gui/graph_window/graph_window.h"
#include "gui/shell/lists/hash_list_window.h"
#include "gui/shell/lists/series_list_window.h"
#include "gui/views/report/report_window.h"
#include "lists_session_fixture.h"

namespace zota::testing {
namespace {

// Draws a window's content now, as an expose would.
void Repaint(EDocument* doc) {
  if (doc != nullptr && doc->Window() != nullptr) doc->Window()->grab();
}

const WorkspaceSeries* Find(const ZOTASeriesList* list, const std::string& name) {
  for (const WorkspaceSeries& s : list->series)
    if (s.name == name) return &s;
  return nullptr;
}

// An INTEGER's value as the variable list's cell shows it; 0 while the name is not listed.
long VariableValue(const ZOTAHashList* vars, const char* name) {
  for (long r = 0; r < long(vars->rows.size()); ++r)
    if (vars->rows[size_t(r)].name == name) return std::stol("0" + vars->Cell(r, 2));
  return 0;
}

// The value every entry of a series holds, or NaN when the entries differ (a torn copy).
double OneValue(const WorkspaceSeries& s) {
  if (s.values.empty()) return 0;
  for (double v : s.values)
    if (v != s.values.front()) return std::nan("");
  return s.values.front();
}

// The open graph windows in creation order.
std::vector<EGraphWindow*> GraphWindows() {
  std::vector<EGraphWindow*> out;
  for (EDocument* doc = App().documents.FirstDocument(); doc != nullptr; doc = doc->nextDoc)
    if (auto* window = dynamic_cast<EGraphWindow*>(doc)) out.push_back(window);
  return out;
}

class SessionThreads : public SessionLists {
 protected:
  void SetUp() override {
    SessionLists::SetUp();
    InstallGraphWindows(&graphs_);
  }
  void TearDown() override {
    InstallListsDocumentNotices(false);
    SessionLists::TearDown();
    InstallGraphWindows(nullptr);
  }
  DesktopGraphWindows graphs_;
};

// Each graph the loop finishes opens its window on the GUI thread while the windows already
// open replay their graphs: the GUI thread only ever sees finished documents.
TEST_F(SessionThreads, GraphsFinishWhileTheirWindowsRepaint) {
  // Each graph is also saved as a bitmap by the interpreter thread while the GUI thread draws.
  const QTemporaryDir folder;
  Run("ALLOCATE 60\nSET X = T\nGSAVE(FORMAT=PNG) \"" + folder.path().toStdString() + "/g*.png\"\n");
  session_.Run("DO I=1,6\n  SET Y = X*I\n  GRAPH 2\n  # X\n  # Y\nEND\n", "graphs.zpf");
  std::vector<EGraphWindow*> windows;
  int paintsMidRun = 0, step = 0;
  ASSERT_TRUE(WaitFor([&] {
    const bool running = session_.Pending() != 0;
    windows = GraphWindows();
    for (EGraphWindow* w : windows) {
      Repaint(w);
      paintsMidRun += running;
    }
    // The user freezes one and turns another grey meanwhile.
    if (!windows.empty() && step++ % 3 == 0) {
      windows[size_t(step) % windows.size()]->DoToolBar(4);
      windows.back()->DoToolBar(5);
    }
    return !running;
  }, 120));
  EXPECT_FALSE(windows_.failed.load()) << "message " << windows_.code.load();
  ASSERT_EQ(windows.size(), 6u);
  for (size_t k = 0; k < windows.size(); ++k) {
    char title[16];
    std::snprintf(title, sizeof title, "Graph.%02zu", k + 1);
    EXPECT_EQ(windows[k]->GetTitle(), title);
    ASSERT_NE(windows[k]->Graph(), nullptr);
    EXPECT_TRUE(windows[k]->Graph()->ready);
    EXPECT_FALSE(windows[k]->WindowImage().isNull());
  }
  // Windows were drawn while later graphs were still being recorded.
  EXPECT_GT(paintsMidRun, int(windows.size()));
  EXPECT_EQ(QDir(folder.path()).entryList({"g*.png"}).size(), 6);
}

// The list shows copies taken between two instructions: each series whole as one SET left
// it, never partly the next one's; and a data view opened from it keeps the values of the
// copy it was made from while the run goes on.
TEST_F(SessionThreads, ShownSeriesAreTheSnapshotsValues) {
  Run("ALLOCATE 40\nSET A = 0\nSET B = 0\n");
  ZOTASeriesList* list = ZOTASeriesList::Create(&session_);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged && Find(list, "A") != nullptr; }));
  // Passes enough for the list to see several copies however fast a pass is (20000 take
  // about 3 s under the thread checker; 600 once did, before a pass stopped costing a page).
  constexpr int kPasses = 20000;
  session_.Run("DO I=1," + std::to_string(kPasses) + "\n  SET A = I\n  SET B = -I\nEND\n", "store.zpf");
  double lastA = 0;
  int step = 0, copies = 0;
  EReport* view = nullptr;
  double viewed = 0;
  ASSERT_TRUE(WaitFor([&] {
    if (step++ % 4 == 0) list->Refresh();
    Repaint(list);
    const WorkspaceSeries* a = Find(list, "A");
    const WorkspaceSeries* b = Find(list, "B");
    if (a == nullptr || b == nullptr) return false;
    const double va = OneValue(*a), vb = OneValue(*b);
    EXPECT_FALSE(std::isnan(va) || std::isnan(vb)) << "a torn copy";
    EXPECT_GE(va, lastA);
    if (va != lastA) ++copies;
    lastA = va;
    if (view == nullptr && va > 0 && va < kPasses) {
      // Both rows selected: the data view of A and B as this copy holds them.
      list->SelectRows({RowOf(list, "A"), RowOf(list, "B")});
      view = list->ShowSeriesTable();
      viewed = va;
    }
    return session_.Pending() == 0;
  }, 120));
  EXPECT_GT(copies, 1);
  ASSERT_NE(view, nullptr) << "no copy was taken mid-run";
  const long a = RowOf(list, "A") < RowOf(list, "B") ? 1 : 2;
  for (long row = 0; row < 40; ++row) {
    SPRDCELL cell;
    ASSERT_TRUE(view->GetCell(row, a, cell)) << row;
    EXPECT_EQ(cell.value, viewed) << row;
  }
  // The run's end reaches the list at its next refresh. A copy asked for mid-run may still
  // be on its way, taken between the last SET A and SET B; the refresh asked meanwhile
  // follows it.
  list->Refresh();
  ASSERT_TRUE(WaitFor([&] {
    const WorkspaceSeries* a = Find(list, "A");
    const WorkspaceSeries* b = Find(list, "B");
    return a != nullptr && b != nullptr && OneValue(*a) == kPasses && OneValue(*b) == -kPasses;
  }));
}

// The series and variable lists follow a program's stores through the notices: each
// refresh after a command is whole, and the last one finds the program's end.
TEST_F(SessionThreads, ListsRefreshedMidRun) {
  Run("ALLOCATE 1000\n");
  InstallListsDocumentNotices(true);
  // Opened by their menu commands, as the user opens them.
  ASSERT_TRUE(ListsMenuCommand(cmd::kSeriesList, session_) && ListsMenuCommand(cmd::kVariableList, session_));
  ZOTASeriesList* list = ZOTASeriesList::Current();
  ZOTAHashList* vars = nullptr;
  for (EDocument* doc = App().documents.FirstDocument(); doc != nullptr; doc = doc->nextDoc)
    if (auto* hash = dynamic_cast<ZOTAHashList*>(doc)) vars = hash;
  ASSERT_TRUE(list != nullptr && vars != nullptr);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged && !vars->regenerate; }));
  // GROW is made one entry longer than before and released, each time a notice; N counts.
  session_.Run("COMPUTE N = 0\nDO I=1,1000\n  SMPL 1 I\n  SET GROW = T\n  COMPUTE N = I\n"
               "  RELEASE GROW\nEND\nSET GROW = T\nSMPL\n",
               "grow.zpf");
  std::vector<int64_t> ends;  // the ends of GROW the list showed while the program ran
  long lastN = 0;
  auto command = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitFor([&] {
    const bool running = session_.Pending() != 0;
    // A command every 50 ms, as a user's come: a new refresh drops the answer the last one
    // still awaits, so one every wait step could keep every answer out.
    if (std::chrono::steady_clock::now() >= command) {
      App().Broadcast(kSpecialAfterCommand, nullptr);
      command = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    }
    Repaint(list);
    Repaint(vars);
    for (const WorkspaceSeries& s : list->series) {
      EXPECT_EQ(s.values.size(), size_t(std::max<int64_t>(s.last - s.first + 1, 0))) << s.name;
      if (s.name != "GROW" || s.dataFirst == kNoEntry) continue;
      EXPECT_EQ(s.At(s.dataLast), double(s.dataLast));
      if (running && (ends.empty() || ends.back() != s.dataLast)) ends.push_back(s.dataLast);
    }
    // The counter as the variable list shows it only ever goes up.
    const long n = VariableValue(vars, "N");
    EXPECT_GE(n, lastN);
    lastN = n;
    return !running;
  }, 120));
  ASSERT_TRUE(ListsCatchUp(list, vars, "GROW"));
  EXPECT_EQ(list->directory.entries[size_t(list->shown[size_t(RowOf(list, "GROW"))])].count, 1000);
  EXPECT_GT(ends.size(), 1u) << "the list was not refreshed while the program ran";
  // A value's change sends no notice: the variable list shows it at its next rebuild.
  vars->Refresh();
  EXPECT_TRUE(WaitFor([&] { return VariableValue(vars, "N") == 1000; }));
}

}  // namespace
}  // namespace zota::testing
