// A fresh folder of a test's own, removed with everything in it at the end.
#pragma once

#include <stdlib.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zota::testing {

class ScratchFolder {
 public:
  // Under the temporary folder (TMPDIR, else /tmp) unless a parent folder is given.
  explicit ScratchFolder(const std::string& parent = std::filesystem::temp_directory_path().string()) {
    std::string pattern = parent + "/zota-test-XXXXXX";
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Empty when the folder could not be made.
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string full = File(name);
    std::ofstream(full, std::ios::binary) << bytes;
    return full;
  }
  static std::string Read(const std::string& full) {
    std::ifstream in(full, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string path_;
};

// A scratch folder of this run alone, handed to the test framework's TempDir() through
// TEST_TMPDIR and removed at the end: two test programs at once (two trees' tests on one
// machine) would otherwise write each other's files under the one /tmp.
class PrivateTempDir {
 public:
  PrivateTempDir() : folder_(ParentFolder()) {
    if (!folder_.Path().empty()) setenv("TEST_TMPDIR", folder_.Path().c_str(), 1);
  }

 private:
  static std::string ParentFolder() {
    const char* given = std::getenv("TEST_TMPDIR");
    return given != nullptr && given[0] != 0 ? given : "/tmp";
  }
  ScratchFolder folder_;
};

}  // namespace zota::testing
