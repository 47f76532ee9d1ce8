// INQUIRE in programs: the usable span of a series, matrix dimensions, the workspace sample,
// periods per year, the dummy of usable entries, paired values and the refusals.
#include <string>

#include "base/dateinfo.h"
#include "instructions/program_test_support.h"
#include "language/workspace/range.h"

namespace zota::test {
namespace {

class InquireProgram : public ProgramTest {
 protected:
  // A program's calendar, sample and default length are globals that outlive it, so they are put
  // back here before the base teardown; otherwise the next test would start with them.
  void TearDown() override {
    BaseDate() = DATEINFO();
    GlobalSMPLDefaults();
    HaveGlobalSMPL = 0;
    StandardEnd = kEntryNotGiven;
    ProgramTest::TearDown();
  }
};

TEST_F(InquireProgram, Sources) {
  // The cases below share this workspace, so X, N and M must exist first. N holds only missing
  // values, which is why its span reads 0 0.
  Run("ALLOCATE 50\nSET X 5 40 = T\nSET N = %NA\nDECLARE RECTANGULAR M(3,4)\n"
      "COMPUTE M = %CONST(1.0)\n");
  // Rows run in order and overwrite A and B. In the last, A<<10 yields 10 instead of the series'
  // start 5, while B still gets 40.
  const struct {
    const char* program;
    const char* output;
  } cases[] = {
      {"INQUIRE(SERIES=X) A B\nDISPLAY A B\n", "5 40\n"},
      {"INQUIRE(SERIES=N) A B\nDISPLAY A B\n", "0 0\n"},
      {"INQUIRE(MATRIX=M) A B\nDISPLAY A B\n", "3 4\n"},
      {"INQUIRE(SMPL) A B\nDISPLAY A B\n", "-32766 -32766\n"},
      {"CALENDAR(M) 1990 1\nINQUIRE(SEASONAL) A B\nDISPLAY A B\n", "12 0\n"},
      {"INQUIRE(SERIES=X) A<<10 B\nDISPLAY A B\n", "10 40\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.program), c.output) << c.program;
    EXPECT_EQ(ErrorCode, 0) << c.program;
  }
}

TEST_F(InquireProgram, DummyUnderTheSample) {
  // The mask drops entry 5, so D(5) is 0, yet the span stays 2 to 9: an interior gap does not
  // narrow it.
  Run("ALLOCATE 10\nSET X 2 9 = T\nSMPL(SERIES=T<>5) 1 10\n"
      "INQUIRE(SERIES=X,VALUES=D) A B\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(Run("SMPL\nDISPLAY A B D(2) D(4) D(5) D(9)\n"),
            "2 9 1.00000 1.00000 0.00000 1.00000\n");
  // The sample is cleared before the display, so 3 6 must come from the stored variables.
  Run("SMPL 3 6\nINQUIRE(SMPL) A B\nSMPL\n");
  EXPECT_EQ(Run("DISPLAY A B\n"), "3 6\n");
}

TEST_F(InquireProgram, Refusals) {
  const struct {
    const char* program;
    int code;
  } cases[] = {
      {"INQUIRE A B\n", 210},
      {"INQUIRE(DSERIES=GDP) A B\n", 1829},
  };
  for (const auto& c : cases) {
    Run(c.program);
    EXPECT_EQ(ErrorCode, c.code) << c.program;
  }
}

}  // namespace
}  // namespace zota::test
