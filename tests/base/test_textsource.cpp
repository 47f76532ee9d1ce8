// Character sources: push-back, continuation, comments, identifiers and numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_source_fixtures.h"
#include "base/textsource.h"

namespace zota {
namespace {

using testing::RaisedError;

using testing::LineText;
using testing::ProgramText;
using testing::RestOf;
using testing::Statements;

// Exercises the reading layers in turn: statements built from commented and continued lines,
// single characters with push-back, the hold and continuation switches, then identifiers and
// numbers. Each source carries a base marker, kCharIgnorable, which a string source gives after
// its text and a line source before it, so the expected characters must count it. RestOf collects
// what a scanner left unread and so shows that it stopped at the right place.
TEST(TextSource, StatementsPassOverCommentsAndJoinContinuedLines) {
  ProgramText source(
      "* a comment line\n"
      "   * another, after blanks\n"
      "a = 1 + $ this is never seen $ nor this\n"
      "  2\n"
      "/* a block\n"
      "   over lines **/ and the rest of its line\n"
      "b = 3; c = 4\n"
      "/ d\n"
      "   \n"
      "\n"
      "/*one*/ dropped too\n"
      "e");
  // The first statement keeps the blank before "$" and the two that open the next line, hence
  // three blanks before the 2. Blank lines give no statement, and a "/" without "*" is ordinary
  // text.
  const std::vector<std::string> expected = {"a = 1 +   2", "b = 3", "c = 4", "/ d", "e"};
  EXPECT_EQ(Statements(source), expected);
}

TEST(TextSource, UnclosedBlockCommentIsError132AndNeverLoops) {
  ProgramText program("a\n/* never closed\nstill open\n");
  EXPECT_EQ(RaisedError([&] { Statements(program); }), 132);

  // A string source gives newlines for ever after its text: that must end the comment too.
  class Statement : public StringSource {
   public:
    using StringSource::StringSource;
    LOGICAL EOLCheck(int16_t c) override { return c == ';'; }
  };
  Statement text("; /* open");
  EXPECT_EQ(RaisedError([&] { text.CharSpanComments(); }), 132);
  StringSource empty("x");
  // With no comment to close, the endless newlines after "x" must still stop the call, here with
  // kCharEnd and no error.
  EXPECT_EQ(empty.CharSpanComments(), kCharEnd);
}

TEST(TextSource, ResetStringsAndPushBack) {
  StringSource two("ab");
  const int16_t expected[] = {'a', 'b', kCharIgnorable, kCharNewline, kCharNewline};
  for (int16_t c : expected) EXPECT_EQ(two.CharGetNext(), c);

  two.Reset();
  // Reset leaves just the base marker on the stack; it does not bring the text back, so 'a' is not
  // read again.
  EXPECT_EQ(two.CharGetNext(), kCharIgnorable);

  // A newline is never pushed onto a newline.
  two.Reset();
  two.CharPushBack('\n');
  two.CharPushBack('\n');
  two.CharPushBack('x');
  // The last character pushed is read first: 'x', then one newline for the two pushes, then the
  // marker.
  EXPECT_EQ(two.CharGetNext(), 'x');
  EXPECT_EQ(two.CharGetNext(), '\n');
  EXPECT_EQ(two.CharGetNext(), kCharIgnorable);

  // The stack holds 500 entries, the base marker included; one more is error 133.
  two.Reset();
  // Counting from 1 allows for the marker: 499 pushes fill the 500 slots and 'z' is the first to
  // fail.
  for (int i = 1; i < TextSource::kPushBackSlots; ++i) two.CharPushBack('y');
  EXPECT_EQ(RaisedError([&] { two.CharPushBack('z'); }), 133);

  // A long text is read whole, not cut.
  const std::string longText(1200, 'q');
  StringSource big(longText.c_str());
  EXPECT_EQ(RestOf(big), longText);
}

TEST(TextSource, HighBytesNeverBecomeSentinels) {
  StringSource pushed("\xFD\xFE\xFF\xA0x");
  // Bytes must be widened as unsigned: through a signed char 0xFF would arrive as -1. 0xA0 is
  // expected under its own code, kCharHardBlank.
  const int16_t expected[] = {0xFD, 0xFE, 0xFF, kCharHardBlank, 'x', kCharIgnorable};
  for (int16_t c : expected) EXPECT_EQ(pushed.CharGetNext(), c);

  LineText read("\xFF\xFE\xFD\n");
  EXPECT_EQ(read.CharGetNext(), kCharIgnorable);  // the base marker
  EXPECT_EQ(read.CharGetNext(), 0xFF);
  EXPECT_EQ(read.CharGetNext(), 0xFE);
  EXPECT_EQ(read.CharGetNext(), 0xFD);
  EXPECT_EQ(read.CharGetNext(), kCharNewline);
  // Reading the last newline is not yet the end; the flag turns TRUE once kCharEnd has been
  // returned.
  EXPECT_EQ(read.IsAtBinaryEOF(), FALSE);
  EXPECT_EQ(read.CharGetNext(), kCharEnd);
  EXPECT_EQ(read.IsAtBinaryEOF(), TRUE);
}

TEST(TextSource, HoldKeepsTheReaderAtTheLineEnd) {
  ProgramText source("  \t x y\nnext");
  EXPECT_EQ(source.CharNextField(), 'x');  // blanks and the base marker are passed over
  EXPECT_EQ(source.hold, TRUE);
  // CharNextField only looked ahead, so the same 'x' is still there to be read.
  EXPECT_EQ(source.CharGetNext(), 'x');
  EXPECT_EQ(source.CharSpanToken(), ' ');
  EXPECT_EQ(source.CharScanToEOL(FALSE), kCharNewline);  // the line end is consumed
  EXPECT_EQ(source.CharGetNext(), 'n');
  // CharTestNext is a look ahead too: the 'e' it reports is read again by the next call.
  EXPECT_EQ(source.CharTestNext(), 'e');
  EXPECT_EQ(source.CharGetNext(), 'e');
  source.CharGetNext();
  source.CharGetNext();
  EXPECT_EQ(source.CharGetNext(), kCharEnd);

  ProgramText statements("ab;cd\nef");
  EXPECT_EQ(statements.CharScanToEOL(TRUE), kCharIgnorable);  // the base marker ends a statement
  // TRUE stops at a statement end such as ";", while FALSE on the next line passes over "cd" to
  // the physical line end.
  EXPECT_EQ(statements.CharScanToEOL(TRUE), ';');
  EXPECT_EQ(statements.CharScanToEOL(FALSE), kCharNewline);
  EXPECT_EQ(statements.CharGetNext(), 'e');
  EXPECT_EQ(statements.CharGetNext(), 'f');
  EXPECT_EQ(statements.CharGetNext(), kCharEnd);

  // Hold makes a line end stick until the reader clears it.
  ProgramText held("x\ny");
  EXPECT_EQ(held.CharNextField(), 'x');
  held.CharGetNext();
  EXPECT_EQ(held.CharGetNext(), kCharNewline);
  EXPECT_EQ(held.CharGetNext(), kCharNewline);
  held.hold = FALSE;
  EXPECT_EQ(held.CharGetNext(), kCharNewline);  // the pushed-back line end, once
  EXPECT_EQ(held.CharGetNext(), 'y');

  // With continuation on, "$" ends the physical line; the next line follows directly.
  LineText continued("ab $ not seen\ncd\nef");
  continued.continuation = TRUE;
  std::string read;
  // Only an uncontinued line end stops this loop. The one after "not seen" is swallowed, so "ab "
  // and "cd" join, and "ef" is never reached.
  for (int16_t c = continued.CharGetNext(); c != kCharNewline; c = continued.CharGetNext()) {
    if (c != kCharIgnorable) read += char(c);
  }
  EXPECT_EQ(read, "ab cd");
  EXPECT_EQ(continued.hold, TRUE);
}

TEST(TextSource, IdentifiersAndWords) {
  struct Case {
    const char* text;
    LOGICAL found;
    const char* stored;
    const char* rest;
  };
  // A name may start with "%" but not with "_" or "$", though both may follow. Letters are stored
  // in upper case. Of the 26 letters 16 are stored, but all are consumed, so the rest is "+1".
  // When no name is found, the buffer is empty and nothing is consumed.
  const Case cases[] = {
      {"%beta_1$x,y", TRUE, "%BETA_1$X", ",y"},
      {"_abc", FALSE, "", "_abc"},
      {"$x", FALSE, "", "$x"},
      {"abcdefghijklmnopqrstuvwxyz+1", TRUE, "ABCDEFGHIJKLMNOP", "+1"},
      {"x1\xFF", TRUE, "X1", "\xFF"},
  };
  for (const Case& c : cases) {
    StringSource source(c.text);
    // Continuation is on to show that the "$" inside "%beta_1$x" stays part of the name and that
    // the switch is on again afterwards.
    source.continuation = TRUE;
    char buffer[17];
    EXPECT_EQ(source.CharCodeIdentifier(buffer), c.found) << c.text;
    EXPECT_STREQ(buffer, c.stored);
    EXPECT_EQ(source.continuation, TRUE);
    // Off again before the rest is collected, since "$x" would otherwise be taken as the end of a
    // line.
    source.continuation = FALSE;
    EXPECT_EQ(RestOf(source), c.rest);
  }

  StringSource word("if(x) then");
  char buffer[6];
  word.WordCodeAndLeave(5, buffer);
  EXPECT_STREQ(buffer, "IF");
  // Index 4 lies beyond the terminator of "IF", so the unused part of the buffer must be zeroed as
  // well.
  EXPECT_EQ(buffer[4], '\0');
  // The word is left in the source, but in upper case: "if" reads back as "IF".
  EXPECT_EQ(RestOf(word), "IF(x) then");
}

struct NumberCase {
  const char* text;
  NumberStyle style;
  int result;  // -1: syntax error 114
  double value;
  // The digits before the point, without the exponent: "1.5D3" gives value 1500 and integer 1. Too
  // many digits give LONG_MAX, and the number then counts as real.
  long integer;
  const char* rest;
};

TEST(TextSource, Numbers) {
  // A point followed by an operator is not a decimal point: "12.EQ.3" stops at 12 and leaves
  // ".EQ.3", while "12.E3" is 12000. For a bad number such as "1e", kNumberQuiet returns
  // kNumberFailed where the other styles raise 114.
  const NumberCase cases[] = {
      {"1.5D3", kNumberExpression, kNumberReal, 1500.0, 1, ""},
      {"12.EQ.3", kNumberExpression, kNumberInteger, 12.0, 12, ".EQ.3"},
      {"12.eq.3", kNumberExpression, kNumberInteger, 12.0, 12, ".eq.3"},
      {"12.AND.x", kNumberCompile, kNumberInteger, 12.0, 12, ".AND.x"},
      {"12.E3", kNumberExpression, kNumberReal, 12000.0, 12, ""},
      {"7", kNumberExpression, kNumberInteger, 7.0, 7, ""},
      {"7.", kNumberExpression, kNumberReal, 7.0, 7, ""},
      {"7. ", kNumberExpression, kNumberReal, 7.0, 7, " "},
      {".5)", kNumberExpression, kNumberReal, 0.5, 0, ")"},
      {"+4*2", kNumberCompile, kNumberInteger, 4.0, 4, "*2"},
      {"1.5e-3,", kNumberExpression, kNumberReal, 0.0015, 1, ","},
      {"1e5e", kNumberExpression, kNumberReal, 1e5, 1, "e"},
      {"3.14.15", kNumberExpression, kNumberReal, 3.14, 3, ".15"},
      {"99999999999999999999", kNumberExpression, kNumberReal, 1e20, LONG_MAX, ""},
      {"1e", kNumberExpression, -1, 0, 0, ""},
      {"1e", kNumberCompile, -1, 0, 0, ""},
      {"1e+", kNumberExpression, -1, 0, 0, ""},
      {".", kNumberCompile, -1, 0, 0, ""},
      {"1e", kNumberQuiet, kNumberFailed, 0.0, 0, ""},
      {"x", kNumberQuiet, kNumberFailed, 0.0, 0, "x"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    StringSource source(c.text);
    // Starting at -1 shows that a quiet failure really writes zeros to both results.
    double value = -1;
    long integer = -1;
    int result = -1;
    const int raised = RaisedError([&] { result = source.ProcessNumber(value, integer, c.style); });
    if (c.result < 0) {
      EXPECT_EQ(raised, 114);
      continue;
    }
    ASSERT_EQ(raised, 0);
    EXPECT_EQ(result, c.result);
    EXPECT_DOUBLE_EQ(value, c.value);
    EXPECT_EQ(integer, c.integer);
    EXPECT_EQ(RestOf(source), c.rest);
  }
}

}  // namespace
}  // namespace zota
