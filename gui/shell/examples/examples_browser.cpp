/*
 * Runs the examples search from dialog to result window. FindExamples owns the matcher: the
 * dialog's Verify compiles it, OnAcceptance stores the settings for the run, and
 * ExamplesBrowser::Setup then searches with both and fills records. The list draws its rows from
 * records, and a double click uses the same record to open the file at the match. Setup must
 * therefore follow an accepted dialog.
 */
#include "gui/shell/examples/examples_browser.h"

#include <Qsci/qsciscintillabase.h>

#include <QFileInfo>

#include <cstdio>

#include "base/user_interface.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/gui_application.h"
#include "gui/shell/zota_text_document.h"
#include "gui/views/text/text_search.h"
#include "instructions/dialogs/preference_keys.h"
#include "platform/files.h"
#include "platform/resources.h"

namespace zota {

namespace fx = item::FileExamplesDialog;

namespace {

constexpr size_t kSettingTextMax = 255;

std::string Limited(std::string text) {
  if (text.size() > kSettingTextMax) text.resize(kSettingTextMax);
  return text;
}

// The callback that feeds the combo box: history is the SearchHistory passed to ComboBoxFill, and
// FALSE means there is no entry at index. out needs room for 512 bytes, as a longer entry is cut
// to fit with its terminating zero.
LOGICAL HistoryEntry(unsigned index, void* history, char* out) {
  std::string entry;
  if (!static_cast<SearchHistory*>(history)->Entry(index, entry)) return FALSE;
  std::snprintf(out, 512, "%s", entry.c_str());
  return TRUE;
}

// The folder chosen last in this run; else the examples installed with the program; else
// the first folder of the procedure search list.
std::string StartFolder() {
  const ExampleSearchSettings& s = ExampleSettings();
  if (!s.searchDir.empty()) return s.searchDir;
  // The shipped folder is used only if it exists; otherwise the search list decides, and an empty
  // list gives an empty string.
  if (!ResourcePath().empty()) {
    const QFileInfo shipped(QString::fromStdString(ResourcePath() + "/examples"));
    if (shipped.isDir()) return shipped.canonicalFilePath().toStdString();
  }
  const std::vector<std::string> paths = SearchPathList();
  return paths.empty() ? std::string() : paths.front();
}

}  // namespace

FileExamplesClass::FileExamplesClass(ExampleMatcher& matcher)
    : EDialog("FileExamplesDialog", fx::kCount), matcher_(matcher) {}

void FileExamplesClass::Initialize() {
  const ExampleSearchSettings& s = ExampleSettings();
  SetText(fx::kFolder, StartFolder().c_str());
  ButtonSet(fx::kCaseSensitive, s.caseSensitive);
  ButtonSet(fx::kUseRegExp, s.useRegExp);
  ButtonSet(fx::kSubFolders, s.subDirs);
  ButtonSet(fx::kTypeZPF, s.searchZPF);
  ButtonSet(fx::kTypeSRC, s.searchSRC);
  ButtonSet(fx::kTypePRG, s.searchPRG);
  ButtonSet(fx::kTypeTXT, s.searchTXT);
  ComboBoxFill(fx::kSearchText, HistoryEntry, &FindHistory());
  ComboBoxSet(fx::kSearchText, s.searchText.c_str());
  SetFocus(fx::kSearchText);
}

LOGICAL FileExamplesClass::Command(short item, long, long) {
  if (item == fx::kChooseFolder) {
    char folder[kPathMax] = {};
    // The buffer carries the current folder into the chooser and the chosen one back; if the call
    // returns false, the field keeps its text.
    std::snprintf(folder, sizeof folder, "%s", GetText(fx::kFolder).c_str());
    if (FDialogDirectory(folder)) SetText(fx::kFolder, folder);
    SetFocus(fx::kFolder);
  }
  return TRUE;
}

// Verify and OnAcceptance both read the dialog through here, so the text that was compiled and the
// text that is stored are cut to the same 255 bytes.
ExampleSearchSettings FileExamplesClass::Read() const {
  ExampleSearchSettings s;
  s.searchText = Limited(GetText(fx::kSearchText));
  s.searchDir = Limited(GetText(fx::kFolder));
  s.caseSensitive = ButtonRead(fx::kCaseSensitive) != 0;
  s.useRegExp = ButtonRead(fx::kUseRegExp) != 0;
  s.subDirs = ButtonRead(fx::kSubFolders) != 0;
  s.searchZPF = ButtonRead(fx::kTypeZPF) != 0;
  s.searchSRC = ButtonRead(fx::kTypeSRC) != 0;
  s.searchPRG = ButtonRead(fx::kTypePRG) != 0;
  s.searchTXT = ButtonRead(fx::kTypeTXT) != 0;
  return s;
}

LOGICAL FileExamplesClass::Verify() {
  std::string why;
  // This does more than check: the compiled state stays in the caller's matcher, and the search
  // uses it without compiling again.
  if (matcher_.Compile(Read(), why)) return TRUE;
  ShowAlert(why.c_str());
  SetFocus(fx::kSearchText);
  return FALSE;
}

void FileExamplesClass::OnAcceptance() {
  ExampleSettings() = Read();
  FindHistory().AddString(ExampleSettings().searchText.c_str());
}

LOGICAL FileExamplesClass::HelpIDs(long& id, const char*& topic) {
  id = 11680;
  topic = "dialogfindinfiles";
  return TRUE;
}

// Only Setup reads matcher_, so the matcher must last through that call; afterwards the rows need
// records alone. The two stops serve the two fields that GetText separates with a tab.
ExamplesBrowser::ExamplesBrowser(const ExampleMatcher& matcher) : EListDocument(2), matcher_(matcher) {
  AddStop('o', 40, kJustLeft);
  AddStop('o', 80, kJustLeft);
}

LOGICAL ExamplesBrowser::Setup() {
  const ExampleSearchSettings& s = ExampleSettings();
  UserInterface& ui = TheUserInterface();
  ui.BeginWorking("File Search");
  ui.AlterWorking("Building file list");
  // searchDir is empty when the folder field was left blank, and the default folder is searched
  // then.
  const std::vector<std::string> files = ExampleFileList(s.searchDir.empty() ? StartFolder() : s.searchDir, s);
  if (files.empty()) {
    // The working display is ended on this path too, before the alert comes up.
    ui.EndWorking();
    ShowAlert("No matching files");
    return FALSE;
  }
  ui.BeginProgress(0, double(files.size()));
  for (size_t i = 0; i < files.size(); ++i) {
    ui.AlterProgress(double(i));
    ui.AlterWorking(files[i].c_str());
    SearchExampleFile(files[i], matcher_, records);  // a file that cannot be read is passed by
  }
  ui.EndProgress();
  ui.EndWorking();
  if (records.empty()) return FALSE;
  // The list was built with no rows; now that records is filled, Rows() has changed and the list
  // has to be told.
  ResetAfterListChange();
  const std::string title = "Search Results: " + s.searchText;
  EWindow::SetTitle(title.c_str(), TRUE);
  if (theGui != nullptr) theGui->documents.docsChanged = TRUE;
  return TRUE;
}

LOGICAL ExamplesBrowser::GetText(SCROLLCOORD row, char* text, LOGICAL& selected) {
  selected = FALSE;
  if (row < 0 || row >= Rows()) return FALSE;
  const ExampleMatch& m = records[size_t(row)];
  // The tab divides the columns, as in "ols.src(12)", then the context. ExampleContext has turned
  // the line's own tabs into blanks, so they can't add a column.
  std::snprintf(text, kTextSize, "%s(%ld)\t%s", m.fileName.c_str(), long(m.line), m.display.c_str());
  return TRUE;
}

void ExamplesBrowser::DoDoubleClick(SCROLLCOORD row) {
  if (row < 0 || row >= Rows()) return;
  const ExampleMatch& m = records[size_t(row)];
  const std::string path = m.directory + "/" + m.fileName;
  auto* doc = new ZOTATextDocument(1);
  if (!doc->DoDirectOpen(path.c_str())) {
    // Moved or deleted since the search.
    doc->DoGoAway();
    const std::string text = "Can't Open " + path;
    ShowAlert(text.c_str());
    return;
  }
  const long start = doc->EditorWait(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)(m.line - 1));
  doc->SetInsertionPosition(start + long(m.column - 1));
  // Scrolls to wherever the caret is, so it has to come after the caret is set.
  doc->EditorWait(QsciScintillaBase::SCI_SCROLLCARET);
  // An example names its data beside it: its folder becomes the one files are read from, as
  // File > Choose Folder would make it (and Recent Folders leads back).
  if (theGui != nullptr) theGui->recent.UseDirectory(m.directory);
  doc->Select();
}

void FindExamples() {
  // Declared outside the block because it must outlive the dialog, which is destroyed before the
  // search begins.
  ExampleMatcher matcher;
  {
    FileExamplesClass dialog(matcher);
    if (!dialog.Process()) return;
  }
  auto* browser = new ExamplesBrowser(matcher);
  if (browser->Setup()) {
    // Once selected, the browser stays open as a window of its own after this function returns;
    // without a match it is dismissed below instead.
    browser->Select();
    return;
  }
  browser->DoGoAway();
  ShowAlert("Not found");
}

}  // namespace zota
