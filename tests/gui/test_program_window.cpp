// Program windows over a fake interpreter: the designations and their title tags, the run
// key's lines, the run's output as one "Output" step, the mode key, colour blending and the
// input and output placements.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMainWindow>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/file_folders.h"
#include "base/file_lookup.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/key_codes.h"
#include "gui/framework/menus.h"
#include "gui/framework/toolbar.h"
#include "instructions/dialogs/preference_keys.h"
#include "gui/shell/io_placement.h"
#include "gui/shell/preferences_dialog.h"
#include "gui/shell/shell_commands.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/text_commands.h"
#include "gui/shell/window_device.h"
#include "gui/shell/zota_text_document.h"
#include "gui_test.h"
#include "language/code/interpreter_state.h"

namespace zota::testing {
namespace {

using S = QsciScintillaBase;
using Doc = ZOTATextDocument;

// Records what the windows queue; busy as the test says.
struct FakeRunner : ShellRunner {
  std::vector<std::string> runs;
  int stops = 0, resets = 0;
  bool busy = false;
  void Run(std::string text, std::string) override { runs.push_back(std::move(text)); }
  void Stop() override { ++stops; }
  void Reinitialize() override { ++resets; }
  bool Busy() override { return busy; }
};

class ProgramWindows : public ::testing::Test {
 protected:
  FakeRunner runner;
  std::vector<Doc*> open;
  void SetUp() override {
    App();
    InstallShellRunner(&runner);
    ProgramRun().interactiveWindows = true;
    ProgramRun().settings = ProgramWindowSettings{};
  }
  void TearDown() override {
    for (Doc* d : open) d->DoGoAway();
    InstallShellRunner(nullptr);
    ProgramRun().interactiveWindows = false;
    EXPECT_EQ(ProgramRun().input, nullptr);
    EXPECT_EQ(ProgramRun().output, nullptr);
  }
  Doc* New(Doc* made = nullptr) {
    Doc* d = made != nullptr ? made : new Doc(1);
    d->DoNew();
    open.push_back(d);
    return d;
  }
  void Close(Doc* d) {
    d->OnClose();
    d->DoGoAway();
    open.erase(std::find(open.begin(), open.end(), d));
  }
  static void SetText(Doc* d, const char* text) {
    d->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>(text));
    d->EditorWait(S::SCI_EMPTYUNDOBUFFER);
  }
  static std::string Text(Doc* d) { return d->CopyRange(0, d->SelectEOF()); }
  // The window in front with its editor focused; false where the platform gives no focus.
  static bool Focus(Doc* d) {
    d->DoActivate();
    d->Window()->show();
    QApplication::setActiveWindow(d->Window());
    d->Editor()->setFocus();
    QApplication::processEvents();
    return QApplication::focusWidget() == d->Editor();
  }
  static std::string Tag(Doc* d) { return d->GetRoleMarker(); }
  static bool Return(Doc* d) { return d->DoKeyActivity(10, kKeyReturn, 0) != FALSE; }
  // Return, and the end of the run it started.
  static bool RunLine(Doc* d) {
    const bool taken = Return(d);
    if (ProgramRun().runPending) Doc::RunHasEnded(App(), false);
    return taken;
  }
};

TEST_F(ProgramWindows, DesignationsFollowOpeningClosingAndTheSwitches) {
  Doc* first = New();
  EXPECT_EQ(Tag(first), "io");
  EXPECT_NE(first->GetDisplayTitle().find("{io}"), std::string::npos);
  Doc* second = New();
  EXPECT_EQ(Tag(second), "");
  // Output to the second window: the first keeps the input.
  ProgramRun().current = second;
  Doc::SwitchOutput();
  EXPECT_EQ(Tag(first), "i");
  EXPECT_EQ(Tag(second), "o");
  // Closing the output window gives the input window both roles again.
  Close(second);
  EXPECT_EQ(Tag(first), "io");
  // An output window alone: the next window opened becomes the input, tagged "i".
  Doc* third = New();
  ProgramRun().current = third;
  Doc::SwitchOutput();
  ProgramRun().current = third;
  first->TakeOffline();
  EXPECT_EQ(Tag(first), "");
  EXPECT_EQ(Tag(third), "o");
  Doc* fourth = New();
  EXPECT_EQ(Tag(fourth), "i");
  // UseForInput on the input window changes nothing; on another it moves.
  ProgramRun().current = fourth;
  Doc::SwitchInput();
  EXPECT_EQ(ProgramRun().input, fourth);
  ProgramRun().current = first;
  Doc::SwitchInput();
  EXPECT_EQ(Tag(first), "i");
  EXPECT_EQ(Tag(fourth), "");
  // Closing the output window hands the role to the input window; closing the window that
  // is both leaves neither, and the next window takes both.
  Close(fourth);
  Close(third);
  EXPECT_EQ(Tag(first), "io");
  EXPECT_EQ(runner.resets, 0);
  Close(first);
  EXPECT_EQ(ProgramRun().output, nullptr);
  EXPECT_EQ(runner.resets, 1);  // a closed input window starts the interpreter afresh
  Doc* fifth = New();
  EXPECT_EQ(Tag(fifth), "io");
}

TEST_F(ProgramWindows, SplittingMakesAnOutputWindowBelowTheInput) {
  Doc* only = New();
  ProgramRun().current = only;
  SplitIOWindows(true);
  ASSERT_NE(ProgramRun().output, only);
  open.push_back(ProgramRun().output);
  EXPECT_EQ(Tag(only), "i");
  EXPECT_EQ(Tag(ProgramRun().output), "o");
  // Side by side: the same two windows, no third.
  Doc* output = ProgramRun().output;
  SplitIOWindows(false);
  EXPECT_EQ(ProgramRun().output, output);
  EXPECT_FALSE(SplitStacked());
  const QRect zone = EDocumentManager::WorkZone();
  if (!only->Frame().isEmpty() && !zone.isEmpty()) {
    EXPECT_EQ(only->Frame().width(), PlacementFrame(0, false, zone.width(), zone.height()).width());
  }
  SplitStacked() = true;
}

TEST_F(ProgramWindows, TheRunKeyHandsOverWholeLines) {
  Doc* d = New();
  struct Case {
    const char* name;
    long from, to;  // selection, in "L1\nL2\nL3\nL4\nL5" offsets
    const char* run;
  } cases[] = {
      {"caret line", 4, 4, "L2\n"},
      {"mid line 2 to the start of line 5", 4, 12, "L2\nL3\nL4\n"},
      {"inside one line", 3, 4, "L2\n"},
  };
  for (const Case& c : cases) {
    SetText(d, "L1\nL2\nL3\nL4\nL5");
    runner.runs.clear();
    d->SetSelection(c.from, c.to);
    EXPECT_TRUE(RunLine(d)) << c.name;
    ASSERT_EQ(runner.runs.size(), 1u) << c.name;
    EXPECT_EQ(runner.runs[0], c.run) << c.name;
    EXPECT_EQ(Text(d), "L1\nL2\nL3\nL4\nL5") << c.name;
  }
  // A line longer than any buffer runs whole.
  const std::string longLine = "DISPLAY \"" + std::string(700, 'X') + "\"";
  SetText(d, longLine.c_str());
  runner.runs.clear();
  d->SetInsertionPosition(0);
  RunLine(d);
  ASSERT_EQ(runner.runs.size(), 1u);
  EXPECT_EQ(runner.runs[0], longLine + "\n");
  // The caret line's run moves the caret to the next line; the last line gets one first.
  SetText(d, "A\nB");
  d->SetInsertionPosition(3);
  RunLine(d);
  EXPECT_EQ(Text(d), "A\nB\n");
  EXPECT_EQ(d->GetInsertionPosition(), 4);
  // While the interpreter works, Return beeps and queues nothing; so until its end is seen.
  runner.runs.clear();
  runner.busy = true;
  EXPECT_TRUE(Return(d));
  EXPECT_TRUE(runner.runs.empty());
  runner.busy = false;
  ProgramRun().runPending = true;
  EXPECT_TRUE(Return(d));
  EXPECT_TRUE(runner.runs.empty());
  Doc::RunHasEnded(App(), false);
  runner.busy = true;
  // Stop (tool 9) while busy asks the interpreter to stop, whatever line it is on.
  d->DoToolBar(9);
  EXPECT_EQ(runner.stops, 1);
  runner.busy = false;
  // Suspended: Return is typing.
  ProgramRun().suspendedLevel = 1;
  EXPECT_FALSE(Return(d));
  ProgramRun().suspendedLevel = 0;
  // Local mode: Return types; Ctrl+L toggles the mode and changes no text.
  const std::string before = Text(d);
  EXPECT_TRUE(d->DoKeyActivity(10, 12, kModCommand));
  EXPECT_FALSE(d->runMode);
  EXPECT_EQ(d->inputMode, 1);
  EXPECT_FALSE(Return(d));
  EXPECT_TRUE(runner.runs.empty());
  EXPECT_EQ(Text(d), before);
  // With a selection it asks first: No keeps the text (the key is taken), Yes types.
  // Without an answer the box's default, No, is taken.
  d->SetSelection(0, 1);
  answers.clear();
  EXPECT_TRUE(Return(d));
  answers = {0};
  EXPECT_TRUE(Return(d));
  answers = {1};
  EXPECT_FALSE(Return(d));
  const QStringList asked = TakeAlerts();
  ASSERT_EQ(asked.size(), 3);
  EXPECT_TRUE(asked[0].startsWith("Note: window is in local mode."));
  EXPECT_TRUE(runner.runs.empty());
  d->DoKeyActivity(10, 12, kModCommand);
  EXPECT_TRUE(d->runMode);
  // A window that is neither input nor scratch does not run.
  Doc* other = New();
  SetText(other, "X");
  EXPECT_FALSE(Return(other));
  EXPECT_TRUE(runner.runs.empty());
}

TEST_F(ProgramWindows, KeysToTheFocusedEditorRunToggleAndStop) {
  Doc* d = New();
  SetText(d, "DISPLAY 1\nX");
  if (!Focus(d)) GTEST_SKIP() << "no focus on this platform";
  d->SetInsertionPosition(2);
  // Ctrl+L: local mode, nothing cut, the caret kept; again: run mode.
  QTest::keyClick(d->Editor(), Qt::Key_L, Qt::ControlModifier);
  EXPECT_FALSE(d->runMode);
  EXPECT_EQ(Text(d), "DISPLAY 1\nX");
  EXPECT_EQ(d->GetInsertionPosition(), 2);
  QTest::keyClick(d->Editor(), Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(d->runMode);
  // Return runs the caret line and types nothing; the Run tool shows Stop until the end.
  auto face = [&] {
    if (d->toolbar == nullptr || d->toolbar->Bar() == nullptr) return QString();
    for (QAction* action : d->toolbar->Bar()->actions()) {
      if (action->data().toInt() == 9) return action->text();
    }
    return QString();
  };
  QTest::keyClick(d->Editor(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(face(), "Stop");
  Doc::RunHasEnded(App(), false);
  QApplication::processEvents();
  EXPECT_EQ(face(), "Run");
  EXPECT_EQ(runner.runs, std::vector<std::string>{"DISPLAY 1\n"});
  EXPECT_EQ(Text(d), "DISPLAY 1\nX");
  EXPECT_EQ(d->GetInsertionPosition(), 10);
  // Escape while the interpreter works stops it.
  runner.busy = true;
  QTest::keyClick(d->Editor(), Qt::Key_Escape);
  EXPECT_EQ(runner.stops, 1);
  runner.busy = false;
}

TEST_F(ProgramWindows, ARunsOutputIsOneUndoStepAndARunWithoutOutputNone) {
  Doc* d = New();
  SetText(d, "DISPLAY 1");
  d->SetInsertionPosition(0);
  Return(d);
  ASSERT_EQ(ProgramRun().target, d);
  WINDOWDEVICE screen(3);
  screen.TextOutput(5, "1\n");
  Doc::RunHasEnded(App(), false);
  EXPECT_EQ(Text(d), "DISPLAY 1\n1\n");
  EXPECT_EQ(d->readyWait, kReady);
  std::string step;
  ASSERT_TRUE(d->GetUndoCode(step));
  EXPECT_EQ(step, "Output");
  d->DoUndo();
  EXPECT_EQ(Text(d), "DISPLAY 1\n");
  // Nothing written: no step of its own (the undo history ends at the line end appended).
  SetText(d, "X = 1");
  d->SetInsertionPosition(0);
  RunLine(d);
  EXPECT_FALSE(d->GetUndoCode(step) && step == "Output");
  // Output after the window is gone reaches nothing.
  EXPECT_EQ(WINDOWDEVICE::RunTarget(), nullptr);
  screen.TextOutput(5, "lost\n");
  EXPECT_EQ(Text(d).find("lost"), std::string::npos);
}

TEST_F(ProgramWindows, AScratchWindowRunsIntoItselfUnderTheRunLine) {
  Doc* io = New();
  auto* scratch = static_cast<ZOTAScratchDocument*>(New(new ZOTAScratchDocument));
  EXPECT_EQ(Tag(scratch), "");
  EXPECT_EQ(scratch->GetTitle().rfind("scratch.", 0), 0u);
  SetText(scratch, "DISPLAY 2\nREST");
  scratch->SetInsertionPosition(0);
  EXPECT_TRUE(Return(scratch));
  EXPECT_EQ(ProgramRun().target, scratch);
  WINDOWDEVICE screen(3);
  screen.TextOutput(5, "2\n");
  Doc::RunHasEnded(App(), false);
  EXPECT_EQ(Text(scratch), "DISPLAY 2\n2\nREST");
  EXPECT_EQ(Text(io), "");
  // Scratch windows share the untitled windows' numbering.
  auto* next = static_cast<ZOTAScratchDocument*>(New(new ZOTAScratchDocument));
  const int a = std::stoi(scratch->GetTitle().substr(8)), b = std::stoi(next->GetTitle().substr(8));
  EXPECT_EQ(b, a + 1);
  // Closing it while its run goes on hands the rest of the output to the output window.
  SetText(scratch, "DISPLAY 3");
  scratch->SetInsertionPosition(0);
  Return(scratch);
  Close(scratch);
  EXPECT_EQ(ProgramRun().target, io);
  screen.TextOutput(5, "3\n");
  Doc::RunHasEnded(App(), false);
  EXPECT_EQ(Text(io), "3\n");
}

// Typing at the caret, as the keys do.
void Type(Doc* d, const char* text) {
  d->EditorWait(S::SCI_ADDTEXT, std::strlen(text), const_cast<char*>(text));
}

TEST_F(ProgramWindows, ALineReturnedDuringARunRunsAfterItUnderItsOutput) {
  ProgramRun().settings.colorizeIn = 1;
  Doc* d = New();
  WINDOWDEVICE screen(3);
  SetText(d, "A");
  d->SetInsertionPosition(0);
  ASSERT_TRUE(Return(d));
  runner.busy = true;
  // Typed and Returned while A runs: B waits, read as it was, the caret under it.
  Type(d, "B");
  EXPECT_TRUE(Return(d));
  EXPECT_EQ(runner.runs, std::vector<std::string>{"A\n"});
  EXPECT_EQ(Text(d), "A\nB\n");
  // One waits at a time: C is refused and keeps its text, no line end typed.
  Type(d, "C");
  EXPECT_TRUE(Return(d));
  EXPECT_EQ(Text(d), "A\nB\nC");
  // A's output goes under A, above the waiting line and the one being typed.
  screen.TextOutput(5, "out A\n");
  d->ShowOutput(false);
  EXPECT_EQ(Text(d), "A\nout A\nB\nC");
  EXPECT_EQ(d->GetInsertionPosition(), long(Text(d).size()));
  runner.busy = false;
  Doc::RunHasEnded(App(), false);
  // A's lines are output, the waiting line is not.
  EXPECT_EQ(d->GetLineState(2), 1);
  EXPECT_EQ(d->GetLineState(8), 0);
  // B runs now; its output under it.
  ASSERT_EQ(runner.runs, (std::vector<std::string>{"A\n", "B\n"}));
  EXPECT_TRUE(ProgramRun().runPending);
  screen.TextOutput(5, "out B\n");
  Doc::RunHasEnded(App(), false);
  EXPECT_EQ(Text(d), "A\nout A\nB\nout B\nC");
  EXPECT_EQ(d->readyWait, kReady);
  EXPECT_FALSE(ProgramRun().runPending);

  // A run that fails or is stopped drops the line waiting after it; its text stays.
  SetText(d, "E\nW");
  d->SetInsertionPosition(0);
  Return(d);
  EXPECT_TRUE(Return(d));
  EXPECT_EQ(Text(d), "E\nW\n");
  Doc::RunHasEnded(App(), true);
  EXPECT_EQ(runner.runs.back(), "E\n");
  EXPECT_FALSE(ProgramRun().runPending);
  EXPECT_EQ(Text(d), "E\nW\n");
  // Nothing waits behind a selection being run, nor when the window waiting goes.
  SetText(d, "S1\nS2\nT");
  d->SetSelection(0, 5);
  Return(d);
  d->SetInsertionPosition(6);
  EXPECT_TRUE(Return(d));
  EXPECT_EQ(Text(d), "S1\nS2\nT");
  Doc::RunHasEnded(App(), false);
  EXPECT_EQ(runner.runs.back(), "S1\nS2\n");
  Doc* other = New();
  ProgramRun().current = other;
  Doc::SwitchInput();
  SetText(other, "R\nQ");
  other->SetInsertionPosition(0);
  Return(other);
  Return(other);
  Close(other);
  Doc::RunHasEnded(App(), false);
  EXPECT_EQ(runner.runs.back(), "R\n");
  EXPECT_FALSE(ProgramRun().runPending);
}

TEST_F(ProgramWindows, OutputKeepsToItsPlaceWhereverTheUserTypes) {
  WINDOWDEVICE screen(3);
  // Output without its line end, then typing where it ended: the typed text goes to a line
  // of its own when the run ends.
  Doc* d = New();
  d->SetBufferText(false);
  SetText(d, "A");
  d->SetInsertionPosition(0);
  Return(d);
  screen.TextOutput(5, "par");
  Type(d, "typed");
  screen.TextOutput(5, "tial");
  EXPECT_EQ(Text(d), "A\npartialtyped");
  Doc::RunHasEnded(App(), false);
  EXPECT_EQ(Text(d), "A\npartial\ntyped");
  EXPECT_EQ(d->GetInsertionPosition(), long(Text(d).size()));
  // An output window of its own: its output goes at its end though the user put the caret
  // elsewhere and typed there.
  Doc* out = New();
  out->SetBufferText(false);
  ProgramRun().current = out;
  Doc::SwitchOutput();
  SetText(out, "old\n");
  SetText(d, "B");
  d->SetInsertionPosition(0);
  Return(d);
  out->SetInsertionPosition(0);
  Type(out, "x");
  screen.TextOutput(5, "1\n");
  EXPECT_EQ(Text(out), "xold\n1\n");
  EXPECT_EQ(out->GetInsertionPosition(), 1);
  Doc::RunHasEnded(App(), false);
  EXPECT_EQ(Text(d), "B\n");
}

TEST_F(ProgramWindows, AUnitWindowTakesItsUnitsOutputAndClosesOnCommand) {
  Doc* io = New();
  WINDOWDEVICE* device = WindowUnitOpen("LOG", "results.txt");
  auto* window = static_cast<Doc*>(static_cast<SciTextDocument*>(device->Info()));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowKind, 3);
  EXPECT_EQ(window->GetTitle(), "results.txt");
  EXPECT_EQ(Tag(window), "");
  device->TextOutput(5, "logged\n");
  window->ShowOutput(true);
  EXPECT_EQ(Text(window), "logged\n");
  EXPECT_EQ(Text(io), "");
  // 1025 closes unit windows and no others; the device then writes nowhere.
  App().Broadcast(kSpecialWindowCommand2, nullptr);
  EXPECT_EQ(device->Info(), nullptr);
  EXPECT_EQ(ProgramRun().input, io);
  device->TextOutput(5, "dropped\n");
  delete device;
}

TEST_F(ProgramWindows, OpenOffersTheProgramTypesAndACancelLeavesNoWindow) {
  Doc* io = New();
  std::vector<int> offered;
  SetFileDialogRunner([&](const FILEDIALOGREQUEST& request) {
    for (const FILEDIALOGROW& row : request.rows) offered.push_back(int(row.type));
    return FILEDIALOGANSWER{false, {}, 0};
  });
  const EDocument* before = App().documents.FirstDocument();
  io->DoToolBar(1);
  SetFileDialogRunner(nullptr);
  // Every type a window opens: projects, data files and graphs among the texts.
  EXPECT_EQ(offered, (std::vector<int>{kFileTypeProgram, kFileTypeProject, kFileTypeProcedure, kFileTypeOldProgram,
                                       kFileTypeOutput, kFileTypePlainText, kFileTypeZOT, kFileTypeGraphLegacy,
                                       kFileTypeGraph, kFileTypeReport}));
  int count = 0;
  for (EDocument* d = App().documents.FirstDocument(); d != nullptr; d = d->nextDoc) ++count;
  EXPECT_EQ(count, 1);
  EXPECT_EQ(App().documents.FirstDocument(), before);
}

TEST_F(ProgramWindows, EditingCommandsWorkAsTheirTextFormsInOneUndoStep) {
  ShellSettings& s = TheShellSettings();
  const ShellSettings saved = s;
  s.indenting = 4;
  s.commentWidth = 20;
  const std::string plain = "DO I=1,2\nX = ABC\nEND DO\n";
  const std::string comments = "* one two three four five six seven\n";
  struct Case {
    int command;
    std::string text, after;
  };
  const Case cases[] = {
      {shell_cmd::kConvertCase, plain, LowerCasedLines(plain)},
      {shell_cmd::kFormatComments, comments, FormattedComments(comments, 20)},
      {shell_cmd::kCommentLines, plain, CommentedLines(plain)},
      {shell_cmd::kUncommentLines, CommentedLines(plain), plain},
      {shell_cmd::kIndentLines, plain, IndentedLines(plain, 4)},
      {shell_cmd::kUnindentLines, IndentedLines(plain, 4), plain},
      {shell_cmd::kPrettify, plain, PrettifiedLines(plain, 4)},
  };
  Doc* d = New();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_NE(c.after, c.text);
    SetText(d, c.text.c_str());
    d->SetSelection(0, d->SelectEOF());
    EXPECT_TRUE(d->DoMenuCommand(c.command));
    EXPECT_EQ(Text(d), c.after);
    std::string step;
    ASSERT_TRUE(d->GetUndoOperation(step));
    EXPECT_FALSE(step.empty());
    EXPECT_TRUE(d->DoUndo());
    EXPECT_EQ(Text(d), c.text);
    EXPECT_FALSE(d->GetUndoOperation(step));
  }
  s = saved;
  EXPECT_FALSE(d->DoMenuCommand(cmd::kAbout));
}

// The function tool asks the application for the Insert Function command, which opens the
// picker.
TEST_F(ProgramWindows, TheFunctionToolIsTheInsertFunctionCommand) {
  Doc* d = New();
  std::vector<int> seen;
  App().commandSeen = [&](int command) { seen.push_back(command); };
  EXPECT_TRUE(d->DoToolBar(16));
  App().commandSeen = nullptr;
  EXPECT_EQ(seen, (std::vector<int>{shell_cmd::kInsertFunction}));
}

TEST_F(ProgramWindows, MenuKeysReachTheirCommandsFromTheFocusedEditor) {
  Doc* d = New();
  SetText(d, "a\nb\n");
  if (!Focus(d)) GTEST_SKIP() << "no focus on this platform";
  std::vector<int> seen;
  App().commandSeen = [&](int command) {
    seen.push_back(command);
    d->DoMenuCommand(command);
  };
  d->SetSelection(0, 3);
  d->AdjustSpecialMenus();
  QTest::keyClick(d->Editor(), Qt::Key_Slash, Qt::ControlModifier);
  App().commandSeen = nullptr;
  EXPECT_EQ(Text(d), "*a\n*b\n");
  EXPECT_EQ(seen, (std::vector<int>{shell_cmd::kCommentLines}));
}

// The interpreter's side of the Preferences dialog as the session's queue serves it: each
// read or change waits in queued until a test runs it.
PreferencesInterpreter Queued(std::vector<std::function<void()>>& queued) {
  return {[&queued](std::function<void(InterpreterPreferences)> deliver) {
            queued.push_back([deliver] { deliver(ReadInterpreterPreferences()); });
          },
          [&queued](InterpreterPreferences chosen, bool permanent) {
            queued.push_back([chosen, permanent] { ApplyInterpreterPreferences(chosen, permanent); });
          }};
}

// During a run the windows take the accepted settings at once; what the interpreter reads
// changes only when its thread serves the queued job.
TEST_F(ProgramWindows, PreferencesReachTheInterpreterOnlyThroughItsQueue) {
  Doc* d = New();
  runner.busy = true;
  const ShellSettings savedSettings = TheShellSettings();
  const std::string library = ProcedureLibrary, folder = Folders().DefaultPath;
  std::vector<std::function<void()>> queued;
  {
    PreferencesClass dialog([] { Doc::PreferencesApplied(App()); }, Queued(queued));
    dialog.Prepare();
    dialog.SetText(33, "/tmp/queued.zpc");  // the procedure library
    dialog.SetText(27, "/");                // the default folder
    dialog.ButtonSet(22, TRUE);             // colours in the input window
    testing::answers = {0};                 // not permanent
    dialog.ItemAction(1);
    ASSERT_TRUE(dialog.Stopped());
  }
  TakeAlerts();
  EXPECT_EQ(ProgramRun().settings.colorizeIn, 1);
  EXPECT_TRUE(d->NeedsColorize());
  EXPECT_EQ(ProcedureLibrary, library);
  EXPECT_EQ(std::string(Folders().DefaultPath), folder);
  ASSERT_EQ(queued.size(), 1u);
  queued[0]();
  EXPECT_EQ(ProcedureLibrary, "/tmp/queued.zpc");
  EXPECT_EQ(std::string(Folders().DefaultPath), "/");
  ProcedureLibrary = library;
  std::snprintf(Folders().DefaultPath, sizeof Folders().DefaultPath, "%s", folder.c_str());
  TheShellSettings() = savedSettings;
  runner.busy = false;
}

// The dialog shows the interpreter's settings as its thread copied them when it served the
// request, and opens only then: a running program never writes what the dialog reads.
TEST_F(ProgramWindows, PreferencesOpenWithTheInterpreterThreadsCopy) {
  const std::string library = ProcedureLibrary;
  std::vector<std::function<void()>> queued;
  SetPreferences({}, Queued(queued));
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ASSERT_EQ(queued.size(), 1u);
  ProcedureLibrary = "/tmp/when-served.zpc";
  std::thread interpreter(queued[0]);
  interpreter.join();
  ProcedureLibrary = library;  // changed again after the copy: the dialog must not see it
  QString shown;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    if (auto* field = qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, item::PreferDialog::kProc)))
      shown = field->text();
    if (auto* cancel = qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, item::PreferDialog::kCancelButton))) cancel->click();
  });
  QApplication::processEvents();
  EXPECT_EQ(shown, "/tmp/when-served.zpc");
  EXPECT_EQ(ProcedureLibrary, library);
}

