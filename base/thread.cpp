// Thread records and the registry that finds the calling thread's record. The list is only
// ever appended to, under a lock, and published with release stores so that the memory
// manager can walk it from any thread without taking the lock.
#include "base/thread.h"

#include <chrono>
#include <cstring>
#include <memory>

#include "base/messages.h"

namespace zota {

namespace {

// The one registry the memory manager consults, and its serial number; a serial of 0
// means there is none. Written by the registry's constructor and destructor only.
std::atomic<EThreadManager*> theRegistry{nullptr};
std::atomic<uint64_t> liveSerial{0};
std::atomic<uint64_t> serialCounter{0};

// Each thread remembers its record so that a temporary allocation does not walk the list;
// the serial tells a record of a registry that has since gone.
struct RecordCache {
  uint64_t serial = 0;
  EThread* record = nullptr;
};
thread_local RecordCache cachedRecord;

}  // namespace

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
  ThreadObject self = ReadThread();
  EThread* record = FindRecord(self);
  if (record == nullptr) record = RegisterThread(&self);
  if (theRegistry.load(std::memory_order_acquire) == this) cachedRecord = {serial_, record};
  return record;
}

EThread* EThreadManager::CallingThread() {
  uint64_t serial = liveSerial.load(std::memory_order_acquire);
  if (serial != 0 && cachedRecord.serial == serial) return cachedRecord.record;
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

}  // namespace zota
