// What the interpreter asks of the user interface beyond base/user_interface.h: the modal
// menu of MENU, the session's busy and idle notices, and OPEN's unit windows.
//
// A shell derives from InterpreterWindows (or ConsoleInterpreterWindows) and installs it
// once at start-up with InstallInterpreterWindows; null puts the console back. Every method
// is called on the interpreter thread. The menu methods answer, so they block it until the
// user has chosen; the notices must return at once (post them to the shell's thread).
#pragma once

#include <cstdint>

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
};

// A batch run: MENU takes its default (no choice), the notices go nowhere.
class ConsoleInterpreterWindows : public InterpreterWindows {
 public:
  void MenuBegin(const char* title) override {}
  void MenuItem(const char* label) override {}
  int64_t MenuChoice() override { return 0; }
  void SessionBusy(const char* sourceName) override {}
  void SessionIdle(const RunOutcome& last) override {}
  UNITDEVICE* UnitWindowOpen(const char* unitName, const char* title) override { return nullptr; }
};

void InstallInterpreterWindows(InterpreterWindows* windows);
InterpreterWindows& TheInterpreterWindows();

}  // namespace zota
