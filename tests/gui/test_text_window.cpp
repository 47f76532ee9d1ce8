// The text window as a document: menu keys with the editor focused, the typing step, and the
// file commands with scripted panels and answers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "gui/framework/file_dialogs.h"
#include "gui/framework/key_codes.h"
#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"
#include "gui/views/text/text_dialogs.h"
#include "gui/views/text/text_document.h"
#include "gui/views/text/text_search.h"
#include "gui_test.h"
#include "platform/files.h"

namespace zota::testing {

namespace {

using S = QsciScintillaBase;

std::string Temp(const std::string& name) { return TestFile("zota_text_window", name); }

void Answer(const std::string& path) {
  SetFileDialogRunner([path](const FILEDIALOGREQUEST&) {
    return FILEDIALOGANSWER{true, QString::fromStdString(path), 0};
  });
}

struct Window {
  ETextDocument* doc = new ETextDocument;
  explicit Window(const std::string& text = "") {
    doc->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>(text.c_str()));
    doc->EditorWait(S::SCI_EMPTYUNDOBUFFER);
    doc->SetModifiedFlag(FALSE);
  }
  std::string Text() { return doc->CopyRange(0, doc->SelectEOF()); }
  // Shows the window and focuses the editor; false where the platform gives no focus.
  bool Focus() {
    doc->DoActivate();
    doc->Window()->show();
    QApplication::setActiveWindow(doc->Window());
    doc->Editor()->setFocus();
    QApplication::processEvents();
    return QApplication::focusWidget() == doc->Editor();
  }
};

class ShortcutCatcher : public QObject {
 public:
  explicit ShortcutCatcher(std::vector<int>& seen) : seen_(seen) {}
  bool eventFilter(QObject* target, QEvent* event) override {
    auto* action = qobject_cast<QAction*>(target);
    if (event->type() != QEvent::Shortcut || action == nullptr) return false;
    seen_.push_back(action->data().toInt());
    return true;
  }

 private:
  std::vector<int>& seen_;
};

}  // namespace

TEST(TextWindow, NewWindowsShareOneCounter) {
  ETextDocument::AnonymousNumber() = 0;
  for (const char* title : {"NONAME00.TXT", "NONAME01.TXT", "NONAME02.TXT"}) {
    auto* doc = new ETextDocument;
    ASSERT_TRUE(doc->DoNew());
    EXPECT_EQ(doc->GetTitle(), title);
    EXPECT_TRUE(doc->untitled);
  }
  CloseAllDocuments();
}

TEST(TextWindow, EveryMenuKeyReachesItsCommandWithTheEditorFocused) {
  Window w("abc\n");
  // The states are the application's: other kinds of window (a program window without a
  // selection) switch off items this one leaves alone. They start on here.
  for (const MENUITEMROW& row : kMenuItems) {
    if (row.shortcut != nullptr) App().menus.Item(row.command)->setEnabled(true);
  }
  if (!w.Focus()) GTEST_SKIP() << "no focus on this platform";
  w.doc->SetSelection(1, 1);
  // The item a key triggers is recorded and its command not run (Open would show a panel).
  std::vector<int> seen;
  ShortcutCatcher catcher(seen);
  qApp->installEventFilter(&catcher);
  auto press = [&](const MENUITEMROW& row) {
    seen.clear();
    const QKeySequence key(QString::fromLatin1(row.shortcut), QKeySequence::PortableText);
    const QKeyCombination combined = key[0];
    // The editor's own bindings are gone: its key-press handler never sees these keys.
    QTest::keyClick(w.doc->Editor(), combined.key(), combined.keyboardModifiers());
  };
  // The activation gave the menus this window's states: Find Next is off until a find has
  // found something, and its key does nothing.
  const MENUITEMROW* findNext = nullptr;
  for (const MENUITEMROW& row : kMenuItems) {
    if (row.shortcut == nullptr) continue;
    if (row.command == cmd::kFindNext) findNext = &row;
    press(row);
    const std::vector<int> reached = row.command == cmd::kFindNext ? std::vector<int>{} : std::vector<int>{row.command};
    EXPECT_EQ(seen, reached) << row.shortcut;
  }
  ASSERT_NE(findNext, nullptr);
  w.doc->lastFindFound = true;
  w.doc->menusDirty = TRUE;
  App().AdjustMenus();
  press(*findNext);
  EXPECT_EQ(seen, std::vector<int>{cmd::kFindNext});
  qApp->removeEventFilter(&catcher);
  // Ctrl+L (the run key) no longer cuts the line, nor Ctrl+/ moves by word parts.
  w.doc->SetSelection(1, 1);
  QTest::keyClick(w.doc->Editor(), Qt::Key_L, Qt::ControlModifier);
  QTest::keyClick(w.doc->Editor(), Qt::Key_Slash, Qt::ControlModifier);
  EXPECT_EQ(w.Text(), "abc\n");
  EXPECT_EQ(w.doc->SelectStart(), 1);
  CloseAllDocuments();
}

