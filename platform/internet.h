// The internet object: one web page (or ftp, sftp or local file) fetched whole into memory
// through libcurl, with the fields the URL device reads it through, or the reply to a post.
// Certificate and host checks stay on; only the schemes the system accepts may be fetched,
// and redirects may only lead to http or https. Requests to the online data services are
// held to stricter rules (serviceOnly), as their addresses may carry the user's key.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zota {

// What a watcher of transfers hears: a transfer starting, a step of it (received and
// expected bytes; expected 0 while unknown), its end.
enum class TransferPhase { kStart, kStep, kEnd };
// Called on the thread that runs the transfer; a non-zero return from a step stops it.
using TransferWatcher = int (*)(TransferPhase phase, int64_t received, int64_t expected);

class EInternet {
 public:
  static constexpr size_t kStagingSize = 4096;

  char staging[kStagingSize];  // the window the URL device reads characters through
  long stagingCount = 0;       // bytes in the window
  long stagingIndex = -1;      // next byte of the window; -1: refill
  long pageLength = 0;
  long chunkOffset = 0;        // page offset of the next window
  long position = 0;           // read position in the page
  std::vector<char> page;

  EInternet();
  ~EInternet();
  EInternet(const EInternet&) = delete;
  EInternet& operator=(const EInternet&) = delete;

  // Only http and https addresses, for requests a program makes (set before opening).
  bool webOnly = false;
  // The online data services' rules (set before opening): https only, plain http only to
  // a loopback host (a local test server), file addresses only with allowFile (a local
  // copy of the download server); redirects only from https to https. An address outside
  // them fails before any connection is made.
  bool serviceOnly = false;
  bool allowFile = false;
  // The certificate authorities to trust, a PEM file; empty: the system's store.
  std::string caFile;
  // The seconds connecting may take, and the seconds a transfer may stall (under one byte
  // a second) before it fails; zero: a minute.
  long stallSeconds = 0;
  // The seconds the whole request may take, however steadily its bytes come; zero:
  // kDefaultDeadlineSeconds. A transfer slower than kFloorBytesPerSecond for the stall
  // time fails before that.
  long deadlineSeconds = 0;
  static constexpr long kDefaultDeadlineSeconds = 300;
  static constexpr long kFloorBytesPerSecond = 100;
  // The preference callers set deadlineSeconds from (a number of seconds).
  static constexpr const char kDeadlinePreference[] = "NETDEADLINE";
  // The reply is counted but not kept (a request made for its effect): the page stays empty.
  bool discardReply = false;
  // The most bytes of a reply that are kept: a longer one fails the request. Zero:
  // kServiceReplyCap for the services' requests (serviceOnly), no limit for others.
  size_t replyCap = 0;
  // Far above any service's reply (a FRED series of 100,000 observations is some 10 MB).
  static constexpr size_t kServiceReplyCap = size_t(256) << 20;
  // Keeps the body of a reply with an HTTP error status (a service's own error document):
  // the request still fails, with the status in httpStatus and the body in the page.
  bool keepErrorReplies = false;
  // The HTTP status of the last reply; 0 when none came.
  long httpStatus = 0;
  // A stop request: a transfer under way ends as soon as it is seen non-zero.
  const std::atomic<int16_t>* stopFlag = nullptr;

  // Escapes the address and fetches the whole page into the page buffer; true on success.
  bool OpenPage(const char* url, int unused);
  // Posts data (with one extra header line, or none) to an http or https address and keeps
  // the reply in the page buffer; true on success. Redirects are followed here, at most
  // kMaxRedirects of them: the header line goes only to the host it was written for.
  bool OpenbyPost(const char* url, const char* header, const char* data, int unused);
  static constexpr int kMaxRedirects = 10;
  // libcurl's reason for the last failure.
  const char* FailureText() const { return failure_; }
  // The next line of the page from the read position into buffer: at most size - 1
  // characters, the line feed included, carriage returns dropped and not counted. Null once
  // the page is exhausted, even when characters of an unfinished last line were read.
  char* GetLine(char* buffer, size_t size);
  // text percent-encoded as one query value or path segment (every byte but letters,
  // digits and "-._~").
  std::string Escape(std::string_view text) const;

  // True when text is an address of a scheme the system accepts (http, https, ftp, sftp
  // and file, followed by "://", in any case).
  static bool HTTPStringParse(const char* text);
  // The same, also splitting the address into its host and its path (from the first "/"
  // after the host); false when either does not fit its buffer.
  static bool HTTPStringParse(const char* text, char* host, size_t hostSize, char* path,
                                 size_t pathSize);

  // The one watcher of every object's transfers (the desktop shows them as progress); null:
  // none.
  static void SetTransferWatcher(TransferWatcher watcher);
  // Used by the transfer's callback.
  int TransferStep(int64_t received, int64_t expected) const;

 private:
  void Reset();
  long StallSeconds() const;
  long DeadlineSeconds() const;
  size_t ReplyCap() const;
  bool Failed(const char* text);
  // Under serviceOnly, the protocols the address may use; empty (and the reason kept) when
  // it breaks the rules.
  std::string ServiceProtocols(const std::string& address);
  // curl_easy_perform with the stop request and the watcher attached.
  int Perform();
  void* curl_ = nullptr;  // the libcurl easy handle
  char failure_[256] = {};
};

}  // namespace zota
