// The named dialog layouts: Qt Designer forms under gui/dialogs/layouts/, compiled in and
// found by name. A new dialog adds its form to that folder; the registry is made from it.
#include "gui/dialogs/layouts.h"

#include <cstring>

#include "gui/dialogs/dialog.h"

namespace zota {

bool BuildDialogLayout(const char* name, QDialog* window) {
  if (name == nullptr) return false;
  for (long i = 0; i < kDialogLayoutCount; ++i) {
    if (std::strcmp(kDialogLayouts[i].name, name) == 0) {
      kDialogLayouts[i].build(window);
      return true;
    }
  }
  return false;
}

}  // namespace zota
