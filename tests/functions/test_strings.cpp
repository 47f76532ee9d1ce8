// String and label functions, called as the evaluator calls them.
#include <cmath>
#include <string>

#include "functions/test_support.h"

namespace zota::test {
namespace {

using StringFunctionTest = FunctionFamilyTest;

TEST_F(StringFunctionTest, PiecesOfTexts) {
  struct Case {
    int opcode;
    const char* text;
    // Only kOpMid uses b; the other functions take a single count.
    int64_t a, b;
    const char* expected;
  };
  // Counts past the end give what there is, and negative counts for left and right give an empty
  // text. kOpMid counts positions from 1: start 0 with length 2 covers positions 0 and 1, of which
  // only 1 exists, giving "a". In the last case start plus length would overflow 64 bits, and the
  // result must still be empty.
  const Case cases[] = {
      {kOpLeft, "abcdef", 3, 0, "abc"},    {kOpLeft, "abc", 10, 0, "abc"},
      {kOpLeft, "abc", 0, 0, ""},          {kOpLeft, "abc", -2, 0, ""},
      {kOpRight, "abcdef", 2, 0, "ef"},    {kOpRight, "abc", 10, 0, "abc"},
      {kOpRight, "abc", -1, 0, ""},        {kOpMid, "abcdef", 2, 3, "bcd"},
      {kOpMid, "abcdef", 5, 9, "ef"},      {kOpMid, "abcdef", 3, 0, "cdef"},  // <= 0: the rest
      {kOpMid, "abcdef", 0, 2, "a"},       {kOpMid, "abcdef", 9, 2, ""},
      {kOpStrRep, "ab", 3, 0, "ababab"},   {kOpStrRep, "ab", 0, 0, ""},
      {kOpMid, "abc", INT64_MAX, INT64_MAX, ""},
  };
  for (const Case& c : cases) {
    const EVALSTACKTYPE r = c.opcode == kOpMid ? Call(c.opcode, {Str(c.text), Int(c.a), Int(c.b)})
                                               : Call(c.opcode, {Str(c.text), Int(c.a)});
    EXPECT_EQ(Text(r), c.expected) << c.opcode << " " << c.text << " " << c.a << " " << c.b;
  }
  // Results stop at 255 characters, as every STRING does.
  EXPECT_EQ(Text(Call(kOpStrRep, {Str("abc"), Int(1000)})).size(), 255u);
  // Three times INT64_MAX does not fit in 64 bits, so the limit has to hold without relying on
  // that product. The 255 characters are 85 whole copies.
  EXPECT_EQ(Text(Call(kOpStrRep, {Str("abc"), Int(INT64_MAX)})).size(), 255u);
}

TEST_F(StringFunctionTest, CaseTrimEscape) {
  // Only ASCII letters change case; the bytes of an accented letter pass through untouched.
  EXPECT_EQ(Text(Call(kOpStrUpper, {Str("Ab1 é-z")})), "AB1 é-Z");
  EXPECT_EQ(Text(Call(kOpStrLower, {Str("Ab1 É-Z")})), "ab1 É-z");
  EXPECT_EQ(Text(Call(kOpStrTrim, {Str(" \t x y \n")})), "x y");
  // 0xA0 is a no-break space in Latin-1, so a trim that took it for a blank would cut the UTF-8
  // letter in half.
  EXPECT_EQ(Text(Call(kOpStrTrim, {Str("  à")})), "à");  // its last byte is 0xA0
  // The second argument lists the characters to escape and the third is the text put before each
  // of them. With an empty list the text comes back unchanged.
  EXPECT_EQ(Text(Call(kOpStrEscape, {Str("a_b%c"), Str("_%"), Str("\\")})), "a\\_b\\%c");
  EXPECT_EQ(Text(Call(kOpStrEscape, {Str("abc"), Str(""), Str("\\")})), "abc");
}

TEST_F(StringFunctionTest, CompareFindMatch) {
  struct Case {
    int opcode;
    const char* a;
    const char* b;
    int64_t expected;
  };
  // Comparison gives exactly -1, 0 or 1. A prefix sorts before the longer text, and "B" sorts
  // before "a" because its byte value is lower, 66 against 97. In a pattern # stands for one
  // digit, so X1A fails X##. Find counts from 1 and answers 0 both when nothing is found and when
  // the sought text is empty.
  const Case cases[] = {
      {kOpStrLen, "hello", "", 5},       {kOpStrLen, "", "", 0},
      {kOpStrCmp, "abc", "abd", -1},     {kOpStrCmp, "abd", "abc", 1},
      {kOpStrCmp, "abc", "abc", 0},      {kOpStrCmp, "ab", "abc", -1},
      {kOpStrCmp, "B", "a", -1},         {kOpStrCmpNC, "ABC", "abc", 0},
      {kOpStrCmpNC, "b", "A", 1},        {kOpStrMatch, "GDP_US", "gdp*", 1},
      {kOpStrMatch, "X12", "X##", 1},    {kOpStrMatch, "X1A", "X##", 0},
      {kOpStrFind, "hello", "ll", 3},    {kOpStrFind, "hello", "z", 0},
      {kOpStrFind, "hello", "", 0},      {kOpStrFind, "hello", "hello", 1},
  };
  for (const Case& c : cases) {
    // The length function takes one argument, so the b column of its rows is unused.
    const EVALSTACKTYPE r =
        c.opcode == kOpStrLen ? Call(c.opcode, {Str(c.a)}) : Call(c.opcode, {Str(c.a), Str(c.b)});
    ASSERT_EQ(r.type, kTypeInteger);
    EXPECT_EQ(r.integer, c.expected) << c.opcode << " " << c.a << " " << c.b;
  }
}

TEST_F(StringFunctionTest, Labels) {
  EXPECT_EQ(LabelText(Call(kOpConcat, {Lab("GDP"), Lab("_US")})), "GDP_US");
  // Labels hold 16 characters: 12 and 8 joined make 20, and the last four are cut off.
  EXPECT_EQ(LabelText(Call(kOpConcat, {Lab("ABCDEFGHIJKL"), Lab("MNOPQRST")})),
            "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(LabelText(Call(kOpString, {Int(-42)})), "-42");
}

TEST_F(StringFunctionTest, NumbersAndTexts) {
  struct Case {
    const char* text;
    double value;  // NaN: not a number
  };
  // Blanks around a number are accepted and D works as an exponent letter, so 1.5D3 is 1500. A
  // blank inside or any trailing text makes the whole text not a number, instead of using the part
  // that reads well.
  const Case cases[] = {
      {"3.25", 3.25}, {" -17 ", -17},  {"1.5D3", 1500}, {"2e-3", 0.002},
      {"12abc", NAN}, {"", NAN},       {"abc", NAN},    {"1 2", NAN},
  };
  for (const Case& c : cases) {
    const EVALSTACKTYPE r = Call(kOpValue, {Str(c.text)});
    ASSERT_EQ(r.type, kTypeReal);
    // NaN is unequal even to itself, so those rows cannot go through the equality check.
    if (std::isnan(c.value))
      EXPECT_TRUE(IsMissing(r.real)) << c.text;
    else
      EXPECT_DOUBLE_EQ(r.real, c.value) << c.text;
  }
  // The star lets the width follow the number, while ###.# fixes it at five characters and pads
  // 2.5 with two blanks.
  EXPECT_EQ(Text(Call(kOpStrVal, {Real(3.14159), Str("*.##")})), "3.14");
  EXPECT_EQ(Text(Call(kOpStrVal, {Real(2.5), Str("###.#")})), "  2.5");
  EXPECT_EQ(Text(Call(kOpStrVal, {Real(2.5), Str("%8.3lf")})), "   2.500");
  EXPECT_EQ(Text(Call(kOpStrVal, {Real(missing), Str("*.##")})), "NA");
  // The format comes from the caller. Handed to printf as it stands, %s would treat the number as
  // a pointer, so no % may remain in the result.
  EXPECT_EQ(Text(Call(kOpStrVal, {Real(1), Str("%s %d")})).find("%"), std::string::npos);
}

// %LEFT, %STRVAL and %VALUE give back what went in.
TEST_F(StringFunctionTest, RoundTrips) {
  for (double x : {0.0, 1.0, -2.5, 123456.789, 1e-3}) {
    const EVALSTACKTYPE text = Call(kOpStrVal, {Real(x), Str("*.###")});
    const EVALSTACKTYPE back = Call(kOpValue, {text});
    // Three decimals are kept, so rounding may move a value by half of 0.001, which is the
    // tolerance.
    EXPECT_NEAR(back.real, x, 5e-4) << x;
  }
  const char* s = "abcdefgh";
  // The two counts add up to the length, so the pieces must join without gap or overlap; at 0 and
  // 8 one of them is empty.
  for (int64_t n = 0; n <= 8; ++n) {
    const std::string left = Text(Call(kOpLeft, {Str(s), Int(n)}));
    const std::string right = Text(Call(kOpRight, {Str(s), Int(8 - n)}));
    EXPECT_EQ(left + right, s) << n;
  }
}

TEST_F(StringFunctionTest, RepresentationsOfArrays) {
  const EVALSTACKTYPE values = Reals({1.5, -22.25, 3});
  const std::string minimal = LabelText(Call(kOpMinimalRep, {values, Int(12)}));
  // -22.25 sets both numbers: it needs two decimals, and written out it takes six characters.
  EXPECT_EQ(minimal, "%6.2lf");
  const std::string best = LabelText(Call(kOpBestRep, {Reals({1.5, -22.25, 3}), Int(10)}));
  // Only the form of the result is checked here, not the chosen width or decimals.
  EXPECT_EQ(best.front(), '%');
  EXPECT_NE(best.find("lf"), std::string::npos);
}

TEST_F(StringFunctionTest, ThroughTheEvaluator) {
  EVALSTACKTYPE r{};
  std::string missing = Evaluate(kTypeString, "%LEFT(\"abcdef\",3)", &r);
  if (!missing.empty()) GTEST_SKIP() << "needs " << missing;
  EXPECT_EQ(Text(r), "abc");
  missing = Evaluate(kTypeReal, "%VALUE(%STRVAL(2.5,\"*.##\"))", &r);
  EXPECT_EQ(r.type, kTypeReal);
  // The exact comparison holds because 2.5 fits in two decimals and is exactly representable in
  // binary.
  EXPECT_EQ(r.real, 2.5);
}

}  // namespace
}  // namespace zota::test