TEST_F(ProgramWindows, TheFrontWindowEnablesItsCommands) {
  Doc* d = New();
  SetText(d, "abc");
  EMenu& menus = App().menus;
  // An item without a title is hidden, and a hidden action answers disabled: these are
  // read through a copy of the state the command sets.
  auto enabled = [&](int command) {
    QAction* item = menus.Item(command);
    if (item == nullptr) return false;
    const bool visible = item->isVisible();
    item->setVisible(true);
    const bool on = item->isEnabled();
    item->setVisible(visible);
    return on;
  };
  d->SetSelection(0, 0);
  d->AdjustSpecialMenus();
  EXPECT_FALSE(enabled(shell_cmd::kFirstLineEdit));
  EXPECT_FALSE(enabled(shell_cmd::kShowLastRunLine));
  EXPECT_TRUE(enabled(shell_cmd::kUseForInput));
  d->SetSelection(0, 2);
  ProgramRun().lastRunFailed = true;
  d->AdjustSpecialMenus();
  EXPECT_TRUE(enabled(shell_cmd::kFirstLineEdit));
  EXPECT_TRUE(enabled(shell_cmd::kShowLastRunLine));
  ProgramRun().lastRunFailed = false;
}

// Edit's items as a mouse user finds them: Copy and Cut with a selection, Paste with text on
// the clipboard, Select All with text in the window.
TEST_F(ProgramWindows, EditItemsFollowTheSelectionAndTheClipboard) {
  Doc* d = New();
  SetText(d, "abc");
  Focus(d);
  ASSERT_EQ(App().documents.FrontDocument(), d);
  auto enabled = [&](int command) {
    QAction* item = App().menus.Item(command);
    return item != nullptr && item->isEnabled();
  };
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  d->SetSelection(1, 1);
  App().ValidateEditItems(true);
  EXPECT_FALSE(enabled(cmd::kCopy));
  EXPECT_FALSE(enabled(cmd::kCut));
  EXPECT_TRUE(enabled(cmd::kPaste));
  EXPECT_TRUE(enabled(cmd::kSelectAll));
  d->SetSelection(0, 2);
  App().ValidateEditItems(true);
  for (int command : {cmd::kCopy, cmd::kCut, cmd::kClear, cmd::kPaste}) EXPECT_TRUE(enabled(command)) << command;
  // A read-only window copies and takes nothing.
  d->SetReadOnlyFlag(TRUE);
  App().ValidateEditItems(true);
  EXPECT_TRUE(enabled(cmd::kCopy));
  EXPECT_FALSE(enabled(cmd::kCut));
  EXPECT_FALSE(enabled(cmd::kPaste));
  d->SetReadOnlyFlag(FALSE);
  SetText(d, "");
  App().ValidateEditItems(true);
  EXPECT_FALSE(enabled(cmd::kSelectAll));
  App().ValidateEditItems(false);
}

