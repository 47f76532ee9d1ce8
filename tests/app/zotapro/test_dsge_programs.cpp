// DSGE run through "zotapro RUN": a steady state that needs more iterations than allowed is
// a warning and the run goes on with %CONVERGED 0; the error details of a refused model;
// the debug copies of the system and the roots. Each check the listing holds is a flag the
// program computes, printed after a tag.
#include <gtest/gtest.h>

#include <string>

#include "batch_run_support.h"

namespace zota {
namespace {

using Case = testing::BatchCase;

std::string Check(const char* tag, const char* condition) {
  return std::string("COMPUTE OK=%IF(") + condition + ",1,0)\nDISPLAY \"" + tag + "\" OK\n";
}

const std::string kCapital =
    "ALLOCATE 10\nDECLARE SERIES K\nCOMPUTE S=0.2, AL=0.3, D=0.1\n"
    "FRML FK K = S*K{1}^AL + (1-D)*K{1}\nGROUP MK FK\n";

TEST(DsgePrograms, ConvergenceRefusalsAndDebugCopies) {
  const Case cases[] = {
      {"a slow fixed point: warned, the run goes on",
       kCapital + "DSGE(MODEL=MK,EXP=LIN,STE=SS,A=AA) K<<2.0\n" +
           Check("SLOW", "%CONVERGED==0.AND.%CVCRIT>1e-5.AND.ABS(AA(1,1)-0.93)<1e-3"),
       0, {"No convergence in 50 iterations; the last change was", "SLOW 1"}},
      {"the same with room to converge",
       kCapital + "DSGE(MODEL=MK,EXP=LOG,ITERS=1000,CVCRIT=1e-12,STE=SS,A=AA) K<<2.0\n" +
           Check("FAST", "%CONVERGED==1.AND.ABS(SS(1)-2.0^(1/0.7))<1e-8.AND.ABS(AA(1,1)-0.93)<1e-9"),
       0, {"FAST 1"}},
      {"an unlisted series ends the run, naming the formula and the series",
       "ALLOCATE 10\nDECLARE SERIES X W\nFRML FX X = 0.5*X{1} + W{2}\nGROUP M FX\nDSGE(MODEL=M) X\n", 1,
       {"A series is not in the variable list", "Error was in FRML FX", "Taking derivative with respect to W{2}"}},
      {"a value that cannot be computed names the iteration",
       "ALLOCATE 10\nDECLARE SERIES X\nFRML FX = LOG(X) - 1\nGROUP M FX\nDSGE(MODEL=M,EXP=LIN) X\n", 1,
       {"A value of the model is missing or invalid", "Error was in FRML FX",
        "On iteration 1 of solution for steady state"}},
      {"DEBUG ACTIVE: the system's copies and one line per root",
       "DEBUG(ACTIVE)\nALLOCATE 10\nDECLARE SERIES X\nFRML FX = X - 0.5*X{1}\nGROUP M FX\nDSGE(MODEL=M) X\n" +
           Check("DEBUG", "%VECMPI(1,1)==1.AND.%VECMALPHA(1,1)==0.5"),
       0, {"Root 0 0.5", "DEBUG 1"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

}  // namespace
}  // namespace zota
