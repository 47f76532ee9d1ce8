// The series directory a series-list data window shows: one entry per series with what the
// list displays, where the series lives in its file and what changed since the last save.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "datafiles/data_records.h"

namespace zota {

struct DATALISTELEMENT {
  // Change marks since the last save.
  enum TAGS : uint16_t {
    kHeaderChanged = 1,  // name, comments or dates
    kValuesChanged = 2,
    kNew = 4,
    kDeleted = 8,
  };
  char name[kSeriesNameLength + 1] = {};
  int16_t commentCount = 0;
  char comments[kMaxComments][kCommentLength + 1] = {};
  DATEINFO dates;
  int64_t count = 0;
  uint32_t position = 0;       // its directory record in the file; 0 not yet in the file
  bool inMemory = false;       // values holds the series; otherwise they are only in the file
  std::vector<double> values;  // entries 1..count at 0..count-1
  uint16_t tags = 0;

  // A mark on an entry that had none, or that was deleted, replaces the old ones; otherwise
  // it is added to them.
  void Mark(uint16_t tag) {
    tags = (tags == 0 || (tags & kDeleted) != 0) ? tag : uint16_t(tags | tag);
  }
  bool Deleted() const { return (tags & kDeleted) != 0; }
  void Delete() { tags = kDeleted; }
  void SetName(const char* text);
  void SetComment(int line, const char* text);
};

class DataDirectory {
 public:
  std::vector<DATALISTELEMENT> entries;

  void Clear() { entries.clear(); }
  long Count() const { return long(entries.size()); }
  DATALISTELEMENT& Add(DATALISTELEMENT entry) {
    entries.push_back(std::move(entry));
    return entries.back();
  }
  // The first entry named name, without regard to case, deleted ones included; -1 when none.
  long Find(const char* name) const;
  // Replaces the series of the same name (marked header and values changed, keeping its
  // place in the file; a deleted one comes back), or adds the entry marked new. The index
  // it went to.
  long AddOrReplace(DATALISTELEMENT entry);
};

}  // namespace zota
