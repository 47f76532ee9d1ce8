// The program window: a text window through which every interactive run passes. Kinds:
// 1 ordinary, 2 scratch (runs its lines into itself), 3 a unit's output window, 4 a project's
// program. Two designations tie windows to the interpreter: the input window, whose lines the
// run key hands over, and the output window, which receives the output; one window may hold
// both, shown by the title's tag ("{io}", "{i}", "{o}").
//
// Everything here runs on the GUI thread; the interpreter reaches a window only through the
// window device (window_device.h) and the shell's end-of-run notice.
#pragma once

#include <cstdint>
#include <string>

#include "base/filetype.h"
#include "gui/data_windows/program_run_state.h"
#include "gui/views/text/text_document.h"

namespace zota {

class GuiApplication;

// The run state the toolbar shows.
enum READYWAIT : int { kRunning = 0, kReady = 1, kSuspended = 2 };

// What every window that runs a text answers.
class ZOTASourceDocument {
 public:
  virtual ~ZOTASourceDocument() = default;
  virtual void OnStartExecution() {}
  virtual void OnEndExecution() {}
  virtual void OnAbort() {}
  virtual bool IsProject() { return false; }
};

// A colour (0xBBGGRR) adapted to the background: 60 % of each channel plus 40 % of the
// background's darkness, L = (2R + 5G + B) / 2040.
uint32_t BlendColor(uint32_t colour, uint32_t background);

// The program windows' settings (program_run_state.h) read from the preference store (absent
// or unreadable keys keep their defaults).
void LoadProgramWindowSettings(ProgramWindowSettings& settings);

class ZOTATextDocument : public ETextDocument, public ZOTASourceDocument {
 public:
  explicit ZOTATextDocument(int kind = 1);
  ~ZOTATextDocument() override;

  int inputMode = 0;         // 0 not the input window, 1 input in local mode, 2 in run mode
  READYWAIT readyWait = kRunning;
  bool runMode = true;       // run mode ("Ready"); false: local mode ("Local")
  int windowKind = 1;

  static constexpr uint32_t LexCommentColor = 65280, LexLiteralColor = 255, LexOutputColor = 0x7F7F7F;

  const char* AnonymousFormat() const override { return "noname%02d.txt"; }
  int16_t FileType() override { return 3; }
  LOGICAL HelpIDs(long& id, const char*& topic) override;

  // Open offers the program types: zpf, source, prg, output, text. Both open the window
  // with its text (designations, colours).
  LOGICAL DoOpen() override;
  LOGICAL DoDirectOpen(const char* path) override;
  // A new ordinary window that opens a file the user picks, in front; none when cancelled.
  static void OpenInNewWindow();
  // A file of a program or text type in a new window (in front when show); 0 for other
  // types, and with the alert "Can't Open <path>" when it cannot be read.
  static long OpenByType(const char* path, FILEFTYPE type, LOGICAL show);
  // Whether a file of the type opens in a program window (programs, procedures, texts).
  static bool OpensAsText(FILEFTYPE type);
  // A project, report, native data or graph file in a window of its kind: 1 opened, 0 not
  // (its reader said why), -1 for a type of no such window.
  static long OpenInItsWindow(const char* path, FILEFTYPE type, LOGICAL show);
  // The widest lines a listing prints (a regression's table); a program window opens wide
  // enough for them, within the screen.
  static constexpr int kListingColumns = 90;
  void WidenForListing();
  void OnOpen() override;
  void OnClose() override;
  void OnActivation() override;
  void OnDeactivation() override;
  LOGICAL IsCloseOK() override;
  LOGICAL DoSpecialFunction(int code, void* argument) override;
  LOGICAL DoKeyActivity(short kind, int key, unsigned long modifiers) override;
  // The editing commands, the notes, the program form and go-to-line on this window.
  LOGICAL DoMenuCommand(int command) override;
  LOGICAL DoToolBar(int tool) override;
  LOGICAL ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) override;
  void AdjustSpecialMenus() override;
  EPopupMenu* DoContextualMenu(EPOINT where) override;
  LOGICAL ShowWaiting() override;
  void RegisterAsOutput(long from, long to) override;
  void OnEndExecution() override;
  // A window of a project closed without saving: a member made from it goes with it.
  void DoCloseWOSave() override;
  // A window of a project saves into the project: its member is kept, nothing is written.
  LOGICAL DoSave() override;

