// The online data service's key: empty unless the user gives one, refused rather than cut
// when too long.
#include <gtest/gtest.h>

#include <cstdlib>

#include "datafiles/fred_key.h"

namespace zota {
namespace {

TEST(FREDKey, NoBuiltInValueAndNoCutting) {
  if (std::getenv("ZOTA_FRED_KEY") == nullptr) EXPECT_EQ(FREDKey(), "");
  const std::string longest(kFREDKeyLength, 'a');
  EXPECT_TRUE(SetFREDKey(longest));
  EXPECT_FALSE(SetFREDKey(longest + "b"));
  EXPECT_EQ(FREDKey(), longest);
  EXPECT_TRUE(SetFREDKey(""));
  EXPECT_EQ(FREDKey(), "");
}

}  // namespace
}  // namespace zota
