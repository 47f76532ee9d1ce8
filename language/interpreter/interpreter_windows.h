// What the interpreter asks of the user interface beyond base/user_interface.h: the modal
// menu of MENU, the session's busy and idle notices, OPEN's unit windows, the series list's
// selection and EDIT's editor windows.
//
// A shell derives from InterpreterWindows (or ConsoleInterpreterWindows) and installs it
// once at start-up with InstallInterpreterWindows; null puts the console back. Every method
// is called on the interpreter thread. The menu methods answer, so they block it until the
// user has chosen; the notices must return at once (post them to the shell's thread).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zota {

struct RunOutcome;  // session.h
class UNITDEVICE;   // base/devices.h

class InterpreterWindows {
 public:
  virtual ~InterpreterWindows() = default;
  // MENU: begins a menu with its title, offers its choices in order, then the number chosen
  // (from 1; 0 for none).
  virtual void MenuBegin(const char* title) = 0;
  virtual void MenuItem(const char* label) = 0;
  virtual int64_t MenuChoice() = 0;
  // A session took a request (sourceName: the text's program name; empty for a
  // reinitialisation), and finished one with nothing queued behind it.
  virtual void SessionBusy(const char* sourceName) = 0;
  virtual void SessionIdle(const RunOutcome& last) = 0;
  // OPEN with WIN: a new window titled title for the unit's output and the device that
  // writes to it, for the unit to own; null where there are no windows.
  virtual UNITDEVICE* UnitWindowOpen(const char* unitName, const char* title) = 0;
  // %SELSERIES: the directory positions (from 1) of the rows selected in the workspace's
  // series list, in row order; FALSE when no series list is open.
  virtual bool SeriesListSelection(std::vector<int64_t>& rows) = 0;
  // EDIT: editor windows on series of the data file being edited; the number of windows
  // opened (0 where nobody can see them). With wait the instruction holds the program
  // until each of them has called EditWaitRelease once.
  struct EditRequest {
    std::string fileName;
    std::vector<std::string> names;       // to open, in order; empty: the user picks one
    std::vector<std::string> fileSeries;  // the file's series, deleted ones left out
    bool wait = false;
  };
  virtual int64_t EditWindows(const EditRequest& request) = 0;
};

// A batch run: MENU takes its default (no choice), the notices go nowhere, there is no
// series list, and EDIT says it needs the graphical interface.
class ConsoleInterpreterWindows : public InterpreterWindows {
 public:
  void MenuBegin(const char* title) override {}
  void MenuItem(const char* label) override {}
  int64_t MenuChoice() override { return 0; }
  void SessionBusy(const char* sourceName) override {}
  void SessionIdle(const RunOutcome& last) override {}
  UNITDEVICE* UnitWindowOpen(const char* unitName, const char* title) override { return nullptr; }
  bool SeriesListSelection(std::vector<int64_t>& rows) override { return false; }
  int64_t EditWindows(const EditRequest& request) override;
};

void InstallInterpreterWindows(InterpreterWindows* windows);
InterpreterWindows& TheInterpreterWindows();

}  // namespace zota
