// SUR with instruments in a program run through "zotapro RUN": three-stage least squares of
// a small simultaneous system, its J line and weight matrix, then a refusal that ends the run.
#include <gtest/gtest.h>

#include <string>

#include "data_program_support.h"

namespace zota::testing {
namespace {

TEST(SurInstrumentsPrograms, ThreeStageLeastSquaresAndARefusal) {
  ScratchFolder folder;
  const DataRun run = RunDataProgram(
      folder,
      "allocate 40\nset z1 = sin(t)\nset z2 = cos(2*t)\nset z3 = t/10\n"
      "set e1 = sin(7*t)\nset e2 = cos(5*t)\n"
      "set y2 = 1 + z1 + z3 + e2\nset y1 = 2 + 0.5*y2 + z2 + e1\n"
      "instruments constant z1 z2 z3\n"
      "equation eq1 y1\n# constant y2 z2\nequation eq2 y2\n# constant z1 z3\n"
      "sur(ins,swo=w,nosigma) 2\n# eq1\n# eq2\n"
      "display %ndfj %rows(w)\n"
      "sur(ins,lag=2,nosigma) 2\n# eq1\n# eq2\n"
      "declare symmetric sw(3,3)\nsur(ins,sw=sw) 2\n# eq1\n# eq2\n"
      "display \"not reached\"\n");
  EXPECT_EQ(run.status, 1) << run.listing;
  const char* holds[] = {
      "GMM-Factored Weight Matrix (3SLS)",
      "Iterations Taken",
      "J-Specification(2)",
      "2 8\n",
      "GMM-No ZU Dependence",
      "## Dimensions should be 8x8, but are 3x3",
  };
  for (const char* part : holds) EXPECT_NE(run.listing.find(part), std::string::npos) << part << "\n" << run.listing;
  EXPECT_EQ(run.listing.find("not reached\n"), std::string::npos) << run.listing;
}

}  // namespace
}  // namespace zota::testing
