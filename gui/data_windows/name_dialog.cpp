/*
 * Finds a name for each series being read and asks the user when the proposal won't do.
 * NameIncomingSeries picks and cleans a proposal, and calls the handler's GetName only when a
 * check refuses it; GetName runs the dialog, which edits the same string. The handler is the
 * shared state: its names list, filled from a typed or loaded list, supplies proposals for later
 * series. In the dialog, Verify must run before OnAcceptance, because it fills checked_.
 */
#include "gui/data_windows/name_dialog.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "base/filetype.h"
#include "base/series_name_check.h"
#include "base/user_interface.h"
#include "gui/framework/file_dialogs.h"

namespace zota {

using namespace item::GetNameDialog;

namespace {

// The cast matters: std::isalpha is undefined for negative values, which a plain char above 127
// can give.
bool Letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// The series-name rule's refusal in words; null when the name passes.
const char* NameFault(const std::string& name) {
  char out[256];
  switch (ZOTAVNAME::Check(name.c_str(), out)) {
    case 0: return nullptr;
    case 1: return "Shouldn't happen";
    case -21: return "Blank within Name";
    case -22: return "Start Name with Letter, % or _";
    default: return "Only Letters, Digits, %, _ and $ Allowed in Name";
  }
}

// Runs of separators give no empty names, so "GDP, CPI" yields two; each name is cut to 255
// characters.
std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) out.push_back(current.substr(0, 255));
    current.clear();
  };
  for (char c : text) {
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',') flush();
    else current += c;
  }
  flush();
  return out;
}

}  // namespace

