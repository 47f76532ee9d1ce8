// String helpers: wildcard matching, trimming, finding and XML attribute values.
#include "base/strings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zota {
namespace {

// The cases show "*" for any run, "?" for one character and "#" for a digit, with letter case
// ignored. A blank can end the text as well as the terminator, so "AB CD" matches "AB" but "ABC"
// does not.
TEST(Wildcard, MatchesNames) {
  const struct {
    const char* text;
    const char* pattern;
    // Zero sets no bound. With 2, the "*" in "A*" may reach only as far as index 2 of the text,
    // and the match holds if the text ends there: "AB D" has a blank at that place, "ABCD" has a
    // "C".
    long length;
    bool matches;
  } cases[] = {
      {"X", "X*", 0, true},        {"XYZ", "X*", 0, true},       {"x y", "X*", 0, true},
      {"ab", "AB", 0, true},       {"AB CD", "AB", 0, true},     {"ABC", "AB", 0, false},
      {"1a", "#?", 0, true},       {"a1", "#?", 0, false},       {"", "*", 0, true},
      {"", "", 0, true},           {"A", "", 0, false},          {"GDP_Q", "*_Q", 0, true},
      {"GDP_Q1", "*_Q", 0, false}, {"A1B2", "A#*#", 0, true},    {"AXXB", "A*B", 0, true},
      {"AB", "A*B*", 0, true},     {"ABCABC", "*C*C", 0, true},  {"ABC", "A?C", 0, true},
      {"AC", "A?C", 0, false},     {nullptr, "*", 0, true},      {"ABC", nullptr, 0, false},
      // The length bounds what a "*" covers; literals still read past it.
      {"ABCD", "A*D", 2, false},   {"ABCD", "A*", 2, false},    {"AB D", "A*", 2, true},
      {"ABCD", "ABC?", 2, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharStringMatchPattern(c.text, c.pattern, c.length), c.matches ? TRUE : FALSE)
        << (c.text ? c.text : "(null)") << " ~ " << (c.pattern ? c.pattern : "(null)");
  }
}

TEST(Wildcard, OverlongPatternMatchesNothing) {
  // A pattern of 255 elements is the longest accepted. The same stars match with 255 and fail with
  // 256, so only the length can make the difference.
  const std::string at(255, '*'), over(256, '*');
  EXPECT_TRUE(CharStringMatchPattern("ANY", at.c_str(), 0));
  EXPECT_FALSE(CharStringMatchPattern("ANY", over.c_str(), 0));
}

TEST(Wildcard, SubPatternReturnsPositionAfterMatch) {
  // The elements stand for "B" and then the end of the text. Starting at index 1 the "B" matches,
  // index 2 has to be the end, and the result is the index after that, 3. In "ABC" a "C" stands
  // there, which gives -1.
  const CSMPPATTERN elements[] = {{CSMPPATTERN::kLiteral, 'B'}, {CSMPPATTERN::kEnd, 0}};
  EXPECT_EQ(CharStringMatchSubPat("AB", 1, 2, elements), 3);     // the NUL
  EXPECT_EQ(CharStringMatchSubPat("AB C", 1, 4, elements), 3);   // the blank
  EXPECT_EQ(CharStringMatchSubPat("ABC", 1, 3, elements), -1);
}

TEST(Trim, RemovesBlanksTabsAndTheTwoHighBytes) {
  const struct {
    const char* in;
    // Zero takes the whole string and a negative length gives an empty one. Otherwise the text is
    // cut to the length first and then trimmed, so "abc   " with 2 is "ab".
    long length;
    const char* right;
    const char* both;
  } cases[] = {
      {"  a b\t", 0, "  a b", "a b"},
      {"\xA0x\xFE \t", 0, "\xA0x", "x"},
      {"abc   ", 2, "ab", "ab"},
      {" abc", 3, " ab", "ab"},
      {"abc", -1, "", ""},
      {"", 0, "", ""},
      {nullptr, 0, "", ""},
      {" \t ", 0, "", ""},
      {"ab", 10, "ab", "ab"},  // the NUL comes first
  };
  for (const auto& c : cases) {
    char out[32];
    EXPECT_STREQ(CharStringTrim(out, c.in, c.length), c.right);
    EXPECT_STREQ(CharStringTrimBoth(out, c.in, c.length), c.both);
  }
  char inPlace[] = "  left and right  ";
  // Source and target are the same buffer, so the text has to move down over the two leading
  // blanks without spoiling itself.
  EXPECT_STREQ(CharStringTrimBoth(inPlace, inPlace, 0), "left and right");
}

TEST(Find, FirstOccurrence) {
  const char* text = "<Row><Cell ss:Type=";
  // "<Row>" fills the first five places, so the cell tag begins at index 5, and "Type=" follows at
  // 14.
  EXPECT_EQ(CharStringFind(text, "<cell", TRUE), text + 5);
  EXPECT_EQ(CharStringFind(text, "<cell", FALSE), nullptr);
  EXPECT_EQ(CharStringFind(text, "<Cell", FALSE), text + 5);
  EXPECT_EQ(CharStringFind(text, "type=", TRUE), text + 14);
  EXPECT_EQ(CharStringFind(text, "TYPE=X", TRUE), nullptr);  // runs off the end
  EXPECT_EQ(CharStringFind("", "a", TRUE), nullptr);
  EXPECT_EQ(CharStringFind(static_cast<const char*>(nullptr), "a", TRUE), nullptr);
  // An empty pattern is found at once, at the start of the text.
  EXPECT_EQ(CharStringFind(text, "", TRUE), text);
}

TEST(QuoteDelimitedXML, DecodesValues) {
  const struct {
    const char* in;
    // The size includes the terminator: 4 leaves room for "abc" and 1 for nothing but the end. A
    // decoded "&" takes one place, yet with a size of 2 only the "a" before it fits.
    short size;
    const char* out;
  } cases[] = {
      {"\"a&amp;b\" more", 64, "a&b"},
      {"'x&foo;y' z", 64, "x y"},                    // unknown entity: a blank
      {"&lt;&gt;&quot;&apos;", 64, "<>\"'"},         // unquoted: to the end
      {"'it\"s'", 64, "it\"s"},                      // only the opening quote closes
      {"\"abcdef\"", 4, "abc"},
      {"\"abc\"", 1, ""},
      {"\"a&amp;b\"", 2, "a"},
      {"\"R&D\" x", 64, "R&D"},                      // no ";" before the quote: literal
      {"\"a&b;c\"", 64, "a c"},
      {"'&;'", 64, " "},
      {nullptr, 8, ""},
  };
  for (const auto& c : cases) {
    char out[64];
    // The filler leaves no zero byte in the buffer, so a forgotten terminator would show up as
    // extra z's in the comparison.
    std::memset(out, 'z', sizeof out);
    CharStringQuoteDelimitedXML(out, c.in, c.size);
    EXPECT_STREQ(out, c.out) << (c.in ? c.in : "(null)");
  }
}

TEST(QuoteDelimitedXML, EntityNamesAreBounded) {
  // A name of 31 characters is looked up; one of 32 is not an entity and stays as text.
  const std::string name31(31, 'q'), name32(32, 'q');
  char out[128];
  CharStringQuoteDelimitedXML(out, ("'a&" + name31 + ";b'").c_str(), sizeof out);
  EXPECT_STREQ(out, "a b");
  CharStringQuoteDelimitedXML(out, ("'a&" + name32 + ";b'").c_str(), sizeof out);
  // Nothing of the long name is lost: the "&", the 32 letters and the ";" are all copied as they
  // stand.
  EXPECT_EQ(std::string(out), "a&" + name32 + ";b");
}

TEST(QuoteDelimitedXML, NeverWritesPastTheSize) {
  // Spreadsheet text is outside input: random bytes rich in quotes, "&" and ";".
  std::mt19937 g(2024);
  const char alphabet[] = "&;'\"aq \xA0";
  for (int trial = 0; trial < 2000; ++trial) {
    std::string in(g() % 80, 'x');
    // The last element of the array is the terminator and is left out of the draw, so c_str()
    // covers the whole random string.
    for (char& c : in) c = alphabet[g() % (sizeof alphabet - 1)];
    const short size = short(1 + g() % 40);
    // The eight bytes past the size are guards. "#" is not in the alphabet, so a character copied
    // over the first guard would be noticed.
    std::vector<char> out(size_t(size) + 8, '#');
    CharStringQuoteDelimitedXML(out.data(), in.c_str(), size);
    const size_t n = std::strlen(out.data());
    // The terminator must lie within the size, so the text is at most one character shorter than
    // it.
    ASSERT_LT(n, size_t(size));
    ASSERT_EQ(out[size_t(size)], '#');
  }
}

TEST(CString, HoldsAtMost255Characters) {
  const std::string longer(300, 'k');
  CSTRING s(longer.c_str());
  EXPECT_EQ(std::string(s.c_str()), std::string(255, 'k'));
  CSTRING copy = s;
  copy.Set("short");
  EXPECT_STREQ(copy.c_str(), "short");
  // Changing the copy leaves the first string alone, so the two do not share their characters.
  EXPECT_EQ(std::strlen(s.c_str()), 255u);
  copy.Set(nullptr);
  EXPECT_STREQ(copy.c_str(), "");
}

}  // namespace
}  // namespace zota
