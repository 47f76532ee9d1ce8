// The menu bar from its table, items by number, the command wrapper, the framework's command
// table and pop-up menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <map>
#include <sstream>

#include "base/messages.h"
#include "gui/framework/menus.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

// The positions and numbers the documents address items by, menu by menu. The application
// menu's About and Preferences moved to Help and Edit (no application menu on this desktop);
// its software-update item has none.
const char* const kMenuMaps[] = {
    "5001 2:10002 4:10102 5:10005 6:10009 7:10006 8:10007 9:10008 11:10011 12:10010 14:10016 16:10001 "
    "18:10105",
    "5002 1:10021 2:10022 4:10023 5:10024 6:10025 7:10026 8:10027 9:10028 11:10031 12:10032 "
    "13:10033 14:10202 21:10201",
    "5101 1:10061 3:10301 4:10303 5:10302 6:10304 7:10305 9:10062 10:10063 11:10064 12:10065 "
    "13:10066 14:10067 15:10068",
    "5102 1:10111 2:10801 3:10802 5:10803 6:10804 7:10805 9:10806 10:10807 11:10808",
    "5103 1:10401 2:10402 3:10403 5:10404 6:10405 7:10406 8:10407 9:10408 10:10409 12:10410 "
    "14:10411 15:10412 16:10413 18:10414 19:10415 20:10418",
    "5104 1:10501 2:10502 4:10503 5:10504 6:10505 7:10506 8:10507 10:10508 11:10509 13:10510",
    "5105 1:10601 2:10602 3:10603 5:10604 6:10605 7:10606 8:10607 9:10608 10:10609 12:10612 "
    "13:10613 14:10610 16:10611",
    "5003 1:10080 2:10081 3:10072 5:10076 6:10073 7:10074 8:10075 9:10077 10:10078 11:10705 "
    "12:10706 13:10701 15:10702 16:10703 17:10708 18:10704",
    "5004 2:10096 4:10698 8:10699 10:10095",
};

// Each map line gives a menu number and then position:command pairs, so "4:10102" under 5001 puts
// command 10102 at position 4. Positions count from one and include separators and submenus, which
// is why the numbers in the map have gaps.
TEST(Menus, EveryNumberedItemSitsAtItsPositionAndTheRestAreSeparators) {
  int rows = 0;
  for (const char* line : kMenuMaps) {
    std::istringstream in(line);
    int menu;
    in >> menu;
    std::map<int, int> expected;
    std::string item;
    while (in >> item) {
      const size_t colon = item.find(':');
      expected[std::stoi(item.substr(0, colon))] = std::stoi(item.substr(colon + 1));
      // Counted for each pair read, so a pair lost from the map shows in the total and does not
      // just go unchecked.
      ++rows;
    }
    for (const auto& [position, command] : expected) {
      QAction* action = App().menus.ItemAt(menu, position);
      // Stops the test on a null item, since the next line reads its data.
      ASSERT_NE(action, nullptr) << menu << ":" << position;
      EXPECT_EQ(action->data().toInt(), command) << menu << ":" << position;
    }
  }
  EXPECT_EQ(rows, 106);  // the table's 109 less the application menu's 3
  // Positions the map leaves out: an ordinary item, a separator, and the two recent lists, which
  // are submenus and are checked by their menu, not by a number.
  EXPECT_EQ(App().menus.ItemAt(5001, 1)->data().toInt(), 10004);
  EXPECT_TRUE(App().menus.ItemAt(5001, 10)->isSeparator());
  EXPECT_EQ(App().menus.ItemAt(5001, 3)->menu(), App().menus.RecentFilesMenu());
  EXPECT_EQ(App().menus.ItemAt(5001, 17)->menu(), App().menus.RecentDirectoriesMenu());
  // About in Help, Preferences in Edit, Quit ends File; no software update.
  EXPECT_EQ(App().menus.Submenu(5004)->actions().last()->data().toInt(), 10000);
  EXPECT_EQ(App().menus.Submenu(5002)->actions().last()->data().toInt(), 10108);
  EXPECT_EQ(App().menus.Submenu(5001)->actions().last()->data().toInt(), 10013);
  EXPECT_FALSE(App().menus.MenuItemExists(10017));
}

