// The recent files and folders as the File menu's two submenus: item i of each carries
// command 25001 + i or 26001 + i and the entry's full path as its title.
#pragma once

#include <string>

#include "base/recent_files.h"

namespace zota {

class EMRUManager : public RecentLists {
 public:
  // Rebuild the submenus (nothing before the menus exist).
  void FilesChanged() override { MRUMenuAdjust(); }
  void DirectoriesChanged() override { MRUDirMenuAdjust(); }
  void MRUMenuAdjust();
  void MRUDirMenuAdjust();

  // Command 10001: the folder chooser on DefaultPath; a chosen folder becomes DefaultPath
  // and the newest recent folder.
  long GetDirectory();
  // A folder as if chosen: DefaultPath and the newest recent folder (false when too long).
  bool UseDirectory(const std::string& folder);
  // Commands 26001 and up: the folder becomes DefaultPath and moves first.
  void SelectDirectory(short index);
};

}  // namespace zota
