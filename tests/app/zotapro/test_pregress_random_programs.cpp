// PREGRESS random effects and cross-individual SUR run through "zotapro RUN": given
// components on data the regressors fit exactly, an estimated fit's report, and a SUR with
// fewer common positions than blocks (a singular residual covariance) ending the run.
#include <gtest/gtest.h>

#include <string>

#include "data_program_support.h"

namespace zota::testing {
namespace {

TEST(PregressRandomPrograms, RandomEffectsAndSingularSUR) {
  ScratchFolder folder;
  const DataRun run = RunDataProgram(
      folder,
      "allocate 24\nset x = sin(t)+t/5\nset y = 1+2*x\nset z = y+cos(3*t)+%idiv(t-1,6)/2\n"
      "pregress(blo=6,met=ran,vra=2,vin=0.5) y\n# constant x\n"
      "display %beta(1) %beta(2) %vrandom %vindiv %vtime\n"
      "pregress(blo=6,met=ran,vco=sa) z\n# constant x\n"
      "pregress(blo=6,met=sur) z 2 20\n# constant x\ndisplay \"not reached\"\n");
  EXPECT_EQ(run.status, 1) << run.listing;
  const char* holds[] = {
      "Random Effects", "User Input", "1.00000 2.00000 2.00000 0.50000 0.00000\n",
      "Swamy-Arora", "S.D. (eta_it)", "S.D. (mu_i)", "Hausman Test(1)",
      "The residual covariance matrix is singular",
  };
  for (const char* part : holds)
    EXPECT_NE(run.listing.find(part), std::string::npos) << part << "\n" << run.listing;
  EXPECT_EQ(run.listing.find("not reached\n"), std::string::npos) << run.listing;
}

}  // namespace
}  // namespace zota::testing
