/*
 * Fits series names and comments into fixed-size buffers and merges incoming series into the
 * directory by name, so that a known series keeps its index.
 */
#include "gui/data_windows/data_directory.h"

#include <strings.h>

#include <cstring>

namespace zota {

void DATALISTELEMENT::SetName(const char* text) {
  // strncpy writes no terminator when the text fills the buffer, hence the explicit one.
  std::strncpy(name, text != nullptr ? text : "", kSeriesNameLength);
  name[kSeriesNameLength] = '\0';
}

void DATALISTELEMENT::SetComment(int line, const char* text) {
  if (line < 0 || line >= kMaxComments) return;
  std::strncpy(comments[line], text != nullptr ? text : "", kCommentLength);
  comments[line][kCommentLength] = '\0';
}

long DataDirectory::Find(const char* name) const {
  for (size_t i = 0; i < entries.size(); ++i)
    if (strcasecmp(entries[i].name, name) == 0) return long(i);
  return -1;
}

long DataDirectory::AddOrReplace(DATALISTELEMENT entry) {
  const long at = Find(entry.name);
  if (at < 0) {
    entry.position = 0;
    entry.tags = 0;
    entry.Mark(DATALISTELEMENT::kNew);
    Add(std::move(entry));
    return Count() - 1;
  }
  DATALISTELEMENT& old = entries[size_t(at)];
  // Position and tags are carried over before Mark, which combines with them: kNew (4) becomes 7,
  // kDeleted (8) becomes 3.
  entry.position = old.position;
  entry.tags = old.tags;
  entry.Mark(DATALISTELEMENT::kHeaderChanged | DATALISTELEMENT::kValuesChanged);
  old = std::move(entry);
  return at;
}

}  // namespace zota
