// The program windows around a run: a scratch window's own unit, a program held by a window
// it opened, the menus as windows come and go, the editor font from the preferences and a
// project's program saved into its project.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>

#include <string>
#include <vector>

#include "base/unit_manager.h"
#include "gui/framework/key_codes.h"
#include "gui/framework/menus.h"
#include "gui/framework/toolbar.h"
#include "gui/shell/projects/project_document.h"
#include "gui/shell/shell_application.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/window_device.h"
#include "gui/shell/zota_text_document.h"
#include "gui_test.h"
#include "instructions/dialogs/preference_keys.h"
#include "wizard_window.h"

namespace zota::testing {
namespace {

using S = QsciScintillaBase;
using Doc = ZOTATextDocument;

class RunStates : public ::testing::Test {
 protected:
  QuietRunner runner;
  void SetUp() override {
    App();
    InstallShellRunner(&runner);
    ProgramRun().interactiveWindows = true;
    ProgramRun().settings = ProgramWindowSettings{};
  }
  void TearDown() override {
    if (ProgramRun().runPending) Doc::RunHasEnded(App(), false);
    CloseAllDocuments();
    InstallShellRunner(nullptr);
    ProgramRun().interactiveWindows = false;
  }
  static Doc* New() {
    auto* d = new Doc(1);
    d->DoNew();
    return d;
  }
  static std::string Text(SciTextDocument* d) { return d->CopyRange(0, d->SelectEOF()); }
  static bool ToolEnabled(Doc* d, int tool) {
    for (QAction* action : d->toolbar->Bar()->actions()) {
      if (action->data().toInt() == tool) return action->isEnabled();
    }
    ADD_FAILURE() << "no tool " << tool;
    return false;
  }
  static std::string ToolText(Doc* d, int tool) {
    for (QAction* action : d->toolbar->Bar()->actions()) {
      if (action->data().toInt() == tool) return action->text().toStdString();
    }
    return {};
  }
};

TEST_F(RunStates, AScratchWindowsUnitWritesIntoItAndNotAfterItCloses) {
  if (TheUnits().Manager == nullptr) SetupUnits();
  Doc* io = New();
  ZOTAScratchDocument* scratch = ZOTAScratchDocument::CreateNew();
  const std::string title = scratch->GetTitle();
  UNIT* unit = TheUnits().Manager->Lookup(title.c_str(), 3);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->device->Type(), kDeviceWindow);
  EXPECT_EQ(unit->device->Info(), static_cast<SciTextDocument*>(scratch));
  EXPECT_STREQ(unit->resourceName, title.c_str());
  EXPECT_EQ(unit->flags & (kAccessWrite | kAccessFixed), kAccessWrite | kAccessFixed);
  unit->device->TextOutput(5, "to the unit\n");
  scratch->ShowOutput(true);
  EXPECT_EQ(Text(scratch), "to the unit\n");
  // The next scratch window has a unit of its own.
  ZOTAScratchDocument* next = ZOTAScratchDocument::CreateNew();
  UNIT* nextUnit = TheUnits().Manager->Lookup(next->GetTitle().c_str(), 3);
  ASSERT_NE(nextUnit, nullptr);
  EXPECT_NE(nextUnit, unit);
  // Closed: the unit stays, its output no longer reaches the window that went.
  scratch->OnClose();
  scratch->DoGoAway();
  EXPECT_EQ(TheUnits().Manager->Lookup(title.c_str(), 3), unit);
  EXPECT_EQ(unit->device->Info(), nullptr);
  unit->device->TextOutput(5, "after\n");
  io->ShowOutput(true);
  next->ShowOutput(true);
  EXPECT_EQ(Text(io), "");
  EXPECT_EQ(Text(next), "");
}

TEST_F(RunStates, AWindowHoldingTheProgramShowsItSuspendedUntilTheRunEnds) {
  Doc* io = New();
  io->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>("DBOX\nNEXT"));
  io->SetInsertionPosition(0);
  ASSERT_TRUE(io->DoKeyActivity(10, kKeyReturn, 0));
  ASSERT_EQ(runner.runs.size(), 1u);
  io->Window()->show();
  QApplication::processEvents();
  ASSERT_TRUE(io->toolbar != nullptr && io->toolbar->Bar() != nullptr);
  // Output written before the program waits shows at once, though the window buffers it.
  WINDOWDEVICE screen(3);
  screen.TextOutput(5, "before\n");
  Doc::SuspendRun();
  EXPECT_NE(Text(io).find("before\n"), std::string::npos);
  EXPECT_EQ(io->readyWait, kSuspended);
  // Stop stays at hand through the wait.
  EXPECT_EQ(ToolText(io, 9), "Stop");
  EXPECT_TRUE(ToolEnabled(io, 9));
  EXPECT_FALSE(ToolEnabled(io, 10));
  EXPECT_FALSE(ToolEnabled(io, 15));
  // The run key is typing while the program waits.
  EXPECT_EQ(io->ProcessHotKey(), 0);
  // A second window deepens the wait; both must go before the run key runs again.
  Doc::SuspendRun();
  Doc::ResumeRun();
  EXPECT_EQ(ProgramRun().suspendedLevel, 1);
  Doc::ResumeRun();
  EXPECT_EQ(ProgramRun().suspendedLevel, 0);
  EXPECT_EQ(io->readyWait, kSuspended);
  Doc::RunHasEnded(App(), false);
  EXPECT_EQ(io->readyWait, kReady);
  EXPECT_EQ(ToolText(io, 9), "Run");
  EXPECT_TRUE(ToolEnabled(io, 9));
  // A run stopped while a window still held it leaves the run key working.
  io->SetInsertionPosition(0);
  ASSERT_EQ(io->ProcessHotKey(), 1);
  Doc::SuspendRun();
  Doc::RunHasEnded(App(), true);
  EXPECT_EQ(ProgramRun().suspendedLevel, 0);
  io->SetInsertionPosition(0);
  EXPECT_EQ(io->ProcessHotKey(), 1);
  Doc::RunHasEnded(App(), false);
  // A scratch window's run held by a window: the input window shows it, and is ready after.
  ZOTAScratchDocument* scratch = ZOTAScratchDocument::CreateNew();
  scratch->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>("QUERY"));
  scratch->SetInsertionPosition(0);
  ASSERT_EQ(scratch->ProcessHotKey(), 1);
  Doc::SuspendRun();
  EXPECT_EQ(io->readyWait, kSuspended);
  Doc::ResumeRun();
  Doc::RunHasEnded(App(), false);
  EXPECT_EQ(io->readyWait, kReady);
  EXPECT_TRUE(ToolEnabled(io, 9));
  EXPECT_EQ(runner.runs.size(), 4u);
}

