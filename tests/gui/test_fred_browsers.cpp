// The FRED browser windows and the OECD download's dialog, against the local TLS server
// with a home of the test's own: the windows of each level and their lines, the alerts,
// the values fetched anew for each operation, a GUI that keeps answering while a reply is
// slow, a key that shows nowhere, and the folder dialog's checks and one run at a time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/preferences.h"
#include "base/thread.h"
#include "base/unit.h"
#include "datafiles/containers/zip_archive.h"
#include "datafiles/containers/zota_file.h"
#include "gui/framework/progress/progress.h"
#include "online/oecd_download.h"
#include "datafiles/fred_key.h"
#include "config_home.h"
#include "feed_server.h"
#include "fred_wait.h"
#include "gui/data_windows/series_edit_document.h"
#include "gui/dialogs/alerts.h"
#include "gui/data_windows/series_list_model.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/key_codes.h"
#include "gui/graph_window/graph_window.h"
#include "gui/shell/online/fred_browsers.h"
#include "gui/shell/online/fred_series_browser.h"
#include "gui/shell/online/oecd_dialog.h"
#include "gui_test.h"
#include "online/online_settings.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

// SetUp stores this key, and the tests then look for this exact text in alerts, titles, list
// lines, stderr and the files of the home. It must therefore stay unlike anything in the replies,
// routes or folder names, or a search would hit by chance.
constexpr const char kKey[] = "Zk3yDistinct9q";

