// The safe-write routine: a new file follows the umask, a replaced one keeps its mode, owner
// and link; devices are written in place and never replaced; every failure (a bad path, a
// folder, a full disk, an abandoned write) leaves the old file byte for byte and no
// temporary file behind.
#include "platform/safe_write.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_system_support.h"
#include "platform/files.h"
#include "tests/scratch_folder.h"

namespace zota {
namespace {

using testing::FileFingerprint;

using testing::ScratchFolder;

mode_t ModeOf(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The names in a folder other than the ones a test made: temporary files left behind.
std::vector<std::string> Leftovers(const std::string& folder, const std::vector<std::string>& known) {
  std::vector<std::string> found;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      bool isKnown = false;
      for (const std::string& k : known) isKnown = isKnown || k == name;
      if (!isKnown) found.push_back(name);
    }
    closedir(d);
  }
  return found;
}

bool Write(const std::string& path, const std::string& bytes) {
  return SafeWriteFile(path.c_str(), bytes.data(), bytes.size());
}

TEST(SafeWrite, NewFilesFollowTheUmaskAndReplacedOnesKeepModeAndOwner) {
  ScratchFolder folder;
  const mode_t saved = umask(027);
  EXPECT_TRUE(Write(folder.File("new.txt"), "new\n"));
  umask(saved);
  EXPECT_EQ(ModeOf(folder.File("new.txt")), mode_t(0640));

  const std::string old = folder.Write("old.txt", "old\n");
  chmod(old.c_str(), 0604);
  const bool owned = chown(old.c_str(), 1234, 5678) == 0;  // root only
  EXPECT_TRUE(Write(old, "replaced\n"));
  EXPECT_EQ(ScratchFolder::Read(old), "replaced\n");
  EXPECT_EQ(ModeOf(old), mode_t(0604));
  if (owned) {
    struct stat info;
    ASSERT_EQ(stat(old.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 5678u);
  }
  EXPECT_TRUE(Leftovers(folder.Path(), {"new.txt", "old.txt"}).empty());
}

TEST(SafeWrite, ALinkStaysALinkAndItsTargetIsWritten) {
  ScratchFolder folder;
  mkdir(folder.File("data").c_str(), 0755);
  folder.Write("data/target.txt", "old\n");
  ASSERT_EQ(symlink("data/target.txt", folder.File("link.txt").c_str()), 0);
  ASSERT_EQ(symlink("link.txt", folder.File("chain.txt").c_str()), 0);
  ASSERT_EQ(symlink("data/later.txt", folder.File("dangling.txt").c_str()), 0);
  EXPECT_TRUE(Write(folder.File("chain.txt"), "through two links\n"));
  EXPECT_TRUE(Write(folder.File("dangling.txt"), "made\n"));
  struct stat info;
  for (const char* link : {"link.txt", "chain.txt", "dangling.txt"}) {
    ASSERT_EQ(lstat(folder.File(link).c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << link;
  }
  EXPECT_EQ(ScratchFolder::Read(folder.File("data/target.txt")), "through two links\n");
  EXPECT_EQ(ScratchFolder::Read(folder.File("data/later.txt")), "made\n");

  ASSERT_EQ(symlink("loop.txt", folder.File("loop.txt").c_str()), 0);
  EXPECT_FALSE(Write(folder.File("loop.txt"), "x"));
  EXPECT_EQ(errno, ELOOP);
}

TEST(SafeWrite, DevicesAreWrittenInPlaceAndNeverReplaced) {
  ScratchFolder folder;
  const std::string sink = folder.File("sink"), full = folder.File("full");
  const std::string why = testing::MakeDeviceNode(sink, 1, 3);
  if (!why.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(testing::MakeDeviceNode(full, 1, 7), "");
  EXPECT_TRUE(Write(sink, "discarded\n"));
  EXPECT_FALSE(Write(full, std::string(100000, 'x')));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_NE(std::string(FileErrorMsg).find("No space"), std::string::npos) << FileErrorMsg;
  EXPECT_EQ(FileFingerprint(sink), "node " + std::to_string(S_IFCHR));
  EXPECT_EQ(FileFingerprint(full), "node " + std::to_string(S_IFCHR));

  // A FIFO nobody reads is refused at once, not waited for; one being read gets the bytes.
  const std::string fifo = folder.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_FALSE(Write(fifo, "nobody reads\n"));
  EXPECT_EQ(errno, ENXIO);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(Write(fifo, "read\n"));
  char got[16] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 5);
  EXPECT_STREQ(got, "read\n");
  close(reader);
  EXPECT_EQ(FileFingerprint(fifo), "node " + std::to_string(S_IFIFO));
  EXPECT_TRUE(Leftovers(folder.Path(), {"sink", "full", "fifo"}).empty());
}

TEST(SafeWrite, PathsThatCannotBeWrittenLeaveEverythingAsItWas) {
  ScratchFolder folder;
  const std::string keep = folder.Write("keep.txt", "keep me\n");
  mkdir(folder.File("folder").c_str(), 0755);
  const std::string before = FileFingerprint(keep);
  struct Case {
    std::string path;
    int code;
  };
  const Case cases[] = {
      {folder.File("folder"), EISDIR},
      {folder.File("missing/new.txt"), ENOENT},
      {folder.File("keep.txt/new.txt"), ENOTDIR},
      {folder.File(std::string(5000, 'n')), ENAMETOOLONG},
      {"", ENOENT},
  };
  for (const Case& c : cases) {
    SafeWrite write;
    EXPECT_FALSE(SafeWriteOpen(write, c.path.c_str())) << c.path.substr(0, 80);
    EXPECT_EQ(errno, c.code) << c.path.substr(0, 80);
    EXPECT_EQ(std::string(FileErrorMsg), std::strerror(c.code));
  }
  EXPECT_EQ(FileFingerprint(keep), before);
  EXPECT_TRUE(Leftovers(folder.Path(), {"keep.txt", "folder"}).empty());
}

TEST(SafeWrite, AFullDiskOrAnAbandonedWriteKeepsTheOldFile) {
  ScratchFolder folder;
  testing::SmallFileSystem disk(folder.File("disk"));
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  const std::string keep = disk.Path() + "/keep.txt";
  ASSERT_TRUE(Write(keep, "the only copy\n"));
  const std::string before = FileFingerprint(keep);

  EXPECT_FALSE(Write(keep, std::string(200000, 'x')));
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(FileFingerprint(keep), before);

  // Full but for a little: the write fails at the flush of the last bytes, not at fwrite.
  disk.FillAllBut(2048);
  EXPECT_FALSE(Write(keep, std::string(6000, 'y')));
  EXPECT_EQ(FileFingerprint(keep), before);

  {
    SafeWrite write;
    ASSERT_TRUE(SafeWriteOpen(write, keep.c_str()));
    std::fputs("never kept\n", write.stream);
    SafeWriteAbandon(write);
  }
  {
    SafeWrite dropped;  // going out of scope uncommitted abandons it too
    ASSERT_TRUE(SafeWriteOpen(dropped, keep.c_str()));
    std::fputs("never kept\n", dropped.stream);
  }
  EXPECT_EQ(FileFingerprint(keep), before);
  EXPECT_TRUE(Leftovers(disk.Path(), {"keep.txt", "filler"}).empty());
}

// The copy a save killed mid-way left behind goes at the first save into its folder when
// its process no longer runs; a running process's copy stays.
TEST(SafeWrite, TheFirstSaveIntoAFolderRemovesCopiesOfDeadProcesses) {
  ScratchFolder folder;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string dead = ".zota-" + std::to_string(child) + "-7";
  const std::string live = ".zota-" + std::to_string(getppid()) + "-7";
  folder.Write(dead, std::string(1000, 'x'));
  folder.Write(live, "y");
  ASSERT_TRUE(SafeWriteFile(folder.File("saved.txt").c_str(), "new", 3));
  EXPECT_EQ(ScratchFolder::Read(folder.File("saved.txt")), "new");
  EXPECT_EQ(Leftovers(folder.Path(), {"saved.txt"}), std::vector<std::string>{live});
}

}  // namespace
}  // namespace zota
