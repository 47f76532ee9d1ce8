// Two ready-made dialogs several windows share: the properties box (what a window holds: its
// name, its kind and where it is stored) and the value-find box (a number to search for, or
// "NA" for the missing value).
#pragma once

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"

namespace zota {

// "PropertiesDialog": the name, the kind and the location; without a location neither it nor
// its label shows.
class PropertiesDialogClass : public EDialog {
 public:
  PropertiesDialogClass() : EDialog("PropertiesDialog", item::PropertiesDialog::kCount) {}
  const char* name = nullptr;
  const char* kind = nullptr;
  const char* location = nullptr;
  void Initialize() override;
};

// "ValueFindDialog": the number typed goes to *value; "NA" in any case gives missing.
class ValueFindDialogClass : public EDialog {
 public:
  ValueFindDialogClass() : EDialog("ValueFindDialog", item::ValueFindDialog::kCount) {}
  double* value = nullptr;
  void Initialize() override;
  LOGICAL Verify() override;
};

// The properties box for a window; location may be null.
void ShowProperties(const char* name, const char* kind, const char* location);
// Asks for a value to find; TRUE when value holds it.
LOGICAL AskValueToFind(double* value);

}  // namespace zota
