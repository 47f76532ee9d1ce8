// Writing a file so that a failure loses nothing: see safe_write.h.
#include "platform/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <string>

#include "platform/files.h"

namespace zota {

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel allows, so a loop ends with ELOOP

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The name the content is for: links followed to their end (a link to a name that does not
// exist yet names the file to make). exists tells whether that file is there.
bool ResolveTarget(std::string path, std::string& out, struct stat& info, bool& exists) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    if (lstat(path.c_str(), &info) != 0) {
      if (errno != ENOENT) return false;
      exists = false;
      out = path;
      return true;
    }
    if (!S_ISLNK(info.st_mode)) {
      exists = true;
      out = path;
      return true;
    }
    char link[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), link, sizeof link - 1);
    if (length < 0) return false;
    link[length] = '\0';
    path = link[0] == '/' ? std::string(link) : FolderOf(path) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

bool Fail(int code) {
  FileSetError(code);
  errno = code;
  return false;
}

// A device, FIFO or socket: opened without blocking (a FIFO nobody reads is refused rather
// than waited for), then written blocking.
bool OpenInPlace(SafeWrite& write) {
  const int fd = open(write.target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Fail(errno);
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  write.stream = fdopen(fd, "wb");
  if (write.stream == nullptr) {
    const int code = errno;
    close(fd);
    return Fail(code);
  }
  write.inPlace = true;
  return true;
}

// A new name in the target's folder, made with O_EXCL so nothing existing is opened. A new
// file is made 0666 for the umask to narrow; a replacement takes the old file's owner and mode.
// An owner-only file is made 0600 from the start and stays so.
// A program killed mid-save leaves its temporary file behind: each folder written into is
// cleared of those of processes no longer running, once in a process's life.
void SweepOnce(const std::string& folder) {
  static std::mutex lock;
  static std::set<std::string> swept;
  {
    std::lock_guard<std::mutex> hold(lock);
    if (!swept.insert(folder).second) return;
  }
  SafeWriteRemoveStale(folder.c_str());
}

bool OpenTemporary(SafeWrite& write, const struct stat* old) {
  static std::atomic<uint32_t> counter{0};
  const std::string folder = FolderOf(write.target);
  SweepOnce(folder);
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    const uint32_t salt = uint32_t(std::time(nullptr)) ^ (counter.fetch_add(1) * 2654435761u);
    write.temporary = folder + "/.zota-" + std::to_string(getpid()) + "-" + std::to_string(salt);
    const mode_t first = old != nullptr || write.ownerOnly ? 0600 : 0666;
    fd = open(write.temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, first);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int code = errno;
    write.temporary.clear();
    return Fail(code);
  }
  if (write.ownerOnly) {
    fchmod(fd, 0600);
  } else if (old != nullptr) {
    mode_t mode = old->st_mode & 07777;
    // Changing the owner is allowed to root only; a file that keeps a new owner must not
    // keep set-id bits that were meant for the old one.
    if ((old->st_uid != geteuid() || old->st_gid != getegid()) && fchown(fd, old->st_uid, old->st_gid) != 0)
      mode &= ~mode_t(S_ISUID | S_ISGID);
    fchmod(fd, mode);
  }
  write.stream = fdopen(fd, "w+b");
  if (write.stream == nullptr) {
    const int code = errno;
    close(fd);
    unlink(write.temporary.c_str());
    write.temporary.clear();
    return Fail(code);
  }
  return true;
}

}  // namespace

SafeWrite::~SafeWrite() { SafeWriteAbandon(*this); }

bool SafeWriteOpen(SafeWrite& write, const char* path) {
  SafeWriteAbandon(write);
  write.inPlace = false;
  write.failure = 0;
  if (path == nullptr || *path == '\0') return Fail(ENOENT);
  struct stat info;
  bool exists = false;
  if (!ResolveTarget(path, write.target, info, exists)) return Fail(errno);
  if (!exists) return OpenTemporary(write, nullptr);
  if (S_ISDIR(info.st_mode)) return Fail(EISDIR);
  if (!S_ISREG(info.st_mode)) return OpenInPlace(write);
  return OpenTemporary(write, &info);
}

bool SafeWriteCommit(SafeWrite& write) {
  FILE* stream = write.stream;
  if (stream == nullptr) return true;
  write.stream = nullptr;
  int code = 0;
  if (std::ferror(stream)) code = write.failure != 0 ? write.failure : EIO;
  if (code == 0 && std::fflush(stream) != 0) code = errno;
  // A device has nothing to sync (some refuse the call); a file is on disk before it replaces the old one.
  if (code == 0 && !write.inPlace && fsync(fileno(stream)) != 0) code = errno;
  if (std::fclose(stream) != 0 && code == 0) code = errno;
  if (!write.inPlace) {
    if (code == 0 && std::rename(write.temporary.c_str(), write.target.c_str()) != 0) code = errno;
    if (code != 0) unlink(write.temporary.c_str());
    write.temporary.clear();
    if (code == 0) {
      // The rename itself is made durable with the folder.
      const int folder = open(FolderOf(write.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (folder >= 0) {
        fsync(folder);
        close(folder);
      }
    }
  }
  return code == 0 || Fail(code);
}

void SafeWriteAbandon(SafeWrite& write) {
  if (write.stream != nullptr) std::fclose(write.stream);
  write.stream = nullptr;
  if (!write.temporary.empty()) unlink(write.temporary.c_str());
  write.temporary.clear();
}

bool SafeWriteFile(const char* path, const void* data, size_t size, bool ownerOnly) {
  SafeWrite write;
  write.ownerOnly = ownerOnly;
  if (!SafeWriteOpen(write, path)) return false;
  if (size > 0 && std::fwrite(data, 1, size, write.stream) != size) write.failure = errno;
  return SafeWriteCommit(write);
}

int SafeWriteRemoveStale(const char* folder) {
  DIR* dir = opendir(folder != nullptr && *folder != 0 ? folder : ".");
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    // ".zota-PID-SALT", the names OpenTemporary makes.
    const char* name = entry->d_name;
    if (std::strncmp(name, ".zota-", 6) != 0) continue;
    char* end = nullptr;
    const long pid = std::strtol(name + 6, &end, 10);
    if (pid <= 0 || end == name + 6 || *end != '-') continue;
    if (kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;  // running, or not ours to judge
    const std::string path = std::string(folder != nullptr && *folder != 0 ? folder : ".") + "/" + name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) continue;
    if (unlink(path.c_str()) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

}  // namespace zota
