// The working window: its range arithmetic, the time-remaining forecast on an injected
// clock, nesting, and a Cancel that stops work on another thread at its next progress call.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <thread>

#include "base/thread.h"
#include "base/user_interface.h"
#include "framework/application.h"
#include "gui/framework/progress/progress.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgressClock([this] { return now; });
    handler = CallingProgressHandler();
    ASSERT_NE(handler, nullptr);
    handler->ClearWorking();
  }
  void TearDown() override {
    handler->ClearWorking();
    SetProgressClock(nullptr);
    ProgressSuppressed() = 0;
  }
  QString TimeShown() const {
    auto* label = static_cast<QLabel*>(handler->Dialog()->ControlForTag(5));
    return label->isVisibleTo(handler->Dialog()) ? label->text() : QString();
  }
  double now = 1000;
  EProgressHandler* handler = nullptr;
};

TEST_F(Progress, RangesAreWidenedClampedAndNested) {
  handler->BeginWorking("Reading");
  ASSERT_TRUE(handler->WindowOpen());
  auto* title = static_cast<QLabel*>(handler->Dialog()->ControlForTag(2));
  EXPECT_EQ(title->text(), "Reading");
  EXPECT_FALSE(handler->Dialog()->Bar()->isVisibleTo(handler->Dialog()));
  handler->BeginProgress(5, 5);
  EXPECT_EQ(handler->LevelAt(0).low, 4);
  EXPECT_EQ(handler->LevelAt(0).high, 5);
  EXPECT_TRUE(handler->Dialog()->Bar()->isVisibleTo(handler->Dialog()));
  handler->BeginProgress(0, 10);
  handler->AlterProgress(25);  // clamped to the top
  EXPECT_EQ(handler->LevelAt(0).value, 10);
  EXPECT_EQ(handler->LevelAt(0).position, ProgressDialog::kBarMaximum);
  // A nested level spans one unit of its parent, from the parent's position.
  handler->BeginProgress(0, 4);
  handler->AlterProgress(1);
  handler->BeginWorking("inner");
  handler->BeginProgress(0, 2);
  handler->AlterProgress(1);
  EXPECT_NEAR(handler->LevelAt(1).position, 32767.0 * 1.5 / 4, 1e-9);
  EXPECT_EQ(static_cast<QLabel*>(handler->Dialog()->ControlForTag(3))->text(), "inner");
  EXPECT_EQ(handler->EndWorking(), 0);
  // Three nested begins need three ends; ClearWorking closes at once.
  handler->BeginWorking("");
  handler->BeginWorking("");
  EXPECT_EQ(handler->EndWorking(), 1);
  EXPECT_EQ(handler->EndWorking(), 0);
  EXPECT_TRUE(handler->WindowOpen());
  EXPECT_EQ(handler->EndWorking(), -1);
  EXPECT_FALSE(handler->WindowOpen());
  EXPECT_EQ(handler->Dialog(), nullptr);
  for (int i = 0; i < 3; ++i) handler->BeginWorking("x");
  handler->ClearWorking();
  EXPECT_FALSE(handler->WindowOpen());
  EXPECT_EQ(handler->Depth(), -1);
  // Silenced, nothing opens and the end answers 0.
  ProgressSuppressed() = 1;
  handler->BeginWorking("quiet");
  EXPECT_FALSE(handler->WindowOpen());
  EXPECT_EQ(handler->EndWorking(), 0);
}

TEST_F(Progress, TheBarMovesBy300AndTheForecastWaitsTenSecondsAndAHalfPercent) {
  handler->BeginWorking("Sorting");
  handler->BeginProgress(0, 32767);
  QProgressBar* bar = handler->Dialog()->Bar();
  handler->AlterProgress(200);
  EXPECT_EQ(bar->value(), 0);  // under 300 units: not shown
  handler->AlterProgress(350);
  EXPECT_EQ(bar->value(), 350);
  // Within the first 10 seconds no forecast, however far the bar moves.
  now += 5;
  handler->AlterProgress(8000);
  EXPECT_TRUE(TimeShown().isEmpty());
  now += 15;  // 20 s in, a quarter done: 60 s left
  handler->AlterProgress(32767 / 4.0);
  EXPECT_EQ(TimeShown(), "Time remaining: 1 minutes and 01 seconds");
  const QString before = TimeShown();
  now += 100;
  handler->AlterProgress(32767 / 4.0 + 150);  // a move of 150 keeps the text
  EXPECT_EQ(TimeShown(), before);
  handler->AlterProgress(32767 / 4.0 + 350);  // 200 past the last forecast changes it
  EXPECT_NE(TimeShown(), before);
  EXPECT_TRUE(TimeShown().startsWith("Time remaining: 5 minutes")) << TimeShown().toStdString();
  now += 40000;
  handler->AlterProgress(32767 / 2.0);
  EXPECT_TRUE(TimeShown().contains("hours and")) << TimeShown().toStdString();
}

