// What a series-list window shows of its directory: the filter and sort of the Contents
// dialog, each row's line, type-ahead over a name-sorted list, the value search, and the
// two copies the list gives (names only, and the rows as tab-separated text).
#pragma once

#include <string>
#include <vector>

#include "gui/data_windows/data_directory.h"

namespace zota {

// The list settings the Contents dialog edits.
struct DATAINDEXINFO {
  enum SortKey : int32_t { kSortNone = 0, kSortName = 1, kSortFrequency = 2, kSortComments = 3 };
  std::string commentText;          // words the first comment line must contain, as typed
  std::string namePattern = "*";    // * any run, ? any character, # any digit
  bool nameRestriction = false;
  bool commentRestriction = false;
  bool frequencyRestriction = false;
  uint16_t classWanted = 0;
  int32_t periodsWanted = 0;
  bool startRestriction = false;
  int16_t startYearLimit = 0;
  bool endRestriction = false;
  int16_t endYearLimit = 0;
  int32_t sortKey = kSortNone;

  bool Filtering() const {
    return nameRestriction || commentRestriction || frequencyRestriction || startRestriction ||
           endRestriction;
  }
};

// The comment text split into words: blanks separate them; a word opened by a double or
// single quote runs to the next quote of that kind, inner blanks kept.
std::vector<std::string> CommentWords(const std::string& text);
// Whether the entry passes every restriction switched on.
bool DataDocFilter(const DATAINDEXINFO& settings, const std::vector<std::string>& words,
                   const DATALISTELEMENT& entry);
// The rows to show (directory indexes): live entries that pass the filter, in directory
// order, then sorted by the sort key.
std::vector<long> DirectoryUpdate(const DataDirectory& directory, const DATAINDEXINFO& settings);

// The five fields of a row: name, observations, frequency, dates (or "No Data"), first comment.
std::vector<std::string> RowFields(const DATALISTELEMENT& entry);
std::string RowText(const DATALISTELEMENT& entry);  // the fields joined by tabs
inline const char* ListHeader() { return "Name\tObs\tF\tDates\tComments"; }

// The type-ahead buffer of a name-sorted list: at most 30 upper-cased characters.
class TypeAhead {
 public:
  static constexpr size_t kMaxTyped = 30;
  // 0 the key was taken (search again), 2 not a type-ahead key; only while sorted by name.
  int Keystroke(int key, bool sortedByName);
  void Clear() { typed_.clear(); }
  const std::string& Typed() const { return typed_; }
  // The first row whose name is not below the typed text over its length; the last row
  // when every name is below; 0 for an empty list.
  long Search(const DataDirectory& directory, const std::vector<long>& rows) const;

 private:
  std::string typed_;
};

// The first shown row holding the value (NA: a missing value), with the 0-based entry of the
// match; -1 when none. Numbers match within |v| x precision.
long FindValue(const std::vector<std::vector<double>>& values, double wanted, double precision,
               long* entry);

// The names of the rows, one a line, in list order.
std::string CopyNames(const DataDirectory& directory, const std::vector<long>& rows);
// The header and the rows' lines, tab-separated.
std::string CopyRows(const DataDirectory& directory, const std::vector<long>& rows);

}  // namespace zota
