/*
 * Converts between the workspace's series, which start at any entry, and the plain arrays that
 * graphs, file writers and file readers use. Going out, WorkspacePuller hands over one series at
 * its own length, while WorkspaceSource stretches all of them over one common span. Coming in,
 * names pass CheckedSeriesName and dropped values are shifted and padded so that the first element
 * is workspace entry 1.
 */
#include "gui/shell/lists/series_list_transfer.h"

#include <algorithm>
#include <cstdio>

#include "base/series_name_check.h"
#include "base/types.h"
#include "datafiles/compaction.h"
#include "datafiles/data_records.h"
#include "gui/framework/gui_interface.h"

namespace zota {

std::vector<double> ListedValues(const WorkspaceSeries& s) {
  std::vector<double> v;
  // A series without values gives an empty vector. One stored at entries 5 to 8 gives four values,
  // with entry 5 at element 0.
  if (s.dataFirst == kNoEntry) return v;
  v.reserve(size_t(s.Observations()));
  for (int64_t t = s.dataFirst; t <= s.dataLast; ++t) v.push_back(s.At(t));
  return v;
}

bool CalendarIsSet(const DATEINFO& calendar) {
  return calendar.dateClass >= kCalendarPerYear && (calendar.dateClass != kCalendarMapped || calendar.HasMap());
}

LOGICAL WorkspacePuller(long index, char* name, double** data, long* entryCount, RANGEINFO& range,
                        DATEINFO& dates, long context) {
  // The context is the address of a PullContext, which must outlive the pulling.
  auto* pull = reinterpret_cast<PullContext*>(context);
  *entryCount = 0;
  if (index < 0 || size_t(index) >= pull->series.size()) return FALSE;
  const WorkspaceSeries& s = *pull->series[size_t(index)];
  std::snprintf(name, 48, "%s", s.name.c_str());
  const std::vector<double> values = ListedValues(s);
  // Element 0 is filler so that entries count from 1: the values 3 and 7 become {missing, 3, 7}
  // with range 1 to 2. The next pull refills this buffer, so the pointer handed out serves only
  // until then.
  pull->buffer.assign(1, missing);
  pull->buffer.insert(pull->buffer.end(), values.begin(), values.end());
  *data = pull->buffer.data();
  *entryCount = long(values.size());
  range.start = 1;
  range.end = int64_t(values.size());
  dates = ListEntry(s).dates;
  return TRUE;
}

WorkspaceSource::WorkspaceSource(std::vector<const WorkspaceSeries*> series) : series_(std::move(series)) {
  // Series at entries 5 to 20 and 12 to 40 give the common span 5 to 40; those without values do
  // not widen it.
  for (const WorkspaceSeries* s : series_) {
    if (s->dataFirst == kNoEntry) continue;
    first_ = first_ == kNoEntry ? s->dataFirst : std::min(first_, s->dataFirst);
    last_ = last_ == kNoEntry ? s->dataLast : std::max(last_, s->dataLast);
  }
}

long WorkspaceSource::CopyCount() {
  next_ = 0;
  return long(series_.size());
}

LOGICAL WorkspaceSource::NextSeries(COPYINFO* info, DATAVARIABLE* variable) {
  if (next_ >= series_.size()) return FALSE;
  const WorkspaceSeries& s = *series_[next_++];
  current_ = DATALISTELEMENT();
  current_.SetName(s.name.c_str());
  current_.dates = s.calendar;
  values_.clear();
  if (first_ != kNoEntry) {
    // Each series is dated from first_, not from its own first value, so entry 1 means the same
    // date in all of them.
    DATEINFO::DateBaseSetRelative(int32_t(first_), &s.calendar, &current_.dates);
    for (int64_t t = first_; t <= last_; ++t) values_.push_back(s.At(t));
  }
  current_.count = int64_t(values_.size());
  DescribeStoredSeries(current_, values_.data(), info, variable);
  return TRUE;
}

double WorkspaceSource::DatumAcquire(long entry, COPYINFO* info) {
  // Reads the series NextSeries last returned; an entry below 1 or past the end gives missing.
  const double x = entry >= 1 && size_t(entry) <= values_.size() ? values_[size_t(entry - 1)] : missing;
  info->value = x;
  return x;
}

std::string CheckedSeriesName(const char* text) {
  char name[kSeriesNameLength + 1] = {};
  char raw[kSeriesNameLength + 1] = {};
  std::snprintf(raw, sizeof raw, "%s", text != nullptr ? text : "");
  // Names come from files and other windows: only a series name may enter the workspace.
  if (ZOTAVNAME::Check(raw, name) != 0) return {};
  return name;
}

void AlertRefusedNames(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    char text[80];
    std::snprintf(text, sizeof text, "%s is not a valid name", name.empty() ? "\"\"" : name.c_str());
    ShowAlert(text);
  }
}

LOGICAL WorkspaceTarget::SeriesCheck(VARIABLEINFO* info, const char* name) {
  const std::string checked = CheckedSeriesName(name);
  if (checked.empty()) {
    refused.push_back(name != nullptr ? name : "");
    if (info != nullptr) info->skip = TRUE;
    return FALSE;
  }
  return DataWindowTarget::SeriesCheck(info, checked.c_str());
}

std::vector<IncomingSeries> WorkspaceTarget::Incoming() const {
  std::vector<IncomingSeries> out;
  for (const DATALISTELEMENT& e : series) out.push_back({e.name, e.values});
  return out;
}

IncomingSeries OnWorkspaceCalendar(const DATALISTELEMENT& series, const DATEINFO& workspace) {
  IncomingSeries out{series.name, {}};
  const int64_t count = std::min<int64_t>(series.count, int64_t(series.values.size()));
  if (count <= 0) return out;
  MappedSeries mapped;
  MapSeries(series.values.data(), count, series.dates, workspace, kCompactAverage, 0, 1, mapped);
  // With mapped.first 3 and two values, two missing entries are put in before the first value,
  // giving four elements. With mapped.first -1, entries -1 and 0 are skipped and storing begins at
  // entry 1.
  for (size_t k = 0; k < mapped.values.size(); ++k) {
    const int64_t entry = mapped.first + int64_t(k);
    if (entry < 1) continue;
    if (out.values.size() < size_t(entry - 1)) out.values.resize(size_t(entry - 1), missing);
    out.values.push_back(mapped.values[k]);
  }
  return out;
}

}  // namespace zota
