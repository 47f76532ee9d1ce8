// STWISE and PLS in programs run through "zotapro RUN": each ends cleanly with its stepping
// lines or closing message and its report, and a refused one ends on its message.
#include <gtest/gtest.h>

#include <string>

#include "batch_run_support.h"

namespace zota {
namespace {

using testing::BatchOutcome;

constexpr const char* kData =
    "allocate 12\n"
    "set x1 = t\nset x2 = %if(%mod(t,3)==0,1,0)\nset x3 = x1\n"
    "set y = 1+0.5*x1+%if(%mod(t,2)==0,0.3,-0.3)\n";

TEST(SelectionPrograms, StepwiseAndPenalisedFits) {
  const BatchOutcome o = testing::RunBatchProgram(
      std::string(kData) +
      "stwise(for=1) y / res\n# constant x1 x2 x3\n"
      "pls(lam=0.5,ite=1) y\n# constant x1 x2\n"
      "display %converged %iters\n"
      "pls(pen=l2,lam=0.5) y\n# constant x1 x2\n"
      "display %converged\n");
  EXPECT_EQ(o.status, 0) << o.listing << o.err;
  for (const char* part : {" Stepping  In with P= 0.000000 Variable X1", "Stepwise Regression",
                           "Penalized Least Squares - Zezorotion by L1/LASSO",
                           "L1(LASSO) Penalty with Lambda=0.5", "NO CONVERGENCE IN 1 ITERATIONS",
                           "display %converged %iters\n0 1",
                           "Penalized Least Squares - Zezorotion by L2/Ridge",
                           "display %converged\n1"})
    EXPECT_NE(o.listing.find(part), std::string::npos) << part << "\n" << o.listing;
  EXPECT_EQ(o.listing.find("Variable X3"), std::string::npos) << o.listing;  // a copy never enters
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

TEST(SelectionPrograms, PenalisedFitWithoutLambda) {
  const BatchOutcome o = testing::RunBatchProgram(std::string(kData) + "pls y\n# constant x1\n");
  EXPECT_EQ(o.status, 1) << o.listing << o.err;
  EXPECT_NE(o.listing.find("## PLS: missing LAM"), std::string::npos) << o.listing;
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace zota
