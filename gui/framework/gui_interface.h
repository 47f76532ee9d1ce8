// The desktop's user interface for the core: alerts, questions and file panels on the GUI
// thread, each through the one hand-off, while the asking thread waits; an int the answer
// throws comes back to it. Long work gets no turn to run events: the interpreter never runs
// the GUI's loop. Working and progress go to the calling thread's working window; each call
// but the openings first honours a stop request (the window's Cancel) through YieldCheck.
#pragma once

#include <QString>
#include <atomic>
#include <functional>

#include "base/messages.h"
#include "base/user_interface.h"
#include "gui/dialogs/alerts.h"

namespace zota {

class GuiUserInterface : public ConsoleUserInterface {
 public:
  void ShowAlert(const char* text) override;
  LOGICAL YesNoBox(const char* text, LOGICAL yesDefault) override;
  LOGICAL OKCancel(const char* text) override;
  int16_t YesNoCancel(const char* text) override;
  int FileNameGet(const char* title, char* path, ACCESSCODE access, FILEFTYPE type) override;
  bool TakesYields() override { return false; }
  void BeginWorking(const char* message) override;
  void AlterWorking(const char* message) override;
  int EndWorking() override;
  void ClearWorking() override;
  void BeginProgress(double low, double high) override;
  void AlterProgress(double value) override;
  void EndProgress() override;
  void BeginIndeterminate() override;
  void EndIndeterminate() override;
  LOGICAL HaveProgressBox() override { return TRUE; }
  // From the interpreter thread: its work ends with the code. From another thread: the
  // interpreter is asked to stop, as a Stop does.
  void Abort(short code) override;
  // Devices for units that name project members come from the shell, which knows projects.
  using ProjectDeviceFactory = UNITDEVICE* (*)();
  void SetProjectDeviceFactory(ProjectDeviceFactory factory) { projectDevices_.store(factory); }
  UNITDEVICE* NewProjectDevice() override {
    ProjectDeviceFactory factory = projectDevices_.load();
    return factory != nullptr ? factory() : nullptr;
  }

 private:
  std::atomic<ProjectDeviceFactory> projectDevices_{nullptr};
};

// The display a command's errors are shown through while it runs: the installed alert.
inline ErrorMessageFunction AlertDisplay() { return ShowAlert; }
// Shows a text in an alert through the installed user interface, from any thread.
inline void ShowAlertText(const char* text) { ShowAlert(text); }

}  // namespace zota
