// A user interface for tests: the console's answers, any of which a test replaces with its
// own function, installed while a guard lives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/filetype.h"
#include "base/user_interface.h"

namespace zota::testing {

class TestUserInterface : public ConsoleUserInterface {
 public:
  // Empty: the console's answer.
  std::function<void(const char*)> alert;
  std::function<LOGICAL(const char*, LOGICAL)> yesNo;
  std::function<int(const char*, char*, ACCESSCODE, FILEFTYPE)> fileName;
  std::function<void(const char*)> beginWorking;
  std::function<int()> endWorking;
  std::function<void(double, double)> beginProgress;
  std::function<void(double)> alterProgress;
  std::function<void(short)> yield;  // set before the interface is installed
  std::function<void(short)> abort;
  LOGICAL progressBox = FALSE;

  void ShowAlert(const char* text) override {
    alert ? alert(text) : ConsoleUserInterface::ShowAlert(text);
  }
  LOGICAL YesNoBox(const char* text, LOGICAL yesDefault) override {
    return yesNo ? yesNo(text, yesDefault) : ConsoleUserInterface::YesNoBox(text, yesDefault);
  }
  int FileNameGet(const char* title, char* path, ACCESSCODE access, FILEFTYPE type) override {
    return fileName ? fileName(title, path, access, type)
                    : ConsoleUserInterface::FileNameGet(title, path, access, type);
  }
  void BeginWorking(const char* message) override {
    if (beginWorking) beginWorking(message);
  }
  int EndWorking() override { return endWorking ? endWorking() : ConsoleUserInterface::EndWorking(); }
  void BeginProgress(double low, double high) override {
    if (beginProgress) beginProgress(low, high);
  }
  void AlterProgress(double value) override {
    if (alterProgress) alterProgress(value);
  }
  LOGICAL HaveProgressBox() override { return progressBox; }
  bool TakesYields() override { return static_cast<bool>(yield); }
  void Yield(short kind) override {
    if (yield) yield(kind);
  }
  void Abort(short code) override { abort ? abort(code) : ConsoleUserInterface::Abort(code); }
};

// Installs the interface while it lives, then the console again.
class InstalledInterface {
 public:
  explicit InstalledInterface(UserInterface& ui) { InstallUserInterface(&ui); }
  ~InstalledInterface() { InstallUserInterface(nullptr); }
  InstalledInterface(const InstalledInterface&) = delete;
  InstalledInterface& operator=(const InstalledInterface&) = delete;
};

// Collects the alerts shown while it lives (the console's other answers stand).
class CaughtAlerts {
 public:
  CaughtAlerts() {
    ui_.alert = [this](const char* text) { shown.emplace_back(text != nullptr ? text : ""); };
  }
  std::vector<std::string> shown;

 private:
  TestUserInterface ui_;
  InstalledInterface installed_{ui_};
};

}  // namespace zota::testing
