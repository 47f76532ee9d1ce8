// Fetching from the desktop and the news window, against a local TLS server: escaping,
// quiet and shown failures (never with the address's key), redirects, certificates, the
// feed's parse, the window's text and links, and a server that never answers.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <atomic>
#include <functional>
#include <thread>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <cstdlib>
#include <QTextBrowser>
#include <QTimer>

#include "base/preferences.h"
#include "base/thread.h"
#include "framework/application.h"
#include "gui/framework/gui_interface.h"
#include "gui/framework/internet/appl_internet.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/news/news.h"
#include "gui/framework/progress/progress.h"
#include "feed_server.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

const char kFeed[] =
    "<?xml version=\"1.0\"?>\r\n<news>\r\n"
    "<item><lead>First headline</lead><url>https://example.org/one</url><date>1 May</date>"
    "<details>Details one</details></item>\r"
    "<item><lead>Second headline</lead><url>https://example.org/two</url><date>2 May</date>"
    "<details>Details two</details></item>\n"
    "<item><lead>Third headline</lead><url>javascript:alert(1)</url><date>3 May</date>"
    "<details>Details three</details></item>\r\n</news>\r\n";

class News : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new FeedServer(
        "/feed.xml 200 feed.xml\n/a%20b 200 plain.txt\n/rss.xml 200 rss.xml\n"
        "/moved 302:https://127.0.0.1:{port}/feed.xml\n/down 302:http://127.0.0.1:{port}/feed.xml\n"
        "/silent delay:40 feed.xml\n/slow delay:30 feed.xml\n",
        {{"feed.xml", kFeed}, {"plain.txt", "spaced\n"}, {"rss.xml", "<rss><item/></rss>"}});
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    PreferenceSet(kCAFilePreference, server->Certificate());
    TakeAlerts();
    SetUrlOpener([this](const QUrl& url) {
      opened.push_back(url.toString().toStdString());
      return true;
    });
  }
  void TearDown() override {
    SetUrlOpener(nullptr);
    PreferenceRemove(kCAFilePreference);
    PreferenceRemove(kNewsPreference);
    while (ENewsDocument* doc = ENewsDocument::Latest()) delete doc;
  }
  static FeedServer* server;
  std::vector<std::string> opened;
};
FeedServer* News::server = nullptr;

TEST_F(News, FetchesEscapeFollowRedirectsAndHideTheKeyOfAFailure) {
  {
    EInternet page;
    ASSERT_TRUE(GuiOpenPage(page, server->Url("/a b").c_str(), FALSE)) << page.FailureText();
    EXPECT_EQ(std::string(page.page.data(), page.page.size()), "spaced\n");
    EXPECT_TRUE(server->Log().contains("GET /a%20b ")) << server->Log().toStdString();
  }
  {
    EInternet page;
    ASSERT_TRUE(GuiOpenPage(page, server->Url("/moved").c_str(), FALSE)) << page.FailureText();
    EXPECT_NE(std::string(page.page.data(), page.page.size()).find("Second headline"), std::string::npos);
  }
  {
    EInternet page;  // a secure request led onto plain http
    EXPECT_FALSE(GuiOpenPage(page, server->Url("/down").c_str(), TRUE));
  }
  EXPECT_TRUE(TakeAlerts().isEmpty());
  {
    EInternet page;
    EXPECT_FALSE(GuiOpenPage(page, server->Url("/missing?api_key=SECRET").c_str(), TRUE));
    EXPECT_TRUE(TakeAlerts().isEmpty());  // quiet
    EXPECT_FALSE(GuiOpenPage(page, server->Url("/missing?series=GDP&api_key=SECRET").c_str(), FALSE));
    const QStringList alerts = TakeAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith("Can't Open Page " + QString::fromStdString(server->Url("/missing"))))
        << alerts[0].toStdString();
    EXPECT_FALSE(alerts[0].contains("SECRET"));
  }
  {
    PreferenceRemove(kCAFilePreference);  // the server's certificate is nobody's
    EInternet page;
    EXPECT_FALSE(GuiOpenPage(page, server->Url("/feed.xml").c_str(), TRUE));
  }
}

