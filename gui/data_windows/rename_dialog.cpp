/*
 * Edits the name and comments of the entry it was given. Initialize fills the fields, Verify reads
 * the name into name_ and refuses duplicates, and OnAcceptance stores name_, so Verify must have
 * succeeded first.
 */
#include "gui/data_windows/rename_dialog.h"

#include <strings.h>

#include "base/user_interface.h"

namespace zota {

using namespace item::RenameDialog;

void RenameDialogClass::Initialize() {
  if (entry_ != nullptr) {
    SetText(kNameField, entry_->name);
    if (entry_->commentCount >= 1) SetText(kComment1Field, entry_->comments[0]);
    if (entry_->commentCount >= 2) SetText(kComment2Field, entry_->comments[1]);
  }
  SetFocus(kNameField);
  SelectItemText(kNameField, 0, 32767);
}

LOGICAL RenameDialogClass::Verify() {
  if (FieldName(kNameField, name_, TRUE) != kFieldValid) {
    SelectItemText(kNameField, 0, 32767);
    return FALSE;
  }
  for (long i = 0; i < directory_.Count(); ++i) {
    // Case is ignored, so GDP clashes with gdp; skipping the entry's own position lets an
    // unchanged name pass.
    if (i == position_ || strcasecmp(directory_.entries[size_t(i)].name, name_.c_str()) != 0) continue;
    ShowAlert("Series Already Exists");
    SelectItemText(kNameField, 0, 32767);
    return FALSE;
  }
  return TRUE;
}

void RenameDialogClass::OnAcceptance() {
  if (entry_ == nullptr) return;
  entry_->SetName(name_.c_str());
  const std::string first = GetText(kComment1Field), second = GetText(kComment2Field);
  entry_->SetComment(0, first.c_str());
  entry_->SetComment(1, second.c_str());
  // A second comment alone still counts as 2, which keeps the empty first line in place.
  entry_->commentCount = int16_t(!second.empty() ? 2 : !first.empty() ? 1 : 0);
}

}  // namespace zota
