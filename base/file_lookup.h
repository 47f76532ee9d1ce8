// What a file panel and the file layer learn from a file's name: its type by extension, the
// type the last file panel's pop-up chose, and names gathered from folders.
#pragma once

#include <cstdint>
#include <string>

#include "base/elist.h"
#include "base/filetype.h"

namespace zota {

// The type of the pop-up row chosen in the last file panel; read by its caller once the
// panel has returned.
int16_t& FileDialogType();

// The type of a file by the text after its path's last ".", compared without regard to case
// with each panel row's default extension in the table's order; 1 (any) when there is no
// "." or no row has it.
FILEFTYPE FileQueryType(const char* path);

// Full paths of files gathered from folders, in the order the system lists them; which names
// are taken is the subclass's choice (every name by default).
class FileList : public EList {
 public:
  FileList() : EList(0) {}
  ~FileList() override;

  virtual LOGICAL MatchesPattern(const char* name) { return TRUE; }
  // Adds each regular file of the folder whose name MatchesPattern takes; with subfolders,
  // each subfolder (but "." and "..") is searched the same way when it is met. A folder that
  // cannot be opened adds nothing.
  void GetMatchedFileNames(const char* folder, LOGICAL subfolders);
  const char* Name(long index) const;  // the full path of item index

 private:
  std::string text_;  // the paths, each ended by a NUL; items hold their offsets
};

}  // namespace zota
