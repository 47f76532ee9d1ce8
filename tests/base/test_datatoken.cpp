// Data tokens: classification, the rewriting of quotes and "D" exponents, date statistics
// and the clean-text form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/datatoken.h"

namespace zota {
namespace {

void SetToken(const std::string& text) {
  std::strncpy(token, text.c_str(), kTokenLength);
  token[kTokenLength] = '\0';
}

struct TypeCase {
  const char* text;
  int type;
  const char* after;  // the token afterwards; null: unchanged
};

TEST(DataToken, ClassifiesByTheFirstMatchingPattern) {
  const TypeCase cases[] = {
      {"12", 0x101, nullptr},        {"-1.5e3", 0x102, nullptr},    {"1.5D3", 0x102, "1.5E3"},
      {"2.5d-2", 0x102, "2.5e-2"},   {"NA", 0x103, nullptr},        {"N/A", 0x103, nullptr},
      {"#N/A", 0x103, nullptr},      {"nan", 0x103, nullptr},       {".", 0x103, nullptr},
      {".A", 0x103, nullptr},        {".AB", 0x103, nullptr},       {"'.A'", 0x103, nullptr},
      {"NAX", 7, nullptr},           {"'1999'", 0x104, nullptr},    {"1999:4", 0x105, nullptr},
      {"1999Q4", 0x105, nullptr},    {"1999m12", 0x105, nullptr},   {"1999-4", 0x105, nullptr},
      {"1999X4", 7, nullptr},        {"1999/4/15", 0x106, nullptr}, {"1999/4-15", 7, nullptr},
      {"'1999:4'", 0x105, nullptr},  {"1999.4", 0x102, nullptr},    {"1999.4.15", 0x106, nullptr},
      {"\"abc", 7, "'abc'"},         {"\"Sales\"", 7, "'Sales'"},   {"^x^", 7, "'x'"},
      {"", 9, nullptr},              {"   ", 9, nullptr},           {"' '", 0x108, nullptr},
      {"''", 0x108, nullptr},        {"\"", 0x108, "''"},           {"\t\t", 7, nullptr},
      {"inf", 7, nullptr},           {"0x10", 7, nullptr},          {"1e", 7, nullptr},
      {"2D", 7, nullptr},            {"1D5D", 7, nullptr},          {"99999999999", 0x102, nullptr},
      {"1999:", 7, nullptr},         {"1,5", 7, nullptr},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.text);
    SetToken(c.text);
    SDATAINFO info;
    EXPECT_EQ(TokenTypeStd(info), c.type);
    EXPECT_STREQ(token, c.after != nullptr ? c.after : c.text);
  }
}

TEST(DataToken, LongQuotedTokenStaysInItsBuffer) {
  SetToken("\"" + std::string(300, 'x'));
  SDATAINFO info;
  EXPECT_EQ(TokenTypeStd(info), 7);
  EXPECT_EQ(std::strlen(token), size_t(kTokenLength));
  EXPECT_EQ(token[0], '\'');
}

TEST(DataToken, DateStatistics) {
  SDATAINFO info;
  info.dateStatistics = TRUE;
  for (const char* date : {"1999:1", "1999:2", "2000:1"}) {
    SetToken(date);
    EXPECT_EQ(TokenTypeStd(info), 0x105);
  }
  EXPECT_EQ(info.separator, ':');
  const DATEPARTSTATS& year = info.parts[0];
  const DATEPARTSTATS& period = info.parts[1];
  EXPECT_EQ(year.smallest, 1999);
  EXPECT_EQ(year.largest, 2000);
  EXPECT_EQ(year.last, 2000);
  EXPECT_EQ(year.changes, 1);
  EXPECT_EQ(period.smallest, 1);
  EXPECT_EQ(period.largest, 2);
  EXPECT_EQ(period.last, 1);
  EXPECT_EQ(period.changes, 2);
  EXPECT_EQ(info.parts[2].smallest, -1);

  SetToken("'2001'");
  EXPECT_EQ(TokenTypeStd(info), 0x104);
  EXPECT_EQ(info.separator, '\'');
  EXPECT_EQ(info.parts[0].largest, 2001);

  // Without the flag nothing is gathered.
  SDATAINFO quiet;
  SetToken("1999/4/15");
  EXPECT_EQ(TokenTypeStd(quiet), 0x106);
  EXPECT_EQ(quiet.parts[0].smallest, -1);
  EXPECT_EQ(quiet.separator, 0);
}

struct StringCase {
  const char* text;
  long length;
  const char* result;
};

TEST(DataToken, ReturnStringDropsQuotesAndBlanks) {
  const StringCase cases[] = {
      {"\" Sales \"", 0, "Sales"}, {"\" Sales \"", 3, "Sal"}, {"\" Sales \"", -1, ""},
      {"^abc^", 0, "abc"},         {"'a b'  ", 0, "a b"},     {"", 0, ""},
      {"\"\"", 0, ""},             {"ab\t", 0, "ab"},         {"\xA0x", 0, "x"},
  };
  for (const StringCase& c : cases) {
    SetToken(c.text);
    char buffer[kTokenLength + 1];
    EXPECT_STREQ(TokenReturnString(buffer, c.length), c.result) << c.text << " " << c.length;
  }
}

}  // namespace
}  // namespace zota
