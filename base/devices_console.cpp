// The console device.
#include "base/devices_console.h"

namespace zota {

CONSOLEDEVICE::CONSOLEDEVICE(int type, ACCESSCODE deviceAccess, FILE* out, FILE* in)
    : type_(type), out_(out), in_(in) {
  access = deviceAccess;
  SetInfo(out != nullptr ? static_cast<void*>(out) : static_cast<void*>(in));
}

// A write the stream refuses (a closed pipe, a full disk) reports 0, so the work stops.
int CONSOLEDEVICE::TextOutput(int kind, const char* text) {
  if (kind != 4 && kind != 5) return TRUE;
  if (out_ == nullptr) return FALSE;
  const char* what = kind == 4 ? "\f" : text;
  if (what == nullptr || *what == 0) return TRUE;
  return std::fputs(what, out_) >= 0 ? TRUE : FALSE;
}

int16_t CONSOLEDEVICE::TextInput(int atLineStart) {
  if (in_ == nullptr) return kCharEnd;
  int c = std::getc(in_);
  if (c == '\n' && lastWasReturn_) c = std::getc(in_);
  lastWasReturn_ = c == '\r';
  if (c == EOF) return kCharEnd;
  return c == '\r' || c == '\n' ? int16_t(kCharNewline) : int16_t(c);
}

size_t CONSOLEDEVICE::Write(const void* buffer, size_t size, size_t count) {
  return out_ != nullptr ? std::fwrite(buffer, size, count, out_) : 0;
}

size_t CONSOLEDEVICE::Read(void* buffer, size_t size, size_t count) {
  return in_ != nullptr ? std::fread(buffer, size, count, in_) : 0;
}

}  // namespace zota
