// The FRED series reader (see fred_reader.h).
#include "online/fred_reader.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// A request that did not bring a reply is an error naming its cause (the library's reason,
// the address with the key masked); so is a reply with an HTTP error status that is not the
// service's own error document. True when the reply is that document (an id the service
// does not know is answered so): the series is then only not found.
bool DataFRED::Fetch(const std::string& address) {
  internet_.keepErrorReplies = true;
  if (internet_.OpenPage(address.c_str(), TRUE)) return true;
  std::string problem;
  const bool serviceError =
      internet_.httpStatus >= 400 && internet_.httpStatus < 500 &&
      FREDReadReply(std::string_view(internet_.page.data(), size_t(internet_.pageLength)), "", [](const FREDAttributes&) {},
                    problem) == FREDReplyKind::kServiceError;
  internet_.page.clear();
  internet_.pageLength = 0;
  if (!serviceError) error(msg::kHttpRequestFailed, RedactedAddress(address).c_str(), RedactedAddress(internet_.FailureText()).c_str());
  return false;
}

// The reply read whole as XML; a reply that is not well-formed (cut short) is an error.
FREDReplyKind DataFRED::ReadReply(const std::string& address, const char* element,
                                  const std::function<void(const FREDAttributes&)>& each) {
  std::string problem;
  const FREDReplyKind kind =
      FREDReadReply(std::string_view(internet_.page.data(), size_t(internet_.pageLength)), element, each, problem);
  internet_.page.clear();
  internet_.pageLength = 0;
  if (kind == FREDReplyKind::kDamaged) error(msg::kFREDReplyDamaged, RedactedAddress(address).c_str(), problem.c_str());
  return kind;
}

bool DataFRED::ReadDescription(const std::string& name, DATAVARIABLE* variable, Description& out) {
  const std::string address = FREDAddress(internet_, base_, FREDRequest::kSeries, name, key_);
  if (!Fetch(address)) return false;
  bool found = false;
  std::string title;
  const auto first = [&](const FREDAttributes& attribute) {
    if (found) return;
    found = true;
    CopyField(out.id, sizeof out.id, attribute("id"));
    title = attribute("title");
    CopyField(out.start, sizeof out.start, attribute("observation_start"));
    CopyField(out.end, sizeof out.end, attribute("observation_end"));
    CopyField(out.frequency, sizeof out.frequency, attribute("frequency_short"));
  };
  if (ReadReply(address, "series", first) != FREDReplyKind::kElements || !found) return false;
  if (out.id[0] == 0) std::snprintf(out.id, sizeof out.id, "%s", name.c_str());
  CopyField(variable->name, sizeof variable->name, out.id);
  variable->commentCount = 1;
  CopyField(variable->comments[0], kCommentLength + 1, title.c_str());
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

namespace {

// A text of the reply quoted in a message, cut to a readable length.
std::string Shortened(std::string text) {
  if (text.size() > 40) text = text.substr(0, 40) + "...";
  return text;
}

}  // namespace

bool DataFRED::ReadObservations(const char* id, long count, bool dated) {
  const std::string address = FREDAddress(internet_, base_, FREDRequest::kObservations, id, key_);
  if (!Fetch(address)) return false;
  values_.assign(size_t(count), missing);
  long unread = 0;
  std::string firstUnread, firstUnreadDate;
  FREDPlacement placement(sourceDates, count);
  const auto observation = [&](const FREDAttributes& attribute) {
    double value;
    if (!FREDValueRead(attribute("value"), value) && unread++ == 0) {
      firstUnread = attribute("value");
      firstUnreadDate = attribute("date");
    }
    if (!dated) {
      // Undated: the observations in the order the reply gives them.
      values_.push_back(value);
      return;
    }
    const long entry = placement.Entry(attribute("date"));
    if (entry > 0) values_[size_t(entry - 1)] = value;
  };
  if (ReadReply(address, "observation", observation) != FREDReplyKind::kElements) return false;
  if (unread > 0) {
    warn(msg::kFREDValuesUnread, unread, id, Shortened(firstUnread).c_str(), firstUnreadDate.c_str());
  }
  placement.Report(id, [](short number, const MsgArg* args, int n) { warnTyped(number, args, n); });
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
