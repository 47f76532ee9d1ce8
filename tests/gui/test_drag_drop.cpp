// Dragging items between windows: the items reach the document under the pointer one by one,
// a refusing document takes nothing, a release without a drag makes the deferred selection,
// and the drag's payload is the program's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMainWindow>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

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

// Starts a drag of the list's three items when the pointer moves with the button held in the
// source window, as a list view does.
class DragStarter : public QObject {
 public:
  DragStarter(EDocument* source, ListView& view) : source_(source), view_(view) {}
  int drags = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseMove || !watched->isWidgetType() || busy_) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != source_->Window() || !(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton))
      return false;
    busy_ = true;
    ++drags;
    view_.StartDrag(widget, source_, {0, 1, 2}, {0, 0});
    busy_ = false;
    return true;
  }

 private:
  EDocument* source_;
  ListView& view_;
  bool busy_ = false;
};

// Under an X server (ZOTA_X11_DRAG names the folder the screenshots go to): the pointer,
// moved by another program, drags three items from one document window onto another, which
// takes them one by one; the same drag let go over no window drops nothing.
TEST(DragDrop, OnTheDesktopItemsDragFromOneWindowOntoAnother) {
  const char* work = std::getenv("ZOTA_X11_DRAG");
  if (work == nullptr) GTEST_SKIP() << "needs an X server";
  const QString folder = QString::fromUtf8(work);
  QDir().mkpath(folder);
  auto within = [](int ms, const std::function<bool()>& done) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) QTest::qWait(20);
    return done();
  };
  auto* source = new RecordingDocument;
  source->SetTitle("Source", FALSE);
  source->DoActivate();
  source->ResetFrame(QRect(20, 20, 300, 240));
  auto* target = new TargetDocument;
  target->SetTitle("Target", FALSE);
  target->DoActivate();
  target->ResetFrame(QRect(420, 20, 300, 240));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(source->Window()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(target->Window()));
  QTest::qWait(200);
  ListView view;
  DragStarter starter(source, view);
  qApp->installEventFilter(&starter);
  App().realPointer = true;
  auto centre = [](EDocument* doc) { return doc->Window()->mapToGlobal(doc->Window()->rect().center()); };
  // One program moves the pointer all through the drag, while the drag runs here.
  auto drag = [&](QPoint from, QPoint to, const char* shotName) {
    QStringList steps = {"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"};
    for (int i = 1; i <= 8; ++i) {
      const QPoint at = from + (to - from) * i / 8;
      steps << "sleep" << "0.15" << "mousemove" << QString::number(at.x()) << QString::number(at.y());
    }
    steps << "sleep" << "0.3" << "mousemove" << QString::number(to.x() + 3) << QString::number(to.y() + 3)
          << "sleep" << "0.6" << "mouseup" << "1";
    QProcess pointer;
    pointer.start(QStringLiteral("xdotool"), steps);
    // Half a second before the release the drag is over its end point.
    QTimer::singleShot(1900, [&] {
      QProcess::startDetached(QStringLiteral("import"), {"-window", "root", folder + "/" + shotName});
    });
    EXPECT_TRUE(within(15000, [&] { return pointer.state() == QProcess::NotRunning; }));
    QTest::qWait(500);
  };
  drag(centre(source), centre(target), "dragging_over_target.png");
  EXPECT_TRUE(within(5000, [&] { return target->taken.size() == 5; }));
  EXPECT_EQ(starter.drags, 1);
  EXPECT_EQ(target->taken, (std::vector<std::string>{"init 7", "item 10", "item 20", "item 30", "done"}));
  EXPECT_EQ(view.done, 1);
  EXPECT_EQ(view.dragging, 0);
  EXPECT_EQ(App().DragTarget(), nullptr);
  EXPECT_EQ(App().CursorType(), kCursorStandard);
  // Let go over the bare screen: nothing is taken.
  target->taken.clear();
  drag(centre(source), QPoint(600, 600), "dragging_over_nothing.png");
  EXPECT_EQ(starter.drags, 2);
  EXPECT_TRUE(target->taken.empty());
  EXPECT_EQ(view.done, 1);
  EXPECT_EQ(view.dragging, 0);
  EXPECT_EQ(App().CursorType(), kCursorStandard);
  qApp->removeEventFilter(&starter);
  App().realPointer = false;
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
