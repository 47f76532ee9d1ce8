// The state of the interpreter thread that base's own code reads: the file folders and the
// standard units. The interpreter holds the one record with the rest of its state and
// installs it at start-up; until then, and in the lower floors' own tests, base's own record
// serves.
#pragma once

#include "base/file_folders.h"
#include "base/unit_manager.h"

namespace zota {

struct BaseState {
  FileFolders folders;
  StandardUnits units;
};
void InstallBaseState(BaseState& (*current)());

}  // namespace zota