TEST_F(News, TheFeedFillsTheWindowAndOnlyWebLinksOpen) {
  std::vector<NewsItem> items;
  std::string reason;
  EXPECT_FALSE(ParseNewsFeed("<rss><item/></rss>", items, reason));
  EXPECT_FALSE(ParseNewsFeed("<news><item>", items, reason));
  PreferenceSet(kNewsPreference, server->Url("/feed.xml"));
  int outcome = -1;
  StartNewsCheck([&](bool shown) { outcome = shown; });
  QTRY_COMPARE_WITH_TIMEOUT(outcome, 1, 15000);
  ENewsDocument* doc = ENewsDocument::Latest();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetDisplayTitle(), "News Update");
  EXPECT_TRUE(doc->IsReadOnly());
  EXPECT_EQ(doc->EditorWait(QsciScintillaBase::SCI_GETREADONLY), 1);
  EXPECT_EQ(doc->EditorWait(QsciScintillaBase::SCI_GETSTYLEAT, doc->HotSpots()[0].first),
            ENewsDocument::kHeadlineStyle);
  EXPECT_EQ(doc->EditorWait(QsciScintillaBase::SCI_GETSTYLEAT, doc->HotSpots()[0].last),
            ENewsDocument::kBodyStyle);
  EXPECT_EQ(doc->PlainText(),
            "First headline\n1 May - Details one\n\n"
            "Second headline\n2 May - Details two\n\n"
            "Third headline\n3 May - Details three\n\n");
  ASSERT_EQ(doc->HotSpots().size(), 3u);
  doc->OnHotSpotClick(doc->HotSpots()[1].first + 2);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/two"}));
  doc->OnHotSpotClick(doc->HotSpots()[2].first);  // javascript: opens nothing
  doc->OnHotSpotClick(doc->HotSpots()[0].last + 3);  // a date opens nothing
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_FALSE(Browse("file:///etc/passwd", false));
  EXPECT_FALSE(Browse("/etc/passwd", true, "/usr/share/doc"));
  // A feed whose root is not "news" opens nothing and says so.
  PreferenceSet(kNewsPreference, server->Url("/rss.xml"));
  outcome = -1;
  StartNewsCheck([&](bool shown) { outcome = shown; });
  QTRY_COMPARE_WITH_TIMEOUT(outcome, 0, 15000);
  const QStringList alerts = TakeAlerts();
  ASSERT_EQ(alerts.size(), 1);
  EXPECT_TRUE(alerts[0].startsWith("The news could not be read")) << alerts[0].toStdString();
  // Closing the window asks nothing.
  doc->Window()->close();
  EXPECT_EQ(ENewsDocument::Latest(), nullptr);
  EXPECT_TRUE(TakeAlerts().isEmpty());
}

TEST_F(News, ASilentServerBlocksNothingAndIsGivenUpAfterTenSeconds) {
  PreferenceSet(kNewsPreference, server->Url("/silent"));
  int outcome = -1;
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(100);
  QElapsedTimer clock;
  clock.start();
  StartNewsCheck([&](bool shown) { outcome = shown; });
  EXPECT_LT(clock.elapsed(), 1000);  // the command returned at once
  QTRY_COMPARE_WITH_TIMEOUT(outcome, 0, 20000);
  EXPECT_GE(clock.elapsed(), 9000);
  EXPECT_LT(clock.elapsed(), 16000);
  EXPECT_GT(ticks, 50);  // the loop ran all along
  TakeAlerts();
  // With no address the command says so at once.
  PreferenceRemove(kNewsPreference);
  StartNewsCheck([&](bool shown) { outcome = shown; });
  const QStringList alerts = TakeAlerts();
  ASSERT_EQ(alerts.size(), 1);
  EXPECT_TRUE(alerts[0].startsWith("No news address is set")) << alerts[0].toStdString();
}

// A transfer on a worker thread that lasts shows the working window, animated while its size
// is unknown, and its Cancel ends the transfer and the work at once.
TEST_F(News, ALongTransferShowsTheWorkingWindowWhoseCancelStopsIt) {
  std::atomic<EProgressHandler*> handler{nullptr};
  std::atomic<bool> stopped{false}, returned{false};
  QElapsedTimer clock;
  clock.start();
  std::thread worker([&] {
    theAppl->CurrentThread();
    handler = CallingProgressHandler();
    EInternet page;
    try {
      GuiOpenPage(page, server->Url("/slow").c_str(), TRUE);
      returned = true;
    } catch (int) {
      stopped = true;
    }
  });
  auto within = [](int ms, const std::function<bool()>& done) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) QTest::qWait(20);
    return done();
  };
  // The window opens, then its bar starts moving (two hand-offs to this thread).
  const bool shown = within(10000, [&] {
    EProgressHandler* h = handler.load();
    return h != nullptr && h->Dialog() != nullptr && h->Dialog()->Bar()->maximum() == 0;
  });
  EXPECT_TRUE(shown);  // animated: the size is not known yet
  if (shown) {
    ProgressDialog* dialog = handler.load()->Dialog();
    EXPECT_GE(clock.elapsed(), 900);  // a second passes first
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(static_cast<QLabel*>(dialog->ControlForTag(2))->text(), "Downloading");
    static_cast<QPushButton*>(dialog->ControlForTag(1))->click();
  }
  EXPECT_TRUE(within(40000, [&] { return stopped.load() || returned.load(); }));
  worker.join();
  EXPECT_TRUE(stopped.load());
  EXPECT_LT(clock.elapsed(), 15000);  // long before the server would answer
  EXPECT_FALSE(handler.load()->WindowOpen());
}

