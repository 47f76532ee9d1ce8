// The FRED series window's export in each format the save panel offers, read back by a batch
// run, and its operations on a series of a calendar the service names but the program does
// not know (undated: its values in the reply's order), against the local TLS server.
#include <gtest/gtest.h>

#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/preferences.h"
#include "datafiles/fred_key.h"
#include "config_home.h"
#include "feed_server.h"
#include "fred_wait.h"
#include "gui/data_windows/series_edit_document.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"
#include "gui/graph_window/graph_window.h"
#include "gui/shell/online/fred_fetch.h"
#include "gui/shell/online/fred_series_browser.h"
#include "gui/views/report/report_window.h"
#include "gui_test.h"
#include "online/online_settings.h"

namespace zota::testing {
namespace {

// The tests pick series by their place here: GDPA is row 0, ODDX row 1, so the order of the two
// entries matters. Fortnightly is the frequency that leaves ODDX with kCalendarUndated, which the
// last test asserts before relying on it.
const char kList[] =
    "<seriess count=\"2\">\n"
    "  <series id=\"GDPA\" title=\"Gross Domestic Product\" observation_start=\"2000-01-01\" "
    "observation_end=\"2003-01-01\" frequency=\"Annual\" frequency_short=\"A\"/>\n"
    "  <series id=\"ODDX\" title=\"An odd frequency\" observation_start=\"2000-01-01\" "
    "observation_end=\"2001-01-01\" frequency=\"Fortnightly\" frequency_short=\"F\"/>\n"
    "</seriess>\n";
// The 2001 observation comes before the 2000 one, and 2002 has "." where a number would stand.
// Three numbers remain, 10, 11.5 and 13, and these are the ones looked for after each export.
const char kGDP[] =
    "<observations>\n  <observation date=\"2001-01-01\" value=\"11.5\"/>\n"
    "  <observation date=\"2000-01-01\" value=\"10\"/>\n  <observation date=\"2002-01-01\" value=\".\"/>\n"
    "  <observation date=\"2003-01-01\" value=\"13\"/>\n</observations>\n";
// Out of date order on purpose: an undated series keeps the reply's order.
const char kOdd[] =
    "<observations>\n  <observation date=\"2000-01-15\" value=\"7.25\"/>\n"
    "  <observation date=\"2000-01-01\" value=\"3.5\"/>\n  <observation date=\"2000-01-29\" value=\"-2\"/>\n"
    "</observations>\n";
// A line gives the request with its query, the status to answer and the name of the body, which
// must match a name in the list handed to FeedServer.
const char kRoutes[] =
    "/fred/category/series?category_id=5 200 list.xml\n"
    "/fred/series/observations?series_id=GDPA 200 gdp.xml\n"
    "/fred/series/observations?series_id=ODDX 200 odd.xml\n";

// The server and the home directory live for the whole suite, while each test gets its own window.
// Files written under Path() therefore outlast a test, and the tests use different names: gdp.*,
// menu.dif and odd.prn.
class FREDSeriesWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new FeedServer(kRoutes, {{"list.xml", kList}, {"gdp.xml", kGDP}, {"odd.xml", kOdd}});
    home = new ConfigHome;
  }
  static void TearDownTestSuite() {
    delete home;
    delete server;
  }
  // The server's address, certificate and key are set before the browser is created, so its
  // requests go to the local server. Settle then waits for the directory; without it a test could
  // select rows that have not arrived. The alerts are emptied last, so a later isEmpty() check
  // concerns only what the test itself did.
  void SetUp() override {
    PreferenceSet(kCAFileKey, server->Certificate());
    PreferenceSet(kFREDBaseKey, server->Url(""));
    SetFREDKey("Zk3yFormats7w");
    TakeAlerts();
    window = new FREDSeriesBrowser("category", "5");
    window->DirectoryIn([](FREDSeriesBrowser* w, LOGICAL) { w->ShowTitled("FRED - Series from Test"); });
    Settle();
    TakeAlerts();  // the unknown calendar's warning, checked elsewhere
  }
  void TearDown() override {
    // The runner from ChooseInPanel refers to a vector local to the test body, which is gone by
    // now, so it is removed before Settle can run anything that might open a panel. The windows
    // close only after the pending fetches have ended.
    SetFileDialogRunner(nullptr);
    Settle();
    CloseAllDocuments();
  }
  static void Settle() { EXPECT_TRUE(Until([] { return FREDFetchesPending() == 0; })); }
  std::string Path(const std::string& name) const { return home->Path() + "/" + name; }

