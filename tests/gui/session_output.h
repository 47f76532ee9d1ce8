// What the tests that run a real session share: the program's units with INPUT read from the
// session's text, as in the desktop program, OUTPUT going to a recorder, and a wait that keeps
// the GUI thread's events flowing.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <thread>

#include "base/io_test_support.h"
#include "base/unit_manager.h"
#include "language/code/interpreter_state.h"

namespace zota::testing {

inline bool WaitFor(const std::function<bool()>& done, int seconds = 30) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class RecordedOutput {
 public:
  // Before the session starts: the units made if need be, OUTPUT's device the recorder.
  void Attach() {
    const InterpreterThreadScope owner;
    if (TheUnits().Manager == nullptr) SetupUnits();  // the program's own units
    EUnitManager* units = TheUnits().Manager;
    ASSERT_NE(units, nullptr);
    if (units->Lookup("INPUT", 3) == nullptr) {
      units->CreateAlias("INPUT", "KEYBOARD", FALSE);
      units->ResolveAliases();
    }
    output_ = units->Lookup("OUTPUT", 1)->Resolved();
    saved_ = output_->device;
    output_->device = &recorder_;
  }
  // After the session has shut down.
  void Detach() {
    const InterpreterThreadScope owner;
    if (output_ != nullptr) output_->device = saved_;
    output_ = nullptr;
  }

 private:
  class Recorder : public RecordingDevice {
   public:
    int CompatibleWith(ACCESSCODE) override { return 0; }
  };
  Recorder recorder_;
  UNIT* output_ = nullptr;
  UNITDEVICE* saved_ = nullptr;
};

}  // namespace zota::testing
