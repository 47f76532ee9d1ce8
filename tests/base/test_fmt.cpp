// The formatted-output engine: its own conversions, the fixed/exponent choice, NA, bounded
// writes into memory and line delivery to the current unit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "base/fmt.h"
#include "io_test_support.h"

namespace zota {
namespace {

using testing::CaptureOutput;

// Each row stores a callable, not a format string, because the conversions take variadic arguments
// of different types. The lambda fixes those arguments and leaves only the buffer and its size to
// the test loop.
struct FormatCase {
  const char* what;
  std::function<void(char*, size_t)> format;
  std::string expected;
};

// Expected texts are those the output engine documents for its own conversions, or C
// printf's for the standard part of a conversion.
const FormatCase kCases[] = {
    {"NA without width", [](char* b, size_t n) { fmtStringN(b, n, "%lf", missing); }, "NA"},
    {"NA centred", [](char* b, size_t n) { fmtStringN(b, n, "%10lf", missing); }, "    NA    "},
    {"infinity is missing", [](char* b, size_t n) { fmtStringN(b, n, "%lg", -1.0 / 0.0); }, "NA"},
    {"fixed kept", [](char* b, size_t n) { fmtStringN(b, n, "%8.2lf", 1234567.0); }, "1234567.00"},
    {"exponent chosen", [](char* b, size_t n) { fmtStringN(b, n, "%8.2lf", 12345678.0); },
     "1.23e+07"},
    {"plain fixed", [](char* b, size_t n) { fmtStringN(b, n, "%10.2lf", 1234.5); }, "   1234.50"},
    {"negative room", [](char* b, size_t n) { fmtStringN(b, n, "%8.2lf", -123456.0); },
     "-123456.00"},
    {"negative exponent", [](char* b, size_t n) { fmtStringN(b, n, "%8.2lf", -1234567.0); },
     "-1.23e+06"},
    {"g small", [](char* b, size_t n) { fmtStringN(b, n, "%10.4lg", 0.00001234); }, "1.2340e-05"},
    {"g as fixed", [](char* b, size_t n) { fmtStringN(b, n, "%10.4lg", 0.5); }, "    0.5000"},
    {"g without width", [](char* b, size_t n) { fmtStringN(b, n, "%lg", 1234567.0); },
     "1.23457e+06"},
    {"centred text", [](char* b, size_t n) { fmtStringN(b, n, "%^8s", "abc"); }, "  abc   "},
    {"centred number", [](char* b, size_t n) { fmtStringN(b, n, "%^10d", 42); }, "    42    "},
    {"leader dots", [](char* b, size_t n) { fmtStringN(b, n, "Name%10r."); }, "Name......"},
    {"tab stop", [](char* b, size_t n) { fmtStringN(b, n, "ab%6tc"); }, "ab    c"},
    {"tab already past", [](char* b, size_t n) { fmtStringN(b, n, "abcdef%3tg"); }, "abcdefg"},
    {"repeat", [](char* b, size_t n) { fmtStringN(b, n, "%3R*"); }, "***"},
    {"repeat without width", [](char* b, size_t n) { fmtStringN(b, n, "a%Tb"); }, "ab"},
    {"nested format", [](char* b, size_t n) { fmtStringN(b, n, "%Y", "%d-%d", 1, 2); }, "1-2"},
    {"complex", [](char* b, size_t n) { fmtStringN(b, n, "%Zf", 1.5, -2.0); },
     "(1.500000,-2.000000)"},
    {"integers", [](char* b, size_t n) { fmtStringN(b, n, "%5d|%-5d|%05d", 42, 42, 42); },
     "   42|42   |00042"},
    {"64-bit", [](char* b, size_t n) { fmtStringN(b, n, "%ld", 1L << 40); }, "1099511627776"},
    {"16-bit", [](char* b, size_t n) { fmtStringN(b, n, "%hd", 70000); }, "4464"},
    {"hexadecimal", [](char* b, size_t n) { fmtStringN(b, n, "%x", -1); }, "ffffffff"},
    {"star width", [](char* b, size_t n) { fmtStringN(b, n, "%*d", 6, 42); }, "    42"},
    {"star precision", [](char* b, size_t n) { fmtStringN(b, n, "%.*lf", 2, 3.14159); }, "3.14"},
    {"negative star width", [](char* b, size_t n) { fmtStringN(b, n, "%*d|", -4, 7); }, "7   |"},
    {"percent", [](char* b, size_t n) { fmtStringN(b, n, "100%%"); }, "100%"},
    {"character", [](char* b, size_t n) { fmtStringN(b, n, "[%3c]", 'x'); }, "[  x]"},
    {"text precision", [](char* b, size_t n) { fmtStringN(b, n, "%.2s|%-4s|", "abc", "d"); },
     "ab|d   |"},
    {"ends with %", [](char* b, size_t n) { fmtStringN(b, n, "abc%"); }, "abc"},
    {"ends inside spec", [](char* b, size_t n) { fmtStringN(b, n, "abc%5.2"); }, "abc"},
    {"width cut to 256", [](char* b, size_t n) { fmtStringN(b, n, "%300d", 1); },
     std::string(255, ' ') + "1"},
    // As "%8.256lf": the width leaves no room for the integer part, so the exponent form.
    {"precision cut to 256", [](char* b, size_t n) { fmtStringN(b, n, "%8.31111111lf", 1.5); },
     "1.5" + std::string(255, '0') + "e+00"},
    {"line feed kept in memory", [](char* b, size_t n) { fmtStringN(b, n, "a \nb%3tc"); },
     "a \nb  c"},
    {"store conversion writes nothing", [](char* b, size_t n) {
       // %n takes a pointer, so the row hands it a live int. Only the text is compared: x and y
       // must end up adjacent, with nothing printed for the conversion between them.
       int target = 5;
       fmtStringN(b, n, "x%ny", &target);
     }, "xy"},
};

TEST(FormatEngine, ConversionsGiveTheirTexts) {
  for (const FormatCase& c : kCases) {
    // 600 bytes leave room for the longest row, the one with precision cut to 256: 3 + 255 + 4 =
    // 262 characters plus the terminator. No result is therefore shortened by the buffer instead
    // of by the conversion under test.
    char buffer[600];
    c.format(buffer, sizeof buffer);
    // A failure prints the row's name, since all rows share this one assertion.
    EXPECT_EQ(std::string(buffer), c.expected) << c.what;
  }
}

// Covers the bound in four ways: one short text, two conversions in a row, one very long number,
// and fmtString, which is given no size and relies on kFmtStringLimit.
TEST(FormatEngine, MemoryFormattingIsBounded) {
  char small[8];
  // Twelve characters meet an 8-byte buffer: seven are kept and the last byte holds the
  // terminator.
  fmtStringN(small, sizeof small, "%s", "abcdefghijkl");
  EXPECT_EQ(std::string(small), "abcdefg");

  std::string longText(5000, 'x');
  char buffer[1024];
  // The first conversion alone overfills the buffer, so the second must add nothing: the result is
  // 1023 x's with no trace of "tail".
  fmtStringN(buffer, sizeof buffer, "%s%s", longText.c_str(), "tail");
  EXPECT_EQ(std::string(buffer), longText.substr(0, 1023));

  char huge[40];
  // 1e300 has 301 integer digits, so with the point and 256 decimals the full text is 558
  // characters. The result must still stop at 39 plus the terminator.
  fmtStringN(huge, sizeof huge, "%.256lf", 1e300);
  EXPECT_EQ(std::strlen(huge), sizeof huge - 1);

  // The array is longer than the limit and filled with '#', so a write past the limit lands in
  // owned memory and shows up as a changed byte.
  char line[kFmtStringLimit + 64];
  std::memset(line, '#', sizeof line);
  fmtString(line, "%s", longText.c_str());
  // The text is kFmtStringLimit - 1 characters long and its terminator sits at that index, which
  // makes index kFmtStringLimit the first byte that must be untouched.
  EXPECT_EQ(std::strlen(line), kFmtStringLimit - 1);
  EXPECT_EQ(line[kFmtStringLimit], '#');  // nothing written past the limit
}

TEST(FormatEngine, LinesReachTheCurrentUnit) {
  CaptureOutput capture;
  // The blanks before the line feed are dropped on delivery, so the piece is "a\n".
  fmtOutput("a  \n");
  // Without a line feed the text stays pending. That is why the piece count is still 1 after this
  // call.
  fmtOutput("x = %d", 3);
  EXPECT_EQ(capture.Pieces().size(), 1u);
  // The argument joins the pending "x = 3". Its leading blank is kept, while the three trailing
  // ones go, even though they come from an argument and the line feed from the format.
  fmtOutput("%s\n", " and more   ");
  ASSERT_EQ(capture.Pieces().size(), 2u);
  EXPECT_EQ(capture.Pieces()[0], "a\n");
  EXPECT_EQ(capture.Pieces()[1], "x = 3 and more\n");
}

TEST(FormatEngine, LongLinesArriveInPieces) {
  CaptureOutput capture;
  std::string literal(300, 'a');
  // The 300 letters are passed as the format itself, so this exercises literal text; the later
  // call exercises a long conversion.
  fmtOutput((literal + "\n").c_str());
  ASSERT_EQ(capture.Pieces().size(), 2u);
  // The first piece takes kFmtPieceSize + 1 characters, and the second carries the remaining
  // letters and the line feed.
  EXPECT_EQ(capture.Pieces()[0].size(), kFmtPieceSize + 1);
  EXPECT_EQ(capture.Pieces()[1], std::string(300 - kFmtPieceSize - 1, 'a') + "\n");

  // One conversion far longer than the line buffer is delivered whole, in pieces.
  std::string big(2000, 'b');
  fmtOutput("%s\n", big.c_str());
  std::string delivered;
  // Pieces 0 and 1 belong to the 300-letter line, so collection starts at 2. Joining the rest
  // checks that no character is lost or doubled where pieces meet.
  for (size_t i = 2; i < capture.Pieces().size(); ++i) {
    EXPECT_LT(capture.Pieces()[i].size(), kFmtLineSize);
    delivered += capture.Pieces()[i];
  }
  EXPECT_EQ(delivered, big + "\n");
}

TEST(FormatEngine, PendingTextWaitsAndCanBeFlushed) {
  CaptureOutput capture;
  fmtOutput("start ");
  char buffer[64];
  // Writing into memory while "start " is pending must leave the pending line alone: its length is
  // still 6 afterwards, and "end" continues it.
  fmtString(buffer, "%s-%d", "inner", 7);  // formatting into memory mid-line
  EXPECT_EQ(std::string(buffer), "inner-7");
  EXPECT_EQ(fmtPendingLength(), 6u);
  fmtOutput("end\n");
  fmtOutput("tail");
  // "tail" has no line feed, so only the flush delivers it, and the flush adds none of its own.
  fmtFlushPending();
  ASSERT_EQ(capture.Pieces().size(), 2u);
  EXPECT_EQ(capture.Pieces()[0], "start end\n");
  EXPECT_EQ(capture.Pieces()[1], "tail");
}

TEST(FormatEngine, OutputToAGivenUnitLeavesTheCurrentOne) {
  CaptureOutput current;
  CaptureOutput other;  // now current; make the first one current again
  // The unit constructed last is the current one, so the first must be selected explicitly;
  // otherwise the final output would land in the other capture.
  SetCurrentUnit(&current.Unit());
  fmtOutputUnit(&other.Unit(), "to other %d\n", 1);
  // A null unit discards the text: it appears in neither capture and does not fall back to the
  // current unit.
  fmtOutputUnit(nullptr, "nowhere\n");
  fmtOutput("to current\n");
  EXPECT_EQ(other.Text(), "to other 1\n");
  EXPECT_EQ(current.Text(), "to current\n");
  EXPECT_EQ(GetCurrentUnit(), &current.Unit());
}

TEST(FormatEngine, EachThreadHasItsOwnLine) {
  CaptureOutput capture;
  fmtOutput("main ");
  // The thread is joined before "end" is written, which fixes the order of the pieces. Its line
  // reaches the same capture, so the current unit is shared between threads while the pending text
  // is not.
  std::thread([] { fmtOutput("other %d\n", 2); }).join();
  fmtOutput("end\n");
  ASSERT_EQ(capture.Pieces().size(), 2u);
  EXPECT_EQ(capture.Pieces()[0], "other 2\n");
  EXPECT_EQ(capture.Pieces()[1], "main end\n");
}

TEST(FormatEngine, RefusedOutputAbortsSilently) {
  CaptureOutput capture;
  capture.Device().refuse = true;
  // -1 tells "nothing was thrown" apart from the expected code 0.
  int thrown = -1;
  try {
    fmtOutput("lost\n");
  } catch (int code) {
    thrown = code;
  }
  // The thrown value is 0, and the reason for the failure is left in ErrorCode instead.
  EXPECT_EQ(thrown, 0);
  EXPECT_EQ(ErrorCode, 1506);
  capture.Device().refuse = false;
  // The pending line must be emptied even when delivery throws, or "lost" would come out in front
  // of this text.
  fmtOutput("next\n");
  EXPECT_EQ(capture.Text(), "next\n");  // the refused line is not sent again
}

TEST(FormatEngineDeathTest, BadConversionInProgramTextIsAnInternalError) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  char buffer[32];
  // EXPECT_EXIT runs the call in a child process, because a bad conversion ends the program with
  // status 70 instead of returning or throwing.
  EXPECT_EXIT(fmtStringN(buffer, sizeof buffer, "%q"), ::testing::ExitedWithCode(70),
              "Program Bug");
  EXPECT_EXIT(fmtStringN(buffer, sizeof buffer, "%Lf", 1.0), ::testing::ExitedWithCode(70),
              "formatio Line 414");
}

}  // namespace
}  // namespace zota