// The tests open lines by row, so the order matters: row 0 is category 32991, which has
// subcategories and series, and row 1 is category 10, which has series alone. The names hold
// entities on purpose, so that the list lines show whether they were decoded.
const char kMain[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<categories>\n"
    "  <category id=\"32991\" name=\"Money, Banking, &amp; Finance\" parent_id=\"0\"/>\n"
    "  <category id=\"10\" name=\"Population, Employment, &amp; Labor Markets\" parent_id=\"0\"/>\n"
    "  <category id=\"77\" name=\"&lt;b&gt;Bold&lt;/b&gt; International\" parent_id=\"0\"/>\n"
    "</categories>\n";
const char kSub[] =
    "<categories>\n  <category id=\"22\" name=\"Interest Rates\" parent_id=\"32991\"/>\n"
    "  <category id=\"24\" name=\"Monetary Data\" parent_id=\"32991\"/>\n</categories>\n";
// One annual series, 2000 to 2003, which makes 4 entries. The routes give it for categories 32991
// and 10 and for release 53, so a change here reaches the tests of the tree, the sources, the
// graphs and the exports.
const char kPlainSeries[] =
    "<seriess count=\"1\">\n"
    "  <series id=\"GDPA\" title=\"Gross Domestic Product\" observation_start=\"2000-01-01\" "
    "observation_end=\"2003-01-01\" frequency=\"Annual\" frequency_short=\"A\"/>\n"
    "</seriess>\n";
// ODDX has a frequency code meant to be unknown and stands right after the annual GDPA, so a
// calendar carried over from the line before would show. HALFS runs from 2000-01 to 2001-07 in
// half years: 2000:1, 2000:2, 2001:1 and 2001:2, hence the count of 4 expected below.
const char kSeries[] =
    "<seriess count=\"3\">\n"
    "  <series id=\"GDPA\" title=\"Gross Domestic Product\" observation_start=\"2000-01-01\" "
    "observation_end=\"2003-01-01\" frequency=\"Annual\" frequency_short=\"A\"/>\n"
    "  <series id=\"ODDX\" title=\"An odd frequency\" observation_start=\"2000-01-01\" "
    "observation_end=\"2001-01-01\" frequency=\"Fortnightly\" frequency_short=\"F\"/>\n"
    "  <series id=\"HALFS\" title=\"Twice a year\" observation_start=\"2000-01-01\" "
    "observation_end=\"2001-07-01\" frequency=\"Semiannual\" frequency_short=\"SA\"/>\n"
    "</seriess>\n";
// The dates are out of order, 2001 before 2000, and 2002 has "." for its value. Put in order of
// date they read 10, 11.5, missing, 13, which is what the value, editor and export tests expect.
const char kObservations[] =
    "<observations>\n  <observation date=\"2001-01-01\" value=\"11.5\"/>\n"
    "  <observation date=\"2000-01-01\" value=\"10\"/>\n  <observation date=\"2002-01-01\" value=\".\"/>\n"
    "  <observation date=\"2003-01-01\" value=\"13\"/>\n</observations>\n";
const char kSources[] =
    "<sources>\n  <source id=\"1\" name=\"Board of Governors\"/>\n  <source id=\"2\" name=\"No Releases\"/>\n"
    "</sources>\n";
const char kReleases[] =
    "<releases>\n  <release id=\"53\" name=\"Gross Domestic Product\"/>\n"
    "  <release id=\"54\" name=\"Nothing Yet\"/>\n</releases>\n";

// A line holds the path with its query, then a status or a delay, then the name of a reply in the
// map given to FeedServer; the 500 lines name none. The first part of a path (/broken, /empty,
// /slow, /garbage) picks a behaviour, and a test chooses it through Base. The api_key that
// requests carry is not part of the routes. A prefix answers just the requests listed for it:
// /slow, for example, has no series list.
const char kRoutes[] =
    "/fred/category/children?category_id=0 200 main.xml\n"
    "/fred/category/children?category_id=32991 200 sub.xml\n"
    "/fred/category/series?category_id=32991 200 plain.xml\n"
    "/fred/category/series?category_id=99 200 series.xml\n"
    "/fred/category/children?category_id=10 200 empty.xml\n"
    "/fred/category/series?category_id=10 200 plain.xml\n"
    "/fred/category/children?category_id=22 200 empty.xml\n"
    "/fred/category/series?category_id=22 200 empty.xml\n"
    "/fred/series/observations?series_id=GDPA 200 obs.xml\n"
    "/fred/category/series?category_id=66 200 dates_list.xml\n"
    "/fred/series/observations?series_id=DATES 200 dates_obs.xml\n"
    "/fred/sources 200 sources.xml\n"
    "/fred/source/releases?source_id=1 200 releases.xml\n"
    "/fred/source/releases?source_id=2 200 empty.xml\n"
    "/fred/release/series?release_id=53 200 plain.xml\n"
    "/fred/release/series?release_id=54 200 empty.xml\n"
    "/broken/fred/category/children?category_id=0 500\n"
    "/broken/fred/sources 500\n"
    "/empty/fred/category/children?category_id=0 200 empty.xml\n"
    "/empty/fred/sources 200 empty.xml\n"
    "/slow/fred/category/children?category_id=0 delay:2 main.xml\n"
    "/slow/fred/series/observations?series_id=GDPA delay:2 obs.xml\n"
    "/garbage/fred/series/observations?series_id=GDPA 200 garbage.xml\n"
    "/broken/fred/series/observations?series_id=GDPA 500\n";

// 30 KB that are no XML, though they hold observation lines.
std::string Garbage() {
  // The observation elements are well formed and dated inside GDPA's range, so a reader that
  // merely searched for them would come away with values. The bare "<<&&" and the control
  // character are what make the whole reply unreadable as XML.
  std::string text;
  while (text.size() < 30000) text += "<observation date=\"2001-01-01\" value=\"1\"/> <<&& garbage \x01\n";
  return text;
}

std::string Fixture(const char* name) { return TestSourceDir() + "/tests/online/fixtures/fred/" + name; }

// Gives a copy of the pointers in the order of the document list. The pointers own nothing and are
// good until their document closes, so call this again after a step that may close a window.
std::vector<EDocument*> Documents() {
  std::vector<EDocument*> all;
  for (long k = 0; k < App().documents.DocumentCount(); ++k) all.push_back(App().documents.DocumentAt(k));
  return all;
}

// Keeps the order of Documents(), which the tests lean on: the series window opened first is at
// index 0. A window counts by its dynamic type, so one of a derived class would be found as well.
template <typename T>
std::vector<T*> Windows() {
  std::vector<T*> found;
  for (EDocument* doc : Documents())
    if (auto* w = dynamic_cast<T*>(doc)) found.push_back(w);
  return found;
}

std::vector<std::string> Titles() {
  std::vector<std::string> titles;
  for (EDocument* doc : Documents()) titles.push_back(doc->GetTitle());
  return titles;
}

std::vector<std::string> Lines(FREDCategoryBrowser* browser) {
  std::vector<std::string> lines;
  char text[EScrollList::kTextSize];
  LOGICAL selected = FALSE;
  // GetText refuses the first row past the end, and that ends the loop; an empty list gives no
  // lines. The buffer is used again for the next row, so push_back has to copy it into a string.
  for (SCROLLCOORD row = 0; browser->GetText(row, text, selected); ++row) lines.push_back(text);
  return lines;
}

// The title must match in full, and null means that no such window is open. Some tests want that
// null, to show that nothing opened before the reply came; the ones that use the result at once
// must Settle first.
FREDCategoryBrowser* Titled(const std::string& title) {
  for (auto* w : Windows<FREDCategoryBrowser>())
    if (w->GetTitle() == title) return w;
  return nullptr;
}

// A test here sets the address with Base, starts an operation, lets Settle run until no request is
// pending, and then reads the windows, the alerts and the server's log. The server and its log
// last for the whole suite, while the home, the preferences and the windows belong to one test.
// Request counts are for that reason mostly taken as a difference from a count made just before.
class FREDBrowsers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The names in this map are the last words of the lines in kRoutes, and both must change
    // together. The empty reply has a categories root even where it answers for series, sources or
    // releases.
    server = new FeedServer(kRoutes, {{"main.xml", kMain}, {"sub.xml", kSub}, {"series.xml", kSeries}, {"plain.xml", kPlainSeries},
                                      {"obs.xml", kObservations}, {"sources.xml", kSources},
                                      {"releases.xml", kReleases}, {"empty.xml", "<categories>\n</categories>\n"},
                                      {"garbage.xml", Garbage()},
                                      // The replies the batch reader's tests read, so both are held to the same.
                                      {"dates_list.xml", Slurp(Fixture("series_dates.xml"))},
                                      {"dates_obs.xml", Slurp(Fixture("obs_dates.xml"))}});
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    // The address, the certificate and the key have to be in place before a window asks for
    // anything. The server signs for itself, so without its certificate as the CA file the TLS
    // connection would be refused. Clearing the answers and taking the alerts drops what an
    // earlier test left, so a test counts its own alerts alone.
    Base("");
    PreferenceSet(kCAFileKey, server->Certificate());
    SetFREDKey(kKey);
    answers.clear();
    TakeAlerts();
  }
  void TearDown() override {
    // Waits first, so that no reply of this test arrives while its windows are being closed or
    // after the next test has begun.
    Settle();
    CloseAllDocuments();
  }
  // The path goes between the port and "/fred", so "" reaches the plain routes and "/slow" the
  // delayed ones. A window that is already open takes the new address for its next request, which
  // lets a test read a list normally and then have the values fail or lag.
  static void Base(const std::string& path) {
    PreferenceSet(kFREDBaseKey, "https://127.0.0.1:" + std::to_string(server->Port()) + path);
  }
  static bool Busy() { return FREDFetchesPending() > 0; }
  // Waits for the requests under way to be answered.
  static void Settle() { EXPECT_TRUE(Until([] { return !Busy(); })) << Why(); }
  // Names the windows still waiting, for the message of a failed Settle. A first request made by
  // OpenFRED or OpenFREDSources has no window yet, so an empty text here can still mean that a
  // reply is outstanding.
  static std::string Why() {
    std::string why;
    for (auto* w : Windows<FREDCategoryBrowser>())
      if (w->Pending()) why += "list " + w->GetTitle() + ";";
    for (auto* w : Windows<FREDSeriesBrowser>())
      if (w->Pending()) why += "series " + w->GetTitle() + ";";
    return why;
  }
  // Counts a piece of text in the log, so it also counts requests made under a prefix such as
  // /slow, and an id that begins a longer one: "category_id=3" would count 32991 too. Give the id
  // in full.
  static int Requests(const QString& text) { return server->Log().count(text); }

  static FeedServer* server;
  ConfigHome home_;
};
FeedServer* FREDBrowsers::server = nullptr;