TEST(Menus, KeysAreTheExplicitSequencesOnTheirCommands) {
  const struct {
    const char* key;
    int command;
  } cases[] = {
      {"Ctrl+N", 10004}, {"Ctrl+O", 10002}, {"Ctrl+S", 10006}, {"Ctrl+Shift+S", 10007},
      {"Ctrl+W", 10005}, {"Ctrl+P", 10010}, {"Ctrl+Q", 10013}, {"Ctrl+Z", 10021},
      {"Ctrl+Shift+Z", 10022}, {"Ctrl+X", 10023}, {"Ctrl+C", 10024}, {"Ctrl+V", 10026},
      {"Ctrl+A", 10028}, {"Del", 10027}, {"Ctrl+F", 10031}, {"F3", 10032}, {"Ctrl+H", 10033},
      {"F1", 10096},
  };
  for (const auto& c : cases) {
    QAction* item = App().menus.Item(c.command);
    ASSERT_NE(item, nullptr) << c.command;
    // Compares key sequences and not their text, so the way a shortcut is spelled does not matter.
    EXPECT_EQ(item->shortcut(), QKeySequence(c.key)) << c.key;
  }
}

// The mnemonic is the letter after the first ampersand, in lower case so that "&S" and "&s" clash.
// Separators, hidden items and texts without an ampersand are passed over, so a hidden item may
// share a letter with a shown one.
TEST(Menus, NoTwoShownItemsOfAMenuShareAMnemonic) {
  for (const MENUDEFINITION& def : kMenuOrder) {
    QStringList seen;
    for (QAction* action : App().menus.Submenu(def.number)->actions()) {
      const QString text = action->menu() != nullptr ? action->menu()->title() : action->text();
      const qsizetype amp = text.indexOf('&');
      if (action->isSeparator() || !action->isVisible() || amp < 0) continue;
      const QString key = text.mid(amp + 1, 1).toLower();
      EXPECT_FALSE(seen.contains(key)) << def.number << ": " << text.toStdString();
      seen << key;
    }
  }
}

TEST(Menus, TheBarShowsOnlyMenusWithTitledItems) {
  QWidget window;
  QMenuBar* bar = App().menus.MakeMenuBar(&window);
  QStringList shown;
  for (QAction* menu : bar->actions()) {
    if (menu->isVisible()) shown << menu->text();
  }
  EXPECT_EQ(shown, (QStringList{"&File", "&Edit", "&View", "&Project", "&Data", "&Statistics", "&Time Series", "&Window", "&Help"}));
  // Items are hidden one by one also inside a menu that shows: 10802 belongs to menu 5102, which
  // is on the bar.
  EXPECT_FALSE(App().menus.Item(10802)->isVisible());
  EXPECT_TRUE(App().menus.Item(10303)->isVisible());
}

TEST(Menus, ItemsAreSwitchedByNumberButThePlatformsAreLeftAlone) {
  EMenu& menus = App().menus;
  // An item nobody titled yet is hidden, and a hidden action is never enabled: title them.
  for (QAction* action : menus.Submenu(5103)->actions()) {
    if (!action->isSeparator()) menus.MenuItemChange(action->data().toInt(), "Wizard");
  }
  // The number names one item, but the switch covers the whole menu that holds it, here 5103.
  menus.MenuActivateAll(10401, FALSE);
  int disabled = 0;
  for (QAction* action : menus.Submenu(5103)->actions()) {
    if (!action->isSeparator()) {
      EXPECT_FALSE(action->isEnabled()) << action->data().toInt();
      ++disabled;
    }
  }
  EXPECT_EQ(disabled, 16);  // the 13 wizards and the three online browsers
  menus.MenuActivateAll(10401, TRUE);
  EXPECT_TRUE(menus.Item(10413)->isEnabled());
  // Cut is the platform's: disabling it changes nothing.
  menus.MenuItemActivate(10023, FALSE);
  EXPECT_TRUE(menus.Item(10023)->isEnabled());
  // Save follows the switch, unlike Cut above, and is turned on again afterwards so that it does
  // not stay off.
  menus.MenuItemActivate(10006, FALSE);
  EXPECT_FALSE(menus.Item(10006)->isEnabled());
  menus.MenuItemActivate(10006, TRUE);
  // Titles, check marks, existence; unknown numbers do nothing.
  EXPECT_FALSE(menus.Item(10705)->isVisible());
  // Giving a title is what makes the item visible; no separate call shows it.
  menus.MenuItemChange(10705, "Series &List");
  EXPECT_EQ(menus.Item(10705)->text(), "Series &List");
  EXPECT_TRUE(menus.Item(10705)->isVisible());
  menus.MenuItemTag(10078, TRUE);
  EXPECT_TRUE(menus.Item(10078)->isChecked());
  menus.MenuItemTag(10078, FALSE);
  EXPECT_FALSE(menus.MenuItemExists(12345));
  menus.MenuItemChange(12345, "nothing");
  menus.MenuActivateAll(12345, FALSE);
  // No item has the number 12345, so switching off "its" menu must leave the items of the real
  // menus on.
  EXPECT_TRUE(menus.Item(10005)->isEnabled());
}

