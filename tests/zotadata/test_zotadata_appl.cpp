// The data editor's application: its menu bar, the menus enabled for no document, for a
// writable and a read-only data-file window with 0, 1 and 2 series selected, files opened
// as the desktop opens them (a damaged one left as it was), recent files, and the commands
// acting on the most recently activated data-file window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/zotadata/data_menu_codes.h"
#include "app/zotadata/zota_file_document.h"
#include "gui/data_windows/series_list_model.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/framework/menus.h"
#include "gui/shell/about_box.h"
#include "gui/graph_window/graph_window.h"
#include "zotadata_test.h"

namespace zota::testing {
namespace {

namespace dc = data_menu::cmd;

// Drives the data editor through its menus and file-opening calls and checks what a user would
// see: enabled commands, titles, windows and alerts. Tests write their own native files with
// MakeFile, open them with InitialOpen and reach the window through FrontDocument. They all share
// one application object, so each test that depends on the open documents closes them first, and
// leftover alerts are taken away where a later check could trip over them.
std::string Temp(const std::string& name) { return TestFile("zotadata_appl", name); }

DATALISTELEMENT Series(const char* name, long count) {
  DATALISTELEMENT e;
  e.SetName(name);
  // Gives 0.5, 1.5, 2.5 and so on, so a count of 12 ends at 11.5.
  for (long k = 0; k < count; ++k) e.values.push_back(double(k) + 0.5);
  return e;
}

// A native file at path holding the series, written by a window that is closed after.
void MakeFile(const std::string& path, const std::vector<const char*>& names) {
  // Removes what an earlier run of the helper left, so the file at path comes from this save
  // alone.
  std::remove(path.c_str());
  auto* doc = new ZOTAFileDocument;
  doc->DoNew();
  for (const char* name : names) doc->AddSeries(Series(name, 12));
  ASSERT_TRUE(doc->SaveAsPath(path.c_str()));
  delete doc;
}

// Selects the first count rows and nothing else. Clearing first matters because Select adds to
// what is already selected.
void SelectRows(ZOTAFileDocument& doc, int count) {
  doc.view->clearSelection();
  for (int row = 0; row < count; ++row) {
    doc.view->selectionModel()->select(doc.model->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
}

bool On(int command) {
  // An unknown command is reported as a failure and then reads as disabled, so a loop over many
  // commands carries on, and a check that expects "off" cannot hide a lost menu item.
  QAction* item = DataApp().menus.Item(command);
  EXPECT_NE(item, nullptr) << command;
  return item != nullptr && item->isEnabled();
}

// The editor's own commands, each checked in every state.
const std::vector<int> kOwn = {
    dc::kListLayout,
    dc::kImportNative, dc::kImportExcelOld, dc::kImportExcel, dc::kImportWKS,
    dc::kImportLabeledText, dc::kImportPortable, dc::kImportEViews, dc::kImportStata,
    dc::kImportDBase, dc::kImportTSP, dc::kImportDIF,
    dc::kExportNative, dc::kExportWKS, dc::kExportExcel, dc::kExportTextTable,
    dc::kExportPortable, dc::kExportDBase, dc::kExportTSP, dc::kExportDIF,
    dc::kSeriesRename, dc::kSeriesRedate, dc::kEditSelected, dc::kNewSeries, dc::kPrintSelected,
    dc::kFormPanel, dc::kFixY2K, dc::kSeriesStatistics, dc::kTransformations,
    dc::kTimeSeriesGraph, dc::kScatterPlot, dc::kScatterX, dc::kHistogram, dc::kBoxPlot,
    dc::kGraphLabels, dc::kGraphTypes};

// kOwn still lists kImportTSP, so leaving it out here makes each state check that it is disabled.
std::set<int> Imports() {
  return {dc::kImportNative, dc::kImportExcelOld, dc::kImportExcel, dc::kImportWKS,
          dc::kImportLabeledText, dc::kImportPortable, dc::kImportEViews, dc::kImportStata,
          dc::kImportDBase, dc::kImportDIF};  // TSP has no reader: never on
}
// These need a selected series but not a writable window: off for a writable window with no
// selection, on for a read-only one with two series.
std::set<int> Exports() {
  return {dc::kExportNative, dc::kExportWKS, dc::kExportExcel, dc::kExportTextTable,
          dc::kExportPortable, dc::kExportDBase, dc::kExportTSP, dc::kExportDIF};
}
// Commands that only read the series, expected in the same states as the exports.
std::set<int> Looking() {
  return {dc::kEditSelected, dc::kPrintSelected, dc::kSeriesStatistics, dc::kTransformations,
          dc::kTimeSeriesGraph, dc::kScatterPlot, dc::kScatterX, dc::kHistogram, dc::kBoxPlot};
}
// Commands that alter series, so they need both a writable window and a selection.
std::set<int> Changing() { return {dc::kSeriesRename, dc::kSeriesRedate, dc::kFormPanel, dc::kFixY2K}; }

// The left set is taken by value, so always and layout stay as they are while a chain such as
// always + layout + Imports() builds up its union.
std::set<int> operator+(std::set<int> a, const std::set<int>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

TEST(DataEditorMenus, OwnCommandsFollowTheWindowAndItsSelection) {
  const std::string path = Temp("three.zot");
  MakeFile(path, {"GDP", "CONS", "INV"});
  const std::set<int> always = {dc::kGraphLabels, dc::kGraphTypes};
  const std::set<int> layout = {dc::kListLayout};
  struct Case {
    const char* name;
    bool window, readOnly;
    int selected;
    std::set<int> on;
  };
  // With one series selected in a writable window 35 of the 36 commands in kOwn are on: 2 always,
  // 1 layout, 10 imports, 8 exports, 9 looking, 4 changing and kNewSeries. Only kImportTSP stays
  // off.
  const std::vector<Case> cases = {
      {"no document", false, false, 0, always},
      {"writable, none selected", true, false, 0, always + layout + Imports() + std::set<int>{dc::kNewSeries}},
      {"writable, one selected", true, false, 1,
       always + layout + Imports() + Exports() + Looking() + Changing() + std::set<int>{dc::kNewSeries}},
      {"writable, two selected", true, false, 2,
       always + layout + Imports() + Exports() + Looking() + Changing() + std::set<int>{dc::kNewSeries}},
      {"read-only, none selected", true, true, 0, always + layout},
      {"read-only, two selected", true, true, 2, always + layout + Exports() + Looking()},
  };
  for (const Case& c : cases) {
    // Each case starts without documents, so the front document below is the one just opened.
    CloseAllDocuments();
    if (c.window) {
      ASSERT_TRUE(DataApp().InitialOpen(path.c_str(), FILEFTYPE(0), TRUE)) << c.name;
      auto* doc = dynamic_cast<ZOTAFileDocument*>(DataApp().documents.FrontDocument());
      ASSERT_NE(doc, nullptr);
      // The file itself stays writable. The flag on the window alone makes the read-only state.
      if (c.readOnly) doc->SetReadOnlyFlag(TRUE);
      SelectRows(*doc, c.selected);
      // Checks that the window has taken over the view's selection, so a menu failure below is not
      // really a selection failure.
      ASSERT_EQ(doc->selected.size(), size_t(c.selected)) << c.name;
    }
    // The flag and the selection changed after the window opened, so the menus are brought up to
    // date before they are read.
    DataApp().AdjustMenus();
    // Tests both directions: a command in the set must be on, and one outside it must be off.
    for (int command : kOwn) EXPECT_EQ(On(command), c.on.count(command) == 1) << c.name << ": " << command;
  }
  CloseAllDocuments();
  TakeAlerts();
}

TEST(DataEditorMenus, FileAndWindowCommandsFollowTheDocuments) {
  const std::string path = Temp("one.zot");
  MakeFile(path, {"A"});
  // Besides closing windows this refreshes the menus, which MakeFile's own window may have left in
  // another state.
  CloseAllDocuments();
  const std::vector<int> always = {dc::kNew, dc::kOpen, dc::kPageSetup, dc::kChooseDirectory, dc::kQuit};
  const std::vector<int> withDocument = {dc::kClose, dc::kSaveAs, dc::kNextWindow, dc::kZoom,
                                         dc::kTileColumns, dc::kTileRows, dc::kCascade};
  for (int command : always) EXPECT_TRUE(On(command)) << command;
  for (int command : withDocument) EXPECT_FALSE(On(command)) << command;
  EXPECT_FALSE(On(dc::kPrint));
  // The menu bar must be there with no document open, so it belongs to a start window.
  ASSERT_NE(DataApp().StartWindow(), nullptr);
  EXPECT_TRUE(DataApp().StartWindow()->menuBar() != nullptr);
  ASSERT_TRUE(DataApp().InitialOpen(path.c_str(), FILEFTYPE(0), TRUE));
  DataApp().AdjustMenus();
  for (int command : always) EXPECT_TRUE(On(command)) << command;
  for (int command : withDocument) EXPECT_TRUE(On(command)) << command;
  CloseAllDocuments();
  // No AdjustMenus call is needed before this, as CloseAllDocuments ends with one.
  for (int command : withDocument) EXPECT_FALSE(On(command)) << command;
}

TEST(DataEditorMenus, BarHoldsTheEditorsMenusWithExplicitKeys) {
  QMenuBar* bar = DataApp().StartWindow()->menuBar();
  QStringList titles;
  for (QAction* menu : bar->actions()) titles << menu->text();
  // Compares order and number as well as names, so an added or moved menu fails here.
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Series", "&Graphs", "&Window", "&Help"}));
  // Import and export are submenus of File.
  QAction* import = DataApp().menus.Item(dc::kImportLabeledText);
  ASSERT_NE(import, nullptr);
  EXPECT_EQ(import->text(), "&Labeled Text...");
  QMenu* file = DataApp().menus.Submenu(data_menu::menu::kFile);
  bool found = false;
  for (QAction* a : file->actions()) {
    // Looks one level down: the import command must sit in a submenu of File, not in File itself.
    if (a->menu() != nullptr && a->menu()->actions().contains(import)) found = true;
  }
  EXPECT_TRUE(found);
  const std::map<int, const char*> keys = {{dc::kSeriesRename, "F2"}, {dc::kEditSelected, "Ctrl+E"},
                                           {dc::kSeriesStatistics, "Ctrl+T"}, {dc::kSaveAs, "Ctrl+Shift+S"},
                                           {dc::kQuit, "Ctrl+Q"}};
  for (const auto& [command, key] : keys) {
    // The portable form spells keys the same on each platform and in each language, so plain
    // strings can be compared.
    EXPECT_EQ(DataApp().menus.Item(command)->shortcut().toString(QKeySequence::PortableText), key);
  }
  EXPECT_EQ(DataApp().menus.Item(dc::kAbout)->text(), "&About ZOTAData");
}

TEST(DataEditorMenus, AboutShowsOurVersion) {
  QString version;
  // Queued before the command because the About box is modal and MenuRespond returns only once it
  // closes. The timer fires in the dialog's own event loop, reads the label, then clicks OK to let
  // the test go on.
  QTimer::singleShot(0, [&version] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    version = qobject_cast<QLabel*>(EDialog::SubViewWithTag(dialog, item::ZOTADataAbout::kVersionText))->text();
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, item::ZOTADataAbout::kOkButton))->click();
  });
  MenuRespond(dc::kAbout);
  EXPECT_EQ(version, QString("Version ") + kZotaVersion);
}

TEST(DataEditorOpen, DesktopFilesOpenByContentAndADamagedOneStaysWhole) {
  CloseAllDocuments();
  TakeAlerts();
  // A native file whose name says nothing of its type opens all the same.
  const std::string plain = Temp("sales.data");
  MakeFile(plain, {"SALES"});
  ASSERT_TRUE(DataApp().InitialOpen(plain.c_str(), FILEFTYPE(0), TRUE));
  auto* doc = dynamic_cast<ZOTAFileDocument*>(DataApp().documents.FrontDocument());
  ASSERT_NE(doc, nullptr);
  // Opening a data file also makes its window the target of the series commands.
  EXPECT_EQ(ProgramRun().dataWindow, doc);
  EXPECT_EQ(doc->directory.entries.size(), 1u);
  CloseAllDocuments();

  const std::string damaged = Temp("damaged.zot");
  {
    // The inner block closes the stream, so all 300 bytes are on disk before they are read for
    // comparison.
    std::ofstream out(damaged, std::ios::binary);
    out << std::string(300, '\x07');
  }
  const std::string before = Slurp(damaged);
  EXPECT_FALSE(DataApp().InitialOpen(damaged.c_str(), FILEFTYPE(0), TRUE));
  // A refused file must leave no half-opened window behind, must tell the user, and must keep its
  // bytes.
  EXPECT_EQ(DataApp().documents.FirstDocument(), nullptr);
  EXPECT_FALSE(TakeAlerts().isEmpty());
  EXPECT_EQ(Slurp(damaged), before);
}

TEST(DataEditorOpen, ARecentFileThatNoLongerOpensStillMovesToTheTop) {
  CloseAllDocuments();
  const std::string good = Temp("recent.zot");
  MakeFile(good, {"X"});
  // A good file goes in first, so the missing one has an entry to move above.
  DataApp().recent.MRURegister(good.c_str(), FILEFTYPE(kFileTypeZOT));
  const std::string gone = Temp("gone.zot");
  std::remove(gone.c_str());
  // TRUE here does not mean a window opened: the document list is checked to be empty below.
  EXPECT_TRUE(DataApp().MRUOpen(gone.c_str(), FILEFTYPE(kFileTypeZOT)));
  ASSERT_FALSE(DataApp().recent.Files().empty());
  EXPECT_EQ(DataApp().recent.Files().front().path, gone);
  EXPECT_EQ(DataApp().documents.FirstDocument(), nullptr);
  TakeAlerts();
}

TEST(DataEditorCommands, SeriesCommandsActOnTheLastDataWindow) {
  CloseAllDocuments();
  const std::string path = Temp("two.zot");
  MakeFile(path, {"P", "Q"});
  ASSERT_TRUE(DataApp().InitialOpen(path.c_str(), FILEFTYPE(0), TRUE));
  auto* doc = dynamic_cast<ZOTAFileDocument*>(DataApp().documents.FrontDocument());
  ASSERT_NE(doc, nullptr);
  SelectRows(*doc, 2);
  // Taken with the data window already open, so the two selected series must add exactly two.
  const long before = DataApp().documents.DocumentCount();
  // Edit Selected: one editor window per selected series.
  MenuRespond(dc::kEditSelected);
  EXPECT_EQ(DataApp().documents.DocumentCount(), before + 2);
  // An editor (then a graph) is in front; the graph commands still draw the data window's
  // selected series.
  ASSERT_NE(DataApp().documents.FrontDocument(), doc);
  EXPECT_EQ(ProgramRun().dataWindow, doc);
  // Drops whatever the editors reported, so an alert found in the loop comes from the graph
  // command.
  TakeAlerts();
  const struct {
    int command;
    const char* title;
  } graphs[] = {{dc::kTimeSeriesGraph, "Time:Q"}, {dc::kHistogram, "Frequency Plot: P"}, {dc::kBoxPlot, "Box Plot"}};
  for (const auto& g : graphs) {
    // Counted afresh each round, because the graphs of earlier rounds stay open.
    const long count = DataApp().documents.DocumentCount();
    MenuRespond(g.command);
    EXPECT_TRUE(TakeAlerts().isEmpty()) << g.title;
    EXPECT_EQ(DataApp().documents.DocumentCount(), count + 1) << g.title;
    auto* window = dynamic_cast<EGraphWindow*>(DataApp().documents.FrontDocument());
    ASSERT_NE(window, nullptr) << g.title;
    // A search limited to position 0 tests how the title begins. Text after that, such as further
    // names, is ignored.
    EXPECT_EQ(window->GetTitle().rfind(g.title, 0), 0u) << window->GetTitle();
    // The new graph is in front but must not take over as data window, or the next command would
    // lose its selected series.
    EXPECT_EQ(ProgramRun().dataWindow, doc);
  }
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
