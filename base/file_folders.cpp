// The run mode and the file folders until the interpreter installs its own.
#include "base/file_folders.h"

namespace zota {

int16_t interactive = 0;

namespace {
constinit FileFolders ownFolders;
FileFolders& OwnFolders() { return ownFolders; }
using FoldersAccessor = FileFolders& (*)();
constinit FoldersAccessor currentFolders = OwnFolders;
}  // namespace

FileFolders& Folders() { return currentFolders(); }

void InstallFileFolders(FileFolders& (*current)()) {
  currentFolders = current != nullptr ? current : OwnFolders;
}

}  // namespace zota
