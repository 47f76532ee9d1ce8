// FRED requests, reply scanning and conversions (see fred_request.h).
#include "online/fred_request.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <strings.h>
#include <tinyxml2.h>

#include "base/messages.h"
#include "base/preferences.h"
#include "base/strings.h"
#include "base/types.h"
#include "datafiles/number_text.h"
#include "online/online_settings.h"

namespace zota {

namespace {

// The paths exactly as the service names them; each "%s" takes the next argument.
constexpr const char* kPaths[] = {
    "/fred/category/children?category_id=%s&api_key=%s",
    "/fred/sources?api_key=%s",
    "/fred/source/releases?source_id=%s&api_key=%s",
    "/fred/%s/series?%s_id=%s&api_key=%s",
    "/fred/series?series_id=%s&api_key=%s",
    "/fred/series/observations?series_id=%s&api_key=%s",
};

}  // namespace

std::string FREDBase() { return OnlineSetting(kFREDBaseKey); }

// The "%s" marks of a path are filled left to right from the list built here, which ends with the
// key, so the list must match the marks in number and order. For kSeriesOf the first argument
// fills two marks: "release", "53" and key "k" give
// "/fred/release/series?release_id=53&api_key=k".
std::string FREDAddress(const EInternet& internet, const std::string& base, FREDRequest request,
                        std::string_view first, std::string_view second, std::string_view key) {
  std::vector<std::string_view> arguments;
  switch (request) {
    case FREDRequest::kSources: break;
    case FREDRequest::kSeriesOf: arguments = {first, first, second}; break;
    default: arguments = {first}; break;
  }
  arguments.push_back(key);
  // The paths begin with a slash, so those at the end of the base are dropped first; otherwise a
  // base ending in "/" would give "//fred".
  std::string address = base;
  while (!address.empty() && address.back() == '/') address.pop_back();
  size_t next = 0;
  // The request's number is the index into kPaths, so the enum and the table must keep the same
  // order.
  for (const char* p = kPaths[int(request)]; *p != 0; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      address += internet.Escape(arguments[next++]);
      ++p;
    } else {
      address += *p;
    }
  }
  return address;
}

// Copies the address piece by piece, with at as the first character not yet copied. In
// "h/s?api_key=ab&x=1" the name is found at 4, its value runs from 12 to 14, and the result is
// "h/s?api_key=****&x=1".
std::string RedactedAddress(std::string_view address) {
  std::string shown;
  size_t at = 0;
  for (;;) {
    const size_t found = address.find("api_key=", at);
    if (found == std::string_view::npos) break;
    // The name counts only at the start of a query key, right after "?" or "&"; in "my_api_key=5"
    // an underscore precedes it, and the value is copied as it stands.
    const bool isKey = found > 0 && (address[found - 1] == '?' || address[found - 1] == '&');
    const size_t value = found + 8;
    shown.append(address.substr(at, value - at));
    at = value;
    if (!isKey) continue;
    size_t end = address.find_first_of("&#", value);
    if (end == std::string_view::npos) end = address.size();
    shown += "****";
    at = end;
  }
  shown.append(address.substr(at));
  return shown;
}

// Callers may replace a setting afterwards: OECDRun calls this first, then puts the certificate
// file of its own settings over the one set here.
void UseServiceRules(EInternet& internet) {
  internet.serviceOnly = true;
  internet.caFile = OnlineSetting(kCAFileKey);
  internet.deadlineSeconds = NetworkDeadlineSeconds();
}

// The blank in the pattern ends the name, so a search for "series" does not stop at "<seriess ".
bool FREDElementLine(const char* line, const char* element) {
  char pattern[64];
  std::snprintf(pattern, sizeof pattern, "<%s ", element);
  return CharStringFind(line, pattern, TRUE) != nullptr;
}

// The blank before the name keeps "id" from matching inside "release_id=". Nothing ties the match
// to one element, so a line holding two gives the first one's value.
void FREDAttribute(const char* line, const char* name, char* out, size_t kept) {
  char pattern[64];
  std::snprintf(pattern, sizeof pattern, " %s=", name);
  const char* found = CharStringFind(line, pattern, TRUE);
  if (found == nullptr) {
    out[0] = 0;
    return;
  }
  // The value starts right after the "=". The size passed includes the closing zero byte and
  // travels as a short, so kept must stay below 32767.
  CharStringQuoteDelimitedXML(out, found + std::strlen(pattern), short(kept + 1));
}

// Codes are compared in capitals and by the first character alone; an empty code matches no entry
// and gives false.
bool FREDFrequency(const char* code, DATEINFO& dates) {
  struct Frequency {
    char code;
    uint16_t dateClass;
    int32_t periods;
  };
  // "S" (twice a year) is ours: without it a semiannual series would take the calendar of
  // the series read before it, and wrong dates.
  static constexpr Frequency kFrequencies[] = {
      {'A', kCalendarPerYear, 1}, {'Q', kCalendarPerYear, 4}, {'M', kCalendarPerYear, 12},
      {'W', kCalendarPerWeek, 1}, {'D', kCalendarPerWeek, 5}, {'B', kCalendarDaysPer, 14},
      {'S', kCalendarPerYear, 2},
  };
  // These two are reset before the lookup, so they change even when the code turns out to be
  // unknown.
  dates.panelForm = kPanelNone;
  dates.block = 0;
  for (const Frequency& f : kFrequencies) {
    if (code[0] == f.code) {
      dates.dateClass = f.dateClass;
      dates.periods = f.periods;
      return true;
    }
  }
  return false;
}