// Three steps, picked by row: category 32991 opens a subcategory list and a series window,
// category 10 a series window alone, and Interest Rates, whose two replies are empty, nothing.
// With the main list that makes the 4 documents counted at the end.
TEST_F(FREDBrowsers, TheCategoryTreeOpensOneWindowPerLevel) {
  OpenFRED();
  EXPECT_EQ(Titled("FRED - Main Categories"), nullptr);  // nothing before the reply
  EXPECT_TRUE(Until([] { return Titled("FRED - Main Categories") != nullptr; }));
  Settle();
  FREDCategoryBrowser* main = Titled("FRED - Main Categories");
  // Entities decoded; markup in a name is text, never rich text.
  EXPECT_EQ(Lines(main), (std::vector<std::string>{"Money, Banking, & Finance",
                                                   "Population, Employment, & Labor Markets",
                                                   "<b>Bold</b> International"}));
  // A category with series and subcategories: both, the subcategories in front. Return on
  // the line opens them as a double click does.
  main->EScrollList::SetFocusItem(0, kScreenStay);
  EXPECT_TRUE(main->DoKeyActivity(10, kKeyReturn, 0));
  // A window with a request under way ignores further opening. The proof comes after Settle: one
  // series window, and one request for the category's series in the log.
  main->DoDoubleClick(0);  // while the first is pending: nothing
  EXPECT_TRUE(main->Pending());
  EXPECT_EQ(main->Window()->cursor().shape(), Qt::BusyCursor);
  Settle();
  EXPECT_EQ(main->Window()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(App().documents.FrontDocument()->GetTitle(), "FRED - Subcategories of Money, Banking, & Finance");
  EXPECT_EQ(Lines(Titled("FRED - Subcategories of Money, Banking, & Finance")),
            (std::vector<std::string>{"Interest Rates", "Monetary Data"}));
  ASSERT_EQ(Windows<FREDSeriesBrowser>().size(), 1u);
  EXPECT_EQ(Windows<FREDSeriesBrowser>()[0]->GetTitle(), "FRED - Series from Money, Banking, & Finance");
  // The log covers the whole suite, so this plain count holds because no test declared earlier
  // opens category 32991. TheKeyShowsNowhere opens it as well, but runs later in the order of
  // declaration.
  EXPECT_EQ(Requests("category/series?category_id=32991"), 1);
  // Series but no subcategories: the series window alone.
  main->DoDoubleClick(1);
  Settle();
  EXPECT_EQ(Windows<FREDSeriesBrowser>().size(), 2u);
  EXPECT_EQ(Windows<FREDCategoryBrowser>().size(), 2u);
  // Neither: nothing opens, and nothing is said.
  Titled("FRED - Subcategories of Money, Banking, & Finance")->DoDoubleClick(0);
  Settle();
  EXPECT_EQ(Documents().size(), 4u);
  EXPECT_EQ(TakeAlerts().join("|").toStdString(), "");
}

TEST_F(FREDBrowsers, SourcesLeadToReleasesAndTheirSeries) {
  OpenFREDSources();
  Settle();
  FREDCategoryBrowser* sources = Titled("FRED - Data Sources");
  ASSERT_NE(sources, nullptr);
  EXPECT_EQ(Lines(sources), (std::vector<std::string>{"Board of Governors", "No Releases"}));
  sources->DoDoubleClick(1);  // no releases: nothing
  // Settle is needed between two double clicks, since a list that is still waiting would ignore
  // the second.
  Settle();
  EXPECT_EQ(Documents().size(), 1u);
  sources->DoDoubleClick(0);
  Settle();
  FREDCategoryBrowser* releases = Titled("FRED - Releases from Board of Governors");
  ASSERT_NE(releases, nullptr);
  EXPECT_EQ(Lines(releases), (std::vector<std::string>{"Gross Domestic Product", "Nothing Yet"}));
  releases->DoDoubleClick(1);  // an empty release still shows its window
  Settle();
  releases->DoDoubleClick(0);
  Settle();
  const std::vector<FREDSeriesBrowser*> series = Windows<FREDSeriesBrowser>();
  // The windows come in the order they were opened: row 1, the empty release, was clicked first
  // and is series[0]. An empty release differs here from an empty category, which opens no window.
  ASSERT_EQ(series.size(), 2u);
  EXPECT_EQ(series[0]->GetTitle(), "FRED - Series from Nothing Yet");
  EXPECT_EQ(series[0]->directory.Count(), 0);
  EXPECT_EQ(series[1]->GetTitle(), "FRED - Series from Gross Domestic Product");
  EXPECT_EQ(series[1]->directory.Count(), 1);
  EXPECT_TRUE(TakeAlerts().isEmpty());
}

TEST_F(FREDBrowsers, FailuresAndEmptyRepliesGiveTheAlertsAndNoWindow) {
  // A failed request gives two alerts, the page's and then the browser's own; a good reply without
  // entries gives the second alone. The capitals differ between the two openers and are compared
  // as they stand. The alerts are matched by their beginnings because the first goes on with the
  // address.
  const struct {
    const char* base;
    void (*open)();
    QStringList alerts;
  } cases[] = {
      {"/broken", OpenFRED, {"Can't Open Page", "Can't open FRED browser"}},
      {"/broken", OpenFREDSources, {"Can't Open Page", "Can't Open FRED Browser"}},
      {"/empty", OpenFRED, {"Can't open FRED browser"}},
      {"/empty", OpenFREDSources, {"Can't Open FRED Browser"}},
  };
  for (const auto& c : cases) {
    Base(c.base);
    c.open();
    Settle();
    EXPECT_TRUE(Documents().empty()) << c.base;
    const QStringList alerts = TakeAlerts();
    ASSERT_EQ(alerts.size(), c.alerts.size()) << c.base << alerts.join("|").toStdString();
    for (int k = 0; k < alerts.size(); ++k) EXPECT_TRUE(alerts[k].startsWith(c.alerts[k])) << alerts[k].toStdString();
    // The address in an alert never carries the key.
    if (alerts.size() == 2) {
      EXPECT_TRUE(alerts[0].contains("api_key=****")) << alerts[0].toStdString();
      EXPECT_FALSE(alerts[0].contains(kKey));
    }
  }
}

TEST_F(FREDBrowsers, TheSeriesWindowListsTheReplyAndFetchesValuesEachTime) {
  auto* series = new FREDSeriesBrowser("category", "99");
  LOGICAL status = FALSE;
  // The lambda writes to a local by reference, so Settle has to run before the test may end. The
  // window is made directly, without the category tree, and nothing shows it; it is in the
  // document list all the same.
  series->DirectoryIn([&](FREDSeriesBrowser*, LOGICAL loaded) { status = loaded; });
  Settle();
  EXPECT_TRUE(status);
  EXPECT_TRUE(series->IsReadOnly());
  ASSERT_EQ(series->directory.Count(), 3);
  const DATALISTELEMENT& gdp = series->directory.entries[0];
  EXPECT_STREQ(gdp.name, "GDPA");
  EXPECT_STREQ(gdp.comments[0], "Gross Domestic Product");
  EXPECT_EQ(gdp.count, 4);
  EXPECT_EQ(gdp.dates.periods, 1);
  // An unknown code is undated, not the calendar of the series before it; "S" is twice a year.
  EXPECT_EQ(series->directory.entries[1].dates.dateClass, kCalendarUndated);
  EXPECT_EQ(series->directory.entries[2].dates.periods, 2);
  EXPECT_EQ(series->directory.entries[2].count, 4);
  const QStringList alerts = TakeAlerts();
  ASSERT_EQ(alerts.size(), 1);
  EXPECT_TRUE(alerts[0].contains("ODDX")) << alerts[0].toStdString();

  // Values arrive by date, whatever their order in the reply; "." is missing.
  std::vector<double> got;
  series->GetData({0}, [&](std::vector<std::vector<double>>& values) { got = values[0]; });
  Settle();
  // Values count from 1: four entries fill got[1] to got[4], and got[0] stands for no date. The
  // size is checked first because the lines below index without a check.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[1], 10);
  EXPECT_EQ(got[2], 11.5);
  EXPECT_TRUE(IsMissing(got[3]));
  EXPECT_EQ(got[4], 13);
  // Two statistics of one series: two requests, each a report of its own.
  const int before = Requests("observations?series_id=GDPA");
  series->DoSelectAll();
  series->selected = {0};
  series->DoToolBar(14);
  Settle();
  series->DoToolBar(14);
  Settle();
  EXPECT_EQ(Requests("observations?series_id=GDPA") - before, 2);
  // The series window itself and the two reports.
  EXPECT_EQ(Documents().size(), 3u);
}

// Observations dropped (no date, or outside the series' dates) or replaced (a date given
// twice) are said with batch's texts each time the values are fetched, whatever uses them.
TEST_F(FREDBrowsers, DroppedAndReplacedObservationsAreSaidAsBatchSaysThem) {
  auto* series = new FREDSeriesBrowser("category", "66");
  series->DirectoryIn([](FREDSeriesBrowser* w, LOGICAL) { w->ShowTitled("FRED - Series from Dates"); });
  Settle();
  ASSERT_EQ(series->directory.Count(), 1);
  EXPECT_TRUE(TakeAlerts().isEmpty());
  const QStringList said{
      "2 observations of DATES have no readable date and are dropped, the first at 1990-13-45",
      "2 observations of DATES are dated outside the dates the service gives for it and are dropped, the first at "
      "1989-12-01",
      "1 observations of DATES repeat an earlier date, whose value the later one replaces, the first at 1990-02-01"};
  std::vector<double> got;
  series->GetData({0}, [&](std::vector<std::vector<double>>& values) { got = values[0]; });
  Settle();
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[1], 1);
  EXPECT_EQ(got[2], 4);
  EXPECT_TRUE(IsMissing(got[3]));
  EXPECT_EQ(got[4], 6);
  QStringList alerts = TakeAlerts();
  // The three kinds of remark arrive together in one alert, one to a line, and are not shown one
  // after another.
  ASSERT_EQ(alerts.size(), 1);
  EXPECT_EQ(alerts[0].split('\n'), said);
  // The graph fetches anew and says it again.
  series->selected = {0};
  ASSERT_TRUE(series->DoToolBar(11));
  Settle();
  EXPECT_EQ(App().documents.FrontDocument()->GetTitle(), "Time:DATES");
  alerts = TakeAlerts();
  ASSERT_EQ(alerts.size(), 1);
  EXPECT_EQ(alerts[0].split('\n'), said);
  // The window closed while its alert is up: nothing goes on with the values.
  const size_t before = Windows<EGraphWindow>().size();
  int shown = 0;
  // Closes the window from inside its own alert, the moment at which the values are in hand but
  // not yet used. From then on series may be gone, so the checks go through Windows() and leave
  // the pointer alone. The runner holds references to locals; InstallScriptedAlerts must replace
  // it before the test ends, and TakeAlerts needs that too.
  SetMessageRunner([&](MessageKind, const QString&, int preferred) {
    ++shown;
    series->DoClose();
    return preferred;
  });
  ASSERT_TRUE(series->DoToolBar(11));
  Settle();
  InstallScriptedAlerts();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(Windows<FREDSeriesBrowser>().empty());
  EXPECT_EQ(Windows<EGraphWindow>().size(), before);
}

