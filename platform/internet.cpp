// Fetching a whole page with libcurl for the URL device.
#include "platform/internet.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/curl_library.h"

namespace zota {

namespace {

constexpr const char* kSchemes[] = {"http://", "https://", "ftp://", "sftp://", "file://"};
constexpr long kConnectTimeoutSeconds = 60;
// What a request may take when its caller sets nothing: a transfer under one byte a second
// for a minute has stalled.
constexpr long kDefaultStallSeconds = 60;

// The library, opened by the first page object, which checks that it is there.
const CurlFunctions& Curl() { return *CurlLibrary(); }

// libcurl's global state is set up once for the process and never torn down while other
// users of the library may still run.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { Curl().curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where a reply goes, and the most of it that is kept.
struct ReplySink {
  std::vector<char>* page;
  size_t cap;  // 0: no limit
  bool discard = false;  // counted, not kept
  bool overflowed = false;
};

size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<ReplySink*>(user);
  size_t bytes = size * count;
  if (sink->discard) return bytes;
  // A reply past the cap is ended here (the library fails the transfer) before it takes
  // all the memory there is.
  if (sink->cap != 0 && bytes > sink->cap - std::min(sink->cap, sink->page->size())) {
    sink->overflowed = true;
    return 0;
  }
  sink->page->insert(sink->page->end(), data, data + bytes);
  return bytes;
}

// What every fetch sets: the address and the protocols it may use, where the library's
// failure text goes, verified TLS, HTTP errors as failures, no signals, the connection
// timeout, and the page buffer the reply goes into.
void SetFetchOptions(CURL* curl, const std::string& address, const char* protocols, char* failure,
                     ReplySink& sink, long stallSeconds, long deadlineSeconds) {
  Curl().curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  Curl().curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, failure);
  Curl().curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
  Curl().curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  Curl().curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  Curl().curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  Curl().curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  Curl().curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT,
                          std::min({stallSeconds, deadlineSeconds, kConnectTimeoutSeconds}));
  // A server that accepts and never answers, or trickles, would hold the caller for ever:
  // a floor on the speed, and a bound on the whole request that a steady trickle above the
  // floor cannot outlast either.
  Curl().curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, EInternet::kFloorBytesPerSecond);
  Curl().curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
  Curl().curl_easy_setopt(curl, CURLOPT_TIMEOUT, deadlineSeconds);
  Curl().curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
  Curl().curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
}

// Percent-escapes the bytes that may not stand in an address (blanks, controls, non-ASCII
// and a few delimiters), keeping the characters that give the address its structure.
std::string EscapeAddress(const char* url) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(url); *p != 0; ++p) {
    unsigned char c = *p;
    if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c) != nullptr) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += char(c);
    }
  }
  return out;
}

size_t SchemeLength(const char* text) {
  if (text == nullptr) return 0;
  for (const char* scheme : kSchemes) {
    size_t n = std::strlen(scheme);
    if (strncasecmp(text, scheme, n) == 0 && text[n] != 0) return n;
  }
  return 0;
}

