// Definitions of the file-folder globals.
#include "base/file_folders.h"

namespace zota {

int16_t interactive = 0;
char DefaultPath[kPathMax] = "";
char SpecialPath[kPathMax] = "";
EMemoryHandle* SearchPaths = nullptr;
char ShippedSearchPath[kPathMax] = "";

}  // namespace zota