bool FREDDate(const char* text, YMDINFO& date) {
  int year = 0, month = 0, day = 0;
  // All three numbers must scan, so "2001-04" fails. The date is written after both checks, which
  // leaves it untouched on false and keeps the numbers within int16_t.
  if (std::sscanf(text, "%d-%d-%d", &year, &month, &day) != 3) return false;
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  date.year = int16_t(year);
  date.period = int16_t(month);
  date.day = int16_t(day);
  date.dayNumber = 0;
  return true;
}

// The document lives only for this call. The texts handed to the callback point into it, so the
// callback must copy what it wants to keep. The problem text is left alone when the result is
// kElements.
FREDReplyKind FREDReadReply(std::string_view reply, const char* element,
                            const std::function<void(const FREDAttributes&)>& each, std::string& problem) {
  tinyxml2::XMLDocument document;
  if (document.Parse(reply.data(), reply.size()) != tinyxml2::XML_SUCCESS) {
    problem = document.ErrorStr() != nullptr ? document.ErrorStr() : "not XML";
    return FREDReplyKind::kDamaged;
  }
  const tinyxml2::XMLElement* root = document.RootElement();
  if (root == nullptr) {
    problem = "no element";
    return FREDReplyKind::kDamaged;
  }
  // This test comes before the children are read: an error document has none of the wanted
  // elements and would otherwise pass for an empty result.
  if (strcasecmp(root->Name(), "error") == 0) {
    const char* message = root->Attribute("message");
    problem = message != nullptr ? message : "";
    return FREDReplyKind::kServiceError;
  }
  // Names are matched in any case, as the line scanner matched them.
  for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
    if (strcasecmp(e->Name(), element) != 0) continue;
    each([e](const char* name) {
      for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next())
        if (strcasecmp(a->Name(), name) == 0) return a->Value();
      return "";
    });
  }
  return FREDReplyKind::kElements;
}

bool FREDValueRead(const char* text, double& value) {
  // Set first, so that an empty text or "." returns true with the missing value already in place.
  value = missing;
  if (text[0] == 0 || std::strcmp(text, ".") == 0) return true;
  return TextToNumber(text, text + std::strlen(text), value);
}

// Folds a failed conversion into the missing value; a caller that must tell a bad text from a
// missing one uses FREDValueRead.
double FREDValue(const char* text) {
  double value = missing;
  if (!TextToNumber(text, text + std::strlen(text), value)) return missing;
  return value;
}

namespace {

// A text of the reply quoted in a message, cut to a readable length.
std::string Quoted(const char* text) {
  std::string quoted(text);
  if (quoted.size() > 40) quoted = quoted.substr(0, 40) + "...";
  return quoted;
}

}  // namespace

// A negative count becomes 0, and then every readable date falls outside. seen_ is sized from
// count_, so count_ must stay declared before it in the class.
FREDPlacement::FREDPlacement(const DATEINFO& dates, long count)
    : dates_(dates), count_(std::max(count, 0L)), seen_(size_t(count_), false) {}

long FREDPlacement::Entry(const char* date) {
  YMDINFO when;
  if (!FREDDate(date, when)) {
    if (unread_++ == 0) firstUnread_ = Quoted(date);
    return 0;
  }
  const long entry = dates_.Cal3Function(when.year, when.period, when.day);
  if (entry < 1 || entry > count_) {
    if (outside_++ == 0) firstOutside_ = Quoted(date);
    return 0;
  }
  // A repeated date still gets its entry back, so the caller can store the later observation over
  // the earlier one. The count goes up only when the entry was already seen.
  if (seen_[size_t(entry - 1)] && repeated_++ == 0) firstRepeated_ = Quoted(date);
  seen_[size_t(entry - 1)] = true;
  return entry;
}

// A kind of loss with a zero count gives no message. The arguments are the count, the series id
// and the first date; the null one after them ends the list and is not in the 3. They point to
// local and member texts, to be used during the call.
void FREDPlacement::Report(const char* id,
                           const std::function<void(short number, const MsgArg* args, int count)>& say) const {
  const auto one = [&](short number, long n, const std::string& first) {
    if (n == 0) return;
    const MsgArg args[] = {MsgArg(n), MsgArg(id), MsgArg(first.c_str()), MsgArg(nullptr)};
    say(number, args, 3);
  };
  one(msg::kFREDDatesUnread, unread_, firstUnread_);
  one(msg::kFREDDatesOutside, outside_, firstOutside_);
  one(msg::kFREDDatesRepeated, repeated_, firstRepeated_);
}

}  // namespace zota