TEST(TextWindow, TypedCharactersFormOneTypingStepThatCtrlZUndoes) {
  Window w("x");
  if (!w.Focus()) GTEST_SKIP() << "no focus on this platform";
  w.doc->SetSelection(1, 1);
  QTest::keyClicks(w.doc->Editor(), "Ab c");
  EXPECT_EQ(w.Text(), "xAb c");
  std::string name;
  ASSERT_TRUE(w.doc->GetUndoCode(name));
  EXPECT_EQ(name, "Typing");
  EXPECT_TRUE(w.doc->HasBeenModified());
  // The editor's cursor waits and comes back.
  w.doc->SetWaitCursor();
  EXPECT_EQ(w.doc->EditorWait(S::SCI_GETCURSOR), S::SC_CURSORWAIT);
  w.doc->SetStandardCursor();
  EXPECT_EQ(w.doc->EditorWait(S::SCI_GETCURSOR), S::SC_CURSORNORMAL);
  // A key with Ctrl opens no step of its own.
  EXPECT_EQ(w.doc->DoKeyActivity(10, 'k', kModCommand), FALSE);
  QTest::keyClick(w.doc->Editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w.Text(), "x");
  EXPECT_TRUE(w.doc->GetRedoCode(name));
  EXPECT_EQ(name, "Typing");
  CloseAllDocuments();
}

TEST(TextWindow, SaveAsWritesUtf8AndRenamesUnlessOnlyTheSelectionIsSaved) {
  const std::string whole = Temp("cafe.prg");
  const std::string part = Temp("part.prg");
  Window w("caf\xC3\xA9  \nsecond\n");
  w.doc->DoNew();
  w.doc->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>("caf\xC3\xA9  \nsecond\n"));
  w.doc->SetSelection(0, 5);
  answers = {1};  // "Selected Text Only?" yes
  Answer(part);
  ASSERT_TRUE(w.doc->DoSaveAs());
  EXPECT_EQ(Slurp(part), "caf\xC3\xA9\n");
  EXPECT_TRUE(w.doc->untitled);
  EXPECT_EQ(TakeAlerts(), QStringList{"Selected Text Only?"});
  w.doc->SetSelection(0, 0);
  Answer(whole);
  ASSERT_TRUE(w.doc->DoSaveAs());
  SetFileDialogRunner(nullptr);
  EXPECT_EQ(Slurp(whole), "caf\xC3\xA9\nsecond\n");
  EXPECT_FALSE(w.doc->untitled);
  EXPECT_FALSE(w.doc->HasBeenModified());
  EXPECT_EQ(w.doc->fileName, whole);
  EXPECT_EQ(App().recent.Files().front().path, whole);
  CloseAllDocuments();
}

