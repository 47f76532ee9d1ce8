// Nonlinear estimation programs run through "zotapro RUN": parameter sets refilled by a
// NONLIN compiled inside a loop, and the exit status of runs that fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_run_support.h"

namespace zota {
namespace {

using Case = testing::BatchCase;

TEST(NonlinearPrograms, ParameterSetsInBlocks) {
  const Case cases[] = {
      {"a NONLIN compiled in a loop refills its set on every pass",
       "DECLARE REAL A B\nDECLARE PARMSET P\nDECLARE VECTOR[STRING] L\n"
       "DO I=1,2\n  NONLIN(PARMSET=P,ADD) A B A>=0\nEND DO I\n"
       "COMPUTE L=%PARMSLABELS(P)\nDISPLAY L\nDO I=1,2\n  NONLIN(PARMSET=P) B\nEND DO I\n"
       "DISPLAY %PARMSLABELS(P)\n",
       0, {"\nA B A B\n", "\nB\n"}},
      {"ZERO is not applied at compile time, only when the loop runs",
       "DECLARE REAL A B C\nCOMPUTE A=5.0\nDO I=1,1\n  NONLIN(ZERO) A B C=A+1\nEND DO I\n"
       "DISPLAY A B C\n",
       0, {"0.00000 0.00000 1.00000"}},
      {"an INTEGER parameter is a syntax error that ends the run",
       "DECLARE INTEGER K\nNONLIN K\n", 1, {"REAL"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

constexpr char kDecay[] =
    "ALLOCATE 6\nSET X = T-1\nSET Y = 3*EXP(-0.5*X)+0.01*(-1)^T\nNONLIN A B\n"
    "FRML F Y = A*EXP(-B*X)\nCOMPUTE A=1.0, B=1.0\n";

TEST(NonlinearPrograms, NllsInBatch) {
  const std::string decay = kDecay;
  const Case cases[] = {
      {"a fit reports its method and convergence",
       decay + "NLLS(FRML=F) Y\nDISPLAY %CONVERGED\n", 0,
       {"Nonlinear Least Squares - Zezorotion by Gauss-Newton", "Convergence in", "\n1\n"}},
      {"a fit that stops at its limit says so without the report",
       decay + "NLLS(FRML=F,ITERS=1,NOPRINT) Y\nDISPLAY %CONVERGED\n", 0,
       {"NO CONVERGENCE IN 1 ITERATIONS", "\n0\n"}},
      {"a fit inside a loop", decay + "DO I=1,2\n  NLLS(FRML=F,NOPRINT) Y\nEND DO I\nDISPLAY %CONVERGED\n",
       0, {"\n1\n"}},
      {"NLLS without a formula ends the run with an error", decay + "NLLS Y\n", 1, {"NLLS"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

}  // namespace
}  // namespace zota
