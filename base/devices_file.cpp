// The file device: opening with retries, stream operations and text input.
#include "base/devices_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "base/file_folders.h"
#include "base/messages.h"

namespace zota {

namespace {

// Device and inode of each file read; a handful per run.
thread_local std::vector<std::pair<uint64_t, uint64_t>> filesRead;

void NoteFileRead(FILE* f) {
  struct stat info;
  if (fstat(fileno(f), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const std::pair<uint64_t, uint64_t> id{uint64_t(info.st_dev), uint64_t(info.st_ino)};
  if (std::find(filesRead.begin(), filesRead.end(), id) == filesRead.end()) filesRead.push_back(id);
}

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

// The folder of the next search-list record, the shipped folder after the last; false when
// the list is used up.
bool NextSearchFolder(size_t& index) {
  size_t count = Folders().SearchPaths != nullptr ? size_t(Folders().SearchPaths->count) : 0;
  if (index == count && Folders().ShippedSearchPath[0] != 0) {
    ++index;
    std::memcpy(Folders().SpecialPath, Folders().ShippedSearchPath, sizeof Folders().SpecialPath);
    return true;
  }
  if (index >= count) return false;
  const char* record = static_cast<const char*>(Folders().SearchPaths->Address(long(index++)));
  size_t length = strnlen(record, kSearchPathRecord);
  if (length >= sizeof Folders().SpecialPath) length = 0;
  std::memcpy(Folders().SpecialPath, record, length);
  Folders().SpecialPath[length] = 0;
  return true;
}

}  // namespace

std::atomic<int> UnitWriteFailures{0};

bool FileWasRead(const char* path) {
  struct stat info;
  if (path == nullptr || stat(path, &info) != 0) return false;
  const std::pair<uint64_t, uint64_t> id{uint64_t(info.st_dev), uint64_t(info.st_ino)};
  return std::find(filesRead.begin(), filesRead.end(), id) != filesRead.end();
}

void ForgetFilesRead() { filesRead.clear(); }
thread_local uint64_t WriteStep = 0;

FILEDEVICE::~FILEDEVICE() { Done(); }

void FILEDEVICE::SetInfo(void* p) {
  IOSTRUCT::SetInfo(p);
  lastWasReturn_ = false;
  textPosition_ = -1;
}

void FILEDEVICE::SetResourceName(const char* p) {
  if (!CopyBounded(resourceName, sizeof resourceName, p)) resourceName[0] = 0;
}

// Puts a file being replaced in place; false (reason in FileErrorMsg) when it could not be,
// and then the old file is as it was.
bool FILEDEVICE::Commit() {
  std::unique_ptr<SafeWrite> write = std::move(pending_);
  SetInfo(nullptr);
  return SafeWriteCommit(*write);
}

void FILEDEVICE::Abandon() {
  if (pending_ == nullptr) return;
  SafeWriteAbandon(*pending_);  // closes the stream too
  pending_.reset();
  SetInfo(nullptr);
  Done();
}

void FILEDEVICE::Done() {
  if (pending_ != nullptr) {
    const std::string target = pending_->target;
    if (!Commit()) {
      ++UnitWriteFailures;
      warn(msg::kFileNotWritten, target.c_str(), FileErrorMsg);
    }
  }
  if (FILE* f = Stream(this)) std::fclose(f);
  SetInfo(nullptr);
  status = 0;
  lastWasReturn_ = false;
  textPosition_ = -1;
}

int FILEDEVICE::Close() {
  if (pending_ != nullptr) {
    const std::string target = pending_->target;
    const bool written = Commit();
    Done();
    if (!written) error(msg::kFileNotWritten, target.c_str(), FileErrorMsg);
  }
  Done();
  return 0;
}

// A file to be created or replaced is written beside its target. Anything else must be a
// regular file, unless appended to: a device or FIFO read as data would never end or block.
FILE* FILEDEVICE::OpenStream(const char* path, ACCESSCODE a, FILEFTYPE type) {
  notRegular_ = false;
  std::string full;
  if (!FileExpandName(path, full)) return nullptr;
  if ((a & kAccessCreate) && !(a & kAccessAppend)) {
    auto write = std::make_unique<SafeWrite>();
    if (!SafeWriteOpen(*write, full.c_str())) return nullptr;
    FILE* f = write->stream;
    pending_ = std::move(write);
    writtenStep_ = WriteStep;
    return f;
  }
  struct stat info;
  if (!(a & kAccessAppend) && stat(full.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    notRegular_ = true;
    FileSetError(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    return nullptr;
  }
  return FileOpen(path, a, type);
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
  bool built = haveName && FileBuildName(name, Folders().DefaultPath, path, kFBNWholeName);
  bool droppedWrite = false;
  // The reason the file could not be had as asked; the retries' reasons would mislead (a
  // file that cannot be created is also "not found" when read).
  char firstReason[sizeof FileErrorMsg] = "";
  size_t searchIndex = 0;
  size_t searchCount = Folders().SearchPaths != nullptr ? size_t(Folders().SearchPaths->count) : 0;
  for (size_t attempt = 0; attempt < searchCount + 65; ++attempt) {
    int base = (a & kAccessCreate) ? kStatusCreated : kStatusExisting;
    if (!haveName) {
      int answer = TheUserInterface().FileNameGet(title, chosen, a, type);
      if (answer <= 0) return status = answer;
      name = chosen;
      haveName = true;
      built = FileBuildName(name, Folders().DefaultPath, path, kFBNWholeName);
      base = answer;
    }
    FILE* f = built ? OpenStream(path, a, type) : nullptr;
    SetInfo(f);
    if (f != nullptr) {
      // Appending keeps what the file held, so only a file opened to be read counts.
      if (pending_ == nullptr && !(a & kAccessAppend)) NoteFileRead(f);
      CopyBounded(resourceName, sizeof resourceName, path);
      if (a & kAccessAppend) std::fseek(f, 0, SEEK_END);
      access = a;
      return status = droppedWrite ? kStatusReadOnly : base;
    }
    if (firstReason[0] == 0) std::memcpy(firstReason, FileErrorMsg, sizeof firstReason);
    if (notRegular_) {
      if (a & kAccessQuiet) return status = 0;
      error(msg::kNotRegularFile, path);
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
      built = FileBuildName(name, Folders().SpecialPath, path, kFBNLastComponent);
      continue;
    }
    std::memcpy(FileErrorMsg, firstReason, sizeof firstReason);
    // A file that cannot be written is an error in batch: the run must not go on as if
    // its output were kept.
    if (!Interactive() && (a & kAccessWrite) && !(a & kAccessQuiet))
      error(msg::kFileNotWritten, built ? path : name, FileErrorMsg);
    // A quiet open is a try whose caller says what failed.
    if (a & kAccessQuiet) return status = 0;
    if (!Interactive()) warn(msg::kCannotOpenFile, built ? path : name);
    if (!Interactive()) return status = 0;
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
  if (f == nullptr) return 0;
  writtenStep_ = WriteStep;
  const size_t written = std::fwrite(buffer, size, count, f);
  if (written < count) {
    FileSetError(errno);
    if (pending_ != nullptr) pending_->failure = errno;
  }
  return written;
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
  writtenStep_ = WriteStep;
  // Each finished line is handed to the system at once, so a run that dies keeps its listing
  // (in the file being written, when the listing replaces an old one).
  if (std::fputs(what, f) < 0 || (what[std::strlen(what) - 1] == '\n' && std::fflush(f) != 0)) {
    FileSetError(errno);
    if (pending_ != nullptr) pending_->failure = errno;
    return FALSE;
  }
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
  Abandon();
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