TEST(TextWindow, OpenReadsTheChosenFileAndListsItAsText) {
  const std::string path = Temp("latin1.prg");
  { std::ofstream(path, std::ios::binary) << "caf\xE9\r\nend\n"; }
  Window w("old");
  w.doc->DoNew();
  Answer(path);
  ASSERT_TRUE(w.doc->DoOpen());
  SetFileDialogRunner(nullptr);
  EXPECT_EQ(w.Text(), "caf\xC3\xA9\r\nend\n");  // Latin-1 read as such, shown as UTF-8
  EXPECT_EQ(w.doc->GetTitle(), path);
  EXPECT_FALSE(w.doc->untitled);
  EXPECT_FALSE(w.doc->IsReadOnly());
  EXPECT_FALSE(w.doc->HasBeenModified());
  std::string name;
  EXPECT_FALSE(w.doc->GetUndoCode(name));  // the load is no step
  EXPECT_EQ(App().recent.Files().front().path, path);
  EXPECT_EQ(int(App().recent.Files().front().type), 2);
  // A cancelled panel changes nothing.
  SetFileDialogRunner([](const FILEDIALOGREQUEST&) { return FILEDIALOGANSWER{}; });
  EXPECT_FALSE(w.doc->DoOpen());
  SetFileDialogRunner(nullptr);
  EXPECT_EQ(w.doc->GetTitle(), path);
  CloseAllDocuments();
}

// A FIFO would block the open, a folder would open as an empty window and a device would be
// read without end: by File > Open and by a direct open each is refused with an alert naming
// it, and the window keeps what it held.
TEST(TextWindow, OpenRefusesWhatIsNotARegularFile) {
  const std::string fifo = Temp("pipe.prg"), folder = Temp("folder.prg"), device = Temp("device.prg");
  std::remove(fifo.c_str());
  std::remove(device.c_str());
  ::rmdir(folder.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  std::vector<std::string> paths = {fifo, folder};
  // A null device stands in for any where devices may be made.
  if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) paths.push_back(device);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const QStringList expected{QString::fromStdString(path + " is not a regular file and cannot be read")};
    Window w("kept");
    TakeAlerts();
    Answer(path);
    EXPECT_FALSE(w.doc->DoOpen());
    SetFileDialogRunner(nullptr);
    EXPECT_EQ(TakeAlerts(), expected);
    EXPECT_FALSE(w.doc->DoDirectOpen(path.c_str()));
    EXPECT_EQ(TakeAlerts(), expected);
    EXPECT_EQ(w.Text(), "kept");
  }
  CloseAllDocuments();
  std::remove(fifo.c_str());
  std::remove(device.c_str());
  ::rmdir(folder.c_str());
}

TEST(TextWindow, SaveRefusesReadOnlyWindowsAndKeepsTheMarkWhenWritingFails) {
  const std::string path = Temp("kept.prg");
  { std::ofstream(path) << "old\n"; }
  ETextDocument* doc = new ETextDocument;
  ASSERT_TRUE(doc->DoDirectOpen(path.c_str()));
  EXPECT_EQ(doc->CopyRange(0, doc->SelectEOF()), "old\n");
  doc->EditorWait(S::SCI_APPENDTEXT, 3, const_cast<char*>("new"));
  ASSERT_TRUE(doc->HasBeenModified());
  doc->SetReadOnlyFlag(TRUE);
  EXPECT_FALSE(doc->DoSave());
  EXPECT_EQ(TakeAlerts(), QStringList{"File is Read Only"});
  // A folder that cannot be written: the alert, the mark and the old file all stay.
  doc->SetReadOnlyFlag(FALSE);
  doc->fileName = "/proc/zota_no_such_folder/kept.prg";
  EXPECT_FALSE(doc->DoSave());
  EXPECT_EQ(TakeAlerts(), QStringList{"Could not write /proc/zota_no_such_folder/kept.prg: No such file or directory"});
  EXPECT_TRUE(doc->HasBeenModified());
  doc->fileName = path;
  EXPECT_EQ(Slurp(path), "old\n");
  ASSERT_TRUE(doc->DoSave());
  EXPECT_EQ(Slurp(path), "old\nnew\n");
  EXPECT_FALSE(doc->HasBeenModified());
  CloseAllDocuments();
}

