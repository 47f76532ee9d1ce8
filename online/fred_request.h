// Talking to the FRED web service: the six requests and their addresses, the XML reader of
// its replies (and the line scanner the browsers read them with), and the
// conversions of frequency codes, dates and values. Every address carries the user's key,
// so every address shown to anyone goes through RedactedAddress first.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dateinfo.h"
#include "base/fmt_args.h"
#include "platform/internet.h"

namespace zota {

enum class FREDRequest {
  kChildCategories,  // category id
  kSources,          // -
  kSourceReleases,   // source id
  kSeriesOf,         // "category" or "release", then its id
  kSeries,           // series id
  kObservations,     // series id
};

// The service's address (scheme and host) from the preference "FREDBASE".
std::string FREDBase();

// base + the request's path, each argument and the key percent-encoded as one query value.
std::string FREDAddress(const EInternet& internet, const std::string& base, FREDRequest request,
                        std::string_view first, std::string_view second, std::string_view key);
inline std::string FREDAddress(const EInternet& internet, const std::string& base,
                               FREDRequest request, std::string_view first, std::string_view key) {
  return FREDAddress(internet, base, request, first, {}, key);
}

// The address with the value of every api_key query key shown as "****".
std::string RedactedAddress(std::string_view address);

// Sets the internet object to the online services' rules: https (plain http only to this
// machine), redirects only to https, the certificate authorities of the preference
// "CAFILE".
void UseServiceRules(EInternet& internet);

// Reply scanning. A line holds an element when it contains "<", the name and a blank, in
// any case. An attribute is the first " name=" of the whole line, in any case; its value
// (quoted, or to the end of the line) with entities decoded, at most kept characters, goes
// into out (kept + 1 bytes); an attribute the line lacks gives the empty text.
bool FREDElementLine(const char* line, const char* element);
void FREDAttribute(const char* line, const char* name, char* out, size_t kept);

// What a reply read as XML holds: elements (possibly none), the service's own error
// document (its root is "error"), or text that is not well-formed XML (a reply cut short).
enum class FREDReplyKind { kElements, kServiceError, kDamaged };
// An element's attribute by name; the empty text when it has none.
using FREDAttributes = std::function<const char*(const char* name)>;
// Reads the reply whole and calls each for every child of its root named element, in the
// reply's order. For kServiceError, problem is the error's message; for kDamaged, the
// parser's reason.
FREDReplyKind FREDReadReply(std::string_view reply, const char* element,
                            const std::function<void(const FREDAttributes&)>& each, std::string& problem);

// The calendar class and number of a frequency code, by its first character, into dates
// (its panel form cleared). False, leaving the class and number alone, for a code that is
// not known.
bool FREDFrequency(const char* code, DATEINFO& dates);

// A "yyyy-mm-dd" date; false when it does not scan or lies outside years 1-9999, months
// 1-12 and days 1-31.
bool FREDDate(const char* text, YMDINFO& date);
// A value as the service writes it; the missing value for a text that is no number
// ("." and the empty text among them).
double FREDValue(const char* text);
// The same, false for a text that is neither the service's missing mark (".", or nothing)
// nor a number whole.
bool FREDValueRead(const char* text, double& value);

// Where the observations of a dated series go (entries 1..count of its calendar), and what
// was dropped or replaced on the way, so that nothing of a reply is lost unsaid.
class FREDPlacement {
 public:
  FREDPlacement(const DATEINFO& dates, long count);
  // The entry of an observation's date; 0, counted, for a date that does not read or lies
  // outside the series' dates. A second observation of an entry is counted as repeated.
  long Entry(const char* date);
  // One message (number, then its arguments) for each kind of loss seen, naming the first.
  void Report(const char* id, const std::function<void(short number, const MsgArg* args, int count)>& say) const;

 private:
  DATEINFO dates_;
  long count_;
  std::vector<bool> seen_;
  long unread_ = 0, outside_ = 0, repeated_ = 0;
  std::string firstUnread_, firstOutside_, firstRepeated_;
};

}  // namespace zota