// The scheme, host and port of an http or https address in lower case; empty for any other
// address.
std::string HostAndPort(const std::string& address) {
  CURLU* url = Curl().curl_url();
  std::string result;
  if (url != nullptr && Curl().curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    Curl().curl_url_get(url, CURLUPART_SCHEME, &scheme, 0);
    Curl().curl_url_get(url, CURLUPART_HOST, &host, 0);
    Curl().curl_url_get(url, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
    if (scheme != nullptr && host != nullptr &&
        (strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0)) {
      result = std::string(scheme) + "://" + host + ":" + (port != nullptr ? port : "");
      for (char& c : result) c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    Curl().curl_free(scheme);
    Curl().curl_free(host);
    Curl().curl_free(port);
  }
  Curl().curl_url_cleanup(url);
  return result;
}

// A host that is this machine: a plain http request to it never leaves the machine.
bool IsLoopbackHost(std::string host) {
  if (strcasecmp(host.c_str(), "localhost") == 0) return true;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  in_addr v4;
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6;
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// The reason a transfer failed, in failure: the cap, the deadline (named, with the
// preference that sets it), or the library's own.
void ExplainFailure(CURL* curl, CURLcode result, const ReplySink& sink, long deadlineSeconds, char* failure,
                    size_t size) {
  double elapsed = 0;
  Curl().curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME, &elapsed);
  if (sink.overflowed)
    std::snprintf(failure, size, "the reply is larger than %zu bytes", sink.cap);
  else if (result == CURLE_OPERATION_TIMEDOUT && elapsed + 0.5 >= double(deadlineSeconds))
    std::snprintf(failure, size, "the request took longer than the %ld seconds it may (preference %s)",
                  deadlineSeconds, EInternet::kDeadlinePreference);
  if (failure[0] == 0) std::snprintf(failure, size, "%s", Curl().curl_easy_strerror(result));
}

std::atomic<TransferWatcher> theWatcher{nullptr};

int TransferCallback(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
  return static_cast<const EInternet*>(user)->TransferStep(int64_t(received), int64_t(expected));
}

}  // namespace

EInternet::EInternet() {
  page.reserve(65536);
  if (CurlLibrary() == nullptr) {
    std::snprintf(failure_, sizeof failure_, "%s cannot be opened", kCurlLibraryName);
    return;
  }
  GlobalInit();
  curl_ = Curl().curl_easy_init();
}

EInternet::~EInternet() {
  if (curl_ != nullptr) Curl().curl_easy_cleanup(static_cast<CURL*>(curl_));
}

bool EInternet::OpenPage(const char* url, int unused) {
  CURL* curl = static_cast<CURL*>(curl_);
  if (CurlLibrary() == nullptr) return false;  // the reason was kept at construction
  Reset();
  if (curl == nullptr || url == nullptr) return false;
  Curl().curl_easy_reset(curl);  // nothing of an earlier post carries over
  std::string address = EscapeAddress(url);
  std::string protocols = webOnly ? "http,https" : "http,https,ftp,sftp,file";
  // A request that may carry a key is never downgraded: it may be redirected only to https.
  // Nor is a secure request led onto plain http.
  const char* redirects = serviceOnly || strncasecmp(url, "https://", 8) == 0 ? "https" : "http,https";
  if (serviceOnly) {
    protocols = ServiceProtocols(address);
    if (protocols.empty()) return Failed("");
  }
  ReplySink sink{&page, ReplyCap(), discardReply};
  SetFetchOptions(curl, address, protocols.c_str(), failure_, sink, StallSeconds(), DeadlineSeconds());
  if (keepErrorReplies) Curl().curl_easy_setopt(curl, CURLOPT_FAILONERROR, 0L);
  Curl().curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, redirects);
  Curl().curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  Curl().curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(kMaxRedirects));
  if (!caFile.empty()) Curl().curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
  CURLcode result = CURLcode(Perform());
  if (result == CURLE_COULDNT_RESOLVE_HOST) {
    // Some resolvers fail on the IPv6 lookup alone: once more, IPv4 only.
    page.clear();
    failure_[0] = 0;
    Curl().curl_easy_setopt(curl, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    result = CURLcode(Perform());
  }
  Curl().curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  if (result != CURLE_OK) {
    ExplainFailure(curl, result, sink, DeadlineSeconds(), failure_, sizeof failure_);
    page.clear();
    return false;
  }
  Curl().curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpStatus);
  pageLength = long(page.size());
  if (keepErrorReplies && httpStatus >= 400) {
    std::snprintf(failure_, sizeof failure_, "the server answered with HTTP status %ld", httpStatus);
    return false;
  }
  return true;
}

long EInternet::StallSeconds() const { return stallSeconds > 0 ? stallSeconds : kDefaultStallSeconds; }

long EInternet::DeadlineSeconds() const { return deadlineSeconds > 0 ? deadlineSeconds : kDefaultDeadlineSeconds; }

size_t EInternet::ReplyCap() const { return replyCap != 0 || !serviceOnly ? replyCap : kServiceReplyCap; }

void EInternet::SetTransferWatcher(TransferWatcher watcher) { theWatcher.store(watcher); }

int EInternet::TransferStep(int64_t received, int64_t expected) const {
  if (stopFlag != nullptr && stopFlag->load(std::memory_order_relaxed) != 0) return 1;
  const TransferWatcher watcher = theWatcher.load(std::memory_order_relaxed);
  return watcher != nullptr ? watcher(TransferPhase::kStep, received, expected) : 0;
}

int EInternet::Perform() {
  CURL* curl = static_cast<CURL*>(curl_);
  const TransferWatcher watcher = theWatcher.load();
  if (stopFlag != nullptr || watcher != nullptr) {
    Curl().curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, TransferCallback);
    Curl().curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    Curl().curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }
  if (watcher != nullptr) watcher(TransferPhase::kStart, 0, 0);
  const CURLcode result = Curl().curl_easy_perform(curl);
  if (watcher != nullptr) watcher(TransferPhase::kEnd, 0, 0);
  return int(result);
}

void EInternet::Reset() {
  failure_[0] = 0;
  httpStatus = 0;
  page.clear();
  pageLength = chunkOffset = position = stagingCount = 0;
  stagingIndex = -1;
}

std::string EInternet::ServiceProtocols(const std::string& address) {
  CURLU* url = Curl().curl_url();
  std::string protocols;
  char* scheme = nullptr;
  char* host = nullptr;
  if (url != nullptr && Curl().curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK) {
    Curl().curl_url_get(url, CURLUPART_SCHEME, &scheme, 0);
    Curl().curl_url_get(url, CURLUPART_HOST, &host, 0);
  }
  const char* why = "not an https address";
  if (scheme != nullptr && strcasecmp(scheme, "https") == 0) {
    protocols = "https";
  } else if (scheme != nullptr && strcasecmp(scheme, "http") == 0) {
    if (host != nullptr && IsLoopbackHost(host)) protocols = "http";
    else why = "plain http is refused for a host other than this machine: the address must be https";
  } else if (scheme != nullptr && strcasecmp(scheme, "file") == 0 && allowFile) {
    protocols = "file";
  }
  Curl().curl_free(scheme);
  Curl().curl_free(host);
  Curl().curl_url_cleanup(url);
  if (protocols.empty()) std::snprintf(failure_, sizeof failure_, "%s", why);
  return protocols;
}