// The watcher's steps on an injected clock: nothing for the first second, then a bar of the
// bytes expected once they are known, closed at the end; a caller with its own window open
// keeps it to itself.
TEST_F(News, TheTransferBarFollowsTheBytesExpected) {
  double now = 100;
  SetProgressClock([&] { return now; });
  struct Seen {
    bool openEarly = true, animated = false, open = false, closed = false, nested = true;
    int maximum = -1, value = -1;
  } seen;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    theAppl->CurrentThread();
    EProgressHandler* h = CallingProgressHandler();
    auto dialog = [&] { return OnMainThread([&] { return h->Dialog(); }); };
    ShowTransferProgress(TransferPhase::kStart, 0, 0);
    now += 0.5;
    ShowTransferProgress(TransferPhase::kStep, 0, 0);
    seen.openEarly = dialog() != nullptr;
    now += 1;
    ShowTransferProgress(TransferPhase::kStep, 0, 0);
    seen.animated = OnMainThread([&] { return h->Dialog() != nullptr && h->Dialog()->Bar()->maximum() == 0; });
    ShowTransferProgress(TransferPhase::kStep, 500, 1000);
    OnMainThread([&] {
      seen.open = h->Dialog() != nullptr && h->Dialog()->isVisible();
      if (seen.open) {
        seen.maximum = h->Dialog()->Bar()->maximum();
        seen.value = h->Dialog()->Bar()->value();
      }
    });
    ShowTransferProgress(TransferPhase::kEnd, 0, 0);
    seen.closed = dialog() == nullptr && h->Depth() < 0;
    // Inside work that shows its own window, the transfer adds no level of its own.
    h->BeginWorking("Estimating");
    ShowTransferProgress(TransferPhase::kStart, 0, 0);
    now += 5;
    ShowTransferProgress(TransferPhase::kStep, 10, 100);
    seen.nested = h->Depth() != 0;
    ShowTransferProgress(TransferPhase::kEnd, 0, 0);
    h->ClearWorking();
    done = true;
  });
  QTRY_VERIFY_WITH_TIMEOUT(done.load(), 10000);
  worker.join();
  SetProgressClock(nullptr);
  EXPECT_FALSE(seen.openEarly);
  EXPECT_TRUE(seen.animated);
  EXPECT_TRUE(seen.open);
  EXPECT_EQ(seen.maximum, ProgressDialog::kBarMaximum);
  EXPECT_NEAR(seen.value, ProgressDialog::kBarMaximum / 2, 1);
  EXPECT_TRUE(seen.closed);
  EXPECT_FALSE(seen.nested);
}

// Under an X server (ZOTA_X11_NEWS names the folder the screenshots go to): the news command
// opens a window another program finds by its title, and with no address a real alert.
TEST_F(News, OnTheDesktopTheCommandOpensTheWindowOrSaysNoAddressIsSet) {
  const char* work = std::getenv("ZOTA_X11_NEWS");
  if (work == nullptr) GTEST_SKIP() << "needs an X server";
  const QString folder = QString::fromUtf8(work);
  QDir().mkpath(folder);
  auto shot = [&](const char* name) {
    return QProcess::execute(QStringLiteral("import"), {"-window", "root", folder + "/" + name});
  };
  PreferenceSet(kNewsPreference, server->Url("/feed.xml"));
  App().GuiApplication::CheckNews();  // the framework's own answer to the news command
  QTRY_VERIFY_WITH_TIMEOUT(ENewsDocument::Latest() != nullptr, 15000);
  ENewsDocument* doc = ENewsDocument::Latest();
  QTest::qWaitForWindowExposed(doc->Window());
  QTest::qWait(300);
  QProcess search;
  search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^News Update$"});
  while (!search.waitForFinished(50)) QCoreApplication::processEvents();
  EXPECT_FALSE(search.readAllStandardOutput().trimmed().isEmpty());
  EXPECT_EQ(shot("news_window.png"), 0);
  const std::string shown = doc->PlainText();
  size_t headlines = 0;
  for (size_t at = shown.find("headline"); at != std::string::npos; at = shown.find("headline", at + 1)) ++headlines;
  EXPECT_EQ(headlines, 3u);
  doc->Window()->close();
  // No address: the alert is a real box; it is photographed and answered.
  PreferenceRemove(kNewsPreference);
  QStringList seen;
  SetMessageRunner([&](MessageKind, const QString& text, int preferred) {
    seen << text;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("zotapro"), text);
    QTimer::singleShot(800, &box, [&] {
      shot("no_news_address.png");
      box.accept();
    });
    box.exec();
    return preferred;
  });
  App().GuiApplication::CheckNews();
  InstallScriptedAlerts();
  ASSERT_EQ(seen.size(), 1);
  EXPECT_TRUE(seen[0].startsWith("No news address is set")) << seen[0].toStdString();
}

}  // namespace
}  // namespace zota::testing
