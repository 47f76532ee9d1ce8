// The OECD download run on a thread of its own against the fixture server, its files read
// back with the native data-file core: which series each area gets (the frequency by the
// spread of its observations), their names and comments, the aggregates' file, one request
// per dataflow, a stop or a failure that leaves an earlier run's files as they were, and
// the failures said in alerts with their causes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <tinyxml2.h>

#include "base/messages.h"
#include "base/types.h"
#include "base/user_interface.h"
#include "base/unit.h"
#include "datafiles/containers/zip_archive.h"
#include "datafiles/containers/zota_file.h"
#include "online/oecd_catalogue.h"
#include "online/oecd_download.h"
#include "online/oecd_series.h"
#include "online_test_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using testing::FixtureServer;
using testing::ScratchFolder;
using testing::ScratchHome;

// What the run said and showed, from whatever thread.
struct Recorder {
  std::mutex lock;
  std::vector<std::string> alerts, working;
  std::vector<double> progress;
};

// Installed while it lives: records alerts, working texts and progress, from any thread.
class RecordInterface : public ConsoleUserInterface {
 public:
  RecordInterface() { InstallUserInterface(this); }
  ~RecordInterface() override { InstallUserInterface(nullptr); }
  void ShowAlert(const char* text) override { Add(record.alerts, text); }
  void BeginWorking(const char* text) override { Add(record.working, text); }
  void AlterWorking(const char* text) override { Add(record.working, text); }
  void AlterProgress(double value) override {
    std::lock_guard<std::mutex> hold(record.lock);
    record.progress.push_back(value);
  }
  std::vector<std::string> Alerts() {
    std::lock_guard<std::mutex> hold(record.lock);
    return record.alerts;
  }
  Recorder record;

 private:
  void Add(std::vector<std::string>& to, const char* text) {
    std::lock_guard<std::mutex> hold(record.lock);
    to.push_back(text);
  }
};

// A workbook of inline strings, rows of cells (an empty text: no cell).
std::string Workbook(const std::vector<std::vector<std::string>>& rows) {
  std::string sheet = "<worksheet><sheetData>";
  for (size_t r = 0; r < rows.size(); ++r) {
    sheet += "<row r=\"" + std::to_string(r + 1) + "\">";
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c].empty()) continue;
      const std::string ref = std::string(1, char('A' + c)) + std::to_string(r + 1);
      sheet += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + rows[r][c] + "</t></is></c>";
    }
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";
  ZipArchive zip;
  zip.Add("xl/workbook.xml", "<workbook><sheets><sheet name=\"M\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  zip.Add("xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
          "</Relationships>");
  zip.Add("xl/worksheets/sheet1.xml", sheet);
  std::string bytes;
  zip.Finish(bytes);
  return bytes;
}

// Rows listed apart from their dataflow's, and one without a dataflow that ends the list.
const std::vector<std::vector<std::string>> kMapping = {
    {"test mapping"},
    {"stem", "suffix", "description", "dataflow", "agency", "MEASURE", "ADJUSTMENT"},
    {"CPI", "SA", "prices", "FLOW_B@DF", "AG.ONE", "CPI", "S"},
    {"PRD", "NSA", "production", "FLOW_A@DF", "AG.ONE", "PRD", "N"},
    {"", "CPIX", "production again", "FLOW_A@DF", "AG.ONE", "PRD", "N"},
    {"", "", "ends the list", "", "", "", ""},
    {"UNR", "SAX", "unemployment", "FLOW_B@DF", "AG.ONE", "UNR", "S"},
};

std::string FlowPath(const char* flow) {
  return std::string("/public/rest/data/AG.ONE,") + flow + ",/........./?startPeriod=1960";
}

// Routes of the two dataflows; a reply of "" leaves the route out (404).
std::string Routes(const std::string& workbook, const std::string& a, const std::string& b,
                   const std::string& codelistA = "200 oecd/codelist_a.xml") {
  std::string routes = "/downloads/data/oecd/MEI_cube_mapping.xlsx 200 " + workbook + "\n";
  if (!a.empty()) routes += FlowPath("FLOW_A@DF") + " " + a + "\n";
  if (!b.empty()) routes += FlowPath("FLOW_B@DF") + " " + b + "\n";
  if (!codelistA.empty()) routes += "/downloads/data/oecd/FLOW_A@DF.xml " + codelistA + "\n";
  routes += "/downloads/data/oecd/FLOW_B@DF.xml 200 oecd/codelist_b.xml\n";
  return routes;
}

