// The application object's start and end, and the abort of the running work.
#include "framework/application.h"

#include <atomic>
#include <cmath>

#include "base/file_folders.h"
#include "base/memory.h"

namespace zota {

EApplication* theAppl = nullptr;

namespace {
constexpr uint64_t kTotalPageBytes = 1048576;
}  // namespace

EApplication::EApplication() {
  EMemoryManager::Initialize(kTotalPageBytes);
  RegisterThread(nullptr);
  precision = std::ldexp(1.0, -51);
  theAppl = this;
}

EApplication::~EApplication() {
  if (theAppl == this) theAppl = nullptr;
  // Thread records are locked blocks, but their pools' pages and worker threads are not
  // reached by FreePermAll, so they go first.
  ReleaseThreads();
  EMemoryManager::FreePermAll(TRUE);
}

void EApplication::AbortThread(short code) {
  EThread* thread = execThread.load();
  if (Interactive() && thread != nullptr && CurrentThread() != thread) {
    thread->breakFlag.store(1, std::memory_order_relaxed);
    return;
  }
  BreakClear();
  throw int(code);
}

}  // namespace zota
