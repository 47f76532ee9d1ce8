// A batch run under a decimal-comma locale reads and prints numbers with a point.
#include <gtest/gtest.h>

#include "base/locale_test_support.h"
#include "batch_run_support.h"

namespace zota {
namespace {

TEST(NumericLocale, ABatchRunKeepsThePointUnderACommaLocale) {
  const std::string unavailable = testing::CommaLocaleUnavailable();
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  testing::BatchOutcome o;
  {
    const testing::CommaLocaleEnvironment comma;
    o = testing::RunBatchProgram("COMPUTE A = 12.25\nDISPLAY A*2\n");
  }
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.listing.find("24.5"), std::string::npos) << o.listing;
  EXPECT_EQ(o.listing.find("24,5"), std::string::npos) << o.listing;
}

}  // namespace
}  // namespace zota
