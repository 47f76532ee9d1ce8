// Thread records and the registry: each thread that allocates temporary storage, shows
// progress or can be stopped has a record holding its pool and its break flag. Also the
// stop and yield checks that long work on every floor calls.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/memory.h"
#include "base/object.h"
#include "base/user_interface.h"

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

// Each thread remembers its record so that finding it takes no walk of the list; the serial
// tells a record of a registry that has since gone (0: none live). Plain types, so that a
// read from any file is a single thread-local load.
namespace thread_cache {
extern constinit thread_local uint64_t callingSerial;
extern constinit thread_local EThread* callingRecord;
extern std::atomic<uint64_t> liveSerial;
// The slow road of CallingThreadIfAny: the registry's lookup, which fills the cache.
EThread* Lookup();
}  // namespace thread_cache

class EThreadManager {
 public:
  std::atomic<EThread*> threadList{nullptr};

  EThreadManager();
  virtual ~EThreadManager();
  EThreadManager(const EThreadManager&) = delete;
  EThreadManager& operator=(const EThreadManager&) = delete;

  virtual int IsMultiThreaded() { return 0; }
  virtual int16_t BreakCheck();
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
  // As CallingThread, but null when there is no registry.
  static inline EThread* CallingThreadIfAny();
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

inline EThread* EThreadManager::CallingThreadIfAny() {
  const uint64_t serial = thread_cache::liveSerial.load(std::memory_order_acquire);
  if (serial != 0 && thread_cache::callingSerial == serial) return thread_cache::callingRecord;
  return thread_cache::Lookup();
}

// A few threads kept for work done in many rounds (a file read window by window), so that a
// round starts no thread: the workers are started as work first needs them, up to the count
// given, and joined when the pool ends. With no workers everything runs on the caller's
// thread, and a worker the system will not give is made up for there too.
class WorkerPool {
 public:
  explicit WorkerPool(unsigned workers) : most_(workers) {}
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs job(k) for each k in [0, count), on the caller's thread and on idle workers, each k
  // once, and returns when all are done. Jobs throw nothing.
  void ForEach(unsigned count, const std::function<void(unsigned)>& job);
  // Starts task on a worker (or runs it here when there is none); Wait returns once every
  // task started is done. Tasks throw nothing.
  void Start(std::function<void()> task);
  void Wait();

  // Threads started by every pool so far (for the tests).
  static uint64_t ThreadsStarted();

 private:
  // Queues a task; false when no worker is or can be had for it.
  bool Post(std::function<void()> task);
  void Work();

  const unsigned most_;
  std::mutex lock_;
  std::condition_variable wake_, done_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> workers_;
  unsigned idle_ = 0, started_ = 0;
  bool closing_ = false;
};

// The stop and yield points of long work, for every floor. They reach the user interface's
// Yield and Abort (base/user_interface.h).

// Honours a stop request of the calling thread (its break flag is cleared and the work
// ends with code 1) and, when the user interface takes yields, gives it a turn at most once
// every few milliseconds. Without a registry it does nothing.
void YieldCheck(short kind);

// The part of YieldCheck a tight loop cannot skip, for a caller that holds its own record:
// one atomic load, plus the yield when the user interface takes yields.
inline void YieldCheck(EThread* self, short kind) {
  if (self->breakFlag.load(std::memory_order_relaxed) != 0 || UserInterfaceTakesYields()) YieldCheck(kind);
}

// Non-zero when a stop was requested of the calling thread.
inline int16_t BreakRequested() {
  EThread* self = EThreadManager::CallingThreadIfAny();
  return self != nullptr ? self->breakFlag.load(std::memory_order_relaxed) : int16_t(0);
}

// Ends the running work with the code through the user interface's Abort, which may return
// (the console's clears the calling thread's break flag and throws the code).
void AbortThread(short code);

}  // namespace zota
