// The procedure updater against a local https server: the list's address and reading, the
// names it may save under, downloads that replace a file only when they arrived, and the
// dialog writing the selected procedures into the chosen folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "base/preferences.h"
#include "feed_server.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/framework/internet/appl_internet.h"
#include "gui/shell/updater/proc_updater.h"
#include "gui_test.h"
#include "instructions/dialogs/preference_keys.h"

namespace zota::testing {
namespace {

// Checks addresses, list parsing and file names without a network, then runs downloads and the
// dialog against one FeedServer shared by the fixture's tests. SetUp points the CA file preference
// at that server's certificate, empties the target folder and drains old alerts, so a test counts
// only its own. Entry builds the XML for the parser test and the served list alike. Record pairs a
// name, which decides the file written, with a location, which decides the page fetched, and the
// tests vary the two separately.
std::string Temp(const std::string& name) { return TestFile("zota_proc_updater", name); }

std::string Entry(const char* procedure, const char* name, const char* element = "File") {
  return std::string("<") + element + "><Procedure>" + procedure + "</Procedure><Short>" + name +
         "</Short><Long>host/p/" + name + "</Long><Description>about " + name +
         "</Description><Categories>c</Categories></" + element + ">";
}

TEST(ProcUpdater, AddressAndList) {
  EXPECT_EQ(UpdateVersionValue(11.1), 1110);
  EXPECT_EQ(UpdateListAddress("https://site.example/", 11.1), "https://site.example/cgi-bin/procupdater.cgi?Version=1110");
  // A root that is not https gives no address at all. The missing final slash is not the cause,
  // since the server test below passes an https root without one.
  EXPECT_EQ(UpdateListAddress("http://site.example", 11.1), "");
  EXPECT_EQ(UpdateListAddress("", 11.1), "");

  std::vector<ProcedureRecord> got;
  // Six entries go in and four come out. before.src stands ahead of the first File element and
  // lower.src says "true" rather than "TRUE", so both are skipped; two.src is taken although its
  // element is Extra, because it follows a File.
  const std::string list = "<?xml version=\"1.0\"?>\r\n<Other/><Root>" + Entry("TRUE", "before.src", "Early") +
                           Entry("TRUE", "one.src") + Entry("true", "lower.src") +
                           Entry("TRUE", "two.src", "Extra") + "<File><Procedure>TRUE</Procedure></File>" +
                           Entry("TRUE", "three.src") + "</Root>";
  ASSERT_EQ(ParseUpdateList(list, got), UpdateListStatus::kRead);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].name, "one.src");
  EXPECT_EQ(got[0].location, "host/p/one.src");
  EXPECT_EQ(got[0].description, "about one.src");
  EXPECT_EQ(got[0].categories, "c");
  EXPECT_EQ(got[1].name, "two.src");
  EXPECT_EQ(got[2].name, "");  // missing fields are empty
  EXPECT_EQ(got[3].name, "three.src");

  got.clear();
  // An empty Root is a successful read of no records. Root has to be a top-level element: one
  // nested in Top counts as absent, while Other beside it above did no harm.
  EXPECT_EQ(ParseUpdateList("<Root></Root>", got), UpdateListStatus::kRead);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(ParseUpdateList("<Top><Root/></Top>", got), UpdateListStatus::kNoRoot);
  EXPECT_EQ(ParseUpdateList("not <xml", got), UpdateListStatus::kNotXml);
  // Only the first bytes are read: a list cut there does not parse.
  EXPECT_EQ(ParseUpdateList("<Root>" + std::string(kUpdateListLimit, ' ') + "</Root>", got), UpdateListStatus::kNotXml);

