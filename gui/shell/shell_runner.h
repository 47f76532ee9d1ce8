// What a program window asks of the interpreter: queue a text, stop the running one, start
// afresh, and whether work is under way. The shell's is the session; tests install their own.
// None of these waits for the interpreter.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zota {

class UNITDEVICE;

class ShellRunner {
 public:
  virtual ~ShellRunner() = default;
  virtual void Run(std::string text, std::string sourceName) = 0;
  // A program of a project: the files it opens by name are the project's members first.
  virtual void RunInProject(std::string text, std::string sourceName, void* project) {
    Run(std::move(text), std::move(sourceName));
  }
  virtual void Stop() = 0;
  virtual void Reinitialize() = 0;
  // A run queued or under way.
  virtual bool Busy() = 0;
  // A window's device for the unit of its name, attached between two instructions; with no
  // interpreter thread (the tests' runners) at once.
  virtual void AttachUnitDevice(std::string unit, std::shared_ptr<std::unique_ptr<UNITDEVICE>> device);
  // Before a reset drops the data file DEDIT is editing: the question whether to save its
  // changes. Nothing without an interpreter thread.
  virtual void OfferDataFileSave() {}
};

// Installed once by the shell (null: none, and nothing runs). GUI thread.
void InstallShellRunner(ShellRunner* runner);
ShellRunner* TheShellRunner();

}  // namespace zota
