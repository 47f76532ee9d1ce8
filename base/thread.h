// Thread records and the registry: each thread that allocates temporary storage, shows
// progress or can be stopped has a record holding its pool and its break flag.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "base/memory.h"
#include "base/object.h"

namespace zota {

using ThreadObject = std::thread::id;

// Owned by the progress functions of the framework (BeginWorking, BeginProgress, ...).
struct PROGRESSAREA {
  char working[720];
  int16_t depth;  // -1: no progress display open
  int16_t flags[2];
  double value;
  EObject* reference;  // released with the record
};

class EThread : public ELockedObject {
 public:
  ETempManager pool;
  PROGRESSAREA progress;
  ThreadObject threadObject;
  std::atomic<EThread*> next{nullptr};  // appended once, read without a lock
  std::atomic<int16_t> breakFlag{0};    // the only field another thread writes

  explicit EThread(ThreadObject object);
  ~EThread() override;

  // Starts a thread made by EThreadManager::CreateNewThread.
  void Go();
  // Sleeps the calling thread for 0.05 seconds.
  static void Wait();

 private:
  friend class EThreadManager;
  std::thread worker_;              // only for threads made by CreateNewThread
  std::atomic<int> started_{0};
};

class EThreadManager {
 public:
  std::atomic<EThread*> threadList{nullptr};

  EThreadManager();
  virtual ~EThreadManager();
  EThreadManager(const EThreadManager&) = delete;
  EThreadManager& operator=(const EThreadManager&) = delete;

  virtual int IsMultiThreaded() { return 0; }
  virtual int16_t BreakCheck();
  // Called by long work so a stop request is honoured; the base version does nothing.
  virtual void YieldCheck(short kind) {}
  void BreakClear();

  // With an object: its record, made and appended when new. With null: the first record,
  // or a new head record for the calling thread when the list is empty.
  EThread* RegisterThread(const ThreadObject* object);
  // The calling thread's record; a thread that was never registered is registered here.
  EThread* CurrentThread();
  static ThreadObject ReadThread() { return std::this_thread::get_id(); }

  // A platform thread that will run the function once Go is called on its record. The
  // priority is a hint the platform layer does not honour.
  EThread* CreateNewThread(void (*function)(), double priority);

  // The calling thread's record in the one registry; an internal error when there is none.
  static EThread* CallingThread();
  // The one registry (the application object), or null before it is built.
  static EThreadManager* Instance();

 protected:
  // Waits for worker threads and returns every record with its pool.
  void ReleaseThreads();

 private:
  EThread* FindRecord(ThreadObject object) const;
  EThread* AppendRecord(ThreadObject object);

  std::mutex registryLock_;  // orders appends; readers walk the published list
  uint64_t serial_;
};

}  // namespace zota
