// The native file's series reader and writer over the core.
#include "datafiles/containers/zota_series.h"

#include <cstring>

#include "base/memory.h"
#include "base/messages.h"

namespace zota {

// Reads a native file one series at a time through a core that keeps only its base record, and
// writes a new file in a single call. Initialize fetches the list of directory records and
// NextSeries makes the next one current in the core. The header and value methods all work on that
// current record, so a NextSeries that returned TRUE must come before them. Values leave either as
// one block through ProcessOne, or through values_, which SeriesLoadData fills and NextColumn
// hands out singly.
void DataZOTA::Initialize() {
  if (unit == nullptr) error(msg::kNoUnitNamed, "");
  if (!core_.OpenForReading(unit)) error(msg::kNotNativeDataFile);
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
  // The smaller of the two sizes is copied: with room for 10 and 7 values read, 7 are written and
  // the rest of the buffer is left as it was.
  if (buffer != nullptr)
    std::memcpy(buffer, values_.data(), sizeof(double) * std::min(size_t(count), values_.size()));
}

void DataZOTA::ProcessOne(DATAVARIABLE* variable) {
  // The block is the series' storage once the target takes it, else it goes here.
  struct Block {
    void* p = nullptr;
    bool taken = false;
    // Runs too when ReadValuesInto or DeliverSeries throws, so the block is freed unless the
    // target has set taken.
    ~Block() {
      if (!taken) EMemoryManager::FreeLoose(p);
    }
  } block;
  const int64_t count = core_.direct.count;
  // An empty series still asks for 8 bytes, so a null pointer below can only mean refused memory.
  const uint64_t bytes = uint64_t(std::max<int64_t>(count, 1)) * sizeof(double);
  block.p = EMemoryManager::AllocLoose(bytes);
  if (block.p == nullptr) error(msg::kNoMemory, double(bytes));
  auto* values = static_cast<double*>(block.p);
  core_.ReadValuesInto(values);
  DeliverSeries(variable->name, values, count, variable, block.p, &block.taken);
}

LOGICAL DataZOTA::NextColumn() {
  if (nextValue_ >= values_.size()) return FALSE;
  numberValue = values_[nextValue_++];
  return TRUE;
}

void CopyZOTA::WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) {
  if (unit == nullptr) error(msg::kNoUnitNamed, "");
  std::vector<ZOTANewSeries> out(series.size());
  for (size_t i = 0; i < series.size(); ++i) {
    const CopiedSeries& s = series[i];
    ZOTANewSeries& n = out[i];
    ZOTAFILE::Direct& d = n.direct;
    CopyField(d.name, sizeof d.name, s.variable.name[0] ? s.variable.name : s.info.name);
    d.dates = StoredCalendar(s, &n.pad);
    // Capped because the loop below writes into a fixed array of kMaxComments lines.
    d.commentCount = std::min<int16_t>(s.variable.commentCount, kMaxComments);
    for (int k = 0; k < d.commentCount; ++k)
      CopyField(d.comments[k], kCommentLength + 1, s.variable.comments[k]);
    n.values = s.view != nullptr ? s.view : s.values.data();
    // Both ends are included: entries 3 to 10 give 8 values, and an end before the start gives 0.
    n.count = s.view != nullptr ? std::max<int64_t>(0, s.info.outputEnd - s.info.outputStart + 1)
                                : int64_t(s.values.size());
  }
  // The entries of out point at values held by series or its views, which must stay in place until
  // this returns.
  WriteNewFile(unit, out);
}

}  // namespace zota
