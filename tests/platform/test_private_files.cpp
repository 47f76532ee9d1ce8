// Files of the program's own in the user's private folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"

namespace zota {
namespace {

TEST(PrivateFiles, LiveInAClosedFolderAndAreMadeOnlyOnce) {
  namespace fs = std::filesystem;
  const fs::path runtime = fs::temp_directory_path() / ("zota-runtime-" + std::to_string(getpid()));
  fs::remove_all(runtime);
  fs::create_directory(runtime);
  // The folder is found once per process: this must be the process's first use.
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  char path[kPathMax];
  ASSERT_TRUE(WritablePathTo("zotamem.deb", path));
  EXPECT_EQ(std::string(path), (runtime / "zota" / "zotamem.deb").string());
  struct stat info;
  ASSERT_EQ(lstat((runtime / "zota").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // A name is one plain component.
  for (const char* bad : {"../escape", "a/b", "..", ".", ""}) {
    EXPECT_FALSE(WritablePathTo(bad, path)) << bad;
  }
  // Made new, owner-only; an existing file or a planted link is refused.
  ASSERT_TRUE(WritablePathTo("scratch", path));
  const int fd = CreatePrivateFile(path);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_EQ(stat(path, &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(CreatePrivateFile(path), -1);
  ASSERT_TRUE(WritablePathTo("planted", path));
  fs::create_symlink(runtime / "target", path);
  EXPECT_EQ(CreatePrivateFile(path), -1);
  EXPECT_FALSE(fs::exists(runtime / "target"));
  unsetenv("XDG_RUNTIME_DIR");
  fs::remove_all(runtime);
}

}  // namespace
}  // namespace zota
