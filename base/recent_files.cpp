// The recent-item lists.
#include "base/recent_files.h"

#include <algorithm>

namespace zota {

namespace {

// Moves the entry at found (or a new one, dropping the last of a full list) to the front.
template <typename Entry, typename Same>
void PutFirst(std::vector<Entry>& list, Entry entry, Same same) {
  auto found = std::find_if(list.begin(), list.end(), same);
  if (found != list.end()) {
    *found = std::move(entry);
    // Moves one entry to the front and keeps the order of the rest: A B C D with C found becomes C
    // A B D.
    std::rotate(list.begin(), found, found + 1);
    return;
  }
  if (list.size() >= size_t(kRecentItems)) list.pop_back();
  list.insert(list.begin(), std::move(entry));
}

// Makes "/data/" and "/data" the same entry; only one slash is removed.
std::string WithoutTrailingSlash(const char* path) {
  std::string folder = path != nullptr ? path : "";
  // The root keeps its only "/": without it the path would name nothing.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

long RecentLists::MRURegister(const char* path, FILEFTYPE type) {
  const std::string name = path != nullptr ? path : "";
  // Matches by path alone, so registering a known file with another type replaces its type.
  PutFirst(files_, RECENTFILE{name, type}, [&](const RECENTFILE& e) { return e.path == name; });
  FilesChanged();
  return 0;
}

void RecentLists::MRUInsertDirectory(const char* path, short index) {
  std::string folder = WithoutTrailingSlash(path);
  if (index < 0) {
    // The comparison needs its own copy, because folder is moved from in the same call.
    const std::string key = folder;
    PutFirst(directories_, std::move(folder), [&](const std::string& e) { return e == key; });
    DirectoriesChanged();
    return;
  }
  // Positions skipped over become empty entries: index 2 in an empty list makes three.
  if (directories_.size() <= size_t(index)) directories_.resize(size_t(index) + 1);
  directories_[size_t(index)] = std::move(folder);
}

void RecentLists::MRUInsertFile(const char* path, FILEFTYPE type, short index) {
  // Unlike for folders, a negative index does not register the file; it is ignored.
  if (index < 0) return;
  if (files_.size() <= size_t(index)) files_.resize(size_t(index) + 1);
  files_[size_t(index)] = RECENTFILE{path != nullptr ? path : "", type};
}

std::string RecentLists::MRUDirectorySelect(short index) {
  if (index < 0 || size_t(index) >= directories_.size()) return "";
  // Must be a copy: the next call reorders the list, and a reference could then show another
  // folder.
  const std::string folder = directories_[size_t(index)];
  MRUInsertDirectory(folder.c_str(), -1);
  return folder;
}

}  // namespace zota
