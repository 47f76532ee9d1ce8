// The forms' registry that the build makes from gui/dialogs/layouts/*.ui: a new form is found
// by its name with no row to add by hand.
#pragma once

class QDialog;

namespace zota {

struct DialogLayoutRow {
  const char* name;
  void (*build)(QDialog*);
};

extern const DialogLayoutRow kDialogLayouts[];
extern const long kDialogLayoutCount;

}  // namespace zota
