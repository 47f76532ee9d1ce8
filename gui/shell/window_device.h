// The device of SCREEN, KEYBOARD and of the units a program routes to a window: output is
// appended to a program window, input never waits. Runs reach the interpreter as whole texts
// through the session, so the keyboard has nothing of its own to hand out: a read from it
// ends at once with end of input, which is also what ends a batch program that reads it.
//
// The window a device writes to is set and cleared on the GUI thread and read on the
// interpreter thread, under one lock for every device; a window that closes is dropped from
// every device before it goes, so output never reaches a window that is gone.
#pragma once

#include <string>

#include "base/devices.h"

namespace zota {

class SciTextDocument;

class WINDOWDEVICE : public UNITDEVICE {
 public:
  explicit WINDOWDEVICE(ACCESSCODE deviceAccess);
  ~WINDOWDEVICE() override;

  int16_t TextInput(int atLineStart) override { return kCharEnd; }
  int TextOutput(int kind, const char* text) override;
  size_t Write(const void* buffer, size_t size, size_t count) override;
  int Type() override { return kDeviceWindow; }
  void Init() override { SetInfo(nullptr); }
  LOGICAL Directory(DIRECTORY& dir) override;
  int OpenStatus() override { return kStatusExisting; }
  // The device's own window (a SciTextDocument*), or null to write to the run's target.
  void SetInfo(void* window) override;
  void* Info() override;

  // The window that devices without their own receive output in (the run's target).
  static void SetRunTarget(SciTextDocument* window);
  static SciTextDocument* RunTarget();
  // Forgets the window everywhere: as a device's own window and as the run target.
  static void Forget(SciTextDocument* window);
  // The folder a device's window file is in, kept for Directory (the window's file name is
  // the GUI thread's); empty for an untitled window.
  static void SetFolder(SciTextDocument* window, const std::string& folder);

 private:
  SciTextDocument* window_ = nullptr;
  WINDOWDEVICE* nextDevice_ = nullptr;  // the list Forget walks
};

// Routes a unit into a new window titled title (the unit's name when null): a unit window
// (kind 3, not an input window) in front with the keyboard, and a device with access 3 that
// writes to it, for the unit to own. From any thread; the window is made on the GUI thread.
// The caller sets the unit's access (write, create, status 128) and resource name and
// attaches the device (the border's part of OPEN with WIN).
WINDOWDEVICE* WindowUnitOpen(const char* unitName, const char* title);

}  // namespace zota