// Every tool says what it does, and the reset is a titled File item with a key.
TEST_F(ProgramWindows, ToolsHaveTipsAndTheResetItsTitle) {
  Doc* d = New();
  Focus(d);
  d->PrepareToolbar();
  QApplication::processEvents();
  ASSERT_NE(d->toolbar, nullptr);
  ASSERT_NE(d->toolbar->Bar(), nullptr);
  int tools = 0;
  QString clear;
  for (QAction* action : d->toolbar->Bar()->actions()) {
    if (action->isSeparator()) continue;
    ++tools;
    EXPECT_FALSE(action->toolTip().isEmpty()) << action->text().toStdString();
    EXPECT_NE(action->toolTip(), QStringLiteral("No translation")) << action->text().toStdString();
    if (action->data().toInt() == 15) clear = action->toolTip();
  }
  EXPECT_GE(tools, 15);
  EXPECT_TRUE(clear.startsWith(QStringLiteral("Clear Program"))) << clear.toStdString();
  QAction* reset = App().menus.Item(cmd::kReset);
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->text(), QStringLiteral("C&lear Program"));
  EXPECT_FALSE(reset->shortcut().isEmpty());
}

TEST_F(ProgramWindows, EditorDocumentsMoveBetweenWindowsAndTexts) {
  void* shared = Doc::InfoFromText("A = 1\nB = 2\n", 12);
  ASSERT_NE(shared, nullptr);
  long length = 0;
  char* copy = Doc::CreateDataFromInfo(shared, length);
  EXPECT_EQ(std::string(copy, length), "A = 1\nB = 2\n");
  delete[] copy;
  // A window over it shows the same text, and what it types the owner's copy holds too.
  Doc* shown = Doc::CreateFromData(shared, "member.zpf");
  open.push_back(shown);
  EXPECT_EQ(Text(shown), "A = 1\nB = 2\n");
  shown->SetInsertionPosition(shown->SelectEOF());
  shown->ReinsertText("C = 3\n");
  ASSERT_NE(shown->EditorWait(S::SCI_GETMODIFY), 0);
  copy = Doc::CreateDataFromInfo(shared, length);
  EXPECT_EQ(std::string(copy, length), "A = 1\nB = 2\nC = 3\n");
  delete[] copy;
  // Reading it kept the window's changes marked and undoable.
  EXPECT_NE(shown->EditorWait(S::SCI_GETMODIFY), 0);
  EXPECT_NE(shown->EditorWait(S::SCI_CANUNDO), 0);
  shown->EditorWait(S::SCI_RELEASEDOCUMENT, 0, shared);
  // No text: an empty document.
  void* empty = Doc::InfoFromText(nullptr, 0);
  copy = Doc::CreateDataFromInfo(empty, length);
  EXPECT_EQ(length, 0);
  delete[] copy;
  shown->EditorWait(S::SCI_RELEASEDOCUMENT, 0, empty);
}