  // Editor documents (the editing component's shared texts, as projects keep them):
  // a window showing one, a copy of one's text (length + 1 bytes, the caller frees it with
  // delete[]), and a new one holding a text, one reference taken for the caller.
  static ZOTATextDocument* CreateFromData(void* editorDocument, const char* title);
  static char* CreateDataFromInfo(void* editorDocument, long& length);
  static void* InfoFromText(const char* text, long length);

  // Designations.
  void PutOnline();
  void TakeOffline();
  bool IsInput() const { return ProgramRun().input == this; }
  bool IsOutput() const { return ProgramRun().output == this; }
  // The tag the window's roles give: "io", "i", "o" or "".
  const char* RoleTag() const;
  void Retag();

  // Colouring: the command lexer with the blended colours when the window's setting asks.
  bool NeedsColorize() const;
  bool NeedsLineNumbers() const;
  void SetupLexer();
  void ApplyLineNumbers();

  // The run key: 0 when the window may not run now (the key is typing), 1 otherwise (a run
  // started, or queued after the one line running, or a busy program refused it with a
  // beep).
  int ProcessHotKey();
  void ToggleMode();
  void SetWaitReady(READYWAIT state);
  void PrepareToolbar();
  // A run from this window or another is queued or under way, or its end not yet handled
  // here (the interpreter may be idle before its notice reaches this thread).
  static bool Busy();
  // A window the running program waits for opens (the first shows the input window as
  // suspended and flushes pending output) and closes. The run's end clears the count.
  static void SuspendRun();
  static void ResumeRun();
  // Tool 9: stops a run under way, else runs as the run key does.
  void RunOrStop();
  // Tool 15 and command 10105: the interpreter starts afresh.
  static void ClearProgram();
  // The end of a run: every window shows its buffered output (the run's target closes its
  // "Output" step), the run window is ready again.
  static void RunHasEnded(GuiApplication& app, bool failed);
  // The accepted preferences' window settings into every program window (special function
  // 1001 to every document).
  static void PreferencesApplied(GuiApplication& app);
  // The program and output windows' face and size from the settings (EDITFACE, EDITSIZE);
  // windows made from now on take them, open ones at the next special function 1001.
  static void UseEditorFont();
  // Tools 11 and 12 (and commands 10702, 10703).
  static void SwitchInput();
  static void SwitchOutput();

  // The window's file folder, empty for an untitled window.
  std::string Folder() const;

 private:
  // The lines the run key runs, read, and the caret moved under them: where they start and
  // where the window's own output of them goes (under them).
  std::string TakeRunLines(long& lineStart, long& after, bool& oneLine);
  void StartRun(std::string text, long lineStart, long after, bool oneLine);
  // The run typed ahead, started when start (the run before it ended well), else dropped.
  static void StartQueuedRun(bool start);

  bool lexerActive_ = false;
};

// A scratch window: runs its lines whether it is the input window or not, its output
// inserted under the run lines; closes without asking.
class ZOTAScratchDocument : public ZOTATextDocument {
 public:
  ZOTAScratchDocument() : ZOTATextDocument(2) {}
  const char* AnonymousFormat() const override { return "scratch.%02d"; }
  // A new scratch window, shown and in front; it shares the untitled windows' numbering.
  static ZOTAScratchDocument* CreateNew();
  // Run mode, and nothing else: no designation, no colours, no line numbers, no folder.
  void OnOpen() override;
  // A run it was feeding goes on into the output window.
  void OnClose() override;
  LOGICAL RenameOnSaveAs() override { return FALSE; }
};


}  // namespace zota
