// Report windows of the program: the Reports list rebuilt from the queue, windows opened from
// it or by a window title, the report file written and read back, and files refused.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QRegularExpression>
#include <cstdio>
#include <fstream>
#include <memory>

#include "datafiles/containers/zip_archive.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"
#include "gui/shell/reports/report_queue_menu.h"
#include "gui/shell/reports/zota_report.h"
#include "gui/shell/zota_text_document.h"
#include "base/file_lookup.h"
#include "gui_test.h"
#include "platform/files.h"

namespace zota::testing {
namespace {

std::string Temp(const std::string& name) { return TestFile("zota_report_queue", name); }

// Rows depend on nothing but the arguments: row r holds the text "x" plus r and the number r *
// 1.25 - 3.0, so two rows hold -3.0 and -1.75. A second call with the same title and row count
// therefore builds an equal table, which lets a test compare a window with a fresh report. The
// values are exact in binary, so a round trip through text needs no tolerance.
std::unique_ptr<SPREADREPORT> Titled(const std::string& title, long rows = 2) {
  std::unique_ptr<SPREADREPORT> report(SPREADREPORT::Create(kPermanent, TRUE));
  report->SetTitle(title.c_str());
  report->SetBorder(1, 9, '0', "coef", kModCentre);
  for (long r = 0; r < rows; ++r) {
    report->ReplaceCell(SPRDCELL::Text(r, 0, ("x" + std::to_string(r)).c_str()));
    report->ReplaceCell(SPRDCELL::Real(r, 1, double(r) * 1.25 - 3.0));
  }
  return report;
}

// The cells and the title (a window adds column records of its own).
Json::Value TableOf(const SPREADREPORT& report) {
  Json::Value json;
  report.ToJSON(json);
  Json::Value table;
  for (const char* key : {"contents", "title", "rows", "cols"}) table[key] = json[key];
  return table;
}

// The report queue and its menu outlive a test, so each test starts with an empty queue and leaves
// an empty one behind. The destructor clears the queue before it rebuilds the menu; in the other
// order the menu would keep items for reports that are gone.
struct Queue {
  Queue() { ReportQueueClear(); }
  ~Queue() {
    ReportQueueClear();
    AdjustReportSubMenu();
    CloseAllDocuments();
  }
  void Push(const std::string& title) {
    // The report is a temporary that is destroyed when this statement ends, so the queue has to
    // hold a copy and not the pointer.
    ReportPushQueue(Titled(title).get());
    AdjustReportSubMenu();
  }
};

std::vector<ZOTAReport*> ReportWindowsOpen() {
  std::vector<ZOTAReport*> out;
  // The caller owns the list but not the documents in it; the pointers gathered below are good
  // only until their windows close.
  std::unique_ptr<WindowList> all(App().documents.GetDocsList(nullptr));
  for (const auto& entry : all->Entries()) {
    if (auto* report = dynamic_cast<ZOTAReport*>(entry.document)) out.push_back(report);
  }
  return out;
}

// Text and command number of the first count menu items, or of all when the menu is shorter.
// Callers pass 99, more than the queue's slots, to get the whole menu.
std::vector<std::pair<QString, int>> Items(int count) {
  std::vector<std::pair<QString, int>> out;
  QMenu* menu = ReportSubMenu();
  for (int k = 0; k < count && k < menu->actions().size(); ++k) {
    out.emplace_back(menu->actions()[k]->text(), menu->actions()[k]->data().toInt());
  }
  return out;
}

TEST(ReportQueueMenu, NewestFirstWithTheSlotsCommands) {
  Queue queue;
  ASSERT_NE(ReportSubMenu(), nullptr);
  for (const char* title : {"first", "second", "third"}) queue.Push(title);
  const auto three = Items(99);
  ASSERT_GE(three.size(), 3u);
  // The number in the text counts from the newest report, the command from the oldest. With three
  // reports "third" is item 1 but has slot 2, and "first" is item 3 with slot 0.
  EXPECT_EQ(three[0], std::make_pair(QString("&1 third"), cmd::kReportQueueFirst + 2));
  EXPECT_EQ(three[1], std::make_pair(QString("&2 second"), cmd::kReportQueueFirst + 1));
  EXPECT_EQ(three[2], std::make_pair(QString("&3 first"), cmd::kReportQueueFirst));

  // Choosing item 2 opens the second report, titled with its own title.
  ReportLoad(three[1].second - cmd::kReportQueueFirst);
  auto* window = dynamic_cast<ZOTAReport*>(App().documents.FrontDocument());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetTitle(), "second");
  EXPECT_EQ(TableOf(*window), TableOf(*Titled("second")));
  // A slot holding nothing opens nothing.
  ReportLoad(7);
  EXPECT_EQ(App().documents.FrontDocument(), window);

