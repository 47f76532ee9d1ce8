// The folders that file units resolve and search names in, and the run mode that decides
// whether a file that cannot be opened may be asked for again. The shell sets them at start.
#pragma once

#include <cstdint>

#include "base/memhandle.h"
#include "base/types.h"
#include "platform/files.h"

namespace zota {

constexpr size_t kSearchPathRecord = 256;  // one folder of SearchPaths

// FileOpen takes base's access codes as the platform layer's open bits.
static_assert(kAccessWrite == kOpenWrite && kAccessCreate == kOpenCreate &&
              kAccessBinary == kOpenBinary && kAccessAppend == kOpenAppend);

// 1 in an interactive run, 0 in a batch run. Set by the shell before the interpreter starts.
int16_t& Interactive();

// The folders of the interpreter thread, held with the rest of its state (base/base_state.h).
struct FileFolders {
  // Folder in which relative file names are resolved.
  char DefaultPath[kPathMax] = "";
  // The search folder being tried by the last search of a file device.
  char SpecialPath[kPathMax] = "";
  // Folders tried in turn for a file opened with the search bit: records of
  // kSearchPathRecord characters in locked storage; null when there are none.
  EMemoryHandle* SearchPaths = nullptr;
  // The folder of the procedures the program ships, tried after every folder of SearchPaths
  // (empty for none). The shell sets it; it is no preference, so it is never saved with them.
  char ShippedSearchPath[kPathMax] = "";
};
FileFolders& Folders();

}  // namespace zota
