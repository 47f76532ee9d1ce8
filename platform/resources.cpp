// Locating the program's resources relative to the executable.
#include "platform/resources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <mutex>

namespace zota {

namespace {

std::mutex resourceLock;
std::string resourceFolder;
// Kept apart from the folder because an empty folder is also an answer: a failed lookup is
// remembered, not repeated.
bool resourceFolderKnown = false;

std::string FolderOfExecutable() {
  char buffer[PATH_MAX];
  // readlink writes no terminating null, so one byte is held back for it.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  buffer[n] = 0;
  std::string path(buffer);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

const std::string& ResourcePath() {
  std::lock_guard<std::mutex> hold(resourceLock);
  if (!resourceFolderKnown) {
    std::string bin = FolderOfExecutable();
    // An executable at /opt/z/bin/app gives /opt/z/bin/../share/zota, with the ".." left in.
    resourceFolder = bin.empty() ? std::string() : bin + "/../share/zota";
    resourceFolderKnown = true;
  }
  return resourceFolder;
}

void SetResourcePath(const std::string& folder) {
  std::lock_guard<std::mutex> hold(resourceLock);
  resourceFolder = folder;
  // Keeps a later ResourcePath from replacing the override with its own lookup.
  resourceFolderKnown = true;
}

std::string GetDOSResource(const char* name) {
  const std::string& folder = ResourcePath();
  if (folder.empty() || name == nullptr) return {};
  std::string path = folder + "/" + name;
  struct stat info;
  // stat follows links, so a link to a regular file passes; a directory gives empty.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return path;
}

}  // namespace zota
