// The desktop half of the application object: the menu bar and its commands, the event loop
// and the quit protocol, broadcasts to the documents, recent items, the clipboard and the
// toolbar, all on the GUI thread. The program's own application derives from it and adds its
// commands, first windows and worker threads. Made once, after the QApplication.
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/filetype.h"
#include "base/prefers.h"
#include "base/types.h"
#include "gui/framework/clipboard.h"
#include "gui/framework/colours.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/gui_interface.h"
#include "gui/framework/menus.h"
#include "gui/framework/recent_menus.h"
#include "gui/framework/session_records.h"

class QEventLoop;
class QMainWindow;
class QSocketNotifier;
class QTimer;

namespace zota {

class BasePrinter;
class EToolBarStrip;

// Codes broadcast to every document (DoSpecialFunction).
enum : int {
  kSpecialInputWait = 514,        // 0: the interpreter waits for the user; 1: input came
  kSpecialStorageChanged = 516,   // series or matrix storage changed
  kSpecialSymbolsChanged = 517,   // an entry was added to the symbol table
  kSpecialProjectUndo = 518,      // a project changed by undo (the project)
  kSpecialPreferences = 1001,     // the preferences dialog was accepted
  kSpecialWindowCommand1 = 1024,  // the application's window commands
  kSpecialWindowCommand2 = 1025,
  kSpecialClipboardWritten = 1026,
  kSpecialAfterCommand = 1027,    // after every menu, pop-up or toolbar command
  kSpecialEditorReady = 1029,     // a series or matrix editor finished its set-up
  kSpecialQuitInstruction = 1031,
};

enum CURSORTYPE : int16_t {
  kCursorStandard = 0,
  kCursorWaiting = 1,
  kCursorNotAllowed = 2,
  kCursorDragCopy = 3,
  kCursorText = 4,
};

class GuiApplication : public QObject, public EPrefers, public EColorManager {
  Q_OBJECT

 public:
  GuiApplication();
  ~GuiApplication() override;

  EDocumentManager documents;
  EMenu menus;
  EMRUManager recent;
  EClipboard clipboard;
  // The session's remembered state outside any window (SessionRecord<T>).
  SessionRecords records;

  // Installs the user interface, adjusts the menus for no document and makes the start
  // window. Called once after construction and after the preferences are loaded.
  virtual void SetUp();
  // Installs the desktop's user interface for the core.
  virtual void InstallHandlers();
  // Called once when the event loop first runs: where an application starts its threads.
  virtual void EventLoopInit() {}

  // Runs the GUI thread's loop until PostQuit (FALSE) or PostLoopExit(FALSE) (TRUE); after
  // PostLoopExit(TRUE) it throws the int 1. A loop may run inside another; a stop request
  // ends the innermost.
  LOGICAL EventLoop();
  // From any thread.
  void PostQuit();
  void PostLoopExit(LOGICAL throwOnReturn);
  // The per-command pass: 1027 to every document, then EndSpecialMessages; from any thread,
  // waiting for the GUI thread.
  void ApplLoopTask();
  virtual void ApplLoopTest() {}

  // Framework commands; an application handles its own numbers first and passes the rest.
  virtual LOGICAL DoMenuCommand(int command);
  virtual LOGICAL DoThreadedMenuCommand(int command) { return FALSE; }
  // 10011 page setup and 20001 to 25000, the windows; FALSE for any other number.
  virtual LOGICAL DoSpecificMenuCommand(int command);
  virtual void CopyrightNotice() {}
  // The page-setup command: the text printer's setup, shown again.
  virtual void PageSetup();
  // The news command: the feed at the address of the preferences, in a window of its own.
  virtual void CheckNews();
  // Opens a recent file; 0 when nothing opened (the framework opens nothing).
  virtual long MRUOpen(const char* path, FILEFTYPE type) { return 0; }
  // Opens a file named on the command line or by the desktop; 0 when nothing opened.
  virtual long InitialOpen(const char* path, FILEFTYPE type, LOGICAL fromDesktop) { return 0; }
  // The folder holding the help pages (null: none) and the help for a topic ("page#anchor").
  virtual const char* HelpFileName() { return nullptr; }
  void GetContextualHelp(long id, const char* topic);
  // The help of a document or dialog that has its own (own TRUE), else the general help.
  void GetHelpOrIndex(LOGICAL own, long id, const char* topic) {
    own ? GetContextualHelp(id, topic) : GetContextualHelp(0, nullptr);
  }
  LOGICAL CanUpdate() const { return FALSE; }

  // The menu refresh run whenever a menu opens.
  virtual void AdjustMenus();
  // The same refresh once the events already queued are done (an activation settles through
  // several); requests before it runs share it. From any thread.
  void QueueMenuRefresh();
  // TRUE when every menu is to be refreshed at the next AdjustMenus of a document.
  virtual LOGICAL NeedsMenuUpdate() { return FALSE; }
  // The application's document-independent menu adjustments.
  virtual void AdjustSpecialMenus() {}
  // The platform's edit items enabled as the focused line edit, else the front document,
  // can do them (while a menu shows; keys always reach the command).
  void ValidateEditItems(bool menuShown);

