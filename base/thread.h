// Thread records and the registry: each thread that allocates temporary storage, shows
// progress or can be stopped has a record holding its pool and its break flag.
#pragma once

#include <atomic>
#include <thread>

#include "base/memory.h"
#include "base/object.h"

namespace zota {

using ThreadObject = std::thread::id;

struct PROGRESSAREA {
  char working[720];
  int16_t depth;  // -1: no progress display open
  int16_t flags[2];
  double value;
  EObject* reference;
};

class EThread : public ELockedObject {
 public:
  ETempManager pool;
  PROGRESSAREA progress;
  ThreadObject threadObject;
  EThread* next = nullptr;
  std::atomic<int16_t> breakFlag{0};  // the only field another thread writes

  explicit EThread(ThreadObject object);
  ~EThread() override;
};

class EThreadManager {
 public:
  std::atomic<EThread*> threadList{nullptr};

  virtual ~EThreadManager() = default;
  virtual int IsMultiThreaded() { return 0; }
  virtual int16_t BreakCheck();
  void BreakClear();

  EThread* RegisterThread(const ThreadObject* object);
  EThread* CurrentThread();  // the calling thread's record; registers it on first use
  static ThreadObject ReadThread() { return std::this_thread::get_id(); }
};

}  // namespace zota
