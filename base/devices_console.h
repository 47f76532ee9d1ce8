// The console device: stands in for the window device of SCREEN and KEYBOARD (and for the
// printer) when there is no display. Output goes to the process's standard output, input
// comes from its standard input and ends at its end, so a batch run never waits forever.
#pragma once

#include <cstdio>

#include "base/devices.h"

namespace zota {

class CONSOLEDEVICE : public virtual UNITDEVICE {
 public:
  // type: the device type it stands in for (5 window, 0 printer).
  CONSOLEDEVICE(int type, ACCESSCODE deviceAccess, FILE* out = stdout, FILE* in = stdin);

  int Type() override { return type_; }
  int TextOutput(int kind, const char* text) override;
  int16_t TextInput(int atLineStart) override;
  size_t Write(const void* buffer, size_t size, size_t count) override;
  size_t Read(void* buffer, size_t size, size_t count) override;
  LOGICAL CanClose() override { return FALSE; }

 private:
  int type_;
  FILE* out_;
  FILE* in_;
  bool lastWasReturn_ = false;
};

}  // namespace zota
