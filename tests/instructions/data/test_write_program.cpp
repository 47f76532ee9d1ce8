// WRITE in programs: scalars one to a row, arrays row by row (the symmetric ones as their
// lower triangle), a table format, and the formats it refuses.
#include <string>

#include "instructions/program_test_support.h"

namespace zota::test {
namespace {

using WriteProgram = ProgramTest;

TEST_F(WriteProgram, RowsOfScalarsAndArrays) {
  const struct {
    const char* program;
    const char* output;
  } cases[] = {
      {"DECLARE SYMMETRIC S(3,3)\n"
       "COMPUTE S(1,1)=1,S(2,1)=2,S(2,2)=3,S(3,1)=4,S(3,2)=5,S(3,3)=6\nWRITE S\n",
       "1\n2 3\n4 5 6\n"},
      {"COMPUTE A=1,B=0.1\nWRITE A B \"txt\"\n", "1\n0.10000000000000001\ntxt\n"},
      {"DECLARE RECTANGULAR R(3,2)\nCOMPUTE R=||1,2|3,4|5,6||\nWRITE R\n", "1 2\n3 4\n5 6\n"},
      {"COMPUTE Z=%CMPLX(1.0,2.0)\nWRITE Z\n", "1 2\n"},
      {"DECLARE RECTANGULAR R(1,2)\nCOMPUTE R=||1,%NA||\nWRITE(FORMAT=TSD) R\n", "1\tNA\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.program), c.output) << c.program;
    EXPECT_EQ(ErrorCode, 0) << c.program;
  }
}

TEST_F(WriteProgram, Refusals) {
  const struct {
    const char* program;
    int code;
  } cases[] = {
      {"COMPUTE A=1\nWRITE(FORMAT=DBF) A\n", 1843},
      {"COMPUTE A=1\nWRITE(FORMAT=XML) A\n", 1843},
      {"DECLARE RECTANGULAR E\nWRITE E\n", 601},
  };
  for (const auto& c : cases) {
    Run(c.program);
    EXPECT_EQ(ErrorCode, c.code) << c.program;
  }
}

}  // namespace
}  // namespace zota::test
