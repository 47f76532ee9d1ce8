// Hostile settings and files met by a batch run: a FIFO in the preferences file's place, a
// thread count far past the cores under a limit on the address space, a native data file
// longer than its header says, and graphs with nothing to draw. Each run must end, and end
// with the status its outcome deserves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "batch_run_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

// Runs prog.zpf in the folder with the shell's prefix (limits, environment), ended after 60 s.
testing::BatchOutcome RunWithPrefix(const testing::ScratchFolder& folder, const std::string& prefix,
                                    const std::string& text) {
  folder.Write("prog.zpf", text);
  const std::string command = "cd '" + folder.Path() + "' && " + prefix + " timeout 60 '" + zota::TestBinaryDir() +
                              "/bin/zotapro' RUN prog.zpf > run.out 2> run.err";
  const int raw = std::system(("sh -c \"" + command + "\"").c_str());
  testing::BatchOutcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.listing = testing::ReadWholeFile(folder.File("prog.lst"));
  o.err = testing::ReadWholeFile(folder.File("run.err"));
  return o;
}

TEST(HostileSettings, AFifoInThePreferencesPlaceGivesTheDefaults) {
  testing::ScratchFolder folder;
  ASSERT_EQ(mkdir(folder.File("zota").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(folder.File("zota/zotapro.conf").c_str(), 0600), 0);
  const testing::BatchOutcome o =
      RunWithPrefix(folder, "XDG_CONFIG_HOME='" + folder.Path() + "'", "DISPLAY \"ran\"\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.listing.find("\nran\n"), std::string::npos) << o.listing;
  EXPECT_NE(o.err.find("zotapro.conf cannot be read (not a regular file); the defaults are used"),
            std::string::npos)
      << o.err;
}

// A preferences file far past any real one (sparse: 3 GB of holes after a first line) is
// refused unread, not taken whole into memory.
TEST(HostileSettings, AHugePreferencesFileGivesTheDefaults) {
  testing::ScratchFolder folder;
  ASSERT_EQ(mkdir(folder.File("zota").c_str(), 0700), 0);
  folder.Write("zota/zotapro.conf", "FRED=abc\n");
  ASSERT_EQ(truncate(folder.File("zota/zotapro.conf").c_str(), off_t(3) << 30), 0);
  const testing::BatchOutcome o =
      RunWithPrefix(folder, "XDG_CONFIG_HOME='" + folder.Path() + "'", "DISPLAY \"ran\"\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.listing.find("\nran\n"), std::string::npos) << o.listing;
  EXPECT_NE(o.err.find("zotapro.conf cannot be read (larger than 1 MB); the defaults are used"), std::string::npos)
      << o.err;
}

// The address space a run of the program takes at start is far below this limit; the
// workers of 32 threads would not fit in it.
TEST(HostileSettings, ThreadsPastTheCoresUnderAnAddressSpaceLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
#endif
  testing::ScratchFolder folder;
  for (const char* threads : {"32", "1000", "100000"}) {
    const testing::BatchOutcome o = RunWithPrefix(
        folder, "ulimit -v 4000000;",
        std::string("ENVIRONMENT THREADS=") + threads +
            "\nDECLARE RECTANGULAR A(300,300)\nEWISE A(I,J) = SIN(I*J)\nCOMPUTE B = A*A\n"
            "DISPLAY \"done\" %ROWS(B)\n");
    EXPECT_EQ(o.status, 0) << threads << o.listing << o.err;
    EXPECT_NE(o.listing.find("done 300"), std::string::npos) << threads << o.listing;
  }
}

// Under an address-space limit, with a large matrix held, a small spreadsheet still reads:
// the room left is the limit less what the process has mapped, not a multiple of it.
TEST(HostileSettings, ASmallFileReadsUnderAnAddressSpaceLimit) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
#endif
  testing::ScratchFolder folder;
  testing::BatchOutcome o = RunWithPrefix(
      folder, "", "ALLOCATE 20\nSET X = T\nOPEN COPY small.xlsx\nCOPY(FORMAT=XLSX) / X\nCLOSE COPY\n");
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  o = RunWithPrefix(folder, "ulimit -v 4000000;",
                    "DECLARE RECTANGULAR A(2000,2000)\nEWISE A(I,J) = I+J\nALLOCATE 20\nOPEN DATA small.xlsx\n"
                    "DATA(FORMAT=XLSX) / X\nSSTATS / X>>S\nDISPLAY \"read\" S A(2000,2000)\n");
  EXPECT_EQ(o.status, 0) << o.listing << o.err;
  EXPECT_NE(o.listing.find("read 210.00000 4000.00000"), std::string::npos) << o.listing;
  EXPECT_EQ(o.listing.find("Out of memory"), std::string::npos) << o.listing;
}

TEST(HostileSettings, ANativeFileLongerThanItsHeaderSaysIsRefusedByName) {
  testing::ScratchFolder folder;
  testing::BatchOutcome o = testing::RunBatchProgram(
      folder, "CALENDAR(M) 2010 1\nALLOCATE 6\nSET A = T\nOPEN COPY n.zot\nCOPY(FORMAT=ZOT) 1 6 A\nCLOSE COPY\n");
  ASSERT_EQ(o.status, 0) << o.listing;
  const std::string good = testing::ReadWholeFile(folder.File("n.zot"));
  folder.Write("n.zot", good + "junk");
  o = testing::RunBatchProgram(folder, "CALENDAR(M) 2010 1\nOPEN DATA n.zot\nDATA(FORMAT=ZOT)\nDISPLAY \"read\"\n");
  EXPECT_EQ(o.status, 1) << o.listing;
  EXPECT_NE(o.listing.find("n.zot is " + std::to_string(good.size() + 4) + " bytes long where its header names " +
                           std::to_string(good.size())),
            std::string::npos)
      << o.listing;
  EXPECT_EQ(o.listing.find("\nread\n"), std::string::npos) << o.listing;
}

// Nothing to draw is an error that stops the run, as a series with no data is.
TEST(HostileSettings, AGraphWithNothingToDrawStopsTheRun) {
  const std::string data = "ALLOCATE 20\nSET X = T\nSET Y = %NA\nSET Y 1 1 = 1\n";
  const std::vector<testing::BatchCase> cases = {
      {"graph", data + "GRAPH\n# Y 5 10\nDISPLAY \"after\"\n", 1, {"## No usable entries in the range"}},
      {"scatter", data + "SCATTER\n# X Y 5 10\nDISPLAY \"after\"\n", 1, {"## No usable entries in the range"}},
      {"scatter overlay", data + "SCATTER(OVERLAY=LINES) 2\n# X Y 5 10\n# X Y 5 10\nDISPLAY \"after\"\n", 1,
       {"## No usable entries in the range"}},
  };
  for (const auto& c : cases) {
    testing::CheckBatchCase(c);
    EXPECT_EQ(testing::RunBatchProgram(c.program).listing.find("\nafter\n"), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace zota