  // Sixteen reports leave fifteen items: the newest first, the second ever shown last.
  for (int i = 4; i <= 16; ++i) queue.Push("r" + std::to_string(i) + " A&B");
  // This is the seventeenth push. Fifteen slots keep "third" to "r17", so "third" has moved from
  // slot 2 down to slot 0 and its command has changed with it.
  queue.Push("r17");
  const auto all = Items(99);
  ASSERT_EQ(all.size(), size_t(kReportQueueSlots));
  EXPECT_EQ(all.front(), std::make_pair(QString("&1 r17"), cmd::kReportQueueFirst + 14));
  // A single ampersand marks the shortcut key in a Qt menu, so one that belongs to the title is
  // doubled.
  EXPECT_EQ(all[1].first, "&2 r16 A&&B");
  EXPECT_EQ(all.back(), std::make_pair(QString("&15 third"), cmd::kReportQueueFirst));
  for (size_t k = 0; k < all.size(); ++k) EXPECT_EQ(all[k].second, cmd::kReportQueueFirst + 14 - int(k));
  EXPECT_TRUE(ReportsItem()->isEnabled());

  // A report without a title: the ampersand, the number and a blank.
  EXPECT_EQ(ReportMenuText(3, ""), "&3 ");
  // The limit of 255 covers the whole text, the ampersand, number and blank included.
  EXPECT_EQ(ReportMenuText(1, std::string(400, 'x').c_str()).size(), 255);
}

TEST(ReportQueueMenu, WindowTitleOpensAWindowAndSpecialCloseShutsIt) {
  Queue queue;
  ShellReportWindows windows;
  InstallReportWindows(&windows);
  const auto report = Titled("Table 1", 3);
  ReportShow(report.get(), "Bar Report");
  ReportShow(report.get(), "");
  // The installed pointer refers to a local object, so it is taken out before the first assertion
  // that could leave the test early.
  InstallReportWindows(nullptr);
  // Delivers the events posted so far without running an event loop, so that work queued by the
  // two calls is done before the windows are looked up.
  QCoreApplication::sendPostedEvents();
  auto* front = dynamic_cast<ZOTAReport*>(App().documents.FrontDocument());
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->GetTitle(), "");  // an empty title is a title
  EXPECT_EQ(TableOf(*front), TableOf(*report));
  const auto shown = ReportWindowsOpen();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->GetTitle(), "Bar Report");
  EXPECT_EQ(TableOf(*shown[0]), TableOf(*report));
  // Both were queued (and the list rebuilt on this thread from the queue's copies).
  EXPECT_EQ(ReportQueueCount(), 2);
  EXPECT_EQ(Items(99).size(), 2u);

  // The application's "close report windows" reaches every report window.
  App().Broadcast(kSpecialWindowCommand2, nullptr);
  EXPECT_TRUE(ReportWindowsOpen().empty());
}

std::string ZipOf(const std::string& entry, const std::string& text) {
  ZipArchive archive;
  std::string bytes;
  EXPECT_TRUE(archive.Add(entry, text) && archive.Finish(bytes));
  return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Gives the command's standard output, or an empty string when the pipe cannot be opened. The exit
// status is dropped, so a failed tool shows only as output that differs from the expected text.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  return out;
}