  static FeedServer* server;
  static ConfigHome* home;
  FREDSeriesBrowser* window = nullptr;
};
FeedServer* FREDSeriesWindow::server = nullptr;
ConfigHome* FREDSeriesWindow::home = nullptr;

// Answers the save panel with path and the pop-up row of type; the types it offered go to
// offered.
void ChooseInPanel(const std::string& path, FILEFTYPE type, std::vector<int>& offered) {
  // The runner stays installed after this function returns, so offered must outlive every panel
  // opened through it. Path and type are copied. The list is cleared at each panel and so holds
  // the rows of the latest one only.
  SetFileDialogRunner([path, type, &offered](const FILEDIALOGREQUEST& request) {
    FILEDIALOGANSWER answer;
    offered.clear();
    for (size_t k = 0; k < request.rows.size(); ++k) {
      offered.push_back(request.rows[k].type);
      // The answer is the row's position in the pop-up, not its type code; a type that is not
      // offered leaves row at its default.
      if (request.rows[k].type == type) answer.row = int(k);
    }
    answer.accepted = true;
    answer.path = QString::fromStdString(path);
    return answer;
  });
}

TEST_F(FREDSeriesWindow, ExportWritesTheFormatChosenInThePanel) {
  const struct {
    FILEFTYPE type;
    const char* extension;
    const char* read;  // how a batch run reads it back
  } cases[] = {
      {kFileTypeXLS, "xls", "FORMAT=XLS,ORG=COL"},
      {kFileTypeDIF, "dif", "FORMAT=DIF,ORG=COL"},
      {kFileTypeZOT, "zot", "FORMAT=ZOTA"},
      {kFileTypePRN, "prn", "FORMAT=PRN,ORG=COL"},
  };
  for (const auto& c : cases) {
    const std::string path = Path(std::string("gdp.") + c.extension);
    std::vector<int> offered;
    ChooseInPanel(path, c.type, offered);
    window->selected = {0};
    ASSERT_TRUE(window->DoToolBar(8));
    // The fetch started by the export must finish before the batch run opens the file.
    Settle();
    EXPECT_TRUE(TakeAlerts().isEmpty()) << c.extension;
    // Every format a window can write is offered, the text table first.
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), kFileTypePRN);
    for (FILEFTYPE t : {kFileTypeZOT, kFileTypeWKS, kFileTypeXLS, kFileTypePOR, kFileTypeDBF, kFileTypeDIF,
                        kFileTypeXLSX})
      EXPECT_NE(std::find(offered.begin(), offered.end(), int(t)), offered.end()) << int(t);
    // The four annual entries 2000:1 to 2003:1 cover the reply's whole span, including the year
    // without a number.
    const BatchRun run = RunInBatch(std::string("fred_export_") + c.extension,
                                    "CALENDAR(A) 2000\nOPEN DATA " + path + "\nDATA(" + c.read + ") 2000:1 2003:1 GDPA\nPRINT / GDPA\n");
    EXPECT_EQ(run.status, 0) << c.extension << "\n" << run.listing;
    for (const char* value : {"10", "11.5", "13"})
      EXPECT_NE(run.listing.find(value), std::string::npos) << c.extension << " " << value << "\n" << run.listing;
  }
}

TEST_F(FREDSeriesWindow, TheMenusExportAndGraphTheSelectedSeries) {
  window->Select();
  window->selected.clear();
  // The selection was cleared directly in the field, so the menus are marked for updating by hand.
  // Below, selectRow goes through the view and no flag is set here.
  window->menusDirty = TRUE;
  window->AdjustMenus();
  for (int command : {cmd::kExport, cmd::kQuickGraph, cmd::kQuickStatistics})
    EXPECT_FALSE(App().menus.Item(command)->isEnabled()) << command;
  window->view->selectRow(0);
  window->AdjustMenus();
  for (int command : {cmd::kExport, cmd::kQuickGraph, cmd::kQuickStatistics})
    EXPECT_TRUE(App().menus.Item(command)->isEnabled()) << command;
  // File > Export... reaches the panel with every format; the menu's quick graph draws.
  const std::string path = Path("menu.dif");
  std::vector<int> offered;
  ChooseInPanel(path, kFileTypeDIF, offered);
  MenuRespond(cmd::kExport);
  Settle();
  // Eight is the text table plus the seven other formats that the export test looks for.
  EXPECT_GE(offered.size(), 8u);
  EXPECT_NE(Slurp(path).find("GDPA"), std::string::npos);
  window->Select();
  MenuRespond(cmd::kQuickGraph);
  Settle();
  ASSERT_NE(App().documents.FrontDocument(), nullptr);
  EXPECT_EQ(App().documents.FrontDocument()->GetTitle(), "Time:GDPA");
  EXPECT_TRUE(TakeAlerts().isEmpty());
}