char* EInternet::GetLine(char* buffer, size_t size) {
  if (size == 0 || position >= pageLength) return nullptr;
  const char* data = page.data();
  size_t stored = 0;
  long at = position;
  while (at < pageLength && stored + 1 < size) {
    const char c = data[at++];
    if (c == '\r') continue;
    buffer[stored++] = c;
    if (c == '\n') break;
  }
  // The rest of a line that filled the buffer is the next line; a last line without its
  // line feed is not delivered.
  if (at >= pageLength && (stored == 0 || buffer[stored - 1] != '\n') && stored + 1 < size) {
    position = pageLength;
    return nullptr;
  }
  position = at;
  buffer[stored] = 0;
  return buffer;
}

std::string EInternet::Escape(std::string_view text) const {
  if (text.empty()) return {};
  char* escaped = CurlLibrary() != nullptr && curl_ != nullptr
                      ? Curl().curl_easy_escape(static_cast<CURL*>(curl_), text.data(), int(text.size()))
                      : nullptr;
  if (escaped == nullptr) {
    // The same encoding without the library (its absence fails the request anyway).
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
      if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
        out += char(c);
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
      }
    }
    return out;
  }
  std::string out = escaped;
  Curl().curl_free(escaped);
  return out;
}

bool EInternet::Failed(const char* text) {
  if (failure_[0] == 0) std::snprintf(failure_, sizeof failure_, "%s", text);
  page.clear();
  pageLength = 0;
  return false;
}

bool EInternet::OpenbyPost(const char* url, const char* header, const char* data, int unused) {
  CURL* curl = static_cast<CURL*>(curl_);
  if (CurlLibrary() == nullptr) return false;  // the reason was kept at construction
  Reset();
  if (curl == nullptr || url == nullptr) return Failed("no address");
  std::string address = EscapeAddress(url);
  const std::string origin = HostAndPort(address);
  if (origin.empty()) return Failed("not an http or https address");
  bool post = true;
  for (int hop = 0;; ++hop) {
    Curl().curl_easy_reset(curl);
    ReplySink sink{&page, ReplyCap(), discardReply};
    SetFetchOptions(curl, address, "http,https", failure_, sink, StallSeconds(), DeadlineSeconds());
    Curl().curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // The extra line may carry a credential: it is for the host the program named.
    curl_slist* headers = nullptr;
    if (header != nullptr && header[0] != 0 && HostAndPort(address) == origin)
      headers = Curl().curl_slist_append(nullptr, header);
    if (headers != nullptr) Curl().curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const char* body = data != nullptr ? data : "";
    if (post) {
      Curl().curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body);
      Curl().curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(std::strlen(body)));
    } else {
      Curl().curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    page.clear();
    const CURLcode result = CURLcode(Perform());
    Curl().curl_slist_free_all(headers);
    if (result != CURLE_OK) {
      Curl().curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
      ExplainFailure(curl, result, sink, DeadlineSeconds(), failure_, sizeof failure_);
      return Failed("");
    }
    long code = 0;
    Curl().curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    char* location = nullptr;
    Curl().curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
    Curl().curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (code < 300 || code > 399 || location == nullptr) break;
    if (hop >= kMaxRedirects) return Failed("too many redirects");
    const std::string next = location;
    if (HostAndPort(next).empty()) return Failed("redirect to an address that is not http or https");
    // A redirect after a post fetches the new address, except where the post is to be repeated.
    if (code != 307 && code != 308) post = false;
    address = next;
  }
  pageLength = long(page.size());
  return true;
}

bool EInternet::HTTPStringParse(const char* text) { return SchemeLength(text) > 0; }

bool EInternet::HTTPStringParse(const char* text, char* host, size_t hostSize, char* path,
                                   size_t pathSize) {
  size_t skip = SchemeLength(text);
  if (skip == 0) return false;
  const char* start = text + skip;
  const char* slash = std::strchr(start, '/');
  size_t hostLength = slash != nullptr ? size_t(slash - start) : std::strlen(start);
  const char* rest = slash != nullptr ? slash : "/";
  size_t pathLength = std::strlen(rest);
  if (host != nullptr) {
    if (hostLength >= hostSize) return false;
    std::memcpy(host, start, hostLength);
    host[hostLength] = 0;
  }
  if (path != nullptr) {
    if (pathLength >= pathSize) return false;
    std::memcpy(path, rest, pathLength + 1);
  }
  return true;
}

}  // namespace zota
