// The dropped-series reader.
#include "datafiles/data_drop.h"

#include <cstring>

namespace zota {

// Serves dropped elements through the same calls as a series file. NextSeries notes the element's
// address in current_, and the header and value methods read through it, so it must be called
// first and the element must stay in place until its values are taken.
LOGICAL DataDrop::NextSeries(DATAVARIABLE* variable) {
  if (next_ >= elements.size()) return FALSE;
  return NextSeries(variable, elements[next_++]);
}

// Called directly, this leaves next_ alone, so the walk through elements is not advanced.
LOGICAL DataDrop::NextSeries(DATAVARIABLE* variable, const DROPELEMENT& element) {
  current_ = &element;
  *variable = DATAVARIABLE();
  CopyField(variable->name, sizeof variable->name, element.name.c_str());
  variable->commentCount = int16_t(std::min<size_t>(element.comments.size(), kMaxComments));
  for (int k = 0; k < variable->commentCount; ++k)
    CopyField(variable->comments[k], kCommentLength + 1, element.comments[size_t(k)].c_str());
  return TRUE;
}

LOGICAL DataDrop::SeriesHeader(DATAVARIABLE* variable) {
  sourceDates = current_->dates;
  hasCalendar = TRUE;
  seriesCount = long(current_->values.size());
  return TRUE;
}

// Rewinds NextColumn to the first value, even when no buffer is given.
void DataDrop::SeriesLoadData(DATAVARIABLE* variable, double* buffer, long count) {
  value_ = 0;
  if (buffer != nullptr)
    std::memcpy(buffer, current_->values.data(),
                sizeof(double) * std::min(size_t(count), current_->values.size()));
}

LOGICAL DataDrop::NextColumn() {
  if (value_ >= current_->values.size()) return FALSE;
  numberValue = current_->values[value_++];
  return TRUE;
}

}  // namespace zota