struct StoredSeries {
  std::string name;
  DATEINFO dates;
  std::string comments[2];
  std::vector<double> values;
};

// The series of a native data file in directory order; empty when it cannot be read.
std::vector<StoredSeries> ReadBack(const std::string& path, bool* readable = nullptr) {
  std::vector<StoredSeries> all;
  if (readable != nullptr) *readable = false;
  UNIT unit("BACK");
  if (!unit.ResourceOpen("f", path.c_str(), kAccessBinary, 101)) return all;
  ZOTACore core;
  if (!core.FromExistingUnit(&unit)) return all;
  for (uint32_t record : core.Directory()) {
    core.DirectSwitch(record);
    StoredSeries s;
    s.name = core.direct.name;
    s.dates = core.direct.dates;
    for (int k = 0; k < 2; ++k) s.comments[k] = core.direct.comments[k];
    core.ReadValues(s.values);
    all.push_back(std::move(s));
  }
  if (readable != nullptr) *readable = true;
  return all;
}

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = ScratchFolder::Read(entry.path().string());
  return files;
}

std::vector<std::string> Names(const std::vector<StoredSeries>& series) {
  std::vector<std::string> names;
  for (const StoredSeries& s : series) names.push_back(s.name);
  return names;
}

const StoredSeries* Find(const std::vector<StoredSeries>& series, const std::string& name) {
  for (const StoredSeries& s : series)
    if (s.name == name) return &s;
  return nullptr;
}

class OECDDownload : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(errorOpenFile((zota::TestResourceDir() + "/zotaerrs.msg").c_str())); }
  void TearDown() override { errorOpenFile(nullptr); }
  OECDSettings Settings(const FixtureServer& server) const {
    OECDSettings settings;
    settings.directory = out_.Path();
    settings.sdmxBase = server.Base();
    settings.downloadBase = server.Base();
    settings.sizes = {1000, 16, 64};  // small, so the tables grow during the run
    return settings;
  }
  // The run on a thread of its own, as the program runs it.
  void RunOnThread(const OECDSettings& settings) {
    bool ran = false;
    std::thread worker([&] { ran = OECDDownloadRun(settings); });
    worker.join();
    EXPECT_TRUE(ran);
  }
  std::string File(const char* name) const { return out_.File(name); }
  // A whole download into the output folder, as an earlier run left it: its files' bytes.
  std::map<std::string, std::string> EarlierRun(const std::string& workbook) {
    FixtureServer server(Routes(workbook, "200 oecd/flow_a.xml", "200 oecd/flow_b.xml"));
    EXPECT_TRUE(server.Ready());
    ClearAlerts();
    RunOnThread(Settings(server));
    EXPECT_TRUE(ui_.Alerts().empty());
    const auto files = Snapshot(out_.Path());
    EXPECT_EQ(files.size(), 5u);  // the summary, the aggregates and three areas
    EXPECT_EQ(ReadBack(File("allcountries.zot")).size(), 13u);
    return files;
  }
  void ClearAlerts() {
    std::lock_guard<std::mutex> hold(ui_.record.lock);
    ui_.record.alerts.clear();
  }
  ScratchFolder fixtures_, out_;
  ScratchHome home_;
  RecordInterface ui_;
};