// Every framework command and the call it makes on the front document.
TEST(FrameworkCommands, EachCommandReachesTheFrontDocument) {
  // Some commands share a call: 10080 and 10081 both minimize, and 10093 and 10096 both ask for
  // help. From 11001 on the number itself is handed over, so the document can tell those commands
  // apart.
  const struct {
    int command;
    const char* call;
  } cases[] = {
      {10005, "DoClose"},       {10006, "DoSave"},      {10007, "DoSaveAs"},
      {10008, "DoExport"},      {10009, "DoImport"},    {10010, "DoPrint"},
      {10016, "DoProperties"},  {10021, "DoUndo"},      {10022, "DoRedo"},
      {10023, "DoCut"},         {10024, "DoCopy"},      {10025, "DoCopySpecial"},
      {10026, "DoPaste"},       {10027, "DoClear"},     {10028, "DoSelectAll"},
      {10031, "DoFind"},        {10032, "DoFindNext"},  {10033, "DoReplace"},
      {10034, "DoEdit"},        {10035, "DoCommonEdit"}, {10040, "DoChangeCase"},
      {10061, "DoChangeLayout"}, {10072, "Zoom"},       {10080, "Minimize"},
      {10081, "Minimize"},      {10093, "GetHelp"},     {10096, "GetHelp"},
      {11001, "DoMiscellaneous 11001"}, {11002, "DoMiscellaneous 11002"},
      {11003, "DoMiscellaneous 11003"},
  };
  // A new document comes to the front, which makes it the target of the commands below. It records
  // DoClose without going away, so the commands after 10005 still find it.
  auto* doc = new RecordingDocument;
  for (const auto& c : cases) {
    doc->calls.clear();
    EXPECT_TRUE(App().DoMenuCommand(c.command)) << c.command;
    // The calls were cleared just before, so a size of one means the command reached the document
    // once and called nothing else.
    ASSERT_EQ(doc->calls.size(), 1u) << c.command;
    EXPECT_EQ(doc->calls[0], c.call) << c.command;
  }
  // Commands that only answer, and those for the application.
  for (int command : {10017, 10071, 10079}) {
    doc->calls.clear();
    EXPECT_TRUE(App().DoMenuCommand(command));
    EXPECT_TRUE(doc->calls.empty());
  }
  App().calls.clear();
  EXPECT_TRUE(App().DoMenuCommand(10000));
  EXPECT_TRUE(App().DoMenuCommand(10011));
  EXPECT_TRUE(App().DoMenuCommand(10095));
  EXPECT_EQ(App().calls, (std::vector<std::string>{"CopyrightNotice", "PageSetup", "CheckNews"}));
  // FALSE means the framework's table does not hold the command, which leaves it to the caller.
  EXPECT_FALSE(App().DoMenuCommand(10301));  // the application's own
  // Keep open toggles the mark, shown as a check; close all spares the document.
  EXPECT_TRUE(App().DoMenuCommand(10078));
  EXPECT_TRUE(doc->keepOpen);
  EXPECT_TRUE(App().menus.Item(10078)->isChecked());
  EXPECT_TRUE(App().DoMenuCommand(10077));
  EXPECT_EQ(App().documents.FirstDocument(), doc);
  // Takes the mark off again, so the document is no longer kept open when the test closes
  // everything.
  App().DoMenuCommand(10078);
  CloseAllDocuments();
}

