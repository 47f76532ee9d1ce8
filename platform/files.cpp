// Path building and file opening. Paths that do not fit the system's 512-byte buffers are
// refused rather than cut, since a cut path can name a different file.
#include "platform/files.h"

#include "platform/cut_texts.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace zota {

thread_local char FileErrorMsg[256];
thread_local char LastFileName[kPathMax];

namespace {

bool IsURL(const char* name) {
  const char* colon = std::strstr(name, "://");
  return colon != nullptr && colon[3] != '\0';
}

// A path too long for the buffers, or one the language cut to its text limit, names a
// file the user did not mean: both are refused with the same reason.
bool RefuseLongPath() {
  FileSetError(ENAMETOOLONG);
  errno = ENAMETOOLONG;
  return false;
}

bool Fail(int code) {
  FileSetError(code);
  errno = code;
  return false;
}

bool CopyIfFits(const std::string& text, char* out) {
  if (text.size() >= kPathMax) {
    out[0] = '\0';
    return RefuseLongPath();
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

const char* OpenMode(uint32_t access) {
  bool binary = (access & kOpenBinary) != 0;
  if (access & kOpenAppend) return binary ? "a+b" : "a+";
  if (access & kOpenCreate) return binary ? "w+b" : "w+";
  if (access & kOpenWrite) return binary ? "r+b" : "r+";
  return binary ? "rb" : "r";
}

}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  struct passwd entry;
  struct passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
    return found->pw_dir;
  }
  return "";
}

bool FolderMake(const std::string& path, unsigned mode) {
  if (path.empty()) return Fail(ENOENT);
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    struct stat info;
    if (stat(part.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return Fail(ENOTDIR);
    } else if (errno != ENOENT || (mkdir(part.c_str(), mode_t(mode)) != 0 && errno != EEXIST)) {
      return Fail(errno);
    }
    if (slash == std::string::npos) return true;
  }
}

namespace {

// The folder exists, is no link, belongs to the user and is closed to others.
bool IsPrivateFolder(const std::string& folder) {
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
    errno = EACCES;
    return false;
  }
  if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) return false;
  return true;
}

// The private folder, found or made once per process; empty (errno set) when there is none.
std::string PrivateFolder() {
  static std::mutex lock;
  static std::string folder;
  const std::lock_guard<std::mutex> hold(lock);
  if (!folder.empty()) return folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    std::string mine = std::string(runtime) + "/zota";
    if (mkdir(mine.c_str(), 0700) != 0 && errno != EEXIST) return "";
    if (!IsPrivateFolder(mine)) return "";
    folder = mine;
    return folder;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/zota-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return "";
  folder = pattern;
  return folder;
}

}  // namespace

bool WritablePathTo(const char* name, char* out) {
  out[0] = '\0';
  if (name == nullptr || name[0] == '\0' || std::strchr(name, '/') != nullptr ||
      std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
    FileSetError(EINVAL);
    errno = EINVAL;
    return false;
  }
  const std::string folder = PrivateFolder();
  if (folder.empty()) {
    FileSetError(errno);
    return false;
  }
  return CopyIfFits(folder + "/" + name, out);
}

int CreatePrivateFile(const char* path) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) FileSetError(errno);
  return fd;
}

bool PathIsIrregular(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && !S_ISREG(info.st_mode);
}

void FileSetError(int code) {
  const char* text = code != 0 ? std::strerror(code) : "";
  std::strncpy(FileErrorMsg, text, sizeof FileErrorMsg - 1);
  FileErrorMsg[sizeof FileErrorMsg - 1] = '\0';
}

bool FileBuildName(const char* name, const char* folder, char* out, FBNPATH mode) {
  if (name == nullptr) name = "";
  if (IsCutText(name)) {
    out[0] = '\0';
    return RefuseLongPath();
  }
  if (IsURL(name)) return CopyIfFits(name, out);
  std::string path = folder != nullptr ? folder : "";
  const char* part = name;
  if (mode == kFBNWholeName) {
    if (name[0] == '/') path.clear();
  } else if (const char* slash = std::strrchr(name, '/')) {
    part = slash + 1;
  }
  // An empty folder adds no separator: "/" in front would make a relative name absolute.
  if (!path.empty() && path.back() != '/') path += '/';
  path += part;
  return CopyIfFits(path, out);
}

bool FileExpandName(const char* path, std::string& out) {
  if (path == nullptr) {
    FileSetError(ENOENT);
    errno = ENOENT;
    return false;
  }
  if (IsCutText(path)) return RefuseLongPath();
  out = path;
  if (path[0] == '~' && (path[1] == '/' || path[1] == '\0')) out = HomeFolder() + (path + 1);
  if (out.size() >= kPathMax) return RefuseLongPath();
  return true;
}

FILE* FileOpen(const char* path, uint32_t access, int type) {
  std::string full;
  if (!FileExpandName(path, full)) return nullptr;
  FILE* file = std::fopen(full.c_str(), OpenMode(access));
  if (file == nullptr) FileSetError(errno);
  return file;
}

}  // namespace zota
