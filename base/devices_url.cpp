// The URL device over the internet object.
#include "base/devices_url.h"

#include <cstring>

#include "base/file_folders.h"
#include "base/messages.h"
#include "base/preferences.h"
#include "platform/internet.h"

namespace zota {

URLDEVICE::~URLDEVICE() { Done(); }

void URLDEVICE::Done() {
  delete Page();
  SetInfo(nullptr);
  status = 0;
  lastWasReturn_ = false;
}

int URLDEVICE::Close() {
  Done();
  return 0;
}

void URLDEVICE::Rewind() {
  EInternet* page = Page();
  if (page == nullptr) return;
  page->position = 0;
  page->stagingIndex = -1;
  lastWasReturn_ = false;
}

// The page is fetched whole; the device then serves reading only, so a write request on the
// unit is refused as a mode conflict rather than failing at the first line written.
int URLDEVICE::ResourceOpen(const char* title, const char* url, ACCESSCODE a, FILEFTYPE type) {
  Done();
  auto* page = new EInternet();
  page->deadlineSeconds = NetworkDeadlineSeconds();
  if (!page->OpenPage(url, FALSE)) {
    // Said here, where the reason is known: the unit's reader only finds nothing open.
    warn(msg::kHttpRequestFailed, url != nullptr ? url : "", page->FailureText());
    delete page;
    return status = 0;
  }
  SetInfo(page);
  access = a & ~ACCESSCODE(kAccessWrite | kAccessCreate | kAccessAppend);
  return status = kStatusExisting;
}

int URLDEVICE::ResourceOpen(const char* title, const char* url, DIRECTORY dir, ACCESSCODE a,
                            FILEFTYPE type) {
  char path[kPathMax];
  if (url != nullptr && !EInternet::HTTPStringParse(url) && dir.path[0] != 0 &&
      FileBuildName(url, dir.path, path, kFBNWholeName)) {
    return ResourceOpen(title, path, a, type);
  }
  return ResourceOpen(title, url, a, type);
}

int URLDEVICE::CompatibleWith(ACCESSCODE request) {
  return Page() == nullptr ? 0 : AccessModeConflict(access, request);
}

long URLDEVICE::Seek(long offset, int whence) {
  EInternet* page = Page();
  if (page == nullptr) return -1;
  long target = whence == 0 ? offset : whence == 1 ? page->position + offset : page->pageLength;
  if (whence < 0 || whence > 2 || target < 0 || target > page->pageLength) return -1;
  page->position = target;
  page->stagingIndex = -1;
  return 0;
}

size_t URLDEVICE::Read(void* buffer, size_t size, size_t count) {
  EInternet* page = Page();
  if (page == nullptr || size == 0 || count == 0) return 0;
  if (count > size_t(page->pageLength) / size) return 0;
  size_t bytes = size * count;
  if (bytes > size_t(page->pageLength - page->position)) return 0;
  std::memcpy(buffer, page->page.data() + page->position, bytes);
  page->position += long(bytes);
  page->stagingIndex = -1;
  return count;
}

long URLDEVICE::Tell() {
  EInternet* page = Page();
  return page != nullptr ? page->position : 0;
}

long URLDEVICE::Length() {
  EInternet* page = Page();
  return page != nullptr ? page->pageLength : 0;
}

// Characters come through a window of the page refilled from the read position. Line ends
// CR, LF and CR LF each give one newline; bytes are sign-extended as web text always was,
// except those that would read as the reader's own codes.
int16_t URLDEVICE::TextInput(int atLineStart) {
  EInternet* page = Page();
  if (page == nullptr) return kCharEnd;
  for (;;) {
    if (page->stagingIndex < 0 || page->stagingIndex >= page->stagingCount) {
      long remaining = page->pageLength - page->position;
      if (remaining <= 0) return kCharEnd;
      long chunk = remaining < long(EInternet::kStagingSize) ? remaining
                                                             : long(EInternet::kStagingSize);
      std::memcpy(page->staging, page->page.data() + page->position, size_t(chunk));
      page->chunkOffset = page->position + chunk;
      page->stagingCount = chunk;
      page->stagingIndex = 0;
    }
    auto byte = static_cast<unsigned char>(page->staging[page->stagingIndex++]);
    ++page->position;
    bool skip = byte == '\n' && lastWasReturn_;
    lastWasReturn_ = byte == '\r';
    if (skip) continue;
    if (byte == '\r' || byte == '\n') return kCharNewline;
    return SignExtendedByte(byte);
  }
}

}  // namespace zota