TEST_F(RunStates, TheMenusFollowWhetherAnyWindowIsOpen) {
  EMenu& menus = App().menus;
  auto enabled = [&menus](int command) {
    QAction* item = menus.Item(command);
    return item != nullptr && item->isEnabled();
  };
  // The bar is every test's: it is left as it was found.
  std::vector<std::pair<QAction*, bool>> before;
  for (const MENUITEMROW& row : kMenuItems) {
    if (QAction* item = row.command != 0 ? menus.Item(row.command) : nullptr) before.emplace_back(item, item->isEnabled());
  }
  ProgramRun().current = New();
  AdjustShellDocMenus(menus, false);
  EXPECT_EQ(ProgramRun().current, nullptr);
  for (int command : {cmd::kSave, cmd::kSaveAs, cmd::kClose, cmd::kPrint, cmd::kFind, cmd::kCalendar,
                      cmd::kStatsWizard, cmd::kCorrsWizard, cmd::kMonteCarloWizard}) {
    EXPECT_FALSE(enabled(command)) << command;
  }
  for (int command : {cmd::kNew, cmd::kOpen, cmd::kNewProject, cmd::kPreferences, cmd::kFredBrowser}) {
    EXPECT_TRUE(enabled(command)) << command;
  }
  AdjustShellDocMenus(menus, true);
  for (int command : {cmd::kFind, cmd::kSave, cmd::kClose, cmd::kCalendar, cmd::kStatsWizard, cmd::kCorrsWizard,
                      cmd::kTileColumns}) {
    EXPECT_TRUE(enabled(command)) << command;
  }
  for (auto& [item, on] : before) item->setEnabled(on);
}

TEST_F(RunStates, AcceptedPreferencesGiveOpenWindowsTheEditorFont) {
  ShellSettings& settings = TheShellSettings();
  const ShellSettings kept = settings;
  const SciTextDocument::EditorFont font = SciTextDocument::Font();
  Doc* open = New();
  settings.editFace = "Liberation Mono";
  settings.editSize = 15;
  Doc::PreferencesApplied(App());
  char used[128] = {};
  open->EditorWait(S::SCI_STYLEGETFONT, 0, static_cast<void*>(used));
  EXPECT_STREQ(used, "Liberation Mono");
  EXPECT_EQ(open->EditorWait(S::SCI_STYLEGETSIZE, 0), 15);
  Doc* later = New();
  EXPECT_EQ(later->EditorWait(S::SCI_STYLEGETSIZE, S::STYLE_DEFAULT), 15);
  settings = kept;
  SciTextDocument::Font() = font;
}

TEST_F(RunStates, AProjectsProgramSavesIntoItsProject) {
  auto* project = new ZOTAProjectDocument();
  void* contents = nullptr;
  uint64_t count = 0;
  const std::string form = "X = 1\n";
  ZOTAProject::MemberImportData(FILEFTYPE(3), form.data(), long(form.size()), contents, count);
  project->AddMember(FILEFTYPE(3), "model.zpf", "", contents, TRUE, 0, "");
  project->RebuildRows();
  project->SetModifiedFlag(FALSE);
  EDocument* shown = project->ViewDocument(0);
  auto* window = dynamic_cast<Doc*>(shown);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->windowKind, 4);
  window->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>("X = 2\n"));
  ASSERT_TRUE(window->HasBeenModified());
  EXPECT_TRUE(window->DoSave());
  EXPECT_FALSE(window->HasBeenModified());
  EXPECT_TRUE(project->HasBeenModified());
  EXPECT_FALSE(project->members[0].provisional);
  EXPECT_EQ(ZOTAProject::MemberFileForm(project->members[0]), "X = 2\n");
  EXPECT_TRUE(TakeAlerts().isEmpty());
  project->SetModifiedFlag(FALSE);
}

}  // namespace
}  // namespace zota::testing
