// The window device and the lock its windows live under.
#include "gui/shell/window_device.h"

#include <cstring>
#include <map>
#include <mutex>

#include "gui/views/text/sci_text_document.h"

namespace zota {

namespace {

// One lock guards the device list, the window each device writes to, the run's target and the
// folders, so a change that touches several of them, as Forget does, is seen whole by the other
// thread.
struct DeviceWindows {
  std::mutex lock;
  WINDOWDEVICE* devices = nullptr;       // every live device
  SciTextDocument* runTarget = nullptr;  // the window of the run under way
  std::map<SciTextDocument*, std::string> folders;
};

// Built on first use, so a device constructed during static initialisation still finds the list
// and its lock ready.
DeviceWindows& Shared() {
  static DeviceWindows shared;
  return shared;
}

}  // namespace

WINDOWDEVICE::WINDOWDEVICE(ACCESSCODE deviceAccess) {
  access = deviceAccess;
  DeviceWindows& s = Shared();
  const std::lock_guard<std::mutex> hold(s.lock);
  nextDevice_ = s.devices;
  s.devices = this;
}

WINDOWDEVICE::~WINDOWDEVICE() {
  DeviceWindows& s = Shared();
  const std::lock_guard<std::mutex> hold(s.lock);
  // p is the address of the link that leads to a device, so unlinking the first one and one in the
  // middle is the same assignment.
  for (WINDOWDEVICE** p = &s.devices; *p != nullptr; p = &(*p)->nextDevice_) {
    if (*p == this) {
      *p = nextDevice_;
      break;
    }
  }
}

// Returns 1 in every case; only text of kind 5 reaches a window, the device's own one first and
// otherwise the run's target.
int WINDOWDEVICE::TextOutput(int kind, const char* text) {
  if (kind != 5 || text == nullptr) return 1;
  DeviceWindows& s = Shared();
  // InsertText never waits for the GUI thread, so holding the lock here cannot deadlock it.
  const std::lock_guard<std::mutex> hold(s.lock);
  SciTextDocument* window = window_ != nullptr ? window_ : s.runTarget;
  if (window != nullptr) window->InsertText(text);
  return 1;
}

size_t WINDOWDEVICE::Write(const void* buffer, size_t size, size_t count) {
  // The buffer need not end in a zero, so it is copied into a string that does. Size 1 and count 5
  // copy five bytes, and the result is the item count, as with fwrite.
  const std::string text(static_cast<const char*>(buffer), size * count);
  TextOutput(5, text.c_str());
  return count;
}

void WINDOWDEVICE::SetInfo(void* window) {
  const std::lock_guard<std::mutex> hold(Shared().lock);
  window_ = static_cast<SciTextDocument*>(window);
}

void* WINDOWDEVICE::Info() {
  const std::lock_guard<std::mutex> hold(Shared().lock);
  return window_;
}

LOGICAL WINDOWDEVICE::Directory(DIRECTORY& dir) {
  DeviceWindows& s = Shared();
  const std::lock_guard<std::mutex> hold(s.lock);
  SciTextDocument* window = window_ != nullptr ? window_ : s.runTarget;
  if (window == nullptr) return FALSE;
  const auto found = s.folders.find(window);
  const std::string folder = found != s.folders.end() ? found->second : std::string();
  // A folder longer than the field is cut to fit and still ends in a zero.
  std::snprintf(dir.path, sizeof dir.path, "%s", folder.c_str());
  dir.kind = kDeviceWindow;
  return TRUE;
}

void WINDOWDEVICE::SetRunTarget(SciTextDocument* window) {
  const std::lock_guard<std::mutex> hold(Shared().lock);
  Shared().runTarget = window;
}

SciTextDocument* WINDOWDEVICE::RunTarget() {
  const std::lock_guard<std::mutex> hold(Shared().lock);
  return Shared().runTarget;
}

void WINDOWDEVICE::Forget(SciTextDocument* window) {
  DeviceWindows& s = Shared();
  const std::lock_guard<std::mutex> hold(s.lock);
  if (s.runTarget == window) s.runTarget = nullptr;
  for (WINDOWDEVICE* d = s.devices; d != nullptr; d = d->nextDevice_) {
    if (d->window_ == window) d->window_ = nullptr;
  }
  // A later window may be allocated at the same address and would otherwise inherit this one's
  // folder.
  s.folders.erase(window);
}

void WINDOWDEVICE::SetFolder(SciTextDocument* window, const std::string& folder) {
  const std::lock_guard<std::mutex> hold(Shared().lock);
  Shared().folders[window] = folder;
}

}  // namespace zota
