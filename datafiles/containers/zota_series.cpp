// The native file's series reader and writer over the core.
#include "datafiles/containers/zota_series.h"

#include <cstring>

#include "base/messages.h"

namespace zota {

void DataZOTA::Initialize() {
  if (unit == nullptr) error(1804, "");
  if (!core_.FromExistingUnit(unit)) error(1827);
  directory_ = core_.Directory();
  nextSeries_ = 0;
}

LOGICAL DataZOTA::NextSeries(DATAVARIABLE* variable) {
  if (nextSeries_ >= directory_.size()) return FALSE;
  core_.DirectSwitch(directory_[nextSeries_++]);
  *variable = DATAVARIABLE();
  CopyField(variable->name, sizeof variable->name, core_.direct.name);
  return TRUE;
}

LOGICAL DataZOTA::SeriesHeader(DATAVARIABLE* variable) {
  sourceDates = core_.direct.dates;
  hasCalendar = TRUE;
  seriesCount = long(core_.direct.count);
  variable->commentCount = core_.direct.commentCount;
  for (int k = 0; k < kMaxComments; ++k)
    CopyField(variable->comments[k], kCommentLength + 1, core_.direct.comments[k]);
  return TRUE;
}

void DataZOTA::SeriesLoadData(DATAVARIABLE* variable, double* buffer, long count) {
  core_.ReadValues(values_);
  nextValue_ = 0;
  if (buffer != nullptr)
    std::memcpy(buffer, values_.data(), sizeof(double) * std::min(size_t(count), values_.size()));
}

LOGICAL DataZOTA::NextColumn() {
  if (nextValue_ >= values_.size()) return FALSE;
  numberValue = values_[nextValue_++];
  return TRUE;
}

void CopyZOTA::WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) {
  if (unit == nullptr) error(1804, "");
  ZOTACore core;
  core.InitNewFile(unit, FALSE);
  std::vector<double> values;
  for (const CopiedSeries& s : series) {
    core.DirectSetPosition(0);
    ZOTAFILE::Direct& d = core.direct;
    CopyField(d.name, sizeof d.name, s.variable.name[0] ? s.variable.name : s.info.name);
    d.dates = StoredCalendar(s, values);
    d.commentCount = std::min<int16_t>(s.variable.commentCount, kMaxComments);
    for (int k = 0; k < d.commentCount; ++k)
      CopyField(d.comments[k], kCommentLength + 1, s.variable.comments[k]);
    core.DataSave(int64_t(values.size()), values.data());
  }
  core.BaseSave();
}

}  // namespace zota
