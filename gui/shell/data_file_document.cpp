// The desktop program's data-file windows.
#include "gui/shell/data_file_document.h"

#include <string>

#include "base/types.h"
#include "base/unit.h"
#include "base/unit_manager.h"
#include "gui/shell/shell_application.h"

namespace zota {

void ZOTADataFileDocument::OnOpen() {
  ZOTADataDocument::OnOpen();
  // A new window has no file on disk yet: DATA keeps what it was bound to.
  if (untitled || fileName.empty()) return;
  if (auto* app = dynamic_cast<ShellApplication*>(theGui); app != nullptr && app->session.Thread() != nullptr) {
    app->session.BindUnit("DATA", fileName, kAccessBinary);
  } else if (TheUnits().Manager != nullptr) {
    // No interpreter thread: the units are this thread's.
    try {
      UNIT::FileSet("DATA", fileName.c_str(), kAccessBinary);
    } catch (int) {
      // A path too long for a unit, or DATA made a device: the unit stays as it was, the
      // window is still usable.
    }
  }
}

long ZOTADataFileDocument::OpenFile(const char* path, LOGICAL show) {
  if (path == nullptr || path[0] == '\0') return 0;
  auto* doc = new ZOTADataFileDocument;
  if (!doc->DoDirectOpen(path)) {
    delete doc;
    return 0;
  }
  if (show) doc->Select();
  return 1;
}

void ZOTADataFileDocument::CreateNew() {
  auto* doc = new ZOTADataFileDocument;
  if (!doc->DoNew()) {
    delete doc;
    return;
  }
  doc->Select();
}

}  // namespace zota
