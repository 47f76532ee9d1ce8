// The packed string list: offsets, empty and formatted strings, bounded reads, and
// growth across many appends.
#include "base/stringarray.h"

#include <gtest/gtest.h>

#include <string>

namespace zota {
namespace {

TEST(StringArray, PacksStringsWithOffsets) {
  StringArray a;
  a.AddString("ab");
  a.AddString("c");
  a.AddString(nullptr);
  ASSERT_EQ(a.Count(), 3);
  // An offset is the sum of the lengths before it, each with its terminator: "ab" takes 3, "c"
  // takes 2. The null is stored as an empty string of one byte, which makes 6 characters.
  EXPECT_EQ(a.offsets->As<int64_t>()[0], 0);
  EXPECT_EQ(a.offsets->As<int64_t>()[1], 3);
  EXPECT_EQ(a.offsets->As<int64_t>()[2], 5);
  EXPECT_EQ(a.characters->count, 6);
  EXPECT_STREQ(a.GetString(0), "ab");
  EXPECT_STREQ(a.GetString(2), "");
  char buffer[8];
  a.GetString(0, buffer);
  EXPECT_STREQ(buffer, "ab");
  // The bound counts characters without the terminator, so a bound of 1 fills two bytes of the
  // buffer.
  a.GetString(0, buffer, 1);
  EXPECT_STREQ(buffer, "a");
  a.GetString(1, buffer, 5);
  EXPECT_STREQ(buffer, "c");
}

TEST(StringArray, FormattedIsBounded) {
  StringArray a(kLocked);
  a.AddStringFormatted("%s_%ld", "X", 12L);
  const std::string longer(400, 'w');
  a.AddStringFormatted("%s!", longer.c_str());  // cut, never written past the buffer
  EXPECT_STREQ(a.GetString(0), "X_12");
  // The text would be 401 characters long; the first 255 stay and the "!" goes with the rest.
  EXPECT_EQ(std::string(a.GetString(1)), std::string(255, 'w'));
}

TEST(StringArray, ManyAppendsKeepEveryString) {
  StringArray a;
  for (int i = 0; i < 5000; ++i) a.AddStringFormatted("name%d", i);
  ASSERT_EQ(a.Count(), 5000);
  // A step of 997 looks at strings from the first to number 4985, so early ones must have survived
  // all later growth.
  for (int i = 0; i < 5000; i += 997) EXPECT_EQ(std::string(a.GetString(i)), "name" + std::to_string(i));
}

}  // namespace
}  // namespace zota
