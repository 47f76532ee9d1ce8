// The user interface as the core sees it: one object that shows progress, alerts and
// questions, asks for file names, gets a turn during long work and ends the running work.
// Batch runs use the console implementation; a graphical shell installs its own.
//
// How a shell uses it:
// - Derive from UserInterface (or from ConsoleUserInterface to keep some batch answers) and
//   call InstallUserInterface(&yours) once at start-up, before the interpreter thread starts;
//   InstallUserInterface(nullptr) puts the console back. The object must outlive every
//   thread that may call it.
// - Every method is called on the thread doing the work: the interpreter thread, or a worker
//   thread of its own. Methods that answer (the questions, the file panel) block that thread
//   until the answer is there; the shell marshals them to its own thread and carries a thrown
//   int back to the caller. Working and progress may be shown without waiting.
// - Yield is called only when TakesYields() answered true at installation, at most every few
//   milliseconds, from inside long work; it must not run the interpreter.
// - Abort ends the work of the calling thread: it throws the code, or, from a thread that only
//   asks another to stop, may return (EApplication::AbortThread does either, as a window
//   program needs).
// Floors above add their own parts (report and graph windows, the documents notice, menus and
// dialog windows) through interfaces declared on their floors, installed the same way.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/types.h"

namespace zota {

class FILEFTYPE;   // base/filetype.h
class UNITDEVICE;  // base/devices.h

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // The working display: opened with a message (null: none), changed, closed (EndWorking
  // returns the display's state, -1 when none was open) and removed whatever its depth
  // (error recovery).
  virtual void BeginWorking(const char* message) = 0;
  virtual void AlterWorking(const char* message) = 0;
  virtual int EndWorking() = 0;
  virtual void ClearWorking() = 0;
  // A progress bar in the working display, determinate (low to high) or not.
  virtual void BeginProgress(double low, double high) = 0;
  virtual void AlterProgress(double value) = 0;
  virtual void EndProgress() = 0;
  virtual void BeginIndeterminate() = 0;
  virtual void EndIndeterminate() = 0;
  // Whether a progress display exists at all (long work asks before it reports).
  virtual LOGICAL HaveProgressBox() = 0;

  // An alert the user acknowledges.
  virtual void ShowAlert(const char* text) = 0;
  // Questions: TRUE for Yes or OK; YesNoCancel gives 1 Yes, 0 No, -1 Cancel.
  virtual LOGICAL YesNoBox(const char* text, LOGICAL yesDefault) = 0;
  virtual LOGICAL OKCancel(const char* text) = 0;
  virtual int16_t YesNoCancel(const char* text) = 0;
  // A file panel: the chosen path in path (at least kPathMax bytes) and a positive status,
  // or a status of 0 or below when cancelled.
  virtual int FileNameGet(const char* title, char* path, ACCESSCODE access, FILEFTYPE type) = 0;

  // A new device for a unit that names a project member (the caller owns it), or null where
  // there are no projects (the unit then opens a file).
  virtual UNITDEVICE* NewProjectDevice() = 0;

  // Whether Yield is to be called at all; asked once, when the interface is installed.
  virtual bool TakesYields() = 0;
  // A turn for the interface during long work (kind: what the work is).
  virtual void Yield(short kind) = 0;
  // Ends the running work with the code (see above).
  virtual void Abort(short code) = 0;
};

// Today's batch answers: no working or progress display, alerts on the error stream,
// questions take their default and say what was assumed, OK is taken, Yes for three-way
// questions, file panels are cancelled, no projects, no yields, and Abort clears the
// calling thread's break flag and throws the code.
class ConsoleUserInterface : public UserInterface {
 public:
  void BeginWorking(const char* message) override;
  void AlterWorking(const char* message) override;
  int EndWorking() override;
  void ClearWorking() override;
  void BeginProgress(double low, double high) override;
  void AlterProgress(double value) override;
  void EndProgress() override;
  void BeginIndeterminate() override;
  void EndIndeterminate() override;
  LOGICAL HaveProgressBox() override;
  void ShowAlert(const char* text) override;
  LOGICAL YesNoBox(const char* text, LOGICAL yesDefault) override;
  LOGICAL OKCancel(const char* text) override;
  int16_t YesNoCancel(const char* text) override;
  int FileNameGet(const char* title, char* path, ACCESSCODE access, FILEFTYPE type) override;
  UNITDEVICE* NewProjectDevice() override;
  bool TakesYields() override;
  void Yield(short kind) override;
  void Abort(short code) override;
};

// One installed part of the interface, on any floor: the console's until a shell installs
// its own (null puts the console back). Installed at start-up, read from any thread.
template <typename T>
class InterfaceSlot {
 public:
  explicit constexpr InterfaceSlot(T* console) : console_(console), installed_(console) {}
  void Install(T* part) {
    installed_.store(part != nullptr ? part : console_, std::memory_order_release);
  }
  T& Get() const { return *installed_.load(std::memory_order_acquire); }

 private:
  T* const console_;
  std::atomic<T*> installed_;
};

// Installs the interface (null: the console). Process-wide.
void InstallUserInterface(UserInterface* ui);

namespace ui_detail {
extern std::atomic<UserInterface*> installed;
extern std::atomic<bool> yields;
}  // namespace ui_detail

// The installed interface; the console until another is installed.
inline UserInterface& TheUserInterface() {
  return *ui_detail::installed.load(std::memory_order_acquire);
}

// True when the installed interface takes yields: one relaxed load, for tight loops.
inline bool UserInterfaceTakesYields() { return ui_detail::yields.load(std::memory_order_relaxed); }

// The installed interface's alert as a message function: dialogs swap it in while they
// parse text, and the error road tells it apart by its address.
void ShowAlert(const char* text);

// While non-zero, the progress functions do nothing; error recovery clears it.
std::atomic<int16_t>& ProgressSuppressed();

}  // namespace zota