TEST_F(OECDDownload, SeriesNamedCommentedAndFiledByArea) {
  // (A route's file given whole is read from there.)
  const std::string workbook = fixtures_.Write("mapping.xlsx", Workbook(kMapping));
  FixtureServer server(Routes(workbook, "200 oecd/flow_a.xml", "200 oecd/flow_b.xml"));
  ASSERT_TRUE(server.Ready());
  RunOnThread(Settings(server));
  EXPECT_TRUE(ui_.Alerts().empty()) << ui_.Alerts()[0];

  const auto all = ReadBack(File("allcountries.zot"));
  // Rows by dataflow, then by stem (an empty stem last), each in the areas' order.
  EXPECT_EQ(Names(all), (std::vector<std::string>{"DEUPRDNS", "FRAPRDNS", "USAPRDNS", "G-7PRDNS", "OECDPRDNS",
                                                  "DEUCPX", "FRACPX", "USACPX", "G-7CPX", "OECDCPX",
                                                  "FRACPIS", "USACPIS", "USAUNRS"}));
  // Monthly wins over quarterly when its spread is more than 12 months...
  const StoredSeries* usa = Find(all, "USAPRDNS");
  ASSERT_NE(usa, nullptr);
  EXPECT_EQ(usa->dates.periods, 12);
  EXPECT_EQ(usa->dates.startYear, 1990);
  ASSERT_EQ(usa->values.size(), 18u);
  EXPECT_EQ(usa->values[17], 118);
  // ...else the quarters (January and December alone are a spread of 11).
  const StoredSeries* fra = Find(all, "FRAPRDNS");
  ASSERT_NE(fra, nullptr);
  EXPECT_EQ(fra->dates.periods, 4);
  EXPECT_EQ(fra->values.size(), 12u);
  // Annual: periods outside 1960 to this year are dropped, a value that is no number is NA.
  const StoredSeries* deu = Find(all, "DEUPRDNS");
  ASSERT_NE(deu, nullptr);
  EXPECT_EQ(deu->dates.periods, 1);
  EXPECT_EQ(deu->dates.startYear, 1990);
  ASSERT_EQ(deu->values.size(), 2u);
  EXPECT_EQ(deu->values[0], 1990);
  EXPECT_TRUE(IsMissing(deu->values[1]));
  // Comments: the area, the dataflow's token, then the labels of the conditions; a label
  // too long for the first line goes to the second. ADJUSTMENT's codes read SA and NSA.
  const StoredSeries* prices = Find(all, "FRACPIS");
  ASSERT_NE(prices, nullptr);
  EXPECT_EQ(prices->comments[0], " FRA FLOW_B France SA");
  EXPECT_EQ(prices->comments[1], " Consumer prices of all items: the national index of the month, all goods");
  EXPECT_EQ(usa->comments[0], " USA FLOW_A United States Production NSA");
  EXPECT_EQ(deu->comments[0], " DEU FLOW_A Production NSA");  // its name has no English text

  // The areas' own files, and the aggregates in theirs, one after another.
  EXPECT_EQ(Names(ReadBack(File("usaoecd.zot"))), (std::vector<std::string>{"USAPRDNS", "USACPX", "USACPIS", "USAUNRS"}));
  EXPECT_EQ(Names(ReadBack(File("fraoecd.zot"))), (std::vector<std::string>{"FRAPRDNS", "FRACPX", "FRACPIS"}));
  EXPECT_EQ(Names(ReadBack(File("aggoecd.zot"))), (std::vector<std::string>{"G-7PRDNS", "OECDPRDNS", "G-7CPX", "OECDCPX"}));
  EXPECT_FALSE(std::filesystem::exists(File("g-7oecd.zot")));

  // One request per dataflow, however its rows were listed.
  size_t flowA = 0, flowB = 0;
  for (const std::string& line : server.Log()) {
    flowA += line.find(FlowPath("FLOW_A@DF")) != std::string::npos;
    flowB += line.find(FlowPath("FLOW_B@DF")) != std::string::npos;
  }
  EXPECT_EQ(flowA, 1u);
  EXPECT_EQ(flowB, 1u);
  std::lock_guard<std::mutex> hold(ui_.record.lock);
  EXPECT_EQ(ui_.record.working, (std::vector<std::string>{"Downloading OECD MEI", "Dataflow FLOW_A@DF", "Dataflow FLOW_B@DF"}));
  ASSERT_FALSE(ui_.record.progress.empty());
  EXPECT_EQ(ui_.record.progress.front(), 2);
}

// A stop, or a failure that ends the run, leaves the folder's files as the earlier run
// wrote them, byte for byte.
TEST_F(OECDDownload, AStopLeavesTheEarlierFiles) {
  const std::string workbook = fixtures_.Write("mapping.xlsx", Workbook(kMapping));
  const auto before = EarlierRun(workbook);
  FixtureServer server(Routes(workbook, "200 oecd/flow_a.xml", "delay:60 oecd/flow_b.xml"));
  ASSERT_TRUE(server.Ready());
  const auto started = std::chrono::steady_clock::now();
  std::thread worker([&] { OECDDownloadRun(Settings(server)); });
  // Stopped while the service takes its time over the second dataflow.
  const bool waited = server.WaitFor(FlowPath("FLOW_B@DF"), 30);
  OECDDownloadStop();
  worker.join();
  ASSERT_TRUE(waited);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  EXPECT_TRUE(ui_.Alerts().empty()) << ui_.Alerts()[0];  // a stop is no failure
  EXPECT_EQ(Snapshot(out_.Path()), before);
  EXPECT_FALSE(OECDDownloadBusy());
}