TEST_F(Progress, CancelClosesTheWindowAndStopsTheWorkAtItsNextProgressCall) {
  std::atomic<bool> open{false}, stopped{false};
  std::atomic<long> stepsAfterCancel{-1};
  std::atomic<bool> cancelled{false};
  std::atomic<EProgressHandler*> workerHandler{nullptr};
  std::thread worker([&] {
    theAppl->CurrentThread();
    UserInterface& ui = TheUserInterface();
    try {
      ui.BeginWorking("Estimating");
      ui.BeginProgress(0, 1e9);
      workerHandler = CallingProgressHandler();
      open = true;
      for (long i = 0;; ++i) {
        if (cancelled && stepsAfterCancel < 0) stepsAfterCancel = 0;
        if (stepsAfterCancel >= 0) ++stepsAfterCancel;
        ui.AlterProgress(double(i));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    } catch (int) {
      stopped = true;
    }
    ui.ClearWorking();
  });
  QTRY_VERIFY_WITH_TIMEOUT(open.load(), 5000);
  EProgressHandler* h = workerHandler.load();
  ASSERT_NE(h->Dialog(), nullptr);
  EXPECT_TRUE(h->Dialog()->isVisible());
  auto* cancel = static_cast<QPushButton*>(h->Dialog()->ControlForTag(1));
  ProgressDialog* dialog = h->Dialog();
  cancelled = true;
  cancel->click();
  EXPECT_EQ(h->Dialog(), nullptr);  // closed at once
  EXPECT_FALSE(dialog->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(stopped.load(), 5000);
  worker.join();
  EXPECT_LE(stepsAfterCancel.load(), 2);
  EXPECT_FALSE(h->WindowOpen());
}

// Under an X server (ZOTA_X11_PROGRESS names the folder the screenshots go to): the window
// steps aside while another program has the focus and comes back with the program.
TEST_F(Progress, OnTheDesktopTheWindowStepsAsideWhileAnotherProgramIsInFront) {
  const char* work = std::getenv("ZOTA_X11_PROGRESS");
  if (work == nullptr) GTEST_SKIP() << "needs an X server";
  const QString folder = QString::fromUtf8(work);
  QDir().mkpath(folder);
  auto run = [](const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    while (!process.waitForFinished(50)) QCoreApplication::processEvents();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
  };
  auto shot = [&](const char* name) { run(QStringLiteral("import"), {"-window", "root", folder + "/" + name}); };
  // (QtTest's waiting macros return quietly on a time-out outside its own runner.)
  auto within = [](int ms, const std::function<bool()>& done) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) QTest::qWait(20);
    return done();
  };
  auto active = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
  QWidget front;
  front.setWindowTitle(QStringLiteral("Front"));
  front.setGeometry(40, 40, 300, 200);
  front.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&front));
  // No window manager gives the focus: it is set as one would.
  run(QStringLiteral("xdotool"), {"windowfocus", "--sync", QString::number(front.winId())});
  ASSERT_TRUE(within(5000, active));
  handler->BeginWorking("Working away");
  ProgressDialog* dialog = handler->Dialog();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  QTest::qWait(300);
  ASSERT_TRUE(dialog->isVisible());
  QProcess other;
  other.start(QStringLiteral("xmessage"), {"-geometry", "+600+100", "Another program"});
  QString id;
  for (int i = 0; i < 100 && id.isEmpty(); ++i) {
    QTest::qWait(100);
    id = run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^xmessage$"}).section('\n', 0, 0);
  }
  ASSERT_FALSE(id.isEmpty());
  shot("working_window.png");
  run(QStringLiteral("xdotool"), {"windowfocus", "--sync", id});
  EXPECT_TRUE(within(5000, [&] { return !dialog->isVisible(); }));
  EXPECT_FALSE(active());
  shot("in_the_background.png");
  run(QStringLiteral("xdotool"), {"windowfocus", "--sync", QString::number(front.winId())});
  EXPECT_TRUE(within(5000, [&] { return dialog->isVisible(); }));
  EXPECT_EQ(handler->Dialog(), dialog);
  QTest::qWait(300);
  shot("back_in_front.png");
  other.kill();
  other.waitForFinished(2000);
}

}  // namespace
}  // namespace zota::testing
