// A file's type by its extension and the file lists gathered from folders.
#include "base/file_lookup.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstring>

namespace zota {


FILEFTYPE FileQueryType(const char* path) {
  const char* dot = path != nullptr ? std::strrchr(path, '.') : nullptr;
  if (dot == nullptr) return kFileTypeAny;
  for (const FILEPANELROW& row : kFilePanelTypes) {
    if (row.defaultExtension != nullptr && strcasecmp(row.defaultExtension, dot + 1) == 0) {
      return row.type;
    }
  }
  return kFileTypeAny;
}

FileList::~FileList() = default;

void FileList::GetMatchedFileNames(const char* folder, LOGICAL subfolders) {
  DIR* dir = opendir(folder);
  if (dir == nullptr) return;
  std::string base = folder;
  if (!base.empty() && base.back() != '/') base += '/';
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    const std::string path = base + name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) continue;
    // A link to a file counts as the file; a linked folder is not entered, so a link that
    // points back up cannot make the walk endless.
    if (S_ISLNK(info.st_mode) && (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))) continue;
    if (S_ISDIR(info.st_mode)) {
      if (subfolders) GetMatchedFileNames(path.c_str(), TRUE);
    } else if (S_ISREG(info.st_mode) && MatchesPattern(name)) {
      const int64_t offset = int64_t(text_.size());
      text_ += path;
      text_ += '\0';
      AddOne(ELISTINFO(offset), TRUE);
    }
  }
  closedir(dir);
}

const char* FileList::Name(long index) const { return text_.c_str() + items[index].info.value; }

}  // namespace zota