  // Either kind of slash disqualifies a name, as do the empty name and the two dot entries.
  // Leading dots alone do not, so ..x.src passes.
  for (const char* bad : {"", ".", "..", "../x.src", "a/b.src", "/etc/passwd", "a\\b"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  for (const char* good : {"x.src", "..x.src", "a b.src"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
}

class ProcUpdaterServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Each route line gives a path, a status and the file to serve. The list is served under
    // Version=1110, so the address has to carry that value, and down.src redirects from https to a
    // plain http address.
    server = new FeedServer(
        "/cgi-bin/procupdater.cgi?Version=1110 200 list.xml\n/p/a.src 200 a.src\n/p/b.src 200 b.src\n"
        "/p/down.src 302:http://127.0.0.1:{port}/p/a.src\n/p/gone.src 404\n",
        {{"list.xml", "<Root>" + Entry("TRUE", "a.src") + Entry("TRUE", "b.src") + "</Root>"},
         {"a.src", "proc a; end;\n"}, {"b.src", "proc b; end;\n"}});
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    PreferenceSet(kCAFilePreference, server->Certificate());
    folder = Temp("target");
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    TakeAlerts();
  }
  void TearDown() override { PreferenceSet(kCAFilePreference, ""); }
  ProcedureRecord Record(const std::string& name, const std::string& path) {
    // The location has no scheme, like the Long field of a list entry. The port is read from the
    // running server.
    return {name, "127.0.0.1:" + std::to_string(server->Port()) + path, "", ""};
  }
  static FeedServer* server;
  std::string folder;
};
FeedServer* ProcUpdaterServer::server = nullptr;

TEST_F(ProcUpdaterServer, DownloadsReplaceOnlyWhatArrived) {
  std::vector<ProcedureRecord> list;
  const std::string root = "https://127.0.0.1:" + std::to_string(server->Port());
  ASSERT_EQ(FetchUpdateList(UpdateListAddress(root, kProcUpdateRevision), list), UpdateListStatus::kRead);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(server->Log().contains("GET /cgi-bin/procupdater.cgi?Version=1110 "));

  const std::string old = folder + "/a.src";
  // The temporary stream closes at the end of the statement, so the old text is on disk before the
  // download looks at it.
  std::ofstream(old) << "old text\n";
  EXPECT_TRUE(DownloadProcedure(Record("a.src", "/p/a.src"), folder));
  EXPECT_EQ(Slurp(old), "proc a; end;\n");  // replaced without a question
  // Fetched again unchanged: the file is left as it is (the same file, not a new copy), and
  // a file longer than the procedure, or holding its start only, is replaced.
  struct stat before {}, after {};
  ASSERT_EQ(stat(old.c_str(), &before), 0);
  EXPECT_TRUE(DownloadProcedure(Record("a.src", "/p/a.src"), folder));
  ASSERT_EQ(stat(old.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  // The procedure is 13 bytes. The first text holds all of them and 5 more, the second only the
  // first 7, so a comparison that stopped at the shorter length would wrongly find both unchanged.
  for (const char* text : {"proc a; end;\nmore\n", "proc a;"}) {
    std::ofstream(old) << text;
    EXPECT_TRUE(DownloadProcedure(Record("a.src", "/p/a.src"), folder));
    EXPECT_EQ(Slurp(old), "proc a; end;\n") << text;
  }

  // Each case has a single reason to fail: a 404, a redirect whose target does exist, and a bad
  // name with a good page. Each must raise exactly one alert and leave the old text alone.
  struct Case {
    ProcedureRecord record;
    const char* alert;  // the start of the alert
  } cases[] = {
      {Record("a.src", "/p/gone.src"), "Can't Open Page"},
      {Record("a.src", "/p/down.src"), "Can't Open Page"},
      {Record("../a.src", "/p/a.src"), "The procedure name ../a.src is not a plain file name"},
  };
  std::ofstream(old) << "old text\n";
  for (const Case& c : cases) {
    EXPECT_FALSE(DownloadProcedure(c.record, folder)) << c.record.location;
    const QStringList alerts = TakeAlerts();
    ASSERT_EQ(alerts.size(), 1) << c.record.location;
    EXPECT_TRUE(alerts[0].startsWith(c.alert)) << alerts[0].toStdString();
    EXPECT_EQ(Slurp(old), "old text\n") << c.record.location;
  }
  EXPECT_EQ(Slurp(Temp("a.src")), "");  // nothing written outside the folder
}

TEST_F(ProcUpdaterServer, TheDialogWritesTheSelectedIntoTheChosenFolder) {
  // The search path list outlives the dialog, so it is kept here and put back at the end of the
  // test.
  const std::vector<std::string> kept = SearchPathList();
  const std::string second = Temp("second");
  std::system(("rm -rf '" + second + "' && mkdir -p '" + second + "'").c_str());
  ASSERT_TRUE(SetSearchPathList({folder, second}));
  // c.src points at a page that exists, so its absence later shows that it was not selected, not
  // that its download failed.
  std::vector<ProcedureRecord> records = {Record("a.src", "/p/a.src"), Record("b.src", "/p/b.src"),
                                          Record("c.src", "/p/b.src")};
  ProcUpdaterClass dialog(records);
  dialog.Prepare();
  char text[EScrollList::kTextSize];
  LOGICAL selected = FALSE;
  // Rows count from 0, so row 1 is the second record.
  ASSERT_TRUE(dialog.list.GetText(1, text, selected));
  EXPECT_STREQ(text, "b.src\t");
  EXPECT_EQ(dialog.PopupBoxCount(item::ProcUpdateDialog::kFolder), 2);
  // Both ends belong to the range: 0 to 1 selects a.src and b.src and leaves out c.src.
  SCROLLCOORD first = 0, last = 1;
  dialog.list.SelectRange(&first, &last, TRUE);
  // The popup has one entry for each search path, also counted from 0, so 1 is the second folder.
  // The first must stay without a.src.
  dialog.PopupBoxSet(item::ProcUpdateDialog::kFolder, 1);
  dialog.ItemAction(item::ProcUpdateDialog::kDownloadButton);
  EXPECT_FALSE(dialog.Stopped());  // the dialog stays open
  EXPECT_EQ(Slurp(second + "/a.src"), "proc a; end;\n");
  EXPECT_EQ(Slurp(second + "/b.src"), "proc b; end;\n");
  EXPECT_EQ(Slurp(second + "/c.src"), "");
  EXPECT_EQ(Slurp(folder + "/a.src"), "");
  SetSearchPathList(kept);
}

}  // namespace
}  // namespace zota::testing
