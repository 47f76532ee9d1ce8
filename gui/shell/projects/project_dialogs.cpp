/*
 * Fills and reads the dialogs for a project's properties, a new program, a member's name and
 * comment, and the choice of windows to add. Initialize puts the current values into the fields
 * and OnAcceptance copies them back, cut to a length limit; the two dialogs that need a name test
 * it in Verify first. The window chooser copies nothing back: its caller asks Chosen for the
 * selected windows. ProjectHelpAddress stands apart and decides which help texts become a web
 * address.
 */
#include "gui/shell/projects/project_dialogs.h"

#include <cctype>

#include "base/user_interface.h"
#include "gui/framework/gui_application.h"
#include "gui/shell/projects/zota_project.h"

namespace zota {

namespace {

constexpr size_t kFieldLimit = 999;
constexpr size_t kPropertyLimit = 4999;

// Cuts by bytes, not characters: a name of 1200 bytes with the limit 999 keeps its first 999.
std::string Limited(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// An empty text counts as blank too, but a tab does not: a name of one tab passes.
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Shared by the two dialogs that name something: an empty or blank name keeps them open.
LOGICAL NameGiven(EDialog& dialog, short field) {
  if (!Blank(dialog.GetText(field))) return TRUE;
  dialog.SetFocus(field);
  ShowAlert("Need Name");
  return FALSE;
}

// A key that is missing or holds something other than a string gives an empty text rather than a
// failed conversion.
std::string Loaded(const JSONDataMember& member, const char* key) {
  return member.LoadKeyedMember(key) && member.loaded.isString() ? member.loaded.asString() : "";
}

}  // namespace

void NewProjectDialogClass::Initialize() {
  using namespace item::NewProjectDialog;
  SetText(kTitleField, Loaded(*directory_, "title").c_str());
  SetText(kAuthorsField, Loaded(*directory_, "authors").c_str());
  SetText(kDescriptionField, Loaded(*directory_, "description").c_str());
  SetText(kHelpField, Loaded(*directory_, "helpURL").c_str());
  SetFocus(kTitleField);
}

void NewProjectDialogClass::OnAcceptance() {
  using namespace item::NewProjectDialog;
  // Written on each acceptance, so a directory filled for the first time and one being edited both
  // carry the kind and version.
  directory_->PutKeyedContent("filetype", "ZOTAZPRJ");
  directory_->PutKeyedContent("version", 11.0);
  const std::pair<const char*, short> fields[] = {
      {"title", kTitleField}, {"authors", kAuthorsField}, {"description", kDescriptionField}, {"helpURL", kHelpField}};
  for (const auto& [key, field] : fields) {
    directory_->PutKeyedContent(key, Limited(GetText(field), kPropertyLimit).c_str());
  }
}

LOGICAL WindowSelectList::GetText(SCROLLCOORD row, char* text, LOGICAL& selected) {
  if (row < 0 || size_t(row) >= windows_->Entries().size()) return FALSE;
  std::snprintf(text, kTextSize, "%s", windows_->Title(size_t(row)));
  selected = RowSelected(row);
  return TRUE;
}

// Without a GUI an empty list stands in, so windows_ can be read without a null test in Initialize
// and Chosen.
WindowSelectDialogClass::WindowSelectDialogClass()
    : EDialog("WindowSelectDialog", item::WindowSelectDialog::kCount),
      windows_(theGui != nullptr ? theGui->documents.GetDocsList(&ZOTAProject::SkipProjects) : new WindowList) {}

void WindowSelectDialogClass::Initialize() {
  using namespace item::WindowSelectDialog;
  SetText(kPrompt, "Select Windows to Add to Project");
  if (list_ == nullptr) {
    list_ = std::make_unique<WindowSelectList>(windows_.get());
    ListBoxSetup(kWindowList, list_.get());
  }
  SetFocus(kWindowList);
}

std::vector<EDocument*> WindowSelectDialogClass::Chosen() const {
  std::vector<EDocument*> chosen;
  // Before Initialize has run there is no list and so no choice. Rows and entries share their
  // index, which keeps the result in list order.
  if (list_ == nullptr) return chosen;
  for (SCROLLCOORD row = 0; row < SCROLLCOORD(windows_->Entries().size()); ++row) {
    if (list_->RowSelected(row)) chosen.push_back(list_->Window(row));
  }
  return chosen;
}

void WizProjectDialogClass::Initialize() {
  using namespace item::WizProjectDialog;
  PopupBoxSetup(kSourceChoice);
  PopupBoxClear(kSourceChoice);
  // The lines must keep the order of the kSource values, because the pop-up's choice is stored in
  // dataSource unconverted: the third line answers to kSourceNonFile.
  PopupBoxAddStrings(kSourceChoice,
                     "Single Data File (not ZOTA format)\nSingle ZOTA Format File\n"
                     "Non-File Data Source (such as FRED)\nMultiple Files\nNo data needed");
  PopupBoxSet(kSourceChoice, dataSource);
  SetFocus(kNameField);
}

LOGICAL WizProjectDialogClass::Command(short item, long, long) {
  if (item == item::WizProjectDialog::kSourceChoice) dataSource = PopupBoxRead(item);
  return TRUE;
}

LOGICAL WizProjectDialogClass::Verify() { return NameGiven(*this, item::WizProjectDialog::kNameField); }

void WizProjectDialogClass::OnAcceptance() {
  using namespace item::WizProjectDialog;
  name = Limited(GetText(kNameField), kFieldLimit);
  comment = Limited(GetText(kCommentField), kFieldLimit);
  dataSource = PopupBoxRead(kSourceChoice);
}

void EditProjectItemDialogClass::Initialize() {
  using namespace item::EditProjectItemDialog;
  SetText(kNameField, name_.c_str());
  SetText(kCommentField, comment_.c_str());
  SetFocus(kNameField);
}

LOGICAL EditProjectItemDialogClass::Verify() { return NameGiven(*this, item::EditProjectItemDialog::kNameField); }

void EditProjectItemDialogClass::OnAcceptance() {
  using namespace item::EditProjectItemDialog;
  // name_ and comment_ refer to the caller's strings, so these assignments are how the result gets
  // back.
  name_ = Limited(GetText(kNameField), kFieldLimit);
  comment_ = Limited(GetText(kCommentField), kFieldLimit);
}

bool ProjectHelpAddress(const std::string& text, std::string& address) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  const size_t end = text.find_last_not_of(" \t");
  const std::string trimmed = text.substr(start, end - start + 1);
  // A scheme is letters, digits, "+", "-" or "." before the first ":", starting with a letter.
  size_t colon = trimmed.find(':');
  bool hasScheme = colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(trimmed[0]));
  for (size_t i = 0; hasScheme && i < colon; ++i) {
    const char c = trimmed[i];
    hasScheme = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  }
  // "host:8080/x" has no scheme: what follows the colon starts with a digit.
  if (hasScheme && colon + 1 < trimmed.size() && std::isdigit(static_cast<unsigned char>(trimmed[colon + 1]))) {
    hasScheme = false;
  }
  if (!hasScheme) {
    address = "http://" + trimmed;
    return true;
  }
  // Lower case serves the comparison alone: "HTTPS:" passes and address keeps the typed spelling,
  // while "mailto:x" returns false with address untouched.
  std::string scheme = trimmed.substr(0, colon);
  for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return false;
  address = trimmed;
  return true;
}

}  // namespace zota