TEST_F(ProgramWindows, FilesOpenByTheirType) {
  const std::string dir = ::testing::TempDir() + "zota_program_window";
  ::mkdir(dir.c_str(), 0755);
  const std::string path = dir + "/first.zpf";
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("DISPLAY 1\n", file);
  std::fclose(file);
  ASSERT_EQ(Doc::OpenByType(path.c_str(), FileQueryType(path.c_str()), TRUE), 1);
  Doc* opened = ProgramRun().input;
  ASSERT_NE(opened, nullptr);
  open.push_back(opened);
  EXPECT_EQ(Text(opened), "DISPLAY 1\n");
  EXPECT_EQ(Tag(opened), "io");
  EXPECT_EQ(opened->Folder(), QFileInfo(QString::fromStdString(dir)).canonicalFilePath().toStdString());
  // A data file is not a program window's; a missing file says so.
  EXPECT_EQ(Doc::OpenByType((dir + "/data.zot").c_str(), FILEFTYPE(kFileTypeZOT), TRUE), 0);
  EXPECT_TRUE(TakeAlerts().isEmpty());
  EXPECT_EQ(Doc::OpenByType((dir + "/none.zpf").c_str(), FILEFTYPE(kFileTypeProgram), TRUE), 0);
  EXPECT_EQ(TakeAlerts(), QStringList{QString::fromStdString("Can't Open " + dir + "/none.zpf")});
}

TEST(ProgramWindowColours, BlendKeepsSixtyPercentOnWhiteAndAdds102OnBlack) {
  struct Case {
    uint32_t colour, background, blended;
  } cases[] = {
      {65280, 0xFFFFFF, 0x009900},
      {255, 0xFFFFFF, 0x000099},
      {65280, 0x000000, 0x66FF66},
      {0x7F7F7F, 0x000000, 0xB2B2B2},
  };
  for (const Case& c : cases) EXPECT_EQ(BlendColor(c.colour, c.background), c.blended) << std::hex << c.colour;
}

TEST(ProgramWindowPlacement, HalvesOfTheWorkZone) {
  struct Case {
    int where;
    bool stacked;
    QRect frame;
  } cases[] = {
      {0, true, QRect(0, 0, 1000, 350)},   {1, true, QRect(0, 350, 1000, 351)},
      {0, false, QRect(0, 0, 500, 701)},   {1, false, QRect(500, 0, 500, 701)},
      {2, true, QRect(500, 350, 500, 351)}, {3, true, QRect()},
  };
  for (const Case& c : cases) EXPECT_EQ(PlacementFrame(c.where, c.stacked, 1000, 701), c.frame) << c.where;
}

}  // namespace
}  // namespace zota::testing