TEST(FrameworkCommands, WithoutADocumentTheyDoNothingAndAreHandled) {
  // The test means something only with no document left over from an earlier one, so it stops here
  // otherwise.
  ASSERT_EQ(App().documents.FirstDocument(), nullptr);
  // One or more from each kind: editing, closing, zoom, keep open, the numbered extras and the
  // window list. Handled is the answer even though there is nothing to act on.
  for (int command : {10027, 10005, 10072, 10078, 11001, 20001}) {
    EXPECT_TRUE(App().DoMenuCommand(command)) << command;
  }
  App().calls.clear();
  // About needs no document and still reaches the application.
  App().DoMenuCommand(10000);
  EXPECT_EQ(App().calls, std::vector<std::string>{"CopyrightNotice"});
}

TEST(FrameworkCommands, WindowCommandsCountFromZeroAndOnePastTheLastIsHandled) {
  auto* first = new RecordingDocument;
  auto* second = new RecordingDocument;
  EXPECT_EQ(App().documents.FrontDocument(), second);
  // The window number is the command less 20001, so 20001 is number 0, the document made first.
  // With two documents 20003 is number 2, equal to the count and one past the last.
  EXPECT_TRUE(App().DoMenuCommand(20001));
  EXPECT_EQ(App().documents.FrontDocument(), first);
  first->calls.clear();
  second->calls.clear();
  EXPECT_TRUE(App().DoMenuCommand(20003));  // number = count: no document, handled
  EXPECT_EQ(App().documents.FrontDocument(), first);
  EXPECT_TRUE(first->calls.empty() && second->calls.empty());
  CloseAllDocuments();
}

TEST(FrameworkCommands, RecentCommandsOpenEntriesAndSelectFolders) {
  const std::string dir = ::testing::TempDir();
  const std::string older = dir + "/older.zpf", newer = dir + "/newer.zpf";
  // The files are empty but have to exist, as opening a recent entry whose file is gone ends in an
  // error.
  for (const std::string& path : {older, newer}) std::fclose(std::fopen(path.c_str(), "w"));
  // The older path goes in first, so the newer one heads the list: 25001 opens newer and 25002
  // older. The 3 is kept with each entry and comes back in the recorded call.
  App().recent.MRURegister(older.c_str(), 3);
  App().recent.MRURegister(newer.c_str(), 3);
  App().calls.clear();
  EXPECT_TRUE(App().DoMenuCommand(25001));
  EXPECT_TRUE(App().DoMenuCommand(25002));
  EXPECT_TRUE(App().DoMenuCommand(25050));  // past the entries: nothing
  EXPECT_EQ(App().calls, (std::vector<std::string>{"MRUOpen " + newer + " 3", "MRUOpen " + older + " 3"}));
  // A file that went away gives its message and opens nothing.
  std::remove(older.c_str());
  App().calls.clear();
  TakeAlerts();
  // Goes through MenuRespond, which shows a raised error as an alert, where the calls above used
  // DoMenuCommand directly.
  MenuRespond(25002);
  EXPECT_TRUE(App().calls.empty());
  const QStringList alerts = TakeAlerts();
  ASSERT_EQ(alerts.size(), 1);
  EXPECT_TRUE(alerts[0].contains(QString::fromStdString(older)));
  EXPECT_EQ(ErrorCode, msg::kCannotOpenFile);
  // The recent submenu shows the paths, newest first, with 25001 on the newest.
  QMenu* files = App().menus.RecentFilesMenu();
  // Only a lower bound, since the list may hold more entries than the two registered here.
  ASSERT_GE(files->actions().size(), 2);
  EXPECT_EQ(files->actions()[0]->text(), QString::fromStdString(newer));
  EXPECT_EQ(files->actions()[0]->data().toInt(), 25001);
}

