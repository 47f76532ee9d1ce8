// The series name check: valid names in canonical form and each kind of refusal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/series_name_check.h"

namespace zota {
namespace {

TEST(SeriesNameCheck, Table) {
  const struct {
    const char* text;
    short result;
    const char* name;  // checked when the result is 0 or 1
  } cases[] = {
      {" gdp ", 0, "GDP"},   {"x y", -21, nullptr},    {"1X", -22, nullptr},
      {"$X", -22, nullptr},  {"A-B", -23, nullptr},    {"#A", -23, nullptr},
      {"%growth", 0, "%GROWTH"}, {"_r2$", 0, "_R2$"}, {"   ", 0, ""},
      {"", 1, ""},           {"a\tb", -23, nullptr},
  };
  for (const auto& c : cases) {
    char out[64] = "junk";
    EXPECT_EQ(ZOTAVNAME::Check(c.text, out), c.result) << "'" << c.text << "'";
    if (c.name != nullptr) {
      EXPECT_STREQ(out, c.name) << "'" << c.text << "'";
    }
    EXPECT_EQ(ZOTAVNAME::Check(c.text, nullptr), c.result) << "'" << c.text << "'";
  }
  // Checked in place.
  char same[] = "  log_y  ";
  EXPECT_EQ(ZOTAVNAME::Check(same, same), 0);
  EXPECT_STREQ(same, "LOG_Y");
}

}  // namespace
}  // namespace zota