TEST_F(FREDSeriesWindow, AnUndatedSeriesGoesThroughEachOperationInTheRepliesOrder) {
  // Both checks are fatal because entries[1] is read next and the rest of the test depends on row
  // 1 being undated.
  ASSERT_EQ(window->directory.Count(), 2);
  ASSERT_EQ(window->directory.entries[1].dates.dateClass, kCalendarUndated);
  // Graphs and statistics: one window each, no alert.
  for (const auto& [tool, title] : {std::pair{11, "Time:ODDX"}, std::pair{14, "Descriptive Statistics"}}) {
    window->selected = {1};
    ASSERT_TRUE(window->DoToolBar(tool));
    Settle();
    EXPECT_TRUE(TakeAlerts().isEmpty()) << title;
    EDocument* front = App().documents.FrontDocument();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->GetTitle(), title);
    // Only the first pass brings a graph to the front; for the statistics report the cast gives
    // null and the check is skipped.
    if (auto* graph = dynamic_cast<EGraphWindow*>(front)) EXPECT_TRUE(graph->Graph()->ready);
  }
  // Statistics ran last in the loop, so its report is still the front document.
  auto* report = dynamic_cast<EReport*>(App().documents.FrontDocument());
  ASSERT_NE(report, nullptr);
  // Every value came: three observations, from -2 to 7.25.
  const struct {
    // Columns of the report's row 0: 1 holds the number of observations, 4 the minimum and 5 the
    // maximum.
    long column;
    double value;
  } cells[] = {{1, 3}, {4, -2}, {5, 7.25}};
  for (const auto& c : cells) {
    SPRDCELL cell;
    ASSERT_TRUE(report->GetCell(0, c.column, cell)) << c.column;
    // A cell may hold an integer or a real, so both are compared as double.
    EXPECT_EQ(cell.Kind() == kCellInteger ? double(cell.integer) : cell.value, c.value) << c.column;
  }

  // The editor: three entries, as they came.
  window->OpenEditorAt(1);
  Settle();
  auto* editor = dynamic_cast<TSEditDocument*>(App().documents.FrontDocument());
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->model.Count(), 3);
  // Entries are counted from the model's own first entry, not from an assumed 0 or 1.
  const long first = editor->model.firstEntry;
  // Date order would give 3.5, 7.25, -2; the reply's order is 7.25, 3.5, -2.
  EXPECT_EQ(editor->model.At(first), 7.25);
  EXPECT_EQ(editor->model.At(first + 1), 3.5);
  EXPECT_EQ(editor->model.At(first + 2), -2);

  // Export: three observations, in that order, read back undated.
  const std::string path = Path("odd.prn");
  std::vector<int> offered;
  ChooseInPanel(path, kFileTypePRN, offered);
  window->selected = {1};
  ASSERT_TRUE(window->DoToolBar(8));
  Settle();
  EXPECT_TRUE(TakeAlerts().isEmpty());
  // The program sets no calendar and gives "/" in place of a dated range, unlike the one for GDPA.
  const BatchRun run = RunInBatch("fred_export_undated", "OPEN DATA " + path +
                                                             "\nDATA(FORMAT=PRN,ORG=COL) / ODDX\nPRINT / ODDX\n");
  EXPECT_EQ(run.status, 0) << run.listing;
  // Each search starts where the previous one matched, so all three succeed only if the values are
  // listed in the reply's order. Once one fails, its npos makes the later ones fail too.
  const size_t a = run.listing.find("7.25"), b = run.listing.find("3.5", a), c = run.listing.find("-2", b);
  EXPECT_NE(a, std::string::npos) << run.listing;
  EXPECT_NE(b, std::string::npos) << run.listing;
  EXPECT_NE(c, std::string::npos) << run.listing;
}

}  // namespace
}  // namespace zota::testing