// A document whose commands fail: an error raised, an abort thrown, a library exception.
class FailingDocument : public RecordingDocument {
 public:
  // No value is returned here: this command ends in error(), and the next two leave by a throw,
  // one of an int and one of a standard exception.
  LOGICAL DoCopy() override { error(msg::kCannotOpenFile, "failing.dat"); }
  LOGICAL DoCut() override { throw int(3); }
  LOGICAL DoPaste() override { throw std::runtime_error("out of room"); }
};

// Does nothing; its address is a marker that tells whether the display set before a command is the
// one found after it.
void OtherDisplay(const char*) {}

TEST(MenuWrapper, ErrorsShowAsAlertsAbortsEndSilentlyAndTheDisplayComesBack) {
  auto* doc = new FailingDocument;
  const ErrorMessageFunction saved = errorMessageFunction;
  // The display and errorHandling get known values first, so the checks below show that the
  // wrapper puts both back even when a command ends in an error.
  errorMessageFunction = OtherDisplay;
  errorHandling = 0;
  TakeAlerts();
  MenuRespond(10024);
  QStringList alerts = TakeAlerts();
  ASSERT_EQ(alerts.size(), 1);
  EXPECT_TRUE(alerts[0].contains("failing.dat"));
  EXPECT_EQ(errorMessageFunction, &OtherDisplay);
  EXPECT_EQ(errorHandling, 0);
  // A thrown int is an abort: the command ends and no alert appears.
  MenuRespond(10023);
  EXPECT_TRUE(TakeAlerts().isEmpty());
  // A standard exception is shown with its own text and nothing added.
  MenuRespond(10026);
  EXPECT_EQ(TakeAlerts(), QStringList{"out of room"});
  EXPECT_EQ(errorMessageFunction, &OtherDisplay);
  errorMessageFunction = saved;
  // The per-command pass (1027 to every document) follows a command that ended normally.
  MenuRespond(10006);
  // The calls are not cleared in this test, so the count covers all four commands. One pass in
  // total also shows that the three failed commands ran none.
  int passes = 0;
  for (const std::string& call : doc->calls) passes += call == "Special 1027";
  EXPECT_EQ(passes, 1);
  CloseAllDocuments();
}

TEST(MenuWrapper, ALineEditWithTheFocusTakesTheEditingCommands) {
  auto* doc = new RecordingDocument;
  QLineEdit edit;
  edit.setText("abc");
  edit.show();
  edit.setFocus();
  QApplication::setActiveWindow(&edit);
  // The redirection depends on real keyboard focus, which some platforms do not give to a test
  // window; there the test is skipped and does not fail.
  if (QApplication::focusWidget() != &edit) GTEST_SKIP() << "no focus on this platform";
  MenuRespond(10028);
  EXPECT_EQ(edit.selectedText(), "abc");
  // Clear removes the selected text, so the empty result rests on the Select All just before it.
  MenuRespond(10027);
  EXPECT_EQ(edit.text(), "");
  // The line edit took both commands, so the front document must have seen neither.
  EXPECT_TRUE(doc->calls.empty());
  edit.hide();
  CloseAllDocuments();
}

TEST(PopupMenus, ANumberPastSixteenBitsArrivesNegative) {
  std::vector<int> seen;
  // Captures a local vector by reference, so the hook is taken out again below before the vector
  // goes out of scope.
  App().commandSeen = [&](int command) { seen.push_back(command); };
  // As a signed 16-bit number 40000 becomes 40000 - 65536 = -25536, while 10024 is below 32768 and
  // arrives unchanged.
  EPopupMenu::Respond(40000);
  EPopupMenu::Respond(10024);
  App().commandSeen = nullptr;
  EXPECT_EQ(seen, (std::vector<int>{40000 - 65536, 10024}));
  EPopupMenu popup;
  popup.AddItem("Copy", 10024, TRUE);
  // A null text adds a separator, which takes a place of its own: the popup has three actions and
  // Print is at index 2.
  popup.AddItem(nullptr, 0, TRUE);
  popup.AddItem("Print", 10010, FALSE);
  ASSERT_EQ(popup.Menu()->actions().size(), 3);
  EXPECT_TRUE(popup.Menu()->actions()[1]->isSeparator());
  EXPECT_FALSE(popup.Menu()->actions()[2]->isEnabled());
}

}  // namespace
}  // namespace zota::testing
