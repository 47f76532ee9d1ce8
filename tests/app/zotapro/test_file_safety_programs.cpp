// What a batch run does to files when writing fails or is pointed at the wrong thing: every
// failed write is a numbered message naming the file and the reason, with a non-zero exit,
// and the old file keeps every byte (its fingerprint is compared after each failure);
// devices are written in place, links followed, modes kept; data files that are not regular
// files are refused; and the crashes found on hostile programs end with a message instead.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/zotapro/batch_run_support.h"
#include "base/io_test_support.h"
#include "platform/file_system_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using testing::BatchOutcome;
using testing::FileFingerprint;
using testing::ReadWholeFile;
using testing::ScratchFolder;

// Runs prog.zpf from the folder under a time limit, so that a read that never ends fails
// the test instead of hanging it (exit 124).
BatchOutcome RunSafely(const ScratchFolder& folder, const std::string& text, const std::string& name = "prog.zpf") {
  folder.Write(name, text);
  const std::string command = "cd '" + folder.Path() + "' && timeout 120 '" + zota::TestBinaryDir() +
                              "/bin/zotapro' RUN " + name + " > run.out 2> run.err";
  const int raw = std::system(command.c_str());
  BatchOutcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.listing = ReadWholeFile(folder.File(name.substr(0, name.rfind('.')) + ".lst"));
  o.out = ReadWholeFile(folder.File("run.out"));
  o.err = ReadWholeFile(folder.File("run.err"));
  return o;
}

constexpr char kSeries[] = "CALENDAR(A) 1950\nALLOCATE 3000\nSET X = T\nSET Y = T * 2\n";

TEST(FileSafetyPrograms, CopyToAPathThatCannotBeWrittenStopsTheRun) {
  ScratchFolder folder;
  const std::string keep = folder.Write("keep.txt", "keep me\n");
  const std::string before = FileFingerprint(keep);
  mkdir(folder.File("folder").c_str(), 0755);
  testing::SmallFileSystem readOnly(folder.File("ro"), true);
  struct Case {
    std::string path, reason;
  };
  std::vector<Case> cases = {
      {"missing/out.csv", "No such file or directory"},
      {"keep.txt/out.csv", "Not a directory"},
      {"folder", "Is a directory"},
  };
  if (readOnly.Mounted()) cases.push_back({"ro/out.csv", "Read-only file system"});
  for (const Case& c : cases) {
    const BatchOutcome o = RunSafely(folder, std::string(kSeries) + "OPEN COPY " + c.path +
                                           "\nCOPY(FORMAT=CSV) / X\nDISPLAY \"went on\"\n");
    EXPECT_EQ(o.status, 1) << c.path.substr(0, 60);
    EXPECT_NE(o.listing.find("## Could not write"), std::string::npos) << o.listing;
    EXPECT_NE(o.listing.find(c.reason), std::string::npos) << o.listing;
    EXPECT_EQ(o.listing.find("\nwent on"), std::string::npos) << o.listing;
    EXPECT_EQ(FileFingerprint(keep), before);
  }
  if (!readOnly.Mounted()) GTEST_SKIP() << readOnly.Reason();
}

// The language keeps 255 characters of a text; a longer file name, typed or built, is
// refused rather than written under its first 255 characters. (The message itself is cut at
// 255 characters, so the reason does not show after such a name.)
TEST(FileSafetyPrograms, AFileNameTooLongForATextIsRefusedNotCut) {
  ScratchFolder folder;
  const std::string longName(5000, 'n');
  struct Case {
    std::string open, cutName;
  };
  const Case cases[] = {
      {"OPEN COPY " + longName, longName.substr(0, 255)},
      {"OPEN COPY \"" + std::string(300, 'q') + "\"", std::string(255, 'q')},
      {"COMPUTE P = %STRREP(\"r\", 300)\nOPEN COPY &P", std::string(255, 'r')},
      {"COMPUTE P = %STRREP(\"s\", 200) + %STRREP(\"s\", 100)\nOPEN COPY &P", std::string(255, 's')},
  };
  for (const Case& c : cases) {
    const BatchOutcome o = RunSafely(folder, std::string(kSeries) + c.open +
                                           "\nCOPY(FORMAT=CSV) / X\nDISPLAY \"went on\"\n");
    EXPECT_EQ(o.status, 1) << c.open.substr(0, 60);
    EXPECT_NE(o.listing.find("## Could not write"), std::string::npos) << o.listing.substr(0, 2000);
    EXPECT_EQ(o.listing.find("\nwent on"), std::string::npos);
    struct stat info;
    EXPECT_NE(stat(folder.File(c.cutName).c_str(), &info), 0) << "a file was written under the cut name";
  }
  // A text that fits is a file name like any other.
  const BatchOutcome o = RunSafely(folder, std::string(kSeries) + "OPEN COPY " + std::string(250, 'f') +
                                         "\nCOPY(FORMAT=CSV) / X\n");
  EXPECT_EQ(o.status, 0) << o.listing.substr(0, 2000);
  struct stat info;
  EXPECT_EQ(stat(folder.File(std::string(250, 'f')).c_str(), &info), 0);
}

