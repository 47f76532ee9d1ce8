// The properties box and the value-find box.
#include "gui/dialogs/small_dialogs.h"

#include <strings.h>

#include <string>

#include "base/types.h"
#include "gui/dialogs/dialog_items.h"

namespace zota {

namespace props = item::PropertiesDialog;
namespace valuefind = item::ValueFindDialog;

// Each box is an object on the stack: a free function stores the caller's pointers in its fields
// and runs Process, and the overrides here fill the items or check the entry. The fields hold the
// pointers themselves, so what they point to must last until Process returns.
void PropertiesDialogClass::Initialize() {
  SetText(props::kNameText, name);
  SetText(props::kKindText, kind);
  if (location != nullptr) {
    SetText(props::kLocationText, location);
  } else {
    MakeVisible(props::kLocationText, FALSE);
    MakeVisible(props::kLocationLabel, FALSE);
  }
}

void ShowProperties(const char* name, const char* kind, const char* location) {
  PropertiesDialogClass dialog;
  dialog.name = name;
  dialog.kind = kind;
  dialog.location = location;
  dialog.Process();
}

void ValueFindDialogClass::Initialize() { SetFocus(valuefind::kValueField); }

LOGICAL ValueFindDialogClass::Verify() {
  char text[11];
  // This limited copy serves only the comparison with NA; the size test reads the field again, so
  // its text must be exactly two characters long before missing is stored.
  GetText(valuefind::kValueField, text, 10, TRUE);
  // "NA" alone, in any case, is the missing value.
  if (strcasecmp(text, "NA") == 0 && GetText(valuefind::kValueField).size() == 2) {
    *value = missing;
    return TRUE;
  }
  // The number has no lower or upper bound, and any result but a valid field gives FALSE.
  return FieldValue(valuefind::kValueField, value, kNoValueBound, kNoValueBound, TRUE) == kFieldValid ? TRUE : FALSE;
}

LOGICAL AskValueToFind(double* value) {
  ValueFindDialogClass dialog;
  dialog.value = value;
  return dialog.Process();
}

}  // namespace zota