TEST(ReportFile, SavedFileReadsBackTheSameTable) {
  const auto source = Titled("Regression of y", 4);
  auto* saved = new ZOTAReport(source.get());
  // The qualified call goes past any override in ZOTAReport and names the window alone; the report
  // keeps "Regression of y", which the reopened file shows further down.
  saved->EWindow::SetTitle("Given title", TRUE);
  const std::string path = Temp("table.zrfz");
  std::remove(path.c_str());
  // Stands in for the file panel and answers with the path at once. The lambda holds path by
  // reference, so the runner must be reset before the test returns.
  SetFileDialogRunner([&](const FILEDIALOGREQUEST&) { return FILEDIALOGANSWER{true, QString::fromStdString(path), 0}; });
  EXPECT_TRUE(saved->DoSave());
  SetFileDialogRunner([](const FILEDIALOGREQUEST&) { return FILEDIALOGANSWER{}; });
  EXPECT_FALSE(saved->DoSave());  // a cancelled panel writes nothing
  SetFileDialogRunner(nullptr);

  EXPECT_EQ(Shell("unzip -Z1 '" + path + "'"), "Json\n");
  EXPECT_EQ(Shell("unzip -p '" + path + "' Json | jq -r .filetype"), "ZOTAZRFZ\n");
  EXPECT_EQ(Shell("unzip -p '" + path + "' Json | jq .version"), "11\n");
  const std::string modified = Shell("unzip -p '" + path + "' Json | jq -r .modified");
  EXPECT_TRUE(QRegularExpression("^(0[1-9]|1[0-2])/(0[1-9]|[12][0-9]|3[01])/[0-9]{4}\n$")
                  .match(QString::fromStdString(modified)).hasMatch()) << modified;
  EXPECT_NE(Shell("unzip -p '" + path + "' Json").find("\n\t\"filetype\""), std::string::npos);

  // The Open command hands a report file to a report window of its own.
  SetFileDialogRunner([&](const FILEDIALOGREQUEST&) { return FILEDIALOGANSWER{true, QString::fromStdString(path), 0}; });
  ZOTATextDocument::OpenInNewWindow();
  SetFileDialogRunner(nullptr);
  auto* fromOpen = dynamic_cast<ZOTAReport*>(App().documents.FrontDocument());
  ASSERT_NE(fromOpen, nullptr);
  EXPECT_EQ(TableOf(*fromOpen), TableOf(*source));
  EXPECT_EQ(FileQueryType(path.c_str()), FILEFTYPE(kFileTypeReport));

  // DoDirectOpen gets a null argument below; the path is handed over through this global.
  std::snprintf(LastFileName, kPathMax, "%s", path.c_str());
  auto* opened = new ZOTAReport;
  ASSERT_TRUE(opened->DoDirectOpen(nullptr));
  EXPECT_EQ(TableOf(*opened), TableOf(*source));
  EXPECT_EQ(opened->GetTitle(), "Regression of y");  // the window title is not stored

  // The project form: one line of text, and a window over it with the same table.
  Json::Value* info = static_cast<Json::Value*>(saved->FileInfo());
  const std::string line = ZOTAReport::CreateStringFromData(*info);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  Json::Value back;
  ASSERT_TRUE(JSONZip::Parse(line, back));
  ZOTAReport* member = ZOTAReport::CreateFromData(back);
  EXPECT_EQ(TableOf(*member), TableOf(*source));
  // FileInfo hands out an untyped pointer that goes back to FileInfoDelete once the text is made;
  // null is accepted too.
  saved->FileInfoDelete(info);
  saved->FileInfoDelete(nullptr);
  member->DoGoAway();
  CloseAllDocuments();
}

TEST(ReportFile, RefusedFilesNameTheirFault) {
  TakeAlerts();
  Json::Value object(Json::objectValue);
  object["filetype"] = "ZOTAZRFZ";
  object["report"] = TableOf(*Titled("t"));
  std::ostringstream good;
  good << object;
  Json::Value graph = object;
  graph["filetype"] = "ZOTAZGFZ";
  std::ostringstream graphText;
  graphText << graph;
  Json::Value later = object;
  later["version"] = 12.0;  // and no "modified"
  std::ostringstream laterText;
  laterText << later;
  const std::string bad = "File is improperly constructed (zip but ill-formatted)";
  struct Case {
    // The lower-case entry holds the good JSON, so the entry's name alone causes the refusal.
    const char* name;
    std::string bytes;  // empty: no file at all
    const char* alert;  // null: opens
  } cases[] = {
      {"lower.zrfz", ZipOf("json", good.str()), bad.c_str()},
      {"graph.zrfz", ZipOf("Json", graphText.str()), bad.c_str()},
      {"notjson.zrfz", ZipOf("Json", "{ not json"), bad.c_str()},
      {"plain.zrfz", "just some text\n", "File is not correct format (not zip)"},
      {"missing.zrfz", "", "File doesn't exist"},
      {"later.zrfz", ZipOf("Json", laterText.str()), nullptr},
  };
  for (const Case& c : cases) {
    const std::string path = Temp(c.name);
    // A file left by an earlier run would make the "missing" case open something.
    std::remove(path.c_str());
    if (!c.bytes.empty()) WriteBytes(path, c.bytes);
    EXPECT_EQ(OpenReportFile(path.c_str()), c.alert == nullptr ? TRUE : FALSE) << c.name;
    const QStringList alerts = TakeAlerts();
    if (c.alert == nullptr) {
      EXPECT_TRUE(alerts.isEmpty()) << c.name;
      auto* front = dynamic_cast<ZOTAReport*>(App().documents.FrontDocument());
      ASSERT_NE(front, nullptr);
      EXPECT_EQ(front->GetTitle(), "t");
    } else {
      EXPECT_EQ(alerts, QStringList{c.alert}) << c.name;
    }
  }
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
