// The records that carry one series between a reader or writer and the program: what a
// reader delivers (VARIABLEINFO), a series' name and comments (DATAVARIABLE), and what a
// writer is handed (COPYINFO).
#pragma once

#include <cstdint>
#include <vector>

#include "base/dateinfo.h"
#include "base/elist.h"
#include "base/types.h"

namespace zota {

constexpr int kSeriesNameLength = 16;
constexpr int kCommentLength = 80;
constexpr int kMaxComments = 2;

// One series as a reader delivers it to its target.
struct VARIABLEINFO {
  double value = 0;        // the value being delivered
  int64_t count = 0;       // values delivered so far in this series
  int16_t flag = 0;        // cleared at the start of a series; the target's own use
  char label[kSeriesNameLength + 1] = {};  // the series label as found in the source
  std::vector<double> values;  // delivered values, for targets that collect them
  int16_t skip = FALSE;    // the target refused the series
  void* target = nullptr;  // the target's series object
  double* data = nullptr;  // the target's storage
  char name[kSeriesNameLength + 1] = {};  // the name the target stores it under

  void Clear() {
    value = 0;
    count = 0;
    flag = 0;
    values.clear();
    skip = FALSE;
  }
};

// A series' name and up to two comment lines.
struct DATAVARIABLE {
  char name[kSeriesNameLength + 1] = {};
  int16_t commentCount = 0;
  char comments[kMaxComments][kCommentLength + 1] = {};
};

// One series as a source hands it to a writer.
struct COPYINFO {
  double value = 0;        // the value last acquired
  DATEINFO dates;          // the series' calendar
  int64_t firstEntry = 1;  // the series' stored entries
  int64_t lastEntry = 0;
  int16_t hasData = FALSE;
  ELISTINFO position;      // the source's own position (a directory entry, a list item)
  char name[kSeriesNameLength + 1] = {};
  const double* data = nullptr;  // entry k at data[k - firstEntry]
  int64_t outputStart = 1;       // the entries to write
  int64_t outputEnd = 0;
  int64_t trimmedFirst = 1;      // the same without leading and trailing missing values
  int64_t trimmedLast = 0;
};

// Copies a text into a fixed field, cutting it and always terminating it.
void CopyField(char* field, size_t size, const char* text);

// The records a writer is handed for a stored series of count values (entries 1..count) with
// its dates, name and comments: the data window's and DEDIT's sources describe theirs so.
// The trimmed span leaves out missing values at both ends; variable may be null.
template <typename Stored>
void DescribeStoredSeries(const Stored& e, const double* values, COPYINFO* info, DATAVARIABLE* variable) {
  *info = COPYINFO();
  info->dates = e.dates;
  info->firstEntry = 1;
  info->lastEntry = e.count;
  info->hasData = e.count > 0 ? TRUE : FALSE;
  CopyField(info->name, sizeof info->name, e.name);
  info->data = values;
  info->outputStart = 1;
  info->outputEnd = e.count;
  int64_t first = 1, last = e.count;
  while (first <= last && IsMissing(values[first - 1])) ++first;
  while (last >= first && IsMissing(values[last - 1])) --last;
  info->trimmedFirst = first;
  info->trimmedLast = last;
  if (variable == nullptr) return;
  *variable = DATAVARIABLE();
  CopyField(variable->name, sizeof variable->name, e.name);
  variable->commentCount = e.commentCount;
  for (int k = 0; k < e.commentCount && k < kMaxComments; ++k)
    CopyField(variable->comments[k], sizeof variable->comments[k], e.comments[k]);
}

}  // namespace zota
