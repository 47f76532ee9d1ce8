// Every draw SET and the random functions make, for seeds that leave the first state in
// range, negative and past 2^31: sums weighted by position, the log kernels and end values
// to 16 decimals. The listing is the one these programs gave when every uniform came from
// one step of the stream at a time, so the draws made in blocks must be the same values in
// the same order.
#include <gtest/gtest.h>

#include <string>

#include "batch_run_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

TEST(RandomDrawPrograms, DrawsKeepEveryDigit) {
  const std::string dir = zota::TestSourceDir() + "/tests/app/zotapro/data/";
  const testing::BatchOutcome o = testing::RunBatchProgram(testing::ReadWholeFile(dir + "random_draws.zpf"));
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.listing, testing::ReadWholeFile(dir + "random_draws_listing.txt"));
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace zota