TEST_F(OECDDownload, FailuresAreSaidAndTheEarlierFilesKept) {
  const std::string workbook = fixtures_.Write("mapping.xlsx", Workbook(kMapping));
  const std::string codelistA = "/downloads/data/oecd/FLOW_A@DF.xml";
  // Runs that end well, however much they found.
  struct Case {
    const char* what;
    std::string routes;
    std::vector<std::string> alerts;  // a text each alert holds, in order
    size_t series;                    // in allcountries.zot
  };
  const std::vector<Case> cases = {
      {"codelist missing: said once, the series written without its labels",
       Routes(workbook, "200 oecd/flow_a.xml", "200 oecd/flow_b.xml", ""), {codelistA}, 13},
      {"no data set in the reply: the dataflow's rows are skipped",
       Routes(workbook, "200 oecd/no_dataset.xml", "200 oecd/flow_b.xml"), {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixtureServer server(c.routes);
    ASSERT_TRUE(server.Ready());
    ClearAlerts();
    RunOnThread(Settings(server));
    const auto alerts = ui_.Alerts();
    ASSERT_EQ(alerts.size(), c.alerts.size()) << (alerts.empty() ? "" : alerts[0]);
    for (size_t i = 0; i < alerts.size(); ++i) EXPECT_NE(alerts[i].find(c.alerts[i]), std::string::npos) << alerts[i];
    bool readable = false;
    const auto all = ReadBack(File("allcountries.zot"), &readable);
    EXPECT_TRUE(readable);
    EXPECT_EQ(all.size(), c.series);
    if (const StoredSeries* usa = Find(all, "USAPRDNS"); usa != nullptr && c.alerts.size() == 1 &&
                                                         c.alerts[0] == codelistA)
      EXPECT_EQ(usa->comments[0], " USA FLOW_A");
  }

  // Runs that fail: the one alert names the address and the cause, and every file of the
  // earlier download stays byte for byte.
  const struct {
    const char* what;
    std::string routes;
    bool tls;
    std::string alert, cause;
  } failing[] = {
      {"dataflow failing", Routes(workbook, "200 oecd/flow_a.xml", "500"), false, "Can't Open http", "500"},
      {"a trickle", Routes(workbook, "drip:2 oecd/flow_a.xml", ""), false, "Can't Open http",
       "took longer than the 2 seconds it may (preference NETDEADLINE)"},
      {"a reply too long to hold", Routes(workbook, "huge:300000000", ""), false, "Can't Open http",
       "the reply is larger than"},
      {"garbage", Routes(workbook, "200 oecd/garbage.txt", ""), false, "Can't Open http", "not well-formed XML"},
      {"a redirect to plain http", Routes(workbook, "302:http://127.0.0.1:{port}/elsewhere", ""), false,
       "Can't Open http", "Protocol \"http\" not supported"},
      {"a certificate nobody vouches for", Routes(workbook, "200 oecd/flow_a.xml", ""), true, "Can't Open Page https",
       "certificate"},
      {"no workbook", "/public 404\n", false, "Can't Open Page http://127.0.0.1:", "404"},
  };
  for (const auto& c : failing) {
    SCOPED_TRACE(c.what);
    const auto before = EarlierRun(workbook);
    // Short for the trickle; long enough for the others on a loaded machine.
    home_.Preferences({{"NETDEADLINE", std::string(c.what) == "a trickle" ? "2" : "25"}});
    FixtureServer server(c.routes, c.tls);
    ASSERT_TRUE(server.Ready());
    OECDSettings settings = Settings(server);
    settings.sdmxBase = settings.downloadBase = server.Base(c.tls);
    ClearAlerts();
    const auto started = std::chrono::steady_clock::now();
    RunOnThread(settings);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(40));
    const auto alerts = ui_.Alerts();
    ASSERT_EQ(alerts.size(), 1u) << (alerts.empty() ? "" : alerts[0]);
    EXPECT_EQ(alerts[0].rfind(c.alert, 0), 0u) << alerts[0];
    EXPECT_NE(alerts[0].find("\n"), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[0].find(c.cause, alerts[0].find("\n")), std::string::npos) << alerts[0];
    EXPECT_EQ(Snapshot(out_.Path()), before);
  }

  // An area's file and the aggregates' file that cannot be made: each said once; the
  // summary file still gets the area's series, the aggregates are left out.
  {
    FixtureServer server(Routes(workbook, "200 oecd/flow_a.xml", "200 oecd/flow_b.xml"));
    ASSERT_TRUE(server.Ready());
    ScratchFolder blocked;
    for (const char* name : {"usaoecd.zot", "aggoecd.zot"}) std::filesystem::create_directory(blocked.File(name));
    OECDSettings settings = Settings(server);
    settings.directory = blocked.Path();
    ClearAlerts();
    RunOnThread(settings);
    EXPECT_EQ(ui_.Alerts(), (std::vector<std::string>{"Can't create " + blocked.File("aggoecd.zot"),
                                                      "Can't create " + blocked.File("usaoecd.zot")}));
    EXPECT_EQ(Names(ReadBack(blocked.File("allcountries.zot"))),
              (std::vector<std::string>{"DEUPRDNS", "FRAPRDNS", "USAPRDNS", "DEUCPX", "FRACPX", "USACPX",
                                        "FRACPIS", "USACPIS", "USAUNRS"}));
    EXPECT_EQ(ReadBack(blocked.File("fraoecd.zot")).size(), 3u);
  }

  // Folders that cannot take the files: nothing is written, and it is said.
  OECDSettings settings;
  settings.directory = out_.File("missing/folder");
  settings.sdmxBase = settings.downloadBase = "http://127.0.0.1:1";
  ClearAlerts();
  RunOnThread(settings);
  settings.directory = "/" + std::string(600, 'd');
  RunOnThread(settings);
  const auto alerts = ui_.Alerts();
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0], "Can't create " + out_.File("missing/folder/allcountries.zot"));
  EXPECT_NE(alerts[1].find("is too long"), std::string::npos) << alerts[1];
}

