// The application object's start-up state, the abort of the running work, and the
// display-free defaults of the user-interface hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "base/memory.h"
#include "framework/application.h"
#include "base/filetype.h"
#include "base/ui_hooks.h"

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

TEST(Hooks, DefaultsNeedNoDisplay) {
  InstallDefaultHandlers();
  EXPECT_EQ(HaveProgressBox, 0);
  BeginWorkingHandler("working");
  BeginWorkingHandler(nullptr);
  BeginProgressHandler(0, 10);
  AlterProgressHandler(5);
  EndProgressHandler();
  BeginIndeterminateHandler();
  EndIndeterminateHandler();
  AlterWorkingHandler("still");
  ClearWorkingHandler();
  EXPECT_EQ(EndWorkingHandler(), -1);
  EXPECT_EQ(YesNoBoxHandler("Replace Existing File?", TRUE), TRUE);
  EXPECT_EQ(YesNoBoxHandler("Replace Existing File?", FALSE), FALSE);
  EXPECT_EQ(OKCancelHandler("Go on?"), TRUE);
  EXPECT_EQ(YesNoCancelHandler("Save?"), 1);
  char path[512] = "unchanged";
  EXPECT_EQ(FileNameGetHandler("Data", path, 0, 101), -1);
  EXPECT_STREQ(path, "unchanged");
  ::testing::internal::CaptureStderr();
  ShowAlertHandler("Program Bug:\\x Line 1");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Program Bug:\\x Line 1\n");
}

}  // namespace
}  // namespace zota
