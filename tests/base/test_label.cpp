// Labels: copying, padding, trimming back to strings, concatenation and comparison.
#include "base/label.h"

#include <gtest/gtest.h>

#include <string>

namespace zota {
namespace {

// Builds the string with an explicit length, because a full label has no terminator and the
// padding has to be compared too.
std::string Raw(const LABEL& l) { return std::string(l.text, kLabelLength); }

LABEL Make(const char* s) {
  LABEL l;
  LabelCopy(l, s);
  return l;
}

TEST(Label, CopyPadsAndCuts) {
  EXPECT_EQ(Raw(Make("ABCDEFGHIJKLMNOPQ")), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(Raw(Make("AB")), "AB              ");
  EXPECT_EQ(Raw(Make(nullptr)), std::string(16, ' '));
  LABEL l;
  LabelCopyUpper(l, "aBc_1");
  EXPECT_EQ(Raw(l), "ABC_1           ");
  // memcpy bypasses LabelCopy, which would pad with blanks, so that a NUL with leftover bytes
  // behind it can be placed inside the label.
  std::memcpy(l.text, "xy\0zzzzzzzzzzzzz", 16);
  LabelCopyUpper(l, l.text);  // in place; the tail after the NUL becomes blanks
  EXPECT_EQ(Raw(l), "XY              ");
  std::memcpy(l.text, "abcdefghijklmnop", 16);  // full, no terminator to stop at
  LabelCopyUpper(l, l.text);
  EXPECT_EQ(Raw(l), "ABCDEFGHIJKLMNOP");
}

TEST(Label, ZeroPaddedForm) {
  char z[17];
  // The x fill makes any of the 17 bytes that is not written show up in the comparisons.
  std::memset(z, 'x', sizeof z);
  LabelCopyZBT(z, "AB");
  EXPECT_EQ(std::string(z, 17), std::string("AB") + std::string(15, '\0'));
  LabelCopyZBT(z, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(std::string(z, 17), std::string("ABCDEFGHIJKLMNOP") + '\0');
  LabelCopyZBT(z, nullptr);
  EXPECT_EQ(std::string(z, 17), std::string(17, '\0'));
}

TEST(Label, ToStringTrims) {
  char out[17];
  const struct {
    const char* raw;
    const char* text;
  } cases[] = {{"                ", ""},
               {"X               ", "X"},
               {"A B             ", "A B"},
               {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
               {"AB  \0ZZZZZZZZZZZ", "AB"},
               {"\0BCDEFGHIJKLMNOP", ""}};
  for (const auto& c : cases) {
    LABEL l;
    // All 16 bytes are copied raw, so the cases can hold a NUL at any position. A NUL ends the
    // text even when letters follow it, and blanks just before it are trimmed.
    std::memcpy(l.text, c.raw, 16);
    LabelToString(out, l);
    EXPECT_STREQ(out, c.text);
  }
}

TEST(Label, Concat) {
  LABEL l = Make("AB");
  LabelConcat(l, "_1", FALSE);
  EXPECT_EQ(Raw(l), "AB_1            ");
  // Four characters are in use, so 12 of the 15 new ones fit.
  LabelConcat(l, "xyzxyzxyzxyzxyz", TRUE);  // cut at 16, then upper-cased
  EXPECT_EQ(Raw(l), "AB_1XYZXYZXYZXYZ");
  LabelConcat(l, "more", FALSE);            // full: unchanged
  EXPECT_EQ(Raw(l), "AB_1XYZXYZXYZXYZ");
  // The NUL marks the end of the text, so "c" goes into the third position. Upper-casing covers
  // the old letters as well, and the remaining NULs become blanks.
  std::memcpy(l.text, "ab\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16);
  LabelConcat(l, "c", TRUE);
  EXPECT_EQ(Raw(l), "ABC             ");
}

TEST(Label, CompareIsCaseSensitiveSignedBytes) {
  EXPECT_NE(LabelCompareFnc(Make("ab"), Make("AB")), 0);
  EXPECT_EQ(LabelCompareFnc(Make("AB"), Make("AB")), 0);
  // The result is the difference of the first unequal bytes, here -1, and not merely a sign.
  EXPECT_EQ(LabelCompareFnc(Make("AB"), Make("AC")), 'B' - 'C');
  EXPECT_LT(LabelCompareFnc(Make("\xE9"), Make("A")), 0);  // signed: 0xE9 is negative
  LABEL a, b;
  std::memcpy(a.text, "AB\0xxxxxxxxxxxxx", 16);
  std::memcpy(b.text, "AB\0yyyyyyyyyyyyy", 16);
  EXPECT_EQ(LabelCompareFnc(a, b), 0);  // both end at the NUL
}

}  // namespace
}  // namespace zota