TEST_F(OECDDownload, TheShippedWorkbookFromItsLocalFolder) {
  FixtureServer server(
      "/public/rest/data/OECD.SDD.TPS,DSD_PRICES@DF_PRICES_ALL,/........./?startPeriod=1960 200 oecd/shipped_prices.xml\n"
      "/public/rest/data/OECD.SDD.TPS,DSD_LFS@DF_IALFS_UNE_M,/........./?startPeriod=1960 200 oecd/shipped_lfs.xml\n");
  ASSERT_TRUE(server.Ready());
  home_.Preferences({{"OECDBASE", server.Base()}, {"OECDDIRECTORY", out_.Path()}});
  const OECDSettings settings = OECDSettingsFromPreferences();
  EXPECT_EQ(settings.downloadBase.rfind("file://", 0), 0u);
  RunOnThread(settings);
  EXPECT_TRUE(ui_.Alerts().empty()) << ui_.Alerts()[0];
  const auto all = ReadBack(File("allcountries.zot"));
  EXPECT_EQ(Names(all), (std::vector<std::string>{"DEUUNRS", "USACPIX", "G-7CPIX", "USACPIGY"}));
  const StoredSeries* usa = Find(all, "USACPIX");
  ASSERT_NE(usa, nullptr);
  EXPECT_EQ(usa->comments[0], " USA DSD_PRICES United States Consumer price index Index NSA");
}