  // The busy mark: while set (1), documents show their waiting state, except while a modal
  // dialog has suspended it. SuspendWaiting answers TRUE when it suspended it.
  int16_t waitingMode = 0;
  bool waitingSuspended = false;
  LOGICAL SuspendWaiting();
  void ResumeWaiting(LOGICAL suspended);
  bool ShowWaiting() const { return waitingMode == 1 && !waitingSuspended; }
  // After a modal dialog or alert (and at start): the front document is activated again, so
  // its window has the keyboard; without documents the start window takes it.
  void ReturnFocus();
  virtual void PrepareToExit() {}

  // Closes every document (children first) and, when none refused, quits. FALSE when a close
  // was refused: the program goes on.
  LOGICAL ControlledQuit();
  // The status the program ends with (1 after a termination signal).
  int ExitStatus() const { return exitStatus_; }
  // Told to terminate: nobody is there to answer, so no question is asked and every window
  // waiting for an answer is dismissed as it comes.
  bool Terminating() const { return terminating_; }

  // Sends the code to every document in creation order (each one's successor taken first, so
  // a document may close itself), then EndSpecialMessages.
  void Broadcast(int code, void* argument);
  void DrawToolbar(EDocument* doc);

  // An internal drag moves: TRUE when the document under the pointer takes drops from source.
  LOGICAL CheckInternalDrag(short flags, const void* source);
  // The document under the pointer and the pointer's place in its view (the manager's).
  virtual EDocument* DocumentUnderMouse(EPOINT& point) { return documents.DocumentUnderMouse(point); }
  // The document the drag is over and the drag's last point there (null: none), and the end
  // of the drag forgetting it.
  EDocument* DragTarget() const { return oldDragDoc_; }
  EPOINT DragPoint() const { return oldDragPt_; }
  void ForgetDragTarget() { oldDragDoc_ = nullptr; }
  void SetCursorType(CURSORTYPE kind);
  CURSORTYPE CursorType() const { return cursor_; }

  // The window shown while no document is open: it carries the menu bar, and its close box
  // quits. Shown and hidden as documents come and go.
  QMainWindow* StartWindow() const { return startWindow_; }
  void DocumentsChanged();

  // Work on another thread that a quit must stop first: whether some runs, and the request
  // to stop it. The quit polls from a timer until it ended; the GUI thread never waits.
  virtual bool WorkRunning() { return false; }
  virtual void StopWork() {}
  // The user interface the application installs, for the parts a shell adds to it.
  GuiUserInterface& UserInterfaceRecord() { return userInterface_; }

 protected:
  // The quit road of the termination signal: as Quit, ending with the status.
  void QuitRequested(int status);

 private:
  void InstallTerminationSignal();
  void RemoveTerminationSignal();
  void OnTerminationSignal();
  // One pass of the termination, every 50 ms until the program's loop ends.
  void TerminationStep();
  // The loop has ended on the termination's quit: the passes stop (a loop run after it, a
  // test's, is not terminating; the exit status still tells).
  void EndTermination();
  LOGICAL ContinueQuit(int status);
  void MakeStartWindow();

  GuiUserInterface userInterface_;
  std::vector<QEventLoop*> loops_;
  std::atomic<int16_t> quitting_{0};
  std::atomic<int16_t> doThrow_{0};
  int exitStatus_ = 0;
  int pendingStatus_ = 0;  // the status a quit under way ends with
  bool quitPending_ = false;
  bool terminating_ = false;
  int terminationSteps_ = 0;
  QTimer* terminationSweep_ = nullptr;
  // Quits posted so far, and when the termination came: a quit posted since ends its passes.
  std::atomic<int> quitsPosted_{0};
  int quitsAtTermination_ = 0;
  bool menuRefreshQueued_ = false;  // GUI thread only
  CURSORTYPE cursor_ = kCursorStandard;
  // The text and graph printers of the desktop, and the ones in use (a test may put its own).
  std::unique_ptr<BasePrinter> textPrinter_, graphPrinter_;
  BasePrinter* printerInUse_ = nullptr;
  BasePrinter* graphPrinterInUse_ = nullptr;
  friend BasePrinter* ThePrinter();
  friend BasePrinter* TheGraphPrinter();
  friend void UsePrinters(BasePrinter* text, BasePrinter* graph);
  QMainWindow* startWindow_ = nullptr;
  QSocketNotifier* termination_ = nullptr;
  EDocument* oldDragDoc_ = nullptr;
  EPOINT oldDragPt_;
};

// The one desktop application object, or null before it is made.
extern GuiApplication* theGui;

// The application's record of type T; the application object must exist.
template <class T>
T& SessionRecord() {
  return theGui->records.Get<T>();
}

}  // namespace zota
