// Thread records and the registry that finds the calling thread's record. The list is only
// ever appended to, under a lock, and published with release stores so that the memory
// manager can walk it from any thread without taking the lock.
#include "base/thread.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <system_error>

#include "base/messages.h"

namespace zota {

namespace {

// The one registry the memory manager consults. Written by the registry's constructor and
// destructor only, as is the live serial.
std::atomic<EThreadManager*> theRegistry{nullptr};
std::atomic<uint64_t> serialCounter{0};

using thread_cache::liveSerial;

}  // namespace

namespace thread_cache {
constinit thread_local uint64_t callingSerial = 0;
constinit thread_local EThread* callingRecord = nullptr;
std::atomic<uint64_t> liveSerial{0};

EThread* Lookup() {
  EThreadManager* registry = theRegistry.load(std::memory_order_acquire);
  return registry != nullptr ? registry->CurrentThread() : nullptr;
}
}  // namespace thread_cache

EThread::EThread(ThreadObject object) : threadObject(object) {
  pool.Start(EMemoryManager::PageSize());
  std::memset(&progress, 0, sizeof progress);
  progress.depth = -1;
}

EThread::~EThread() {
  if (worker_.joinable()) {
    // A thread that was never started is told to skip its function, then joined.
    int expected = 0;
    if (started_.compare_exchange_strong(expected, 2)) started_.notify_one();
    if (worker_.get_id() != std::this_thread::get_id()) {
      worker_.join();
    } else {
      worker_.detach();
    }
  }
  delete progress.reference;
  pool.Release();
}

void EThread::Go() {
  int expected = 0;
  if (started_.compare_exchange_strong(expected, 1)) started_.notify_one();
}

void EThread::Wait() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

EThreadManager::EThreadManager() : serial_(++serialCounter) {
  EThreadManager* none = nullptr;
  if (theRegistry.compare_exchange_strong(none, this)) liveSerial.store(serial_);
}

EThreadManager::~EThreadManager() { ReleaseThreads(); }

void EThreadManager::ReleaseThreads() {
  if (theRegistry.load() == this) {
    liveSerial.store(0);
    theRegistry.store(nullptr);
  }
  EThread* record = threadList.exchange(nullptr);
  while (record != nullptr) {
    EThread* next = record->next.load();
    delete record;
    record = next;
  }
}

EThread* EThreadManager::FindRecord(ThreadObject object) const {
  for (EThread* r = threadList.load(std::memory_order_acquire); r != nullptr;
       r = r->next.load(std::memory_order_acquire)) {
    if (r->threadObject == object) return r;
  }
  return nullptr;
}

// Caller holds registryLock_.
EThread* EThreadManager::AppendRecord(ThreadObject object) {
  EThread* record = new EThread(object);
  // Locked storage refused at thread start leaves nothing sensible to run on.
  if (record == nullptr) OurBad(__FILE__, __LINE__);
  EThread* tail = threadList.load(std::memory_order_relaxed);
  if (tail == nullptr) {
    threadList.store(record, std::memory_order_release);
    return record;
  }
  while (EThread* next = tail->next.load(std::memory_order_relaxed)) tail = next;
  tail->next.store(record, std::memory_order_release);
  return record;
}

EThread* EThreadManager::RegisterThread(const ThreadObject* object) {
  std::lock_guard<std::mutex> hold(registryLock_);
  if (object != nullptr) {
    if (EThread* found = FindRecord(*object)) return found;
    return AppendRecord(*object);
  }
  if (EThread* head = threadList.load(std::memory_order_acquire)) return head;
  return AppendRecord(ReadThread());
}

EThread* EThreadManager::CurrentThread() {
  // The cached record is this registry's only while it is the live one.
  if (thread_cache::callingSerial == serial_ && liveSerial.load(std::memory_order_acquire) == serial_) {
    return thread_cache::callingRecord;
  }
  ThreadObject self = ReadThread();
  EThread* record = FindRecord(self);
  if (record == nullptr) record = RegisterThread(&self);
  if (theRegistry.load(std::memory_order_acquire) == this) {
    thread_cache::callingSerial = serial_;
    thread_cache::callingRecord = record;
  }
  return record;
}

EThread* EThreadManager::CallingThread() {
  uint64_t serial = liveSerial.load(std::memory_order_acquire);
  if (serial != 0 && thread_cache::callingSerial == serial) return thread_cache::callingRecord;
  EThreadManager* registry = theRegistry.load(std::memory_order_acquire);
  // Temporary storage before the application object exists (or after it has gone).
  if (registry == nullptr) OurBad(__FILE__, __LINE__);
  return registry->CurrentThread();
}

EThreadManager* EThreadManager::Instance() { return theRegistry.load(std::memory_order_acquire); }

int16_t EThreadManager::BreakCheck() { return CurrentThread()->breakFlag.load(); }

void EThreadManager::BreakClear() { CurrentThread()->breakFlag.store(0); }

EThread* EThreadManager::CreateNewThread(void (*function)(), double priority) {
  // The new thread waits until its record is published and then until Go is called.
  auto gate = std::make_shared<std::atomic<EThread*>>(nullptr);
  std::thread worker([gate, function] {
    gate->wait(nullptr);
    EThread* self = gate->load();
    self->started_.wait(0);
    if (self->started_.load() != 1) return;
    try {
      function();
    } catch (int) {
      // The work was abandoned by an error or a stop request; the thread just ends.
    }
  });
  ThreadObject id = worker.get_id();
  EThread* record = RegisterThread(&id);
  record->pool.Free();
  record->started_.store(0);
  record->worker_ = std::move(worker);
  gate->store(record);
  gate->notify_one();
  return record;
}

namespace {

// A user interface gets a turn at most this often; the coarse clock costs a few
// nanoseconds where the precise one costs a system call's worth on some machines.
constexpr int64_t kYieldIntervalNs = 4'000'000;
thread_local int64_t nextYieldNs = 0;

int64_t CoarseNowNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

void YieldCheck(short kind) {
  EThread* self = EThreadManager::CallingThreadIfAny();
  if (self == nullptr) return;
  if (self->breakFlag.load(std::memory_order_relaxed) != 0) {
    self->breakFlag.store(0, std::memory_order_relaxed);
    AbortThread(1);
  }
  if (!UserInterfaceTakesYields()) return;
  const int64_t now = CoarseNowNs();
  if (now < nextYieldNs) return;
  nextYieldNs = now + kYieldIntervalNs;
  TheUserInterface().Yield(kind);
}

void AbortThread(short code) { TheUserInterface().Abort(code); }

namespace {
std::atomic<uint64_t> poolThreadsStarted{0};
}  // namespace

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    closing_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

uint64_t WorkerPool::ThreadsStarted() { return poolThreadsStarted.load(std::memory_order_relaxed); }

bool WorkerPool::Post(std::function<void()> task) {
  std::unique_lock<std::mutex> hold(lock_);
  if (queue_.size() >= idle_ && workers_.size() < most_) {
    try {
      workers_.emplace_back([this] { Work(); });
      poolThreadsStarted.fetch_add(1, std::memory_order_relaxed);
    } catch (const std::system_error&) {
      // No thread to be had: the idle ones, if any, take it.
    }
  }
  if (workers_.empty()) return false;
  queue_.push_back(std::move(task));
  hold.unlock();
  wake_.notify_one();
  return true;
}

void WorkerPool::Work() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    ++idle_;
    wake_.wait(hold, [this] { return closing_ || !queue_.empty(); });
    --idle_;
    if (queue_.empty()) return;  // closing, nothing left
    std::function<void()> task = std::move(queue_.front());
    queue_.pop_front();
    hold.unlock();
    task();
    hold.lock();
  }
}

