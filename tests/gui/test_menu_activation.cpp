// The menu states follow the window the user brings forward: its keys answer with its own
// states at once, with no command given and no menu shown in between.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QTest>
#include <vector>

#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"
#include "gui/views/text/text_document.h"
#include "gui_test.h"

namespace zota::testing {

namespace {

class ShortcutRecorder : public QObject {
 public:
  bool eventFilter(QObject* target, QEvent* event) override {
    auto* action = qobject_cast<QAction*>(target);
    if (event->type() == QEvent::Shortcut && action != nullptr) {
      seen.push_back(action->data().toInt());
      return true;
    }
    return false;
  }
  std::vector<int> seen;
};

// Brought forward as a click does it: through the window system's activation alone.
bool BringForward(ETextDocument* doc) {
  QMainWindow* frame = doc->Window();
  frame->show();
  QApplication::setActiveWindow(frame);
  doc->Editor()->setFocus();
  QApplication::processEvents();
  return QApplication::activeWindow() == frame && QApplication::focusWidget() == doc->Editor();
}

}  // namespace

TEST(MenuActivation, AWindowBroughtForwardAnswersKeysWithItsOwnStates) {
  // Find Next is on only in a window whose last find found something.
  auto* searched = new ETextDocument;
  searched->lastFindFound = true;
  auto* fresh = new ETextDocument;
  QKeySequence findNext;
  for (const MENUITEMROW& row : kMenuItems) {
    if (row.command == cmd::kFindNext && row.shortcut != nullptr)
      findNext = QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText);
  }
  ASSERT_FALSE(findNext.isEmpty());
  ShortcutRecorder recorder;
  qApp->installEventFilter(&recorder);
  auto press = [&](ETextDocument* doc) {
    recorder.seen.clear();
    QTest::keyClick(doc->Editor(), findNext[0].key(), findNext[0].keyboardModifiers());
    return recorder.seen;
  };
  const std::vector<int> reached{cmd::kFindNext};
  if (!BringForward(fresh)) GTEST_SKIP() << "no activation on this platform";
  EXPECT_EQ(press(fresh), std::vector<int>{});
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(BringForward(searched));
    EXPECT_EQ(press(searched), reached) << round;
    ASSERT_TRUE(BringForward(fresh));
    EXPECT_EQ(press(fresh), std::vector<int>{}) << round;
  }
  EXPECT_FALSE(App().menus.Item(cmd::kFindNext)->isEnabled());
  qApp->removeEventFilter(&recorder);
  CloseAllDocuments();
}

}  // namespace zota::testing
