// Opening files and building paths for the base library.
#pragma once

#include <cstddef>
#include <cstdio>

#include "base/types.h"
#include "base/filetype.h"
#include "base/ui_hooks.h"

namespace zota {

constexpr size_t kPathMax = 512;  // paths are refused, never cut, when longer

enum FBNPATH { kFBNLastComponent = 0, kFBNWholeName = 1 };

// Builds folder + name into out (kPathMax bytes). A URL name ("scheme://...") is copied as
// it is; mode 1 appends the whole name (an absolute one replaces the folder), mode 0 only
// its last component. FALSE, with out emptied, when the result would not fit.
LOGICAL FileBuildName(const char* name, const char* folder, char* out, FBNPATH mode);
// Opens with the mode the access bits ask for; "~" expands to the home folder. On failure
// (a path longer than kPathMax - 1 bytes included) the reason goes to FileErrorMsg and
// null is returned.
FILE* FileOpen(const char* path, ACCESSCODE access, FILEFTYPE type);

extern thread_local char FileErrorMsg[256];
extern thread_local char LastFileName[kPathMax];

}  // namespace zota