// A series window over the one-series list, its list read.
FREDSeriesBrowser* GDPWindow() {
  // Returns before the reply is in, so callers Settle and check the count before they use a row.
  // The document list keeps the window; the caller must not delete it.
  auto* series = new FREDSeriesBrowser("category", "10");
  series->DirectoryIn([](FREDSeriesBrowser* w, LOGICAL) { w->ShowTitled("FRED - Series from Test"); });
  return series;
}

TEST_F(FREDBrowsers, TheSeriesWindowGraphsAndEditsValuesFetchedForEachUse) {
  FREDSeriesBrowser* series = GDPWindow();
  Settle();
  ASSERT_EQ(series->directory.Count(), 1);
  const struct {
    int tool;
    const char* title;
  } graphs[] = {{11, "Time:GDPA"}, {12, "Frequency Plot: GDPA"}, {13, "Box Plot"}, {15, "Autocorrelations of GDPA"}};
  for (const auto& g : graphs) {
    const int before = Requests("observations?series_id=GDPA");
    series->selected = {0};
    ASSERT_TRUE(series->DoToolBar(g.tool));
    Settle();
    EXPECT_EQ(Requests("observations?series_id=GDPA") - before, 1) << g.title;
    auto* graph = dynamic_cast<EGraphWindow*>(App().documents.FrontDocument());
    ASSERT_NE(graph, nullptr) << g.title;
    EXPECT_EQ(graph->GetTitle(), g.title);
    EXPECT_TRUE(graph->Graph()->ready) << g.title;
  }
  EXPECT_TRUE(TakeAlerts().isEmpty());

  // Return on the row: a browse-only editor holding the values by date, "." missing.
  const int before = Requests("observations?series_id=GDPA");
  series->Select();
  series->view->setFocus();
  // The key goes to the table view as a user's would, so the view needs the focus and a current
  // row. This checks the path from the key to the editor, which a direct call of OpenEditorAt
  // would pass by.
  series->view->setCurrentIndex(series->model->index(0, 0));
  QTest::keyClick(series->view, Qt::Key_Return);
  Settle();
  EXPECT_EQ(Requests("observations?series_id=GDPA") - before, 1);
  std::vector<TSEditDocument*> editors = Windows<TSEditDocument>();
  ASSERT_EQ(editors.size(), 1u);
  TSEditDocument* editor = editors[0];
  EXPECT_TRUE(editor->BrowseOnly());
  ASSERT_EQ(editor->model.Count(), 4);
  // The editor numbers its values from firstEntry, not from 0 or 1, so first to first + 3 stand
  // for 2000 to 2003.
  const long first = editor->model.firstEntry;
  EXPECT_EQ(editor->model.At(first), 10);
  EXPECT_EQ(editor->model.At(first + 1), 11.5);
  EXPECT_TRUE(IsMissing(editor->model.At(first + 2)));
  EXPECT_EQ(editor->model.At(first + 3), 13);
  EXPECT_EQ(editor->model.seriesName, "GDPA");
  EXPECT_EQ(App().documents.FrontDocument(), editor);
}