// The first character is replaced when it can't start a name, later unusable ones are dropped, and
// blanks become underscores: "3 month (avg)" gives "__month_avg".
std::string CleanSeriesName(const char* text) {
  std::string out;
  if (text == nullptr || text[0] == '\0') return out;
  out += Letter(text[0]) || text[0] == '%' ? text[0] : '_';
  for (const char* p = text + 1; *p != '\0'; ++p) {
    const char c = *p;
    if (c == ' ') out += '_';
    else if (Letter(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '$' || c == '%' || c == '_')
      out += c;
  }
  return out;
}

LOGICAL ImportNameHandler::GetName(std::string& name, const char* label, long index,
                                   const char* message) {
  GetNameDialogClass dialog(&name, label, index, this, message);
  return dialog.Process();
}

// Returns 0 with name set, or 2 when the dialog isn't accepted. Set askedUnnamed before the call:
// it is written only after an accepted dialog.
int NameIncomingSeries(ImportNameHandler& handler, const char* readerName, long index,
                       const char* fileName, std::string& name, bool* askedUnnamed) {
  const bool own = readerName != nullptr && readerName[0] != '\0';
  // index counts from 1, and an empty list entry counts as no entry, so the file name is tried
  // next.
  const bool listed = !own && index >= 1 && size_t(index) <= handler.names.size() &&
                      !handler.names[size_t(index - 1)].empty();
  std::string proposed;
  if (own) {
    proposed = readerName;
  } else if (listed) {
    proposed = handler.names[size_t(index - 1)];
  } else if (fileName != nullptr) {
    const char* base = std::strrchr(fileName, '/');
    proposed = base != nullptr ? base + 1 : fileName;
    // Cuts at the first dot: "/data/gdp.q.csv" proposes "gdp".
    proposed = proposed.substr(0, proposed.find('.'));
  }
  name = CleanSeriesName(proposed.c_str());
  const bool fromFile = !own && !listed;
  // A file-derived name skips the name rule; only an empty one, as from ".csv" or a null fileName,
  // is refused here.
  const char* fault = fromFile ? (name.empty() ? "Shouldn't happen" : nullptr) : NameFault(name);
  if (fault == nullptr) {
    if (handler.SpecialCheck(fromFile ? nullptr : proposed.c_str())) return 0;
    fault = handler.errorText.c_str();
  }
  if (!handler.GetName(name, readerName, index, fault)) return 2;
  if (askedUnnamed != nullptr) *askedUnnamed = !own;
  return 0;
}

void GetNameDialogClass::Initialize() {
  SetTextFormatted(kSeriesNumber, "%ld", index_);
  SetText(kFileLabel, label_.empty() ? "(none)" : label_.c_str());
  SetText(kNameField, name_ != nullptr ? name_->c_str() : "");
  SetFocus(kNameField);
  SelectItemText(kNameField, 0, 32767);
  ButtonSet(kUseList, FALSE);
  // Typing a list turns the list on.
  if (auto* list = qobject_cast<QPlainTextEdit*>(SubViewWithTag(Window(), kNameList))) {
    // Passing list as the context object ends the connection when the text box is destroyed.
    QObject::connect(list, &QPlainTextEdit::textChanged, list, [this] {
      if (!ButtonRead(kUseList) && !GetText(kNameList).empty()) ButtonSet(kUseList, TRUE);
    });
  }
}

void GetNameDialogClass::OnFirstDraw() {
  if (!message_.empty()) ShowAlert(message_.c_str());
}

void GetNameDialogClass::ReadListFile() {
  static const FILEFTYPE kTextFormats[] = {FILEFTYPE(2), FILEFTYPE(122), FILEFTYPE(123), FILEFTYPE(0)};
  FILE* file = nullptr;
  if (FDialogFileName(&file, nullptr, "Select Data File", kTextFormats, FILEFTYPE(2), 0) != 0 ||
      file == nullptr)
    return;
  std::string text(kListBytes, '\0');
  const size_t n = std::fread(text.data(), 1, kListBytes - 1, file);
  std::fclose(file);
  text.resize(n);
  SetText(kNameList, text.c_str());
  // Needed for an empty file, since the textChanged handler turns the list on only when there is
  // text.
  ButtonSet(kUseList, TRUE);
}

LOGICAL GetNameDialogClass::Command(short item, long, long) {
  switch (item) {
    case kReadListButton: ReadListFile(); break;
    case kStopAskingButton:
      if (!Verify()) break;
      if (handler_ != nullptr) handler_->stopAsking = TRUE;
      Accept();
      return FALSE;  // ends the dialog as accepted, the name left as proposed
    default: break;
  }
  return TRUE;
}

LOGICAL GetNameDialogClass::Verify() {
  // The name field is ignored with the list on, as OnAcceptance then takes the name from the list.
  if (ButtonRead(kUseList)) return TRUE;
  const char* fault = nullptr;
  if (FieldName(kNameField, checked_, TRUE) != kFieldValid) {
    SelectItemText(kNameField, 0, 32767);
    return FALSE;
  }
  if (handler_ != nullptr && !handler_->SpecialCheck(checked_.c_str())) fault = handler_->errorText.c_str();
  if (fault == nullptr) return TRUE;
  ShowAlert(fault);
  SelectItemText(kNameField, 0, 32767);
  return FALSE;
}

void GetNameDialogClass::OnAcceptance() {
  std::vector<std::string>* names = handler_ != nullptr ? &handler_->names : nullptr;
  if (!ButtonRead(kUseList)) {
    if (names != nullptr && names->size() < size_t(index_)) names->resize(size_t(index_));
    if (name_ != nullptr) *name_ = checked_;
    return;
  }
  std::string text = GetText(kNameList);
  if (text.size() > kListBytes - 1) text.resize(kListBytes - 1);
  std::vector<std::string> local;
  if (names == nullptr) names = &local;
  // Keeps the names of earlier series and replaces the rest: at index_ 3 with five names, the
  // first two stay and the list's first name becomes series 3's.
  if (index_ >= 1 && names->size() > size_t(index_ - 1)) names->resize(size_t(index_ - 1));
  for (std::string& n : SplitNames(text)) names->push_back(std::move(n));
  if (name_ != nullptr)
    *name_ = index_ >= 1 && size_t(index_) <= names->size() ? (*names)[size_t(index_ - 1)] : "";
}

}  // namespace zota
