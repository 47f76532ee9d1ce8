// The series transformation and summary instructions in one program run through
// "zotapro RUN", with the values its listing shows; a refused instruction ends the run with
// its numbered message and exit status 1.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/io_test_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

// Runs whole programs through the built zotapro binary in a scratch folder and checks the exit
// status, listing and error text that come back. RunZotapro does the run and fills one RunResult,
// reading the files with ReadAll. One test expects a long program to finish with known values; the
// other expects each short program to stop with a message.
struct RunResult {
  int status = -1;
  std::string listing, err;
};

// A file that cannot be opened gives an empty string, so a run that wrote no listing shows up as a
// failed text search.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

RunResult RunZotapro(const std::string& program) {
  testing::ScratchFolder folder;
  folder.Write("prog.zpf", program);
  // The cd makes the relative file names land in the scratch folder, and the quotes keep paths
  // with spaces whole.
  const std::string command = "cd '" + folder.Path() + "' && '" + zota::TestBinaryDir() +
                              "/bin/zotapro' RUN prog.zpf > run.out 2> run.err";
  const int raw = std::system(command.c_str());
  RunResult r;
  // A program killed by a signal usually reaches here through the shell as 128 plus the signal
  // number, such as 139 for signal 11, which matches neither expected status.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.listing = ReadAll(folder.File("prog.lst"));
  r.err = ReadAll(folder.File("run.err"));
  return r;
}

TEST(BatchTransforms, EveryInstructionInOneProgram) {
  const RunResult r = RunZotapro(
      "CALENDAR(Q) 2000 1\nALLOCATE 8\nSET X = T\nUNITS U\nZEROS Z\nSEASONAL S\n"
      "ACCUMULATE X / A\nLOG X / LX\nEXP Z / EZ\nSQRT X / QX\nMOVE X 1 8 MX 2\n"
      "ADD X U / XA\nSUBTRACT X U / XS\nMULTIPLY X X / XM\nDIVIDE X X / XD\n"
      "DISPLAY U(8) Z(8) S(4) A(8) LX(1) EZ(3) QX(4) MX(9) XA(2) XS(2) XM(3) XD(5)\n"
      "SAMPLE(INT=2) X / H\nDISPLAY H(4) %NOBS\n"
      "SET K = 9-T\nORDER(RAN=R) K\nDISPLAY R(1) R(8)\n"
      "TABLE(TIT=\"Summary\") / X K\n"
      "DUMMY(AO=3) D\nDISPLAY D(2) D(3)\n"
      "DIFFERENCE(SDI=1) X / DX\nDISPLAY DX(5)\n"
      "DECLARE VECT V(3)\nEWISE V(I) = I*I\nDISPLAY V\n"
      "PFORM(TRA,BLO=4) P\n# X\nDISPLAY P(2) %NGROUP\n"
      "DECLARE SERIES[INTEGER] B\nSEED 1\nBOOT B 1 4 1 100\nDISPLAY B(1) B(2)\n"
      "DECLARE RECT W(1,2)\nCOMPUTE W(1,1) = 2.0, W(1,2) = 3.0\nENCODE W / E\n# CONSTANT X\n"
      "DISPLAY E(2)\nCLEAR X\nDISPLAY %VALID(X(1))\n");
  EXPECT_EQ(r.status, 0) << r.listing << r.err;
  // With X = 1..8 the values can be worked by hand: A(8) is 1+...+8 = 36, MX(9) is X(8) moved up
  // one entry, DX(5) is 5-1 = 4 at the quarterly seasonal lag, and E(2) is 2*1 + 3*2 = 8.
  const char* holds[] = {
      "1.00000 0.00000 1.00000 36.00000 0.00000 1.00000 2.00000 8.00000 3.00000 1.00000 "
      "9.00000 1.00000\n",
      "7.00000 4\n",
      "8.00000 1.00000\n",
      "Summary\nSeries             Obs       Mean        Std Error      Minimum       Maximum\n"
      "X                      8 4.50000000000 2.44948974278 1.00000000000 8.00000000000\n",
      "0.00000 1.00000\n",
      "4.00000\n",
      "1.00000 4.00000 9.00000\n",
      "5.00000 4\n",
      "44 100\n",  // the first draws after SEED 1
      "8.00000\n",
      "0.00000\n",
  };
  for (const char* part : holds) EXPECT_NE(r.listing.find(part), std::string::npos) << part << r.listing;
  // A sanitizer report names its tool on stderr, so it fails the test even when the status and
  // listing are right.
  EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
}

TEST(BatchTransforms, RefusalsEndTheRun) {
  const struct {
    const char* program;
    const char* message;
  } cases[] = {
      {"SET X 1 4 = T\nDIFFERENCE(D=1.5) X\n", "D/FRACTION must be >=-1 and <1"},
      {"DECLARE SERIES[INTEGER] B\nBOOT(NOREP) B 1 20 1 10\n", "entries drawn is 20"},
      {"DECLARE RECT A(2,2)\nEWISE A(I+1,J) = 0\n", "EWISE needs an array element"},
      {"SET X 1 4 = T\nDECLARE RECT W(1,3)\nCOMPUTE W = ||1.0,2.0,3.0||\nENCODE W / E\n# X\n",
       "Dimensions should be"},
  };
  for (const auto& c : cases) {
    const RunResult r = RunZotapro(c.program);
    EXPECT_EQ(r.status, 1) << c.program << r.listing;
    EXPECT_NE(r.listing.find(c.message), std::string::npos) << c.program << r.listing;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace zota
