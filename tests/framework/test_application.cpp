// The application object's start-up state and the abort of the running work.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "base/file_folders.h"
#include "base/memory.h"
#include "framework/application.h"

namespace zota {
namespace {

TEST(Application, StartUpStateIsReady) {
  ASSERT_NE(theAppl, nullptr);
  EXPECT_EQ(EThreadManager::Instance(), theAppl);
  EXPECT_EQ(precision, std::ldexp(1.0, -51));
  EXPECT_EQ(EMemoryManager::PageSize(), 1048536u);
  EThread* head = theAppl->threadList.load();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->threadObject, std::this_thread::get_id());
  ASSERT_NE(head->pool.firstPage, nullptr);
  EXPECT_EQ(head->pool.firstPage->size, 1048536u);
  EXPECT_EQ(theAppl->IsMultiThreaded(), 0);
  theAppl->YieldCheck(1);  // does nothing in the framework's own version
}

TEST(Application, AbortThreadClearsTheFlagAndThrowsTheCode) {
  EThreadManager::CallingThread()->breakFlag.store(1);
  try {
    theAppl->AbortThread(42);
    FAIL() << "AbortThread returned";
  } catch (int code) {
    EXPECT_EQ(code, 42);
  }
  EXPECT_EQ(theAppl->BreakCheck(), 0);
}

// In an interactive run another thread's abort only asks the interpreter to stop; the
// interpreter's own abort throws as in batch.
TEST(Application, AnotherThreadsAbortOnlyFlagsTheInterpreter) {
  EThread* interpreter = nullptr;
  std::thread worker([&] { interpreter = EThreadManager::CallingThread(); });
  worker.join();
  const int16_t savedInteractive = Interactive();
  Interactive() = 1;
  theAppl->execThread = interpreter;
  EXPECT_NO_THROW(theAppl->AbortThread(5));
  EXPECT_EQ(interpreter->breakFlag.load(), 1);
  Interactive() = 0;
  EXPECT_THROW(theAppl->AbortThread(5), int);
  theAppl->execThread = nullptr;
  Interactive() = savedInteractive;
  interpreter->breakFlag.store(0);
}

}  // namespace
}  // namespace zota
