// Display formats: the conversion grammar, digit pictures, merged precisions, the
// shortest common format of a set of values, the best format of a width, bucket layouts.
// Expected formats are the worked examples of the format rules, checked by hand.
#include "base/cformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zota {
namespace {

struct ParseCase {
  const char* text;
  char flag;
  LOGICAL zero;
  int width, places;
  char modifier, conversion;
  int consumed;
};

TEST(CFormatParse, SplitsEveryConversion) {
  const ParseCase cases[] = {
      {"10.4lf rest", 0, FALSE, 10, 4, 'l', 'f', 6},
      {"-08.2lg", '-', TRUE, 8, 2, 'l', 'g', 7},
      {"^*s", '^', FALSE, -1, -2, 0, 's', 3},
      {"+.*le", '+', FALSE, -2, -1, 'l', 'e', 5},
      {"10r.x", 0, FALSE, 10, -2, '.', 'r', 4},  // fill character rides in the modifier
      {"3R*", 0, FALSE, 3, -2, '*', 'R', 3},
      {"R", 0, FALSE, -2, -2, 0, 'R', 1},          // no fill at the end of the text
      {"5.y", 0, FALSE, 5, -2, 0, 0, 2},           // unknown conversion is not consumed
      {"Zf", 0, FALSE, -2, -2, 'Z', 'f', 2},
      {"hd", 0, FALSE, -2, -2, 'h', 'd', 2},
      {"q", 0, FALSE, -2, -2, 0, 0, 0},
      {"", 0, FALSE, -2, -2, 0, 0, 0},
      {"99999999999999d", 0, FALSE, 99999999, -2, 0, 'd', 15},  // saturates, no overflow
  };
  for (const ParseCase& c : cases) {
    char flag = 1, modifier = 1, conversion = 1;
    LOGICAL zero = 2;
    int width = 7, places = 7;
    const char* end = CFORMAT::Parse(c.text, flag, zero, width, places, modifier, conversion);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(zero, c.zero);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(places, c.places);
    EXPECT_EQ(modifier, c.modifier);
    EXPECT_EQ(conversion, c.conversion);
    EXPECT_EQ(end - c.text, c.consumed);
  }
}

TEST(CFormatPicture, BuildsFormatWidthAndDecimals) {
  struct Case {
    const char* picture;
    const char* format;
    int width, places;
    LOGICAL valid;
  } cases[] = {
      {"###.##", "%6.2lf", 6, 2, TRUE},  {"##.#", "%4.1lf", 4, 1, TRUE},
      {"####", "%4.0lf", 4, 0, TRUE},    {"*.###", "%.3lf", -1, 3, TRUE},
      {"*", "%lf", 0, 0, TRUE},          {".##", "%3.2lf", 3, 2, TRUE},
      {"#.#.#", "%4.2lf", 4, 2, FALSE},  {"*#.#", "%.1lf", -1, 1, FALSE},
      {"#x#", "%2.0lf", 2, 0, FALSE},    {"**", "%lf", 0, 0, FALSE},
      {"##*", "%lf", 0, 0, FALSE},       {"*.#*", "%.1lf", -1, 1, FALSE},
  };
  for (const Case& c : cases) {
    CFORMAT f;
    int width = 99, places = 99;
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(f.FromPicture(c.picture, &width, &places), c.valid);
    EXPECT_STREQ(f.c_str(), c.format);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(places, c.places);
  }
}

TEST(CFormatMerge, TakesOtherPrecisionKeepingRoom) {
  struct Case {
    const char* mine;
    const char* other;
    const char* merged;
  } cases[] = {
      {"%10.4lf", "%.2lf", "%10.2lf"},
      {"%10.4lf", "%7.3lf", "%7.3lf"},   // the other's width wins
      {"%8lf", "%.2lf", "%11.2lf"},      // no precision: the whole width is room
      {"%lf", "%.2lf", "%lf"},           // neither has a width: unchanged
      {"%10.4lf", "%8lf", "%10.4lf"},    // nothing to take: unchanged
      {"%6.2f", "%.1lf", "%7.1f"},       // this format's modifier and conversion
  };
  for (const Case& c : cases) {
    CFORMAT mine, other;
    std::snprintf(mine.text, sizeof mine.text, "%s", c.mine);
    std::snprintf(other.text, sizeof other.text, "%s", c.other);
    mine.MergePrecision(other);
    EXPECT_STREQ(mine.c_str(), c.merged) << c.mine << " + " << c.other;
  }
}

TEST(MinimalRepFromData, ShortestCommonFixedFormat) {
  CFORMAT f;
  const double mixed[] = {1.5, -22.25};
  MinimalRep::FromData(mixed, 2, 12, f);
  EXPECT_STREQ(f.c_str(), "%6.2lf");
  const double third[] = {1.0 / 3.0};
  MinimalRep::FromData(third, 1, 12, f);
  EXPECT_STREQ(f.c_str(), "%12.10lf");  // decimals capped at 12 - 1 - 1
  MinimalRep::FromData(nullptr, 0, 12, f);
  EXPECT_STREQ(f.c_str(), "%2.0lf");
  const double wide[] = {1.0, 123456789012.0};
  MinimalRep::FromData(wide, 2, 10, f);
  EXPECT_STREQ(f.c_str(), "%10lg");
  const double skipped[] = {missing, 0.0, HUGE_VAL, 42.0};
  MinimalRep::FromData(skipped, 4, 12, f);
  EXPECT_STREQ(f.c_str(), "%3.0lf");
  MinimalRep::FromList(13, f, 2, 0.125, -3.0);
  EXPECT_STREQ(f.c_str(), "%6.3lf");
}

TEST(MinimalRepIncremental, AdjustReportsChangesAndFormatsGrow) {
  MinimalRep rep;
  rep.InitWidth(8);
  CFORMAT f;
  EXPECT_TRUE(rep.Adjust(1.25));
  EXPECT_EQ(rep.ToCFormat(f), 4);
  EXPECT_STREQ(f.c_str(), "%4.2lf");
  EXPECT_FALSE(rep.Adjust(0.5));      // already shown
  EXPECT_FALSE(rep.Adjust(missing));
  EXPECT_TRUE(rep.Adjust(123456.789));
  EXPECT_EQ(rep.ToCFormat(f), 8);
  EXPECT_STREQ(f.c_str(), "%8.1lf");
  EXPECT_TRUE(rep.Adjust(1e9));
  EXPECT_STREQ((rep.ToCFormat(f), f.c_str()), "%8lg");

  rep.InitDigits(2);  // fixed decimals, the sign always counted
  EXPECT_EQ(rep.ToCFormat(f), 5);
  EXPECT_STREQ(f.c_str(), "%5.2lf");
  EXPECT_TRUE(rep.Adjust(-35.1234));
  EXPECT_FALSE(rep.Adjust(0.001));    // decimals are not tracked without a maximum width
  EXPECT_EQ(rep.ToCFormat(f), 6);
  EXPECT_STREQ(f.c_str(), "%6.2lf");
}

TEST(BestRep, ChoosesFormatOfWidth) {
  struct Case {
    std::vector<double> values;
    std::vector<double> scales;
    LOGICAL leading;
    short width;
    const char* format;
  } cases[] = {
      {{123.456}, {}, TRUE, 10, "%10.6lf"},
      {{missing, missing}, {}, TRUE, 8, "%8lf"},
      {{0.00123}, {}, TRUE, 10, "%10.8lf"},
      {{-0.00123}, {}, TRUE, 8, "%8.0lg"},           // no room: general form
      {{1e15}, {}, TRUE, 12, "%12.5lg"},              // integer part too wide
      {{1234.0, 0.001}, {}, FALSE, 8, "%8lf"},        // finest digit out of reach
      {{123.456}, {}, FALSE, 5, "%5.1lf"},
      {{5.0}, {0.01}, FALSE, 10, "%10.8lf"},          // the scale sets the finest digit
      {{-2.5, 7.0}, {}, TRUE, 12, "%12.9lf"},
  };
  for (const Case& c : cases) {
    CFORMAT f;
    BestRep(c.values.data(), c.scales.empty() ? nullptr : c.scales.data(), c.leading,
            long(c.values.size()), c.width, f);
    EXPECT_STREQ(f.c_str(), c.format) << c.values[0] << " width " << c.width;
  }
  CFORMAT f;
  BestRepList(10, f, 1, 123.456);
  EXPECT_STREQ(f.c_str(), "%10.6lf");
}

TEST(BucketInfo, FixChoosesLayoutAndFormatLabelsIt) {
  struct Case {
    double low, high;
    short n;
    LOGICAL whole;
    short score;
    double step;
    int64_t first;
    int16_t stepsPer;
    const char* format;
  } cases[] = {
      {0, 100, 10, FALSE, 0, 2, 0, 5, "%3.0lf"},
      {-7, 3, 4, FALSE, 15, 0.5, -18, 6, "%3.0lf"},  // edges -9, -6 .. 3; first tie kept
      {0, 5, 10, TRUE, 15, 1, 0, 1, "%2.0lf"},        // whole numbers only
      {0, 1, 4, FALSE, 0, 0.05, 0, 5, "%4.2lf"},
  };
  for (const Case& c : cases) {
    BUCKETINFO b;
    SCOPED_TRACE(c.low);
    EXPECT_EQ(b.Fix(c.low, c.high, c.n, c.whole), c.score);
    EXPECT_DOUBLE_EQ(b.step, c.step);
    EXPECT_EQ(b.first, c.first);
    EXPECT_EQ(b.stepsPer, c.stepsPer);
    EXPECT_EQ(b.buckets, c.n);
    CFORMAT f;
    b.Format(f);
    EXPECT_STREQ(f.c_str(), c.format);
  }
}

TEST(BucketInfo, NoLayoutLeavesFieldsAlone) {
  BUCKETINFO b;
  EXPECT_EQ(b.Fix(0.1, 2.0998, 1, FALSE), BUCKETINFO::kNoLayout);  // needs 11 steps
  EXPECT_EQ(b.Fix(5, 5, 10, FALSE), BUCKETINFO::kNoLayout);        // empty range
  EXPECT_EQ(b.Fix(9, 1, 10, FALSE), BUCKETINFO::kNoLayout);
  EXPECT_EQ(b.Fix(missing, 1, 10, FALSE), BUCKETINFO::kNoLayout);
  EXPECT_EQ(b.Fix(0, 1, 0, FALSE), BUCKETINFO::kNoLayout);
  // Edge counts beyond 64 bits.
  EXPECT_EQ(b.Fix(1e300, std::nextafter(1e300, HUGE_VAL), 30000, FALSE), BUCKETINFO::kNoLayout);
  EXPECT_EQ(b.buckets, 0);
  EXPECT_EQ(b.stepsPer, 1);
}

TEST(BucketInfo, LogBaseLabelsPowers) {
  BUCKETINFO b;
  ASSERT_EQ(b.Fix(0, 3, 3, FALSE), 0);
  b.logBase = 10;
  CFORMAT f;
  b.Format(f);
  EXPECT_STREQ(f.c_str(), "%4.0lf");  // edges 1, 10 .. 1000
}

}  // namespace
}  // namespace zota