TEST_F(OECDDownload, OneRunAtATimeOnAThreadOfItsOwn) {
  const std::string workbook = fixtures_.Write("mapping.xlsx", Workbook(kMapping));
  FixtureServer server(Routes(workbook, "delay:60 oecd/flow_a.xml", "200 oecd/flow_b.xml"));
  ASSERT_TRUE(server.Ready());
  ASSERT_TRUE(OECDDownloadStart(Settings(server)));
  EXPECT_TRUE(OECDDownloadBusy());
  EXPECT_FALSE(OECDDownloadStart(Settings(server)));  // refused while the first runs
  EXPECT_FALSE(OECDDownloadRun(Settings(server)));
  ASSERT_TRUE(server.WaitFor(FlowPath("FLOW_A@DF"), 30));
  OECDDownloadStop();
  for (int i = 0; i < 600 && OECDDownloadBusy(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(OECDDownloadBusy());
  EXPECT_FALSE(std::filesystem::exists(File("allcountries.zot")));  // stopped: nothing written
}

// A reply of more dimensions than the old fixed filter held: the condition on the last
// one still picks the series.
TEST(OECDSelection, ManyDimensions) {
  constexpr int kDimensions = 40;
  std::string key, header = "<message:GenericData><message:DataSet>";
  OECDMapping mapping;
  mapping.cells = {{"title"}, {"stem", "suffix", "d", "F@X", "AG"}, {"S", "", "d", "F@X", "AG"}};
  for (int d = 2; d < kDimensions; ++d) {
    mapping.cells[1].push_back("D" + std::to_string(d));
    mapping.cells[2].push_back(d == kDimensions - 1 ? "WANTED" : "");
  }
  mapping.columns = long(mapping.cells[1].size());
  auto series = [&](const char* last, const char* value) {
    std::string text = "<generic:Series><generic:SeriesKey><generic:Value id=\"REF_AREA\" value=\"USA\"/>"
                       "<generic:Value id=\"FREQ\" value=\"A\"/>";
    for (int d = 2; d < kDimensions; ++d)
      text += "<generic:Value id=\"D" + std::to_string(d) + "\" value=\"" +
              (d == kDimensions - 1 ? last : "x") + "\"/>";
    text += "</generic:SeriesKey>";
    for (int year = 1990; year < 1993; ++year)
      text += "<generic:Obs><generic:ObsDimension value=\"" + std::to_string(year) +
              "\"/><generic:ObsValue value=\"" + value + "\"/></generic:Obs>";
    return text + "</generic:Series>";
  };
  tinyxml2::XMLDocument reply;
  reply.Parse((header + series("OTHER", "1") + series("WANTED", "2") + "</message:DataSet></message:GenericData>").c_str());
  OECDCatalogue catalogue;
  catalogue.AddDimensionAndValue("REF_AREA", nullptr);
  int frequencies[3];
  const char* codes[3] = {"M", "Q", "A"};
  for (int f = 0; f < 3; ++f) frequencies[f] = catalogue.AddOrLookup(catalogue.AddDimensionAndValue("FREQ", nullptr), codes[f], nullptr);
  ASSERT_TRUE(catalogue.ReadReply(reply));
  catalogue.IndexSeries();
  ASSERT_EQ(catalogue.DimensionCount(), size_t(kDimensions));
  ScratchFolder folder;
  {
    OECDOutput output(folder.Path());
    ASSERT_TRUE(output.Open());
    OECDSelection(catalogue, mapping, output, 2024, frequencies, nullptr).Row(2, "F");
    output.Finish(true);
  }
  const auto all = ReadBack(folder.File("allcountries.zot"));
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].name, "USAS");
  EXPECT_EQ(all[0].values, (std::vector<double>{2, 2, 2}));
}

TEST(OECDCatalogue, CodesAndLabels) {
  OECDCatalogue catalogue(OECDSizes{8, 1, 1});
  EXPECT_EQ(catalogue.AddDimensionAndValue("REF_AREA", nullptr), 0);
  EXPECT_EQ(catalogue.AddDimensionAndValue("FREQ", "M"), 1);
  EXPECT_EQ(catalogue.AddDimensionAndValue("REF_AREA", "USA"), 0);
  const int usa = catalogue.FindCode(0, "USA");
  // A label given later replaces the code's; none given keeps it; each code is its own text.
  EXPECT_EQ(catalogue.AddOrLookup(0, "USA", "United States"), usa);
  EXPECT_EQ(catalogue.AddOrLookup(0, "USA", nullptr), usa);
  EXPECT_STREQ(catalogue.Text(catalogue.LabelOf(0, usa)), "United States");
  EXPECT_EQ(catalogue.AddOrLookup(0, "USA", "USA, later"), usa);
  EXPECT_STREQ(catalogue.Text(catalogue.LabelOf(0, usa)), "USA, later");
  EXPECT_EQ(catalogue.FindCode(1, "USA"), OECDCatalogue::kNone);
  EXPECT_EQ(catalogue.LabelOf(1, catalogue.FindCode(1, "M")), OECDCatalogue::kNone);

  tinyxml2::XMLDocument malformed;
  malformed.Parse("<message:GenericData><message:DataSet><generic:Series><generic:SeriesKey>"
                  "<generic:Value value=\"x\"/><generic:Value id=\"NEW\"/></generic:SeriesKey>"
                  "</generic:Series><generic:Series/></message:DataSet></message:GenericData>");
  ASSERT_TRUE(catalogue.ReadReply(malformed));
  catalogue.IndexSeries();
  EXPECT_EQ(catalogue.DimensionCount(), 3u);  // NEW, declared without a code
  ASSERT_EQ(catalogue.SeriesIndex().size(), 1u);  // the series without a key is passed over
  EXPECT_EQ(catalogue.Pairs().size(), 1u);
  tinyxml2::XMLDocument notData;
  notData.Parse("<message:GenericData/>");
  EXPECT_FALSE(catalogue.ReadReply(notData));
}

}  // namespace
}  // namespace zota
