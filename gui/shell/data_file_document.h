// The desktop program's window onto a native data file: the shared data-file window, which
// also makes the file the one the interpreter's unit DATA reads.
#pragma once

#include "base/types.h"
#include "gui/data_windows/native_data_document.h"

namespace zota {

class ZOTADataFileDocument : public ZOTADataDocument {
 public:
  ZOTADataFileDocument() = default;
  ~ZOTADataFileDocument() override = default;

  // Binds the unit DATA to the file just opened; the unit is the interpreter's, so the
  // binding is made on its thread between two instructions.
  void OnOpen() override;
  void OnClose() override {}
  LOGICAL ShowWaiting() override { return FALSE; }

  // A window on the file at path: 1 when it opened (in front when show is set), 0 when not
  // (the window said why and is gone).
  static long OpenFile(const char* path, LOGICAL show);
  // A window on a new, empty, untitled data file, in front.
  static void CreateNew();
};

}  // namespace zota