TEST(FileSafetyPrograms, AWriterThatRefusesOrFailsLeavesTheOldFile) {
  ScratchFolder folder;
  const std::string keep = folder.Write("keep.xls", "an old workbook\n");
  const std::string before = FileFingerprint(keep);
  // An XLS sheet holds 65,536 rows: 70,000 are refused after the unit was opened.
  const BatchOutcome refused = RunSafely(folder, "CALENDAR(A) 1\nALLOCATE 70000\nSET X = T\n"
                                           "OPEN COPY keep.xls\nCOPY(FORMAT=XLS,ORG=COL) / X\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.listing.find("## A XLS file holds at most"), std::string::npos) << refused.listing;
  EXPECT_EQ(FileFingerprint(keep), before);
  // An error part-way through an instruction (a series that does not exist) drops the file too.
  const BatchOutcome missing = RunSafely(folder, std::string(kSeries) + "OPEN COPY keep.xls\nCOPY(FORMAT=CSV) / X NOSUCH\n");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(FileFingerprint(keep), before);

  testing::SmallFileSystem disk(folder.File("disk"));
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  // Numbers with many digits, so that no format packs 8,000 rows into 64 KiB.
  for (const char* format : {"ZOTA", "CSV", "XLSX", "DBF", "WKS", "BIN"}) {
    const std::string path = "disk/old." + std::string(format);
    const std::string old = folder.Write(path, "the old file\n");
    const std::string was = FileFingerprint(old);
    const BatchOutcome o = RunSafely(folder, "CALENDAR(A) 1\nALLOCATE 8000\nSET X = SQRT(T) / 7\n"
                                       "SET Y = LOG(T + 1) / 3\nOPEN COPY " + path + "\nCOPY(FORMAT=" +
                                       format + ",ORG=COL) / X Y\nCLOSE COPY\n");
    EXPECT_EQ(o.status, 1) << format << "\n" << o.listing;
    EXPECT_NE(o.listing.find("No space left on device"), std::string::npos) << format << "\n" << o.listing;
    EXPECT_EQ(FileFingerprint(old), was) << format;
    std::remove(old.c_str());
  }
  // A unit left open is put in place at the run's end; a failure there is reported too.
  const std::string old = folder.Write("disk/small.bin", "old\n");
  disk.FillAllBut(0);
  const BatchOutcome atEnd = RunSafely(folder, std::string(kSeries) + "OPEN COPY disk/small.bin\n"
                                                                      "COPY(FORMAT=BIN) 1 3 X\nDISPLAY \"end\"\n");
  EXPECT_EQ(atEnd.status, 1) << atEnd.listing;
  EXPECT_NE(atEnd.listing.find("end\n## Could not write"), std::string::npos) << atEnd.listing;
  EXPECT_EQ(ReadWholeFile(old), "old\n");
}

TEST(FileSafetyPrograms, AFullDeviceIsAnErrorAndStaysADevice) {
  ScratchFolder folder;
  const std::string why = testing::MakeDeviceNode(folder.File("full"), 1, 7);
  if (!why.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(testing::MakeDeviceNode(folder.File("sink"), 1, 3), "");
  const std::string writes[] = {
      "COPY(FORMAT=DBF,ORG=COL) / X Y\n",
      "COPY(FORMAT=WKS,ORG=COL) / X Y\n",
      "COPY(FORMAT=BIN) / X Y\n",
      "COPY(FORMAT=ZOTA) / X Y\n",
      "DECLARE RECT M(2,2)\nCOMPUTE M=||1,2|3,4||\nWRITE(UNIT=COPY) M\n",
      "DISPLAY(UNIT=COPY) \"a line\"\n",
  };
  for (const std::string& write : writes) {
    const BatchOutcome o = RunSafely(folder, std::string(kSeries) + "OPEN COPY full\n" + write + "CLOSE COPY\n");
    EXPECT_EQ(o.status, 1) << write << o.listing;
    EXPECT_NE(o.listing.find("## Could not write"), std::string::npos) << write << o.listing;
    EXPECT_NE(o.listing.find("No space left on device"), std::string::npos) << write << o.listing;
    EXPECT_EQ(FileFingerprint(folder.File("full")), "node " + std::to_string(S_IFCHR));
    // The same to a device that takes everything works, and leaves it a device.
    const BatchOutcome sink = RunSafely(folder, std::string(kSeries) + "OPEN COPY sink\n" + write + "CLOSE COPY\n");
    EXPECT_EQ(sink.status, 0) << write << sink.listing;
    EXPECT_EQ(FileFingerprint(folder.File("sink")), "node " + std::to_string(S_IFCHR));
  }
}

// The listing replaces its file when the run ends, so a COPY to that name would be lost:
// it is refused, and the listing keeps the run.
TEST(FileSafetyPrograms, AnOutputUnderTheListingsNameIsRefused) {
  ScratchFolder folder;
  const BatchOutcome o = RunSafely(folder, "ALLOCATE 2\nSET A = T\nOPEN COPY prog.lst\nCOPY(FORMAT=CSV,ORG=COL) 1 2 A\n"
                                           "DISPLAY \"went on\"\n");
  EXPECT_EQ(o.status, 1) << o.listing;
  EXPECT_NE(o.listing.find("prog.lst is the listing of this run, which replaces it when the run ends"),
            std::string::npos) << o.listing;
  EXPECT_NE(o.listing.find("COPY(FORMAT=CSV,ORG=COL) 1 2 A\n"), std::string::npos) << o.listing;
  EXPECT_EQ(o.listing.find("went on\n"), std::string::npos) << o.listing;
}

// A run killed by a signal leaves its listing so far under a hidden temporary name; the
// next run in that folder removes those of processes that are gone, and no other.
TEST(FileSafetyPrograms, KilledRunsLeaveNoTemporariesBehindTheNextRun) {
  ScratchFolder folder;
  folder.Write("long.zpf", "DISPLAY \"started\"\nDO I=1,100000000000\n   COMPUTE X=I\nEND DO\n");
  const std::string command = "cd '" + folder.Path() + "' && (timeout --foreground -s KILL 4 '" + zota::TestBinaryDir() +
                              "/bin/zotapro' RUN long.zpf > run.out 2> run.err; true)";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto temporaries = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
      if (entry.path().filename().string().rfind(".zota-", 0) == 0) names.push_back(entry.path().filename());
    return names;
  };
  const std::vector<std::string> left = temporaries();
  ASSERT_FALSE(left.empty()) << "the killed run left no listing";
  EXPECT_FALSE(std::filesystem::exists(folder.File("long.lst")));
  EXPECT_NE(ReadWholeFile(folder.File(left.front())).find("started"), std::string::npos);
  // One of a process that still runs (this one) stays.
  const std::string mine = ".zota-" + std::to_string(getpid()) + "-1";
  folder.Write(mine, "in use");
  const BatchOutcome o = RunSafely(folder, "DISPLAY \"next\"\n");
  EXPECT_EQ(o.status, 0) << o.listing;
  EXPECT_EQ(temporaries(), std::vector<std::string>{mine});
}

// A list of 500 million numbers does not fit in a run limited to 2 GB of address space: it
// is refused for its whole size before any of it is made (the list made item by item ran
// out at its doubling to 4227858416 bytes, seconds later).
TEST(FileSafetyPrograms, AListLargerThanMemoryIsRefusedBeforeItIsMade) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
#else
  ScratchFolder folder;
  folder.Write("big.zpf", "LIST I = 0 TO 500000000\nDISPLAY \"went on\"\n");
  const std::string command = "cd '" + folder.Path() + "' && (ulimit -v 2000000; exec timeout 20 '" + zota::TestBinaryDir() +
                              "/bin/zotapro' RUN big.zpf > run.out 2> run.err)";
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
  const std::string listing = ReadWholeFile(folder.File("big.lst"));
  EXPECT_NE(listing.find("## Out of memory: 4000000000 bytes could not be had"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("went on"), std::string::npos) << listing;
#endif
}

TEST(FileSafetyPrograms, AListingThatCannotBeWrittenSaysSoOnTheErrorStream) {
  ScratchFolder folder;
  testing::SmallFileSystem disk(folder.File("disk"));
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  std::string program;
  for (int i = 0; i < 300; ++i) program += "DISPLAY \"a line of the listing, long enough to fill it\"\n";
  folder.Write("disk/long.zpf", program);
  disk.FillAllBut(2048);
  const std::string command = "cd '" + folder.Path() + "' && '" + zota::TestBinaryDir() +
                              "/bin/zotapro' RUN disk/long.zpf > run.out 2> run.err";
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
  const std::string err = ReadWholeFile(folder.File("run.err"));
  EXPECT_NE(err.find("## Could not write"), std::string::npos) << err;
  EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
}

TEST(FileSafetyPrograms, LinksAreFollowedAndModesKept) {
  ScratchFolder folder;
  folder.Write("target.csv", "old\n");
  chmod(folder.File("target.csv").c_str(), 0640);
  ASSERT_EQ(symlink("target.csv", folder.File("link.csv").c_str()), 0);
  const mode_t saved = umask(022);
  const BatchOutcome o = RunSafely(folder, std::string(kSeries) + "OPEN COPY link.csv\nCOPY(FORMAT=CSV) 1 2 X\n"
                                                            "CLOSE COPY\nOPEN COPY new.csv\nCOPY(FORMAT=CSV) 1 2 X\n");
  umask(saved);
  EXPECT_EQ(o.status, 0) << o.listing;
  struct stat info;
  ASSERT_EQ(lstat(folder.File("link.csv").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(stat(folder.File("target.csv").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, mode_t(0640));
  EXPECT_NE(ReadWholeFile(folder.File("target.csv")).find("X"), std::string::npos);
  ASSERT_EQ(stat(folder.File("new.csv").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, mode_t(0644));  // the umask's, not owner-only
  ASSERT_EQ(stat(folder.File("prog.lst").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, mode_t(0644));
}

TEST(FileSafetyPrograms, ASaveThatCannotBeWrittenIsAnError) {
  ScratchFolder folder;
  testing::SmallFileSystem readOnly(folder.File("ro"), true);
  if (!readOnly.Mounted()) GTEST_SKIP() << readOnly.Reason();
  const BatchOutcome o = RunSafely(folder, std::string(kSeries) + "DEDIT(NEW) ro/new.zot\nSTORE X\nSAVE\n");
  EXPECT_EQ(o.status, 1) << o.listing;
  EXPECT_NE(o.listing.find("ro/new.zot"), std::string::npos) << o.listing;
  EXPECT_NE(o.listing.find("Read-only file system"), std::string::npos) << o.listing;

  testing::SmallFileSystem disk(folder.File("disk"));
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  ASSERT_EQ(RunSafely(folder, std::string(kSeries) + "DEDIT(NEW) disk/keep.zot\nSTORE X\nSAVE\n").status, 0);
  const std::string before = FileFingerprint(folder.File("disk/keep.zot"));
  const BatchOutcome full = RunSafely(folder, "CALENDAR(A) 1\nALLOCATE 20000\nSET Y = T\n"
                                        "DEDIT disk/keep.zot\nSTORE Y\nSAVE\n");
  EXPECT_EQ(full.status, 1) << full.listing;
  EXPECT_NE(full.listing.find("No space left on device"), std::string::npos) << full.listing;
  EXPECT_EQ(FileFingerprint(folder.File("disk/keep.zot")), before);
}

TEST(FileSafetyPrograms, DataFilesThatAreNotRegularFilesAreRefused) {
  ScratchFolder folder;
  const std::string why = testing::MakeDeviceNode(folder.File("zero"), 1, 5);
  if (!why.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(testing::MakeDeviceNode(folder.File("random"), 1, 9), "");
  ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0644), 0);
  mkdir(folder.File("folder").c_str(), 0755);
  const std::string cases[] = {"zero\nDATA(FORMAT=XLSX) / X", "zero\nDATA(FORMAT=ZOTA) / X",
                               "random\nDATA(FORMAT=XLS) / X", "fifo\nDATA(FORMAT=CSV) / X",
                               "folder\nDATA(FORMAT=CSV) / X"};
  for (const std::string& c : cases) {
    const BatchOutcome o = RunSafely(folder, "OPEN DATA " + c + "\nDISPLAY \"went on\"\n");
    EXPECT_EQ(o.status, 1) << c << o.listing;
    EXPECT_NE(o.listing.find("is not a regular file and cannot be read"), std::string::npos) << c << o.listing;
  }
}

TEST(FileSafetyPrograms, AHugeDamagedStataFileIsAMessage) {
  ScratchFolder folder;
  const int fd = open(folder.File("zeros.dta").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, off_t(6) << 30), 0);  // 6 GB of zeros, taking no disk
  close(fd);
  const BatchOutcome o = RunSafely(folder, "OPEN DATA zeros.dta\nDATA(FORMAT=DTA) / X\n");
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_NE(o.listing.find("The DTA file is damaged"), std::string::npos) << o.listing;
}

TEST(FileSafetyPrograms, CrashesFoundOnHostilePrograms) {
  ScratchFolder folder;
  // A procedure that sources its own file nests until the limit, then stops with a message.
  const BatchOutcome self = RunSafely(folder, "PROCEDURE P\nSOURCE self.zpf\nEND\n@P\n", "self.zpf");
  EXPECT_EQ(self.status, 1) << self.err;
  EXPECT_NE(self.listing.find("program files are nested 201 deep already"), std::string::npos);
  EXPECT_EQ(self.err.find("Sanitizer"), std::string::npos) << self.err;

  // A program named like its listing is refused before anything is written.
  const BatchOutcome listing = RunSafely(folder, "DISPLAY \"ran\"\n", "p2.lst");
  EXPECT_EQ(listing.status, 1);
  EXPECT_EQ(ReadWholeFile(folder.File("p2.lst")), "DISPLAY \"ran\"\n");
  EXPECT_NE(listing.err.find("The listing " + folder.File("p2.lst") + " would replace " + folder.File("p2.lst")),
            std::string::npos) << listing.err;
  // So is a program whose listing name is a link to it.
  ASSERT_EQ(symlink("r.zpf", folder.File("r.lst").c_str()), 0);
  const BatchOutcome linked = RunSafely(folder, "DISPLAY \"ran\"\n", "r.zpf");
  EXPECT_EQ(linked.status, 1);
  EXPECT_EQ(ReadWholeFile(folder.File("r.zpf")), "DISPLAY \"ran\"\n");

  // Nor does it replace a file the run read under the listing's name.
  folder.Write("d.lst", "DISPLAY \"sourced\"\n");
  const BatchOutcome input = RunSafely(folder, "SOURCE d.lst\n", "d.zpf");
  EXPECT_EQ(input.status, 1);
  EXPECT_EQ(ReadWholeFile(folder.File("d.lst")), "DISPLAY \"sourced\"\n");
  EXPECT_NE(input.err.find("which the run reads"), std::string::npos) << input.err;

  // A SOURCE that finds nothing ends the run.
  for (const char* source : {"SOURCE nothere.zpf\n", "SOURCE \"\"\n"}) {
    const BatchOutcome o = RunSafely(folder, std::string(source) + "DISPLAY \"went on\"\n");
    EXPECT_EQ(o.status, 1) << source << o.listing;
    EXPECT_EQ(o.listing.find("\nwent on"), std::string::npos) << o.listing;
  }
}

}  // namespace
}  // namespace zota
