// The file device: opening with retries, stream operations and text input.
#include "base/devices_file.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/file_folders.h"
#include "base/messages.h"

namespace zota {

namespace {

FILE* Stream(IOSTRUCT* device) { return static_cast<FILE*>(device->Info()); }

// Copies text into a fixed buffer; FALSE (and an empty buffer) when it does not fit.
bool CopyBounded(char* out, size_t size, const char* text) {
  size_t length = text != nullptr ? std::strlen(text) : 0;
  if (length >= size) {
    out[0] = 0;
    return false;
  }
  std::memcpy(out, text != nullptr ? text : "", length + 1);
  return true;
}

// The folder of the next search-list record; false when the list is used up.
bool NextSearchFolder(size_t& index) {
  size_t count = SearchPaths != nullptr ? size_t(SearchPaths->count) : 0;
  if (index >= count) return false;
  const char* record = static_cast<const char*>(SearchPaths->Address(long(index++)));
  size_t length = strnlen(record, kSearchPathRecord);
  if (length >= sizeof SpecialPath) length = 0;
  std::memcpy(SpecialPath, record, length);
  SpecialPath[length] = 0;
  return true;
}

}  // namespace

FILEDEVICE::~FILEDEVICE() { Done(); }

void FILEDEVICE::SetInfo(void* p) {
  IOSTRUCT::SetInfo(p);
  lastWasReturn_ = false;
  textPosition_ = -1;
}

void FILEDEVICE::SetResourceName(const char* p) {
  if (!CopyBounded(resourceName, sizeof resourceName, p)) resourceName[0] = 0;
}

void FILEDEVICE::Done() {
  if (FILE* f = Stream(this)) std::fclose(f);
  SetInfo(nullptr);
  status = 0;
  lastWasReturn_ = false;
  textPosition_ = -1;
}

int FILEDEVICE::Close() {
  Done();
  return 0;
}

int FILEDEVICE::ResourceOpen(const char* title, const char* file, DIRECTORY dir, ACCESSCODE a,
                             FILEFTYPE type) {
  char path[kPathMax];
  if (file != nullptr && *file != 0 && dir.path[0] != 0 &&
      FileBuildName(file, dir.path, path, kFBNWholeName)) {
    return ResourceOpen(title, path, a, type);
  }
  return ResourceOpen(title, file, a, type);
}

// Opens the file, retrying as the access allows: a failed append is retried as an update,
// a failed update read-only (reported with status 1, which the unit turns into an error),
// a read with the search bit in each search folder; otherwise an interactive run asks the
// user for another file. A batch run never asks: it warns and fails.
int FILEDEVICE::ResourceOpen(const char* title, const char* file, ACCESSCODE a, FILEFTYPE type) {
  Done();
  char chosen[kPathMax] = "";
  char path[kPathMax] = "";
  const char* name = file;
  bool haveName = file != nullptr && *file != 0;
  bool built = haveName && FileBuildName(name, DefaultPath, path, kFBNWholeName);
  bool droppedWrite = false;
  size_t searchIndex = 0;
  size_t searchCount = SearchPaths != nullptr ? size_t(SearchPaths->count) : 0;
  for (size_t attempt = 0; attempt < searchCount + 64; ++attempt) {
    int base = (a & kAccessCreate) ? kStatusCreated : kStatusExisting;
    if (!haveName) {
      int answer = FileNameGetHandler != nullptr ? FileNameGetHandler(title, chosen, a, type)
                                                 : kStatusCancelled;
      if (answer <= 0) return status = answer;
      name = chosen;
      haveName = true;
      built = FileBuildName(name, DefaultPath, path, kFBNWholeName);
      base = answer;
    }
    FILE* f = built ? FileOpen(path, a, type) : nullptr;
    SetInfo(f);
    if (f != nullptr) {
      CopyBounded(resourceName, sizeof resourceName, path);
      if (a & kAccessAppend) std::fseek(f, 0, SEEK_END);
      access = a;
      return status = droppedWrite ? kStatusReadOnly : base;
    }
    if ((a & kAccessWrite) && (a & kAccessAppend)) {
      a &= ~ACCESSCODE(kAccessAppend);
      continue;
    }
    if ((a & kAccessWrite) && !(a & kAccessCreate)) {
      a &= ~ACCESSCODE(kAccessWrite);
      droppedWrite = true;
      continue;
    }
    if (!(a & kAccessWrite) && (a & kAccessSearch) && NextSearchFolder(searchIndex)) {
      built = FileBuildName(name, SpecialPath, path, kFBNLastComponent);
      continue;
    }
    if (!interactive) warn(msg::kCannotOpenFile, built ? path : name);
    if ((a & kAccessQuiet) || !interactive) return status = 0;
    haveName = false;
    droppedWrite = false;
  }
  return status = 0;
}

long FILEDEVICE::Seek(long offset, int whence) {
  FILE* f = Stream(this);
  textPosition_ = -1;
  return f != nullptr ? std::fseek(f, offset, whence) : -1;
}

size_t FILEDEVICE::Read(void* buffer, size_t size, size_t count) {
  FILE* f = Stream(this);
  textPosition_ = -1;
  return f != nullptr ? std::fread(buffer, size, count, f) : 0;
}

size_t FILEDEVICE::Write(const void* buffer, size_t size, size_t count) {
  FILE* f = Stream(this);
  textPosition_ = -1;
  return f != nullptr ? std::fwrite(buffer, size, count, f) : 0;
}

void FILEDEVICE::Rewind() {
  FILE* f = Stream(this);
  if (f == nullptr) return;
  std::clearerr(f);
  std::fseek(f, 0, SEEK_SET);
  lastWasReturn_ = false;
  textPosition_ = 0;
}

long FILEDEVICE::Tell() {
  FILE* f = Stream(this);
  if (f == nullptr) return 0;
  if (textPosition_ < 0) textPosition_ = std::ftell(f);
  return textPosition_;
}

long FILEDEVICE::Length() {
  FILE* f = Stream(this);
  if (f == nullptr) return 0;
  long here = std::ftell(f);
  std::fseek(f, 0, SEEK_END);
  long length = std::ftell(f);
  std::fseek(f, here, SEEK_SET);
  return length;
}

int FILEDEVICE::Eof() {
  FILE* f = Stream(this);
  return f != nullptr ? std::feof(f) : 0;
}

int FILEDEVICE::Error() {
  FILE* f = Stream(this);
  return f != nullptr ? std::ferror(f) : 0;
}

// A write that fails (no file, a full disk) reports 0 so that the output layer stops the
// work instead of losing the text unseen.
int FILEDEVICE::TextOutput(int kind, const char* text) {
  FILE* f = Stream(this);
  if (kind != 4 && kind != 5) return TRUE;
  if (f == nullptr) return FALSE;
  const char* what = kind == 4 ? "\f" : text;
  if (what == nullptr || *what == 0) return TRUE;
  textPosition_ = -1;
  if (std::fputs(what, f) < 0) return FALSE;
  // Each finished line goes to the file at once, so a run that dies keeps its listing.
  if (what[std::strlen(what) - 1] == '\n' && std::fflush(f) != 0) return FALSE;
  return TRUE;
}

int16_t FILEDEVICE::TextInput(int atLineStart) {
  FILE* f = Stream(this);
  if (f == nullptr) return kCharEnd;
  // The stream belongs to the thread that reads the unit, so it is read without locking.
  int c = getc_unlocked(f);
  if (c == '\n' && lastWasReturn_) {
    if (textPosition_ >= 0) ++textPosition_;
    c = getc_unlocked(f);
  }
  lastWasReturn_ = c == '\r';
  if (c == EOF) return kCharEnd;
  if (textPosition_ >= 0) ++textPosition_;
  return c == '\r' || c == '\n' ? int16_t(kCharNewline) : int16_t(c);
}

void FILEDEVICE::Delete() {
  const char* target = name != nullptr ? name : resourceName;
  if (std::remove(target) != 0) error(msg::kCannotDelete, target);
}

LOGICAL FILEDEVICE::Directory(DIRECTORY& dir) {
  char real[PATH_MAX];
  const char* full = realpath(resourceName, real) != nullptr ? real : resourceName;
  const char* slash = std::strrchr(full, '/');
  size_t length = slash != nullptr ? size_t(slash - full) : 0;
  if (length >= sizeof dir.path) length = 0;  // refused rather than cut
  std::memcpy(dir.path, full, length);
  dir.path[length] = 0;
  dir.kind = Type();
  return TRUE;
}

int FILEDEVICE::CompatibleWith(ACCESSCODE request) {
  if (Stream(this) == nullptr) return 0;
  if (AccessModeConflict(access, request)) return 1;
  return (access & kAccessHeld) ? 2 : 0;
}

int FILEDEVICE::OpenStatus() {
  if (Stream(this) == nullptr) return 0;
  return status == 0 ? kStatusExisting : status;
}

}  // namespace zota
