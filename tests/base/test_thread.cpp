// Thread records: registration, the break flag across threads, and worker threads that
// find their own record from the start.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/memory.h"
#include "base/thread.h"
#include "base/user_interface_test_support.h"

namespace zota {
namespace {

TEST(ThreadRegistry, MainThreadIsTheFirstRecord) {
  EThreadManager* registry = EThreadManager::Instance();
  ASSERT_NE(registry, nullptr);
  EThread* head = registry->threadList.load();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->threadObject, std::this_thread::get_id());
  EXPECT_EQ(EThreadManager::CallingThread(), head);
  EThread* fromOther = nullptr;
  std::thread([&] { fromOther = registry->RegisterThread(nullptr); }).join();
  EXPECT_EQ(fromOther, head);
}

TEST(ThreadRegistry, RecordsAreFoundByThreadObjectAndMadeOnce) {
  EThreadManager local;  // a registry of its own; the application's stays the one in use
  EXPECT_NE(EThreadManager::Instance(), &local);
  EThread* head = local.RegisterThread(nullptr);  // empty list: the calling thread's record
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->threadObject, std::this_thread::get_id());
  ThreadObject other;
  std::thread([&] { other = std::this_thread::get_id(); }).join();
  EThread* second = local.RegisterThread(&other);
  EXPECT_NE(second, head);
  EXPECT_EQ(local.RegisterThread(&other), second);
  EXPECT_EQ(head->next.load(), second);
  EXPECT_EQ(local.RegisterThread(nullptr), head);
  EXPECT_EQ(head->breakFlag.load(), 0);
  EXPECT_EQ(second->pool.level, 0);
  EXPECT_NE(second->pool.firstPage, nullptr);
  EXPECT_EQ(second->progress.depth, -1);
  EXPECT_EQ(second->memType, kLocked);
}

TEST(ThreadRegistry, AnUnregisteredThreadIsRegisteredOnFirstUse) {
  EThreadManager* registry = EThreadManager::Instance();
  EThread* record = nullptr;
  ThreadObject id;
  std::thread([&] {
    id = std::this_thread::get_id();
    EMemoryManager::AllocTemp(1, 32);
    record = EThreadManager::CallingThread();
  }).join();
  ASSERT_NE(record, nullptr);
  EXPECT_NE(record, registry->threadList.load());
  EXPECT_EQ(record->threadObject, id);
  EXPECT_EQ(registry->RegisterThread(&id), record);
}

TEST(ThreadBreak, FlagSetByAnotherThreadIsSeenAndCleared) {
  EThreadManager* registry = EThreadManager::Instance();
  EXPECT_EQ(registry->BreakCheck(), 0);
  EThread* self = EThreadManager::CallingThread();
  std::thread([self] { self->breakFlag.store(1); }).join();
  EXPECT_EQ(registry->BreakCheck(), 1);
  registry->BreakClear();
  EXPECT_EQ(registry->BreakCheck(), 0);
}

std::atomic<EThread*> seenRecord{nullptr};
std::atomic<int> seenLevel{-1};

void WorkerBody() {
  seenRecord = EThreadManager::CallingThread();
  EMemoryManager::PushTemp(0);
  EMemoryManager::AllocTemp(1, 100);
  seenLevel = EMemoryManager::CurrentLevel();
}

TEST(ThreadWorkers, CreatedThreadRunsOnItsOwnRecordAfterGo) {
  EThreadManager* registry = EThreadManager::Instance();
  EThread* record = registry->CreateNewThread(WorkerBody, 0.5);
  ASSERT_NE(record, nullptr);
  EThread::Wait();
  EXPECT_EQ(seenRecord.load(), nullptr) << "the function must wait for Go";
  record->Go();
  for (int i = 0; i < 200 && seenLevel.load() < 0; ++i) EThread::Wait();
  EXPECT_EQ(seenRecord.load(), record);
  EXPECT_EQ(seenLevel.load(), 1);
}

TEST(ThreadWorkers, ANeverStartedThreadIsReleasedWithItsRegistry) {
  EThreadManager local;
  EThread* record = local.CreateNewThread(WorkerBody, 0.0);
  EXPECT_NE(record, nullptr);
  // Leaving the scope must neither run the function nor wait for ever.
}

// The stop and yield points: a stop request ends the work with code 1 and is taken; the
// console's abort throws its code; a user interface that takes yields is offered a turn on a
// clock, not at every call.
TEST(ThreadStop, YieldCheckTakesAStopRequestAndYieldsOnAClock) {
  EThread* self = EThreadManager::CallingThread();
  self->breakFlag.store(1);
  int thrown = -1;
  try {
    YieldCheck(0);
  } catch (int code) {
    thrown = code;
  }
  EXPECT_EQ(thrown, 1);
  EXPECT_EQ(self->breakFlag.load(), 0);
  EXPECT_EQ(BreakRequested(), 0);
  thrown = -1;
  try {
    AbortThread(7);
  } catch (int code) {
    thrown = code;
  }
  EXPECT_EQ(thrown, 7);

  static std::atomic<int> turns{0};
  turns = 0;
  testing::TestUserInterface ui;
  ui.yield = [](short) { ++turns; };
  testing::InstalledInterface installed(ui);
  const auto start = std::chrono::steady_clock::now();
  long calls = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(60)) {
    YieldCheck(self, 1);
    ++calls;
  }
  EXPECT_GT(turns.load(), 0);
  EXPECT_LE(turns.load(), 60 / 4 + 2) << "at most one turn every few milliseconds";
  EXPECT_GT(calls, 10 * turns.load());
}

}  // namespace
}  // namespace zota