TEST(TextWindow, MergeInsertsTheFileAsOneStepAndTheCloseAsksWhenModified) {
  const std::string merged = Temp("merge.txt");
  { std::ofstream(merged) << "one\ntwo\n"; }
  Window w("ab\n");
  w.doc->SetSelection(0, 1);
  Answer(merged);
  ASSERT_TRUE(w.doc->DoImport());
  SetFileDialogRunner(nullptr);
  EXPECT_EQ(w.Text(), "aone\ntwo\nb\n");
  std::string name;
  ASSERT_TRUE(w.doc->GetUndoCode(name));
  EXPECT_EQ(name, "File Merge");
  w.doc->DoUndo();
  EXPECT_EQ(w.Text(), "ab\n");
  // Modified: the close asks; Cancel keeps the window.
  w.doc->DoRedo();
  answers = {-1};
  EXPECT_FALSE(w.doc->IsCloseOK());
  ASSERT_EQ(TakeAlerts().size(), 1);
  CloseAllDocuments();
}

TEST(TextWindow, FindNextFollowsTheFoundFlagAndTheToolsReachTheirCommands) {
  Window w("abc abc");
  SharedSearch() = SearchSettings{};
  SharedSearch().find = "abc";
  EMenu& menus = App().menus;
  w.doc->SetSelection(0, 3);
  ASSERT_TRUE(w.doc->DoFindNext());
  EXPECT_TRUE(w.doc->lastFindFound);
  EXPECT_EQ(w.doc->SelectStart(), 4);
  w.doc->AdjustStandardMenus();
  EXPECT_TRUE(menus.Item(cmd::kFindNext)->isEnabled());
  EXPECT_FALSE(menus.Item(cmd::kCopySpecial)->isEnabled());
  EXPECT_EQ(menus.Item(cmd::kChangeLayout)->text(), "Change Layout");
  w.doc->DoFindNext();  // nothing after the second
  EXPECT_FALSE(w.doc->lastFindFound);
  w.doc->AdjustStandardMenus();
  EXPECT_FALSE(menus.Item(cmd::kFindNext)->isEnabled());
  SharedSearch() = SearchSettings{};

  // Tools 8, 4 and 6: select all, cut, paste; 1 with the panel cancelled leaves no window.
  ASSERT_TRUE(w.doc->DoToolBar(8));
  EXPECT_EQ(w.doc->SelectEnd(), 7);
  w.doc->DoToolBar(4);
  EXPECT_EQ(w.Text(), "");
  w.doc->DoToolBar(6);
  w.doc->DoToolBar(6);
  EXPECT_EQ(w.Text(), "abc abcabc abc");
  SetFileDialogRunner([](const FILEDIALOGREQUEST&) { return FILEDIALOGANSWER{}; });
  w.doc->DoToolBar(1);
  EXPECT_EQ(App().documents.FirstDocument(), w.doc);
  EXPECT_EQ(w.doc->nextDoc, nullptr);
  // Tool 2 on an untitled window saves as; cancelled, it stays untitled and modified.
  w.doc->DoNew();
  w.doc->SetModifiedFlag(TRUE);
  w.doc->DoToolBar(2);
  EXPECT_TRUE(w.doc->untitled);
  EXPECT_TRUE(w.doc->HasBeenModified());
  SetFileDialogRunner(nullptr);
  CloseAllDocuments();
}

TEST(TextWindow, PrintingUsesNinePointsAndEveryPage) {
  std::string text;
  for (int i = 1; i <= 150; ++i) text += "line " + std::to_string(i) + " caf\xC3\xA9\n";
  Window w(text);
  w.doc->EditorWait(S::SCI_STYLESETSIZE, S::STYLE_DEFAULT, 20);
  EXPECT_EQ(PrinterText("x").Document().defaultFont().pointSizeF(), 9);
  const std::string pdf = Temp("printed.pdf");
  std::remove(pdf.c_str());
  {
    ApplPrinter printer;
    printer.SetOutputFile(pdf);
    ASSERT_TRUE(w.doc->PrintOn(printer));
  }
  EXPECT_TRUE(TakeAlerts().isEmpty());
  const std::string copy = Slurp(pdf);
  ASSERT_EQ(copy.rfind("%PDF", 0), 0u);
  // 150 lines at 9 points take more than one page and fewer than four.
  FILE* info = popen(("pdftotext '" + pdf + "' -").c_str(), "r");
  ASSERT_NE(info, nullptr);
  std::string printed;
  char block[4096];
  while (size_t got = std::fread(block, 1, sizeof block, info)) printed.append(block, got);
  pclose(info);
  EXPECT_NE(printed.find("line 1 caf\xC3\xA9"), std::string::npos);
  EXPECT_NE(printed.find("line 150 caf\xC3\xA9"), std::string::npos);
  const long pages = std::count(printed.begin(), printed.end(), '\f');
  EXPECT_GE(pages, 2);
  EXPECT_LE(pages, 3);
  CloseAllDocuments();
}

