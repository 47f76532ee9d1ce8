// The properties box and the value-find box.
#include "gui/dialogs/small_dialogs.h"

#include <strings.h>

#include <string>

#include "base/types.h"

namespace zota {

void PropertiesDialogClass::Initialize() {
  SetText(3, name);
  SetText(5, kind);
  if (location != nullptr) {
    SetText(7, location);
  } else {
    MakeVisible(7, FALSE);
    MakeVisible(6, FALSE);
  }
}

void ShowProperties(const char* name, const char* kind, const char* location) {
  PropertiesDialogClass dialog;
  dialog.name = name;
  dialog.kind = kind;
  dialog.location = location;
  dialog.Process();
}

void ValueFindDialogClass::Initialize() { SetFocus(4); }

LOGICAL ValueFindDialogClass::Verify() {
  char text[11];
  GetText(4, text, 10, TRUE);
  // "NA" alone, in any case, is the missing value.
  if (strcasecmp(text, "NA") == 0 && GetText(4).size() == 2) {
    *value = missing;
    return TRUE;
  }
  return FieldValue(4, value, kNoValueBound, kNoValueBound, TRUE) == kFieldValid ? TRUE : FALSE;
}

LOGICAL AskValueToFind(double* value) {
  ValueFindDialogClass dialog;
  dialog.value = value;
  return dialog.Process();
}

}  // namespace zota
