// The two lists of recent items, files and folders, newest first and at most nine each, as
// the File menu shows them and the preferences keep them. Paths are kept whole and compared
// exactly: two names that differ in case are two files here.
#pragma once

#include <string>
#include <vector>

#include "base/filetype.h"
#include "base/types.h"

namespace zota {

constexpr int kRecentItems = 9;

struct RECENTFILE {
  std::string path;
  FILEFTYPE type;
};

class RecentLists {
 public:
  virtual ~RecentLists() = default;

  const std::vector<RECENTFILE>& Files() const { return files_; }
  const std::vector<std::string>& Directories() const { return directories_; }

  // Puts the file first: an entry with the same path moves up (taking the new type);
  // otherwise the ninth entry, if any, is dropped. Then FilesChanged.
  long MRURegister(const char* path, FILEFTYPE type);
  // A trailing "/" is dropped. With a negative index the folder is registered like a file
  // (then DirectoriesChanged); otherwise it is stored at the index, the list growing to hold
  // it (loading the preferences, which rebuild the menu afterwards).
  void MRUInsertDirectory(const char* path, short index);
  // Stores a file at the index, the list growing to hold it (loading the preferences).
  void MRUInsertFile(const char* path, FILEFTYPE type, short index);
  // The folder at the index (empty past the list), registered again so it moves first.
  std::string MRUDirectorySelect(short index);

  // The menus showing the lists; nothing without a user interface.
  virtual void FilesChanged() {}
  virtual void DirectoriesChanged() {}

 private:
  std::vector<RECENTFILE> files_;
  std::vector<std::string> directories_;
};

}  // namespace zota
