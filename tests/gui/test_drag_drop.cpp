// Dragging items between windows: the items reach the document under the pointer one by one,
// a refusing document takes nothing, a release without a drag makes the deferred selection,
// and the drag's payload is the program's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include "gui/framework/drag/drag_drop.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

class TargetDocument : public RecordingDocument {
 public:
  LOGICAL accepts = TRUE;
  std::vector<std::string> taken;
  LOGICAL CanAcceptDropFrom(short, const void*) override { return TRUE; }
  LOGICAL IsValidDrop(short, const void*, EPOINT) override { return TRUE; }
  LOGICAL TakeDropMessageInit(short kind) override {
    taken.push_back("init " + std::to_string(kind));
    return accepts;
  }
  LOGICAL TakeDropMessage(short kind, EPOINT, void* item) override {
    taken.push_back("item " + std::to_string(*static_cast<int*>(item)));
    return TRUE;
  }
  LOGICAL TakeDropMessageDone(short kind, void*) override {
    taken.push_back("done");
    return TRUE;
  }
};

class ListView : public EDragDrop {
 public:
  int items[3] = {10, 20, 30};
  int next = 0;
  int done = 0;
  int selected = 0;
  short GetDropMessageInit(short& kind, void*& data) override {
    kind = 7;
    next = 0;
    return 1;
  }
  short GetDropMessage(short&, void*&, void*& item) override {
    if (next == 3) return 0;
    item = &items[next++];
    return 1;
  }
  void GetDropMessageDone(short&, void*&) override { ++done; }
  void OnDelayedSelect(EPOINT, unsigned long) override { ++selected; }
};

TEST(DragDrop, ItemsReachTheTargetOneByOneAndARefusalDropsNothing) {
  TargetDocument doc;
  App().underMouse = &doc;
  ASSERT_TRUE(App().CheckInternalDrag(0, nullptr));
  EXPECT_EQ(App().CursorType(), kCursorDragCopy);
  ListView view;
  view.dragging = 1;
  view.delayedSelect = 1;
  EXPECT_EQ(view.CheckMouseUp({1, 1}, 0), 1);
  EXPECT_EQ(doc.taken, (std::vector<std::string>{"init 7", "item 10", "item 20", "item 30", "done"}));
  EXPECT_EQ(view.done, 1);
  EXPECT_EQ(view.selected, 0);  // a drag ended: no deferred selection
  EXPECT_EQ(App().DragTarget(), nullptr);
  EXPECT_EQ(App().CursorType(), kCursorStandard);
  // A document that refuses the kind gets nothing and the arrow comes back.
  doc.taken.clear();
  doc.accepts = 0;
  App().CheckInternalDrag(0, nullptr);
  view.dragging = 1;
  EXPECT_EQ(view.CheckDragEnd({1, 1}), 1);
  EXPECT_EQ(doc.taken, (std::vector<std::string>{"init 7"}));
  EXPECT_EQ(view.done, 1);
  EXPECT_EQ(App().CursorType(), kCursorStandard);
  App().underMouse = nullptr;
  App().CheckInternalDrag(0, nullptr);
  App().SetCursorType(kCursorStandard);
  // A release with no drag makes the deferred selection only.
  EXPECT_EQ(view.CheckDragEnd({0, 0}), 0);
  view.CheckMouseUp({0, 0}, 0);
  EXPECT_EQ(view.selected, 1);
}

TEST(DragDrop, OnlyThisProcessesPayloadsAreInternal) {
  DragPayload payload;
  payload.process = getpid();
  payload.source = &payload;
  payload.items = {4, 5, 6};
  DragPayload back;
  ASSERT_TRUE(DragPayload::Decode(payload.Encode(), back));
  EXPECT_EQ(back.source, &payload);
  EXPECT_EQ(back.items, payload.items);
  payload.process = getpid() + 1;  // another program's drag of the same type
  EXPECT_FALSE(DragPayload::Decode(payload.Encode(), back));
  EXPECT_FALSE(DragPayload::Decode(QByteArray("junk"), back));
}

}  // namespace
}  // namespace zota::testing
