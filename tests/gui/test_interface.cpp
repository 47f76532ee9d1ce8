// The desktop's user interface as the core sees it: questions asked from another thread are
// answered on the GUI thread, and the internal drag's check over the document under the
// pointer.
#include <gtest/gtest.h>

#include <QThread>
#include <thread>

#include "base/user_interface.h"
#include "gui/framework/gui_interface.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

TEST(UserInterface, QuestionsFromAWorkerAreAnsweredOnTheGuiThread) {
  ASSERT_NE(dynamic_cast<GuiUserInterface*>(&TheUserInterface()), nullptr);
  EXPECT_FALSE(UserInterfaceTakesYields());  // long work never runs the GUI's events
  TakeAlerts();
  answers = {0, 1, -1, 1};
  LOGICAL yesNo = -5, okCancel = -5;
  int16_t threeWay = -5;
  std::thread worker([&] {
    TheUserInterface().ShowAlert("Plain alert");
    yesNo = TheUserInterface().YesNoBox("Replace it?", TRUE);
    okCancel = TheUserInterface().OKCancel("Go on?");
    threeWay = TheUserInterface().YesNoCancel("Save Changes Before Close?");
    App().PostLoopExit(FALSE);
  });
  App().EventLoop();
  worker.join();
  // The alert took the first scripted answer, as every box does.
  EXPECT_EQ(TakeAlerts(), (QStringList{"Plain alert", "Replace it?", "Go on?", "Save Changes Before Close?"}));
  EXPECT_EQ(yesNo, TRUE);
  EXPECT_EQ(okCancel, FALSE);
  EXPECT_EQ(threeWay, 1);
  answers.clear();
}

TEST(UserInterface, WithoutAnInterpreterAnAbortEndsTheCallersWork) {
  // With no interpreter thread recorded, the calling thread's own work ends.
  EXPECT_THROW(TheUserInterface().Abort(1), int);
}

// The drag check against scripted documents under the pointer.
class DropDocument : public RecordingDocument {
 public:
  LOGICAL accepts = TRUE, valid = TRUE;
  LOGICAL CanAcceptDropFrom(short, const void*) override { return accepts; }
  LOGICAL IsValidDrop(short, const void*, EPOINT) override { return valid; }
  void ShowDragTarget(const EPOINT* point, const EPOINT*) override {
    calls.push_back(point != nullptr ? "ShowTarget" : "EraseTarget");
  }
  void CheckMouseScroll(EPOINT) override { calls.push_back("Scroll"); }
};

TEST(InternalDrag, TheTargetFollowsThePointerAndAnEmptyDesktopRefuses) {
  auto* doc = new DropDocument;
  App().underMouse = doc;
  EXPECT_TRUE(App().CheckInternalDrag(0, nullptr));
  EXPECT_EQ(App().CursorType(), kCursorDragCopy);
  EXPECT_EQ(doc->calls, std::vector<std::string>{"ShowTarget"});
  doc->calls.clear();
  doc->valid = FALSE;  // over a place that takes nothing: erased, still a drop document
  EXPECT_TRUE(App().CheckInternalDrag(0, nullptr));
  EXPECT_EQ(doc->calls, (std::vector<std::string>{"EraseTarget", "Scroll"}));
  EXPECT_EQ(App().CursorType(), kCursorNotAllowed);
  doc->valid = TRUE;
  App().CheckInternalDrag(0, nullptr);
  doc->calls.clear();
  App().underMouse = nullptr;  // off every window
  EXPECT_FALSE(App().CheckInternalDrag(0, nullptr));
  EXPECT_EQ(doc->calls, std::vector<std::string>{"EraseTarget"});
  EXPECT_EQ(App().CursorType(), kCursorNotAllowed);
  doc->accepts = FALSE;
  App().underMouse = doc;
  doc->calls.clear();
  EXPECT_FALSE(App().CheckInternalDrag(0, nullptr));
  EXPECT_EQ(doc->calls, std::vector<std::string>{"Scroll"});
  App().underMouse = nullptr;
  App().SetCursorType(kCursorStandard);
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