TEST_F(FREDBrowsers, TheSeriesWindowExportsTheSelectedSeriesAsATextTable) {
  FREDSeriesBrowser* series = GDPWindow();
  Settle();
  const std::string path = home_.Path() + "/gdp.prn";
  // The file is asked for once the values are there, so this runner has to stay installed until
  // Settle returns.
  SetFileDialogRunner([path](const FILEDIALOGREQUEST&) {
    FILEDIALOGANSWER answer;
    answer.accepted = true;
    answer.path = QString::fromStdString(path);
    return answer;
  });
  const int before = Requests("observations?series_id=GDPA");
  series->selected = {0};
  ASSERT_TRUE(series->DoToolBar(8));
  Settle();
  SetFileDialogRunner(nullptr);
  EXPECT_EQ(Requests("observations?series_id=GDPA") - before, 1);
  EXPECT_TRUE(TakeAlerts().isEmpty());
  const std::string text = Slurp(path);
  // Each value on its own date; the missing one written as missing.
  for (const char* line : {"\"GDPA\"", "\"2000:01\" 10\n", "\"2001:01\" 11.5\n", "\"2002:01\" NA\n", "\"2003:01\" 13\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// Values that did not come whole are said as batch says it, and the export writes nothing
// and asks for no file.
TEST_F(FREDBrowsers, AnExportWhoseValuesDidNotComeWritesNothing) {
  FREDSeriesBrowser* series = GDPWindow();
  Settle();
  const std::string path = home_.Path() + "/never.prn";
  // Counts the file requests. The runner would accept, so a wrongly made request would show both
  // in this count and as a file at the path.
  int asked = 0;
  SetFileDialogRunner([&](const FILEDIALOGREQUEST&) {
    ++asked;
    FILEDIALOGANSWER answer;
    answer.accepted = true;
    answer.path = QString::fromStdString(path);
    return answer;
  });
  const struct {
    const char* base;
    const char* alert;
  } cases[] = {
      {"/garbage", "/garbage/fred/series/observations?series_id=GDPA&api_key=**** is not whole or not well-formed XML"},
      {"/broken", "Can't Open Page https://127.0.0.1:"},
  };
  for (const auto& c : cases) {
    Base(c.base);
    series->selected = {0};
    ASSERT_TRUE(series->DoToolBar(8));
    Settle();
    const QStringList alerts = TakeAlerts();
    ASSERT_EQ(alerts.size(), 1) << c.base << alerts.join("|").toStdString();
    EXPECT_TRUE(alerts[0].contains(c.alert)) << alerts[0].toStdString();
    EXPECT_FALSE(alerts[0].contains(kKey));
    // A failure must leave the window ready for use: were it still pending, the next case's export
    // would be ignored.
    EXPECT_FALSE(series->Pending()) << c.base;
  }
  SetFileDialogRunner(nullptr);
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FREDBrowsers, AWindowClosedWhileItsValuesAreFetchedIsNeverTouched) {
  FREDSeriesBrowser* series = GDPWindow();
  Settle();
  // The change comes after the list is read, because the slow routes delay GDPA's values but have
  // no series list for category 10.
  Base("/slow");
  series->selected = {0};
  series->DoToolBar(11);
  series->OpenEditorAt(0);  // ignored: the window is still waiting
  EXPECT_TRUE(series->Pending());
  const size_t open = Documents().size();
  series->DoClose();
  EXPECT_EQ(Documents().size(), open - 1);
  // Waits for the reply whose window has gone, then a little longer for work it may have queued. A
  // callback that still used the window, or opened a graph, would do so within this time.
  Settle();
  QTest::qWait(50);
  EXPECT_TRUE(Windows<EGraphWindow>().empty());
  EXPECT_TRUE(Windows<TSEditDocument>().empty());
  EXPECT_TRUE(TakeAlerts().isEmpty());
}

TEST_F(FREDBrowsers, TheGUIKeepsAnsweringWhileAReplyIsSlow) {
  Base("/slow");
  OpenFRED();
  // OpenFRED has no window of its own yet, so the busy cursor is set for the whole application; an
  // open list sets it on its own window instead.
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
  bool fired = false;
  // A zero timer fires as soon as the event loop runs. If the fetch held the GUI thread, the list
  // would already be open when the timer fired, and the check for a null window after it would
  // fail.
  QTimer::singleShot(0, [&] { fired = true; });
  EXPECT_TRUE(Until([&] { return fired; }));
  EXPECT_EQ(Titled("FRED - Main Categories"), nullptr);  // the reply is still on its way
  EXPECT_TRUE(Until([] { return Titled("FRED - Main Categories") != nullptr; }));
  Settle();
}

TEST_F(FREDBrowsers, TheKeyShowsNowhere) {
  ::testing::internal::CaptureStderr();
  // Brings about the places where a key could leak: a list, the windows opened from it, and a
  // failed page whose alert quotes the address. Stderr is captured across all of them.
  OpenFRED();
  Settle();
  FREDCategoryBrowser* main = Titled("FRED - Main Categories");
  ASSERT_NE(main, nullptr);
  main->DoDoubleClick(0);
  Settle();
  Base("/broken");
  OpenFRED();
  Settle();
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(PreferencesWrite());
  EXPECT_EQ(err.find(kKey), std::string::npos);
  const QStringList alerts = TakeAlerts();
  EXPECT_EQ(alerts.size(), 2);
  for (const QString& alert : alerts) EXPECT_FALSE(alert.contains(kKey)) << alert.toStdString();
  for (EDocument* doc : Documents()) {
    EXPECT_EQ(doc->GetTitle().find(kKey), std::string::npos);
    if (auto* list = dynamic_cast<FREDCategoryBrowser*>(doc))
      for (const std::string& line : Lines(list)) EXPECT_EQ(line.find(kKey), std::string::npos);
  }
  // In the home, only the preferences file holds it, and only its owner may read that.
  int holding = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.Path())) {
    if (!entry.is_regular_file()) continue;
    if (Slurp(entry.path().string()).find(kKey) == std::string::npos) continue;
    ++holding;
    EXPECT_EQ(entry.path().filename(), "zotapro.conf");
    struct stat status {};
    ASSERT_EQ(::stat(entry.path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
  }
  // Exactly one file, not none: a count of 0 would mean that the key was never written and that
  // the search had proved nothing.
  EXPECT_EQ(holding, 1);
}

// A folder whose path is exactly length characters long, made below base.
std::string FolderOfLength(const std::string& base, size_t length) {
  std::string path = base;
  while (path.size() + 1 < length) {
    // A pass adds "/" and up to 200 characters, short enough for one folder name. If a single
    // character would then be left, there would be room for a "/" but for no name, so the part
    // gives one up. From 100 to 302: 200 would leave 1, so 199 are taken, giving 300, and a last
    // part of 1 gives 302. A base with fewer than two characters to go comes back unchanged.
    size_t take = std::min<size_t>(200, length - path.size() - 1);
    if (length - (path.size() + 1 + take) == 1) --take;  // a last part needs a character
    path += "/" + std::string(take, 'd');
  }
  std::filesystem::create_directories(path);
  return path;
}

class OECDStart : public ::testing::Test {
 protected:
  void SetUp() override {
    answers.clear();
    TakeAlerts();
  }
  void TearDown() override {
    // The runners in these tests refer to locals of the test, so they must not outlive it, even
    // when an assertion ends it early.
    SetDirectoryRunner(nullptr);
  }
  ConfigHome home_;
  QTemporaryDir out_;
};

TEST_F(OECDStart, TheFolderIsCheckedAndKeptWithItsTextSelectedOnARefusal) {
  const std::string out = out_.path().toStdString();
  const std::string file = out + "/plain.txt";
  std::filesystem::create_directories(out);
  { std::ofstream(file) << "x"; }
  PreferenceSet(kOECDDirectoryKey, out);
  // The two sides of the limit: 511 characters are accepted and 512 refused. Both folders exist,
  // so the length alone can be the reason for a refusal.
  const std::string longest = FolderOfLength(out + "/l", 511), tooLong = FolderOfLength(out + "/t", 512);
  ASSERT_EQ(longest.size(), 511u);
  ASSERT_EQ(tooLong.size(), 512u);
  const struct {
    std::string text;
    bool accepted;
  } cases[] = {{"", false}, {out + "/missing", false}, {file, false}, {tooLong, false}, {longest, true}, {out, true}};
  for (const auto& c : cases) {
    OECDDialogClass dialog;
    dialog.Prepare();
    EXPECT_EQ(dialog.GetText(item::OECDDialog::kFolderField), out);  // from the preference
    dialog.SetText(item::OECDDialog::kFolderField, c.text.c_str());
    dialog.ItemAction(item::OECDDialog::kOkButton);
    EXPECT_EQ(bool(dialog.accepted), c.accepted) << c.text;
    const QStringList alerts = TakeAlerts();
    if (c.accepted) {
      EXPECT_TRUE(alerts.isEmpty());
      EXPECT_EQ(OnlineSetting(kOECDDirectoryKey), c.text);
      // Accepting has just stored the long folder. The next dialog reads the preference in Prepare
      // and is expected to begin with out, so it is put back.
      PreferenceSet(kOECDDirectoryKey, out);
      continue;
    }
    EXPECT_EQ(alerts, QStringList{"Please provide a valid directory/folder"}) << c.text;
    auto* field = qobject_cast<QLineEdit*>(dialog.Reference(item::OECDDialog::kFolderField));
    EXPECT_EQ(field->selectedText().toStdString(), c.text);
    EXPECT_EQ(field->text().toStdString(), c.text);  // refused, never cut
  }
  // The chooser: a cancel keeps the text, a choice replaces it; neither ends the dialog.
  OECDDialogClass dialog;
  dialog.Prepare();
  dialog.SetText(item::OECDDialog::kFolderField, "typed");
  // Shows that the chooser starts from the text in the field, even text that names no folder, and
  // not from the stored preference.
  QString started;
  SetDirectoryRunner([&](const QString& start, QString&) {
    started = start;
    return false;
  });
  dialog.ItemAction(item::OECDDialog::kBrowseButton);
  EXPECT_EQ(started, "typed");
  EXPECT_EQ(dialog.GetText(item::OECDDialog::kFolderField), "typed");
  SetDirectoryRunner([&](const QString&, QString& chosen) {
    chosen = QString::fromStdString(longest);
    return true;
  });
  dialog.ItemAction(item::OECDDialog::kBrowseButton);
  EXPECT_EQ(dialog.GetText(item::OECDDialog::kFolderField), longest);
  EXPECT_FALSE(dialog.accepted);
  EXPECT_EQ(OnlineSetting(kOECDDirectoryKey), out);  // only OK stores it
}

TEST_F(OECDStart, OneRunAtATimeAndItsWorkingWindowStopsOnlyIt) {
  const std::string fixtures = zota::TestSourceDir() + "/tests/online/fixtures/oecd/";
  ZipArchive zip;
  zip.Add("xl/workbook.xml", "<workbook><sheets><sheet name=\"M\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  zip.Add("xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
          "</Relationships>");
  // A minimal sheet with a heading in row 1 and one data row, 3; row 2 is left out. The loop gives
  // the cells their columns by letter, so c = 3 becomes D3 with FLOW_B@DF. Its bound of 7 must
  // match the number of cells.
  std::string sheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>m</t></is></c></row>";
  sheet += "<row r=\"3\">";
  const char* cells[] = {"CPI", "SA", "prices", "FLOW_B@DF", "AG.ONE", "CPI", "S"};
  for (int c = 0; c < 7; ++c)
    sheet += std::string("<c r=\"") + char('A' + c) + "3\" t=\"inlineStr\"><is><t>" + cells[c] + "</t></is></c>";
  sheet += "</row></sheetData></worksheet>";
  zip.Add("xl/worksheets/sheet1.xml", sheet);
  std::string workbook;
  zip.Finish(workbook);
  // This path is made of two cells of the row above, AG.ONE and FLOW_B@DF, so the sheet and the
  // path have to change together. Its long delay keeps the run waiting here, so that the cancel
  // meets a request under way.
  const std::string flow = "/public/rest/data/AG.ONE,FLOW_B@DF,/........./?startPeriod=1960";
  FeedServer server("/downloads/data/oecd/MEI_cube_mapping.xlsx 200 mapping.xlsx\n"
                    "/downloads/data/oecd/FLOW_B@DF.xml 200 codelist.xml\n" + flow + " delay:60 flow.xml\n",
                    {{"mapping.xlsx", workbook}, {"codelist.xml", Slurp(fixtures + "codelist_b.xml")},
                     {"flow.xml", Slurp(fixtures + "flow_b.xml")}});
  const std::string base = "https://127.0.0.1:" + std::to_string(server.Port());
  PreferenceSet(kOECDBaseKey, base);
  PreferenceSet(kDownloadBaseKey, base);
  PreferenceSet(kCAFileKey, server.Certificate());
  PreferenceSet(kOECDDirectoryKey, out_.path().toStdString());
  const std::string earlier = out_.path().toStdString() + "/allcountries.zot";
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // download starts.
  std::ofstream(earlier) << "an earlier download\n";

  OECDDownloadFromPreferences();
  EXPECT_TRUE(OECDDownloadBusy());
  OECDDownloadFromPreferences();  // a second start while the first runs
  EXPECT_EQ(TakeAlerts(), QStringList{"An OECD download is already running"});
  // Cancel in the working window while the service takes its time over the dataflow.
  ProgressDialog* working = nullptr;
  // Waits for both the visible working window and the dataflow request in the log. With the window
  // alone, the click could come before the slow request was made and would test an easier stop.
  EXPECT_TRUE(Until([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<ProgressDialog*>(w); p != nullptr && p->isVisible()) working = p;
    return working != nullptr && server.Log().contains(QString::fromStdString(flow));
  }));
  ASSERT_NE(working, nullptr);
  static_cast<QPushButton*>(working->ControlForTag(1))->click();
  EXPECT_TRUE(Until([] { return !OECDDownloadBusy(); }));
  // Stopping the download must not leave a break set on the current thread, where it would
  // interrupt work that has nothing to do with the download.
  EXPECT_EQ(EThreadManager::Instance()->CurrentThread()->breakFlag.load(), 0);
  EXPECT_TRUE(TakeAlerts().isEmpty());  // a stop is no failure
  // A stopped download replaces nothing: the earlier run's file stays as it was, alone.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(out_.path().toStdString()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"allcountries.zot"});
  EXPECT_EQ(Slurp(earlier), "an earlier download\n");
}

}  // namespace
}  // namespace zota::testing
