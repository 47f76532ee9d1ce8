/*
 * Moves search options between three dialogs, the settings returned by SharedSearch() and the text
 * document. The find and replace dialogs load the shared settings when they open, after taking
 * over any selected text as the search string, and write their fields back on acceptance, where
 * the strings also enter the histories. The go-to dialog instead reads the caret's row and the
 * line count, checks the typed number against them and hands it to GotoLine. The replace prompt is
 * a separate message box run through OnMainThread, which returns the chosen button as a number.
 */
#include "gui/views/text/text_dialogs.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <cstring>
#include <string>

#include "gui/dialogs/dialog_items.h"
#include "gui/framework/main_thread.h"
#include "gui/views/text/sci_text_document.h"
#include "gui/views/text/text_search.h"

namespace zota {

namespace {

namespace find = item::SearchDialog;
namespace repl = item::ReplaceDialog;
namespace go = item::EditGotoDialog;

// The direction buttons of the find box, one after the other.
constexpr short kDirections = find::kBeforeSelection - find::kWholeText + 1;
// The scope buttons of the replace box.
constexpr short kScopes = repl::kSelectionOnly - repl::kWholeText + 1;

// Limit in bytes, not characters: text taken from the selection and text read from the fields are
// both cut to it.
constexpr size_t kSearchTextMax = 128;

// The history arrives as an untyped pointer, so the caller must pass a SearchHistory. out needs
// room for 512 bytes: a longer entry is cut to 511 plus the terminating zero.
LOGICAL HistoryEntry(unsigned index, void* history, char* out) {
  std::string entry;
  if (!static_cast<SearchHistory*>(history)->Entry(index, entry)) return FALSE;
  std::snprintf(out, 512, "%s", entry.c_str());
  return TRUE;
}

// A history is offered by its list, not completed inline: an inline completion takes the
// field's selected text (the one taken from the window) for its own suffix, and Return then
// put the newest entry in its place and left the dialog open.
void FillHistory(EDialog& dialog, short item, SearchHistory& history) {
  // The completer has to go before the user types; an item that is not a QComboBox skips this step
  // and is still filled.
  if (auto* combo = qobject_cast<QComboBox*>(dialog.Reference(item))) combo->setCompleter(nullptr);
  dialog.ComboBoxFill(item, HistoryEntry, &history);
}

std::string Field(const EDialog& dialog, short item) {
  std::string text = dialog.GetText(item);
  if (text.size() > kSearchTextMax) text.resize(kSearchTextMax);
  return text;
}

}  // namespace

// Without a selection the previous search string stays. A selection over several lines gives only
// its part on the first line: the copy ends at the selection's end or at start of line plus line
// length, whichever comes first. The shared string changes at once, even if the dialog is later
// cancelled.
void TakeFindTextFromSelection(SciTextDocument& doc) {
  const long start = doc.SelectStart(), end = doc.SelectEnd();
  if (start >= end) return;
  const long lineEnd = std::min(end, doc.LineStartOf(start) + doc.LineLengthOf(start));
  std::string text = doc.CopyRange(start, lineEnd);
  if (text.size() > kSearchTextMax) text.resize(kSearchTextMax);
  SharedSearch().find = text;
}

void SearchDialogClass::Initialize() {
  const SearchSettings& s = SharedSearch();
  // s is a reference to the shared settings, so the string stored here is the one shown below.
  TakeFindTextFromSelection(doc_);
  FillHistory(*this, find::kFindText, FindHistory());
  ComboBoxSet(find::kFindText, s.find.c_str());
  ButtonSet(find::kMatchCase, s.caseSensitive);
  ButtonSet(find::kRegularExpression, s.regExp);
  direction = int16_t(s.direction);
  RadioButtonSet(find::kWholeText, kDirections, direction);
  SetFocus(find::kFindText);
  SelectItemText(find::kFindText, 0, 32767);
}

LOGICAL SearchDialogClass::Command(short item, long, long) {
  if (item >= find::kWholeText && item <= find::kBeforeSelection) {
    // The choice is held in the dialog as an offset from the first button and reaches the shared
    // settings only in OnAcceptance.
    direction = int16_t(item - find::kWholeText);
    RadioButtonSet(find::kWholeText, kDirections, direction);
  }
  return TRUE;
}

void SearchDialogClass::OnAcceptance() {
  SearchSettings& s = SharedSearch();
  s.find = Field(*this, find::kFindText);
  s.caseSensitive = ButtonRead(find::kMatchCase) != 0;
  s.regExp = ButtonRead(find::kRegularExpression) != 0;
  s.direction = direction;
  FindHistory().AddString(s.find.c_str());
}

LOGICAL SearchDialogClass::HelpIDs(long& id, const char*& topic) {
  id = 11730;
  topic = "dialogtextfind";
  return TRUE;
}

void ReplaceDialogClass::Initialize() {
  const SearchSettings& s = SharedSearch();
  TakeFindTextFromSelection(doc_);
  FillHistory(*this, repl::kFindText, FindHistory());
  ComboBoxSet(repl::kFindText, s.find.c_str());
  FillHistory(*this, repl::kReplaceText, ReplaceHistory());
  ComboBoxSet(repl::kReplaceText, s.replace.c_str());
  ButtonSet(repl::kVerify, s.verify);
  ButtonSet(repl::kMatchCase, s.caseSensitive);
  ButtonSet(repl::kRegularExpression, s.regExp);
  const bool selection = doc_.HaveSelection();
  // The scope follows the selection, not the last stored choice: button 1 when text is selected,
  // else button 0, with both disabled so that whole text stays chosen.
  RadioButtonSet(repl::kWholeText, kScopes, selection ? 1 : 0);
  MakeEnabled(repl::kWholeText, selection);
  MakeEnabled(repl::kSelectionOnly, selection);
  SetFocus(repl::kFindText);
  SelectItemText(repl::kFindText, 0, 32767);
}

LOGICAL ReplaceDialogClass::Command(short item, long, long) {
  if (item == repl::kWholeText || item == repl::kSelectionOnly) RadioButtonSet(repl::kWholeText, kScopes, short(item - repl::kWholeText));
  return TRUE;
}

void ReplaceDialogClass::OnAcceptance() {
  SearchSettings& s = SharedSearch();
  s.find = Field(*this, repl::kFindText);
  s.replace = Field(*this, repl::kReplaceText);
  s.verify = ButtonRead(repl::kVerify) != 0;
  // Not being the whole-text button means selection only, so one flag covers both scopes.
  s.global = ButtonRead(repl::kWholeText) != 0;
  s.caseSensitive = ButtonRead(repl::kMatchCase) != 0;
  s.regExp = ButtonRead(repl::kRegularExpression) != 0;
  FindHistory().AddString(s.find.c_str());
  ReplaceHistory().AddString(s.replace.c_str());
}

LOGICAL ReplaceDialogClass::HelpIDs(long& id, const char*& topic) {
  id = 11740;
  topic = "dialogtextreplace";
  return TRUE;
}

void GotoDialogClass::Initialize() {
  // Rows count from 0 while the user sees lines from 1, hence the + 1 in the prompt.
  currentLine = doc_.RowOf(doc_.SelectStart());
  lineCount = doc_.LineCount();
  if (mode_ == 1) {
    SetTextFormatted(go::kPrompt, "Move to Line(+/-) Relative to %ld", currentLine + 1);
  } else {
    SetTextFormatted(go::kPrompt, "Move to Line Number (1-%ld)", lineCount);
  }
  SetFocus(go::kLineField);
}

// Leaves the accepted number in value_ for OnAcceptance. With 10 lines and the caret on row 3,
// relative mode accepts -3 to 6 and absolute mode 1 to 10, so the target always lies within the
// lines counted at opening. A refused entry is selected again for retyping.
LOGICAL GotoDialogClass::Verify() {
  const double low = mode_ == 1 ? double(-currentLine) : 1.0;
  const double high = mode_ == 1 ? double(lineCount - 1 - currentLine) : double(lineCount);
  if (FieldValue(go::kLineField, &value_, low, high, TRUE) != kFieldValid) {
    SelectItemText(go::kLineField, 0, 32767);
    SetFocus(go::kLineField);
    return FALSE;
  }
  return TRUE;
}

void GotoDialogClass::OnAcceptance() { GotoLine(doc_, mode_, long(value_)); }

LOGICAL GotoDialogClass::HelpIDs(long& id, const char*& topic) {
  id = 11740;
  topic = "dialogtextreplace";
  return TRUE;
}

// Returns 1 for Replace, 2 for Replace All, 0 for Skip and -1 for Cancel.
int ReplaceBox(const char* message) {
  return OnMainThread([&] {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Replace"), QString::fromUtf8(message));
    QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::AcceptRole);
    QPushButton* all = box.addButton(QStringLiteral("Replace All"), QMessageBox::AcceptRole);
    QPushButton* skip = box.addButton(QStringLiteral("Skip"), QMessageBox::RejectRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Escape counts as Cancel; it must be named because two buttons share the reject role.
    box.setEscapeButton(cancel);
    box.setDefaultButton(replace);
    box.exec();
    if (box.clickedButton() == replace) return 1;
    if (box.clickedButton() == all) return 2;
    if (box.clickedButton() == skip) return 0;
    return -1;
  });
}

}  // namespace zota
