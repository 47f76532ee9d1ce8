// GARCH as users run it: every univariate family at its defaults and the options that take
// another road (analytic derivatives, BHHH, longer lags, conditioning, t and GED errors,
// asymmetry, EGARCH, integration, robust errors) and the multivariate forms, each listing
// with every digit of the likelihood, estimates and errors. The listing is the one these
// programs gave before the likelihood passes were fused and the logs taken in blocks, so
// the faster passes must give the same bits. The program ends with data that break the
// defaults: they must say they did not converge.
#include <gtest/gtest.h>

#include <string>

#include "batch_run_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

TEST(GarchListings, EveryFamilyKeepsEveryDigit) {
  const std::string dir = zota::TestSourceDir() + "/tests/app/zotapro/data/";
  const std::string garchData = zota::TestSourceDir() + "/tests/instructions/garch/data/";
  testing::ScratchFolder folder;
  folder.Write("bg.csv", testing::ReadWholeFile(garchData + "bg.csv"));
  folder.Write("eustock.csv", testing::ReadWholeFile(garchData + "eustock.csv"));
  const testing::BatchOutcome o =
      testing::RunBatchProgram(folder, testing::ReadWholeFile(dir + "garch_listings.zpf"), "garch_listings.zpf");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.listing, testing::ReadWholeFile(dir + "garch_listings_listing.txt"));
  EXPECT_NE(o.listing.find("NO CONVERGENCE IN 0 ITERATIONS. THE FUNCTION CANNOT BE COMPUTED"), std::string::npos);
  EXPECT_NE(o.listing.find("NO CONVERGENCE IN 29 ITERATIONS"), std::string::npos);
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace zota
