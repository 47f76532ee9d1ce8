// VCV, RATIO, MCOV and PANEL in one program run through "zotapro RUN", with the values its
// listing shows; a refused instruction ends the run with its numbered message.
#include <gtest/gtest.h>

#include <string>

#include "data_program_support.h"

namespace zota::testing {
namespace {

TEST(SystemPanelPrograms, ResidualListsMomentsAndPanelTransforms) {
  ScratchFolder folder;
  const DataRun run = RunDataProgram(
      folder,
      "allocate 4\nset x = t\nset y = t*t\n"
      "vcv(cen)\n# x y\ndisplay %logdet %nobs\n"
      "ratio(deg=2)\n# x y\n# x y\n"
      "mcov(lwi=whi,pri) * * x\n# constant\ndisplay %cmom(1,1)\n"
      "panel(blo=2,ent=1,ind=-1) y * * w\ndisplay w(1) w(2) w(3) w(4)\n"
      "panel(blo=2) y * * w2 * mean 1\ndisplay w2(4)\n"
      "ratio(deg=1)\n# x y\n# x\ndisplay \"not reached\"\n");
  EXPECT_EQ(run.status, 1) << run.listing;
  const char* holds[] = {
      "Covariance\\Correlation Matrix",
      "0.22314 4\n",
      "Chi-Squared(2)=      0.000000 with Significance Level 1.00000000\n",
      "Matrix Covariogram",
      "30.00000\n",
      "-1.50000 1.50000 -3.50000 3.50000\n",
      "7.50000\n",
      "## The two cards list 2 and 1 series",
  };
  for (const char* part : holds) EXPECT_NE(run.listing.find(part), std::string::npos) << part << "\n" << run.listing;
  EXPECT_EQ(run.listing.find("not reached\n"), std::string::npos) << run.listing;
}

}  // namespace
}  // namespace zota::testing
