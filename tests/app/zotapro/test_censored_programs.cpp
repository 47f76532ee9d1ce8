// LDV and PRJ in programs run through "zotapro RUN": a censored fit and its projection end
// cleanly with their report, and a projection with no regression ends on its message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "batch_run_support.h"

namespace zota {
namespace {

using testing::BatchOutcome;

BatchOutcome RunProgram(const std::string& text) { return testing::RunBatchProgram(text); }

TEST(CensoredPrograms, CensoredFitAndProjection) {
  const BatchOutcome o = RunProgram(
      "allocate 12\n"
      "compute vy = ||0,0,1.5,0,2.2,3.1,0,4.0,5.2,0,6.1,7.3||\n"
      "set x = t\nset y = vy(t)\n"
      "ldv(cen=low,low=0.0) y\n# constant x\n"
      "prj(cdf=p,atm) fit\ndisplay %converged %prjfit\n");
  EXPECT_EQ(o.status, 0) << o.listing << o.err;
  for (const char* part : {"ML-Censored Below - Zezorotion by Newton-Raphson", "SIGMA",
                           "Log Likelihood", "display %converged %prjfit\n1 "})
    EXPECT_NE(o.listing.find(part), std::string::npos) << part << "\n" << o.listing;
  EXPECT_EQ(o.listing.find("##"), std::string::npos) << o.listing;
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

TEST(CensoredPrograms, ProjectionWithoutRegression) {
  const BatchOutcome o = RunProgram("allocate 5\nset x = t\nprj fit\n");
  EXPECT_EQ(o.status, 1) << o.listing << o.err;
  EXPECT_NE(o.listing.find("## No regression to use"), std::string::npos) << o.listing;
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace zota
