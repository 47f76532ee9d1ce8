// The FRED series reader (see fred_reader.h).
#include "online/fred_reader.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/filetype.h"
#include "base/messages.h"
#include "base/preferences.h"
#include "base/types.h"
#include "base/user_interface.h"
#include "datafiles/fred_key.h"
#include "datafiles/registry.h"
#include "online/fred_request.h"

namespace zota {

void DataFRED::Initialize() {
  seriesIndex = 0;
  // The calendar is the reader's own and carries over from series to series.
  sourceDates = DATEINFO();
  sourceDates.dateClass = kCalendarUndated;
  sourceDates.periods = 1;
  key_ = FREDKey();
  base_ = FREDBase();
  UseServiceRules(internet_);
}

LOGICAL DataFRED::NextSeries(DATAVARIABLE* variable) {
  const char* name = target != nullptr ? target->RequestLabel(seriesIndex + 1) : nullptr;
  if (name == nullptr) return FALSE;
  ++seriesIndex;
  requested_ = name;
  *variable = DATAVARIABLE();
  CopyField(variable->name, sizeof variable->name, name);
  return TRUE;
}

LOGICAL DataFRED::NotFound(const std::string& name) {
  warn(msg::kSeriesNotFound, name.c_str());
  return FALSE;
}

bool DataFRED::ReadDescription(const std::string& name, DATAVARIABLE* variable, Description& out) {
  if (!internet_.OpenPage(FREDAddress(internet_, base_, FREDRequest::kSeries, name, key_).c_str(), TRUE))
    return false;
  char line[kLineSize];
  bool found = false;
  while (!found && internet_.GetLine(line, sizeof line) != nullptr) found = FREDElementLine(line, "series");
  if (!found) return false;
  char title[kCommentLength + 1];
  FREDAttribute(line, "id", out.id, kIdLength);
  FREDAttribute(line, "title", title, kCommentLength);
  FREDAttribute(line, "observation_start", out.start, 15);
  FREDAttribute(line, "observation_end", out.end, 15);
  FREDAttribute(line, "frequency_short", out.frequency, 2);
  if (out.id[0] == 0) std::snprintf(out.id, sizeof out.id, "%s", name.c_str());
  CopyField(variable->name, sizeof variable->name, out.id);
  variable->commentCount = 1;
  CopyField(variable->comments[0], kCommentLength + 1, title);
  return true;
}

LOGICAL DataFRED::SeriesHeader(DATAVARIABLE* variable) {
  const std::string name = requested_.substr(0, kIdLength);
  if (key_.empty()) {
    // Nothing is sent without a key: the request would only earn the service's refusal.
    if (!keyReported_) warn(msg::kFREDKeyNotSet, PreferencesPath().c_str());
    keyReported_ = true;
    return NotFound(name);
  }
  Description description;
  if (!ReadDescription(name, variable, description)) return NotFound(name);
  const bool dated = FREDFrequency(description.frequency, sourceDates);
  if (!dated) {
    // An unknown code would otherwise take the previous series' calendar.
    warn(msg::kFREDFrequencyUnknown, name.c_str(), description.frequency);
    sourceDates.dateClass = kCalendarUndated;
    sourceDates.periods = 1;
  }
  long count = 0;
  if (dated) {
    YMDINFO first, last;
    if (!FREDDate(description.start, first) || !FREDDate(description.end, last)) return NotFound(name);
    sourceDates.FromYMD(first);
    count = std::max<long>(0, sourceDates.Cal3Function(last.year, last.period, last.day));
  }
  hasCalendar = dated ? TRUE : FALSE;
  if (!ReadObservations(description.id, count, dated)) return NotFound(name);
  seriesCount = long(values_.size());
  return TRUE;
}

bool DataFRED::ReadObservations(const char* id, long count, bool dated) {
  const std::string address = FREDAddress(internet_, base_, FREDRequest::kObservations, id, key_);
  if (!internet_.OpenPage(address.c_str(), FALSE)) {
    char text[1024];
    std::snprintf(text, sizeof text, "Can't Open Page %s\n%s", RedactedAddress(address).c_str(),
                  RedactedAddress(internet_.FailureText()).c_str());
    ShowAlert(text);
    return false;
  }
  values_.assign(size_t(count), missing);
  char line[kLineSize], value[30], date[16];
  while (internet_.GetLine(line, sizeof line) != nullptr) {
    if (!FREDElementLine(line, "observation")) continue;
    FREDAttribute(line, "value", value, 29);
    if (!dated) {
      // Undated: the observations in the order the reply gives them.
      values_.push_back(FREDValue(value));
      continue;
    }
    FREDAttribute(line, "date", date, 15);
    YMDINFO when;
    if (!FREDDate(date, when)) continue;
    const long entry = sourceDates.Cal3Function(when.year, when.period, when.day);
    if (entry >= 1 && entry <= count) values_[size_t(entry - 1)] = FREDValue(value);
  }
  internet_.page.clear();
  internet_.pageLength = 0;
  return true;
}

void DataFRED::SeriesLoadData(DATAVARIABLE*, double* buffer, long count) {
  next_ = 0;
  if (buffer != nullptr) {
    for (long i = 0; i < count; ++i) buffer[i] = size_t(i) < values_.size() ? values_[size_t(i)] : missing;
  }
}

LOGICAL DataFRED::NextColumn() {
  if (next_ >= values_.size()) return FALSE;
  numberValue = values_[next_++];
  return TRUE;
}

void InstallOnlineReaders() {
  RegisterReader(FILEFTYPE(kFileTypeFRED), []() -> std::unique_ptr<EBaseRead> { return std::make_unique<DataFRED>(); });
}

}  // namespace zota
