// The unit instructions in batch runs: OPEN and CHANGE route output to a file, CLOSE sends
// it back to the screen, CAPTURE copies it, OPEN(IMM) reports a file it cannot open, and
// RETURN leaves a program file started by SOURCE. Also GSET compiled in a loop, which
// needs the block compiler of a real run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/io_test_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program from the folder; the exit status.
int RunUnits(const testing::ScratchFolder& folder, const std::string& text) {
  folder.Write("units.zpf", text);
  const std::string command = "cd '" + folder.Path() + "' && '" + zota::TestBinaryDir() +
                              "/bin/zotapro' RUN units.zpf > run.out 2> run.err";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(UnitPrograms, OpenChangeCloseAndCapture) {
  testing::ScratchFolder folder;
  EXPECT_EQ(RunUnits(folder,
                "OPEN COPY copy.txt\nCHANGE OUTPUT COPY\nDISPLAY \"to the copy\"\n"
                "CLOSE COPY\nDISPLAY \"to the screen\"\n"
                "CAPTURE cap.txt\nDISPLAY \"captured\"\nCAPTURE(OFF)\n"
                "DISPLAY \"not captured\"\n"),
            0);
  EXPECT_NE(ReadText(folder.File("copy.txt")).find("to the copy\n"), std::string::npos);
  // In a batch run the screen that closing returns to is the listing.
  const std::string screen = ReadText(folder.File("units.lst"));
  EXPECT_NE(screen.find("to the screen"), std::string::npos) << screen;
  EXPECT_EQ(ReadText(folder.File("run.out")).find("to the screen"), std::string::npos);
  const std::string captured = ReadText(folder.File("cap.txt"));
  EXPECT_NE(captured.find("captured\n"), std::string::npos) << captured;
  EXPECT_EQ(captured.find("not captured"), std::string::npos) << captured;
}

TEST(UnitPrograms, StatusWarningsAndReturn) {
  testing::ScratchFolder folder;
  folder.Write("sub.zpf", "DISPLAY \"in sub\"\nRETURN \"leaving\"\nDISPLAY \"skipped\"\n");
  EXPECT_EQ(RunUnits(folder,
                "COMPUTE OK = 5\nOPEN(IMM,STA=OK) BAD /nonexistent/folder/x.txt\n"
                "DISPLAY \"status\" OK\nOPEN NOFILE\nSOURCE sub.zpf\nDISPLAY \"back\"\n"
                "RETURN\nDISPLAY \"after the end\"\n"),
            0);
  const std::string listing = ReadText(folder.File("units.lst"));
  EXPECT_NE(listing.find("status 0"), std::string::npos) << listing;
  EXPECT_NE(listing.find("OPEN needs a unit and a file (unit NOFILE)"), std::string::npos);
  EXPECT_NE(listing.find("in sub\nleaving\n"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("skipped"), std::string::npos) << listing;
  EXPECT_NE(listing.find("back"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("after the end"), std::string::npos) << listing;
  // CHANGE needs both names; a unit that does not exist is refused.
  EXPECT_EQ(RunUnits(folder, "CHANGE OUTPUT\n"), 1);
  EXPECT_EQ(RunUnits(folder, "REWIND NOSUCH\n"), 1);
  EXPECT_NE(ReadText(folder.File("units.lst")).find("No unit named NOSUCH"), std::string::npos);
}

// GSET in a loop is compiled once and evaluated on every pass into the same series.
TEST(UnitPrograms, GSetCompiledInALoop) {
  testing::ScratchFolder folder;
  EXPECT_EQ(RunUnits(folder, "SET Y 1 2 = 0\nDO I=1,3\n  GSET Y 1 2 = T*10+I\nEND DO I\n"
                             "DISPLAY \"gset\" Y(1) Y(2)\n"),
            0);
  const std::string listing = ReadText(folder.File("units.lst"));
  EXPECT_NE(listing.find("gset 13.00000 23.00000"), std::string::npos) << listing;
}

}  // namespace
}  // namespace zota
