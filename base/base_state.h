// The state of the interpreter thread that base's own code reads: the file folders, the
// standard units, the workspace calendar, the run mode and the output switches. The
// interpreter holds the one record with the rest of its state and installs it at start-up;
// until then, and in the lower floors' own tests, base's own record serves.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/dateinfo.h"
#include "base/file_folders.h"
#include "base/filetype.h"
#include "base/fmt.h"
#include "base/unit_manager.h"

namespace zota {

struct BaseState {
  FileFolders folders;
  StandardUnits units;
  DATEINFO calendar;
  int16_t interactive = 0;
  // The interpreter thread sets and uses it; other threads read it for their output.
  std::atomic<UNIT*> currentUnit{nullptr};
  TextCopyFunction textCopy = nullptr;
  // The interface thread reads it to leave its progress bar alone.
  std::atomic<int16_t> progressSuppressed{0};
  int16_t fileDialogType = kFileTypeAny;
};
void InstallBaseState(BaseState& (*current)());

// The unit that fmtOutput writes to when the caller names none.
std::atomic<UNIT*>& CurrentUnit();

}  // namespace zota
