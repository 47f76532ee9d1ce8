#include "gui/views/text/text_dialogs.h"

#include <QMessageBox>
#include <QPushButton>
#include <cstring>
#include <string>

#include "gui/framework/main_thread.h"
#include "gui/views/text/sci_text_document.h"
#include "gui/views/text/text_search.h"

namespace zota {

namespace {

constexpr size_t kSearchTextMax = 128;

LOGICAL HistoryEntry(unsigned index, void* history, char* out) {
  std::string entry;
  if (!static_cast<SearchHistory*>(history)->Entry(index, entry)) return FALSE;
  std::snprintf(out, 512, "%s", entry.c_str());
  return TRUE;
}

std::string Field(const EDialog& dialog, short item) {
  std::string text = dialog.GetText(item);
  if (text.size() > kSearchTextMax) text.resize(kSearchTextMax);
  return text;
}

}  // namespace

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
  TakeFindTextFromSelection(doc_);
  ComboBoxFill(4, HistoryEntry, &FindHistory());
  ComboBoxSet(4, s.find.c_str());
  ButtonSet(8, s.caseSensitive);
  ButtonSet(9, s.regExp);
  direction = int16_t(s.direction);
  RadioButtonSet(5, 3, direction);
  SetFocus(4);
  SelectItemText(4, 0, 32767);
}

LOGICAL SearchDialogClass::Command(short item, long, long) {
  if (item >= 5 && item <= 7) {
    direction = int16_t(item - 5);
    RadioButtonSet(5, 3, direction);
  }
  return TRUE;
}

void SearchDialogClass::OnAcceptance() {
  SearchSettings& s = SharedSearch();
  s.find = Field(*this, 4);
  s.caseSensitive = ButtonRead(8) != 0;
  s.regExp = ButtonRead(9) != 0;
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
  ComboBoxFill(4, HistoryEntry, &FindHistory());
  ComboBoxSet(4, s.find.c_str());
  ComboBoxFill(6, HistoryEntry, &ReplaceHistory());
  ComboBoxSet(6, s.replace.c_str());
  ButtonSet(9, s.verify);
  ButtonSet(10, s.caseSensitive);
  ButtonSet(11, s.regExp);
  const bool selection = doc_.HaveSelection();
  RadioButtonSet(7, 2, selection ? 1 : 0);
  MakeEnabled(7, selection);
  MakeEnabled(8, selection);
  SetFocus(4);
  SelectItemText(4, 0, 32767);
}

LOGICAL ReplaceDialogClass::Command(short item, long, long) {
  if (item == 7 || item == 8) RadioButtonSet(7, 2, short(item - 7));
  return TRUE;
}

void ReplaceDialogClass::OnAcceptance() {
  SearchSettings& s = SharedSearch();
  s.find = Field(*this, 4);
  s.replace = Field(*this, 6);
  s.verify = ButtonRead(9) != 0;
  s.global = ButtonRead(7) != 0;
  s.caseSensitive = ButtonRead(10) != 0;
  s.regExp = ButtonRead(11) != 0;
  FindHistory().AddString(s.find.c_str());
  ReplaceHistory().AddString(s.replace.c_str());
}

LOGICAL ReplaceDialogClass::HelpIDs(long& id, const char*& topic) {
  id = 11740;
  topic = "dialogtextreplace";
  return TRUE;
}

void GotoDialogClass::Initialize() {
  currentLine = doc_.RowOf(doc_.SelectStart());
  lineCount = doc_.LineCount();
  if (mode_ == 1) {
    SetTextFormatted(3, "Move to Line(+/-) Relative to %ld", currentLine + 1);
  } else {
    SetTextFormatted(3, "Move to Line Number (1-%ld)", lineCount);
  }
  SetFocus(4);
}

LOGICAL GotoDialogClass::Verify() {
  const double low = mode_ == 1 ? double(-currentLine) : 1.0;
  const double high = mode_ == 1 ? double(lineCount - 1 - currentLine) : double(lineCount);
  if (FieldValue(4, &value_, low, high, TRUE) != kFieldValid) {
    SelectItemText(4, 0, 32767);
    SetFocus(4);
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

int ReplaceBox(const char* message) {
  return OnMainThread([&] {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Replace"), QString::fromUtf8(message));
    QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::AcceptRole);
    QPushButton* all = box.addButton(QStringLiteral("Replace All"), QMessageBox::AcceptRole);
    QPushButton* skip = box.addButton(QStringLiteral("Skip"), QMessageBox::RejectRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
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