void WorkerPool::Start(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    ++started_;
  }
  auto finish = [this] {
    std::lock_guard<std::mutex> hold(lock_);
    if (--started_ == 0) done_.notify_all();
  };
  std::function<void()> run = [task = std::move(task), finish] {
    task();
    finish();
  };
  if (!Post(run)) run();
}

void WorkerPool::Wait() {
  std::unique_lock<std::mutex> hold(lock_);
  done_.wait(hold, [this] { return started_ == 0; });
}

void WorkerPool::ForEach(unsigned count, const std::function<void(unsigned)>& job) {
  if (count == 0) return;
  // Shared with the helpers, which may be dequeued after this returns: one that finds no
  // k left touches nothing else.
  struct Round {
    const std::function<void(unsigned)>* job;
    unsigned count;
    std::atomic<unsigned> next{0};
    std::mutex lock;
    std::condition_variable finished;
    unsigned done = 0;
  };
  auto round = std::make_shared<Round>();
  round->job = &job;
  round->count = count;
  auto take = [](Round& r) {
    for (unsigned k; (k = r.next.fetch_add(1)) < r.count;) {
      (*r.job)(k);
      std::lock_guard<std::mutex> hold(r.lock);
      if (++r.done == r.count) r.finished.notify_all();
    }
  };
  const unsigned helpers = std::min(count - 1, most_);
  for (unsigned h = 0; h < helpers; ++h) {
    if (!Post([round, take] { take(*round); })) break;
  }
  take(*round);
  std::unique_lock<std::mutex> hold(round->lock);
  round->finished.wait(hold, [&] { return round->done == round->count; });
}

}  // namespace zota
