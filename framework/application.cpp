// The application object's start and end, and the abort of the running work.
#include "framework/application.h"

#include <cmath>

#include "base/memory.h"
#include "base/ui_hooks.h"

namespace zota {

EApplication* theAppl = nullptr;

namespace {
constexpr uint64_t kTotalPageBytes = 1048576;

void AbortThroughApplication(short code) {
  if (theAppl != nullptr) theAppl->AbortThread(code);
}
}  // namespace

EApplication::EApplication() {
  EMemoryManager::Initialize(kTotalPageBytes);
  RegisterThread(nullptr);
  precision = std::ldexp(1.0, -51);
  theAppl = this;
  AbortHandler = AbortThroughApplication;
}

EApplication::~EApplication() {
  if (theAppl == this) {
    theAppl = nullptr;
    AbortHandler = nullptr;
  }
  // Thread records are locked blocks, but their pools' pages and worker threads are not
  // reached by FreePermAll, so they go first.
  ReleaseThreads();
  EMemoryManager::FreePermAll(TRUE);
}

void EApplication::AbortThread(short code) {
  BreakClear();
  throw int(code);
}

}  // namespace zota
