// A batch run under a decimal-comma locale reads and prints numbers with a point.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/locale_test_support.h"
#include "batch_run_support.h"

namespace zota {
namespace {

TEST(NumericLocale, ABatchRunKeepsThePointUnderACommaLocale) {
  const std::string unavailable = testing::CommaLocaleUnavailable();
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  setenv("LC_ALL", testing::kCommaLocale, 1);
  const testing::BatchOutcome o = testing::RunBatchProgram("COMPUTE A = 12.25\nDISPLAY A*2\n");
  unsetenv("LC_ALL");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.listing.find("24.5"), std::string::npos) << o.listing;
  EXPECT_EQ(o.listing.find("24,5"), std::string::npos) << o.listing;
}

}  // namespace
}  // namespace zota