TEST(TextBoxes, FindTakesTheSelectionsFirstLineAndKeepsItsSettingsWhenAccepted) {
  Window w("alpha beta\ngamma\n");
  SharedSearch() = SearchSettings{};
  w.doc->SetSelection(6, 13);  // "beta\nga": the find text stops at the line end
  SearchDialogClass find(*w.doc);
  find.Prepare();
  EXPECT_EQ(find.GetText(4), "beta");
  find.ItemAction(7);  // before the selection
  find.ButtonSet(8, TRUE);
  find.ItemAction(1);
  ASSERT_TRUE(find.accepted);
  EXPECT_EQ(SharedSearch().find, "beta");
  EXPECT_EQ(SharedSearch().direction, 2);
  EXPECT_TRUE(SharedSearch().caseSensitive);
  long id = 0;
  const char* topic = nullptr;
  EXPECT_TRUE(find.HelpIDs(id, topic));
  EXPECT_EQ(id, 11730);
  std::string newest;
  ASSERT_TRUE(FindHistory().Entry(0, newest));
  EXPECT_EQ(newest, "beta");

  // Replace: the regular-expression box is item 11, apart from item 9's asking.
  w.doc->SetSelection(0, 0);
  ReplaceDialogClass replace(*w.doc);
  replace.Prepare();
  EXPECT_EQ(replace.GetText(4), "beta");
  replace.SetText(4, "a+");
  replace.SetText(6, "");
  replace.ButtonSet(9, FALSE);
  replace.ButtonSet(11, TRUE);
  replace.ItemAction(1);
  ASSERT_TRUE(replace.accepted);
  EXPECT_FALSE(SharedSearch().verify);
  EXPECT_TRUE(SharedSearch().regExp);
  EXPECT_TRUE(SharedSearch().global);  // no selection: the whole text
  EXPECT_EQ(ReplaceText(*w.doc, SharedSearch(), [] { return 1; }), 5);
  EXPECT_EQ(w.Text(), "lph bet\ngmm\n");
  SharedSearch() = SearchSettings{};
  CloseAllDocuments();
}

TEST(TextBoxes, GoToRefusesLinesOutsideTheTextAndMovesTheCaret) {
  Window w("one\ntwo\nthree\n");  // four lines, the last empty
  w.doc->SetSelection(5, 5);
  struct Case {
    int mode;
    const char* value;
    bool accepted;
    long caret;
  };
  for (const Case& c : {Case{0, "1", true, 0}, Case{0, "4", true, 14}, Case{0, "5", false, 5},
                        Case{0, "", false, 5}, Case{1, "-1", true, 0}, Case{1, "2", true, 14},
                        Case{1, "-2", false, 5}, Case{1, "3", false, 5}}) {
    w.doc->SetSelection(5, 5);
    GotoDialogClass go(*w.doc, c.mode);
    go.Prepare();
    go.SetText(4, c.value);
    go.ItemAction(1);
    TakeAlerts();
    EXPECT_EQ(bool(go.accepted), c.accepted) << c.mode << " " << c.value;
    EXPECT_EQ(w.doc->SelectStart(), c.caret) << c.mode << " " << c.value;
  }
  CloseAllDocuments();
}

}  // namespace zota::testing
