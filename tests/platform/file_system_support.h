// File-system fixtures for write tests: a small file system mounted in a scratch folder
// (full after a few kilobytes, or read-only), device nodes made beside the test's files, and
// a checksum of a file's bytes. Mounting and device nodes need root; where the machine does
// not allow them the test is skipped with the reason.
#pragma once

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace zota::testing {

// A tmpfs of 64 KiB (or read-only) at path, unmounted at the end of the scope.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& path, bool readOnly = false) : path_(path) {
    mkdir(path.c_str(), 0755);
    mounted_ = mount("tmpfs", path.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, "size=64k") == 0;
    if (!mounted_) reason_ = std::string("tmpfs cannot be mounted here: ") + std::strerror(errno);
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool Mounted() const { return mounted_; }
  // Makes the files written so far read-only: for root, whom file modes do not stop.
  bool MakeReadOnly() const {
    return mounted_ && mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
  }
  const std::string& Reason() const { return reason_; }
  const std::string& Path() const { return path_; }
  // Takes the free space but for a few hundred bytes, so that a file of that size still fits.
  void FillAllBut(size_t room) const {
    const std::string filler = path_ + "/filler";
    std::ofstream out(filler, std::ios::binary);
    const std::string block(512, 'f');
    while (out.write(block.data(), std::streamsize(block.size())) && out.flush()) {
    }
    out.close();
    struct stat info;
    if (stat(filler.c_str(), &info) == 0 && off_t(room) < info.st_size)
      truncate(filler.c_str(), info.st_size - off_t(room));
  }

 private:
  std::string path_;
  bool mounted_ = false;
  std::string reason_;
};

// A character device node with the given numbers (1,3 discards; 1,7 is always full; 1,5
// reads zeros for ever). Empty reason on success.
inline std::string MakeDeviceNode(const std::string& path, unsigned major, unsigned minor) {
  if (mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0) return "";
  return std::string("device nodes cannot be made here: ") + std::strerror(errno);
}

// FNV-1a over the bytes, and the file's kind, so a replaced node shows as well.
inline std::string FileFingerprint(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return "missing";
  if (!S_ISREG(info.st_mode)) return "node " + std::to_string(info.st_mode & S_IFMT);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text.str()) hash = (hash ^ c) * 1099511628211ull;
  return std::to_string(text.str().size()) + ":" + std::to_string(hash);
}

}  // namespace zota::testing
