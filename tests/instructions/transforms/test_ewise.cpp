// EWISE run as programs: the visiting order of each array kind, the subscript variables
// restored, compiled loops, and the refusals.
#include "instructions/transforms/transform_test_support.h"
#include "language/workspace/matrix.h"

namespace zota::test {
namespace {

using EWise = TransformProgram;

TEST_F(EWise, ElementsInStorageOrder) {
  const std::string out = Run(
      "DECLARE RECT A(3,2)\nCOMPUTE I = 7, J = 9\nEWISE A(I,J) = 10*I + J\nDISPLAY A I J\n"
      "DECLARE SYMM S(3,3)\nCOMPUTE N = 0\nEWISE S(I,J) = I*J + 0*(N=N+1)\nDISPLAY S N\n"
      "DECLARE VECT V(4)\nEWISE v(i) = i^2\nDISPLAY V\n");
  EXPECT_EQ(ErrorCode, 0) << out;
  EXPECT_EQ(out,
            "11.00000 12.00000\n21.00000 22.00000\n31.00000 32.00000\n7 9\n"
            "1.00000\n2.00000 4.00000\n3.00000 6.00000 9.00000\n6\n"
            "1.00000 4.00000 9.00000 16.00000\n");
}

// Blocks are compiled from program files, as "zotapro RUN" reads them.
using EWiseFile = TransformFileProgram;

TEST_F(EWiseFile, CompiledOnceRunOnEveryPass) {
  const std::string out = RunText(
      "DECLARE VECT V(3)\nDO K = 1,3\n  EWISE V(I) = I*K\nEND DO\nDISPLAY V\n");
  EXPECT_EQ(ErrorCode, 0) << out;
  const auto* v = static_cast<MATRIX*>(Global("V"));
  ASSERT_NE(v, nullptr);
  const double* x = static_cast<const double*>(v->data);
  EXPECT_EQ(x[0], 3);
  EXPECT_EQ(x[2], 9);
}

TEST_F(EWise, Refusals) {
  const struct {
    const char* program;
    int code;
  } cases[] = {
      {"DECLARE RECT A(2,2)\nEWISE A(I+1,J) = 0\n", 612},
      {"DECLARE RECT A(2,2)\nEWISE A(I) = 0\n", 612},
      {"DECLARE REAL X\nDECLARE RECT A(2,2)\nEWISE A(X,J) = 0\n", 612},
      {"DECLARE RECT B\nEWISE B(I,J) = 1\n", 601},
      {"EWISE NOSUCH(I) = 1\n", 615},
  };
  for (const auto& c : cases) {
    Run(c.program);
    EXPECT_EQ(ErrorCode, c.code) << c.program;
  }
}

}  // namespace
}  // namespace zota::test
