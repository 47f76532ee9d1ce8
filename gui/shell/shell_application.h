// The desktop program's application object: the framework's, with the interpreter's session.
// The session's thread starts when the loop first runs; a quit while it works asks it to stop
// and goes on once it is idle (the GUI thread polls, it never waits).
#pragma once

#include <atomic>

#include "gui/framework/gui_application.h"
#include "gui/graph_window/graph_window.h"
#include "gui/shell/interpreter_dialogs.h"
#include "gui/shell/reports/report_queue_menu.h"
#include "gui/shell/shell_runner.h"
#include "language/interpreter/interpreter_windows.h"
#include "language/interpreter/session.h"

namespace zota {

class ZOTATextDocument;

// The session behind the program windows. Busy counts a run from the moment it is queued.
class SessionRunner : public ShellRunner {
 public:
  explicit SessionRunner(Session& session) : session_(session) {}
  void Run(std::string text, std::string sourceName) override { session_.Run(std::move(text), std::move(sourceName)); }
  void RunInProject(std::string text, std::string sourceName, void* project) override {
    session_.Run(std::move(text), std::move(sourceName), project);
  }
  void Stop() override { session_.Stop(); }
  void Reinitialize() override { session_.Reinitialize(); }
  bool Busy() override { return session_.Pending() > 0; }
  void OfferDataFileSave() override;
  void AttachUnitDevice(std::string unit, std::shared_ptr<std::unique_ptr<UNITDEVICE>> device) override {
    session_.AttachUnitDevice(std::move(unit), std::move(device));
  }

 private:
  Session& session_;
};

// The session's notices, carried to the GUI thread without waiting, and MENU's "Choose
// Action", shown on the GUI thread while the interpreter thread waits for the choice. The
// menu is the interpreter thread's: a reinitialisation forgets a half-built one.
class ShellInterpreterWindows : public ConsoleInterpreterWindows {
 public:
  void MenuBegin(const char* title) override { menu_.Begin(title); }
  void MenuItem(const char* label) override { menu_.Item(label); }
  int64_t MenuChoice() override { return menu_.Choice(1); }
  void SessionBusy(const char* sourceName) override;
  void SessionIdle(const RunOutcome& last) override;
  UNITDEVICE* UnitWindowOpen(const char* unitName, const char* title) override;
  bool SeriesListSelection(std::vector<int64_t>& rows) override;
  int64_t EditWindows(const EditRequest& request) override;

 private:
  ModalMenu menu_;
};

class ShellApplication : public GuiApplication {
 public:
  ShellApplication();
  ~ShellApplication() override;

  Session session;

  void SetUp() override;
  void EventLoopInit() override { session.Start(); }
  bool WorkRunning() override { return session.Pending() > 0; }
  void StopWork() override { session.Stop(); }
  LOGICAL DoMenuCommand(int command) override;
  void CopyrightNotice() override;
  void AdjustSpecialMenus() override;
  // The wizards and the insert commands: enabled while an input window waits for lines.
  void AdjustWizardMenus();
  // Run states change the menus between commands: every pass brings them up to date.
  LOGICAL NeedsMenuUpdate() override { return TRUE; }
  // When windows came or went, the window-list enabling first.
  void AdjustMenus() override;
  long InitialOpen(const char* path, FILEFTYPE type, LOGICAL fromDesktop) override;
  // A recent file in front with the keyboard (its window when it is open already), and
  // first in the list again.
  long MRUOpen(const char* path, FILEFTYPE type) override;

  // The first windows: an output window when NEWOUTPUT asks, a program window when NEWWIND
  // asks; the program window is the input window, in front.
  void OpenStartWindows();
  // What follows a run: buffered output shown and its step closed, the run window ready;
  // reset: the request that ended was the interpreter's reset.
  void RunEnded(bool failed, bool stopped, bool reset = false);

 private:
  SessionRunner runner_{session};
  ShellInterpreterWindows notices_;
  ShellReportWindows reports_;
  DesktopGraphWindows graphs_;  // finished graphs open in graph windows
  ShellDialogWindowsPtr dialogs_;
};

// The menus as a window list that became empty or not empty has them (the front window's
// enabling follows it).
void AdjustShellDocMenus(EMenu& menus, bool anyDocument);

// At quit: a data file edited and not saved is saved if the user says so.
void OfferDataFileSave(Session& session);

// Makes the application, runs its loop until a quit and returns the program's status.
int RunShell(int argc, char** argv);

}  // namespace zota
