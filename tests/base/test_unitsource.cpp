// Reading files through units: every kind of line end, a last line without one, over-long
// fields, high bytes, and program text with comments and continuation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/io_test_support.h"
#include "base/text_source_fixtures.h"
#include "base/unit.h"
#include "base/unitsource.h"

namespace zota {
namespace {

using testing::RaisedError;
using testing::ScratchFolder;
using testing::Statements;

// Reads files from disk through a UNIT: data tokens line by line with CommaData, which keeps the
// break modes of its base, and program statements with ProgramUnit. Each test writes its bytes,
// opens a local UNIT on them and passes the unit's address to the source, so the unit is declared
// first and outlives the source.
class CommaData : public TextDataUnitSource {
 public:
  using TextDataUnitSource::TextDataUnitSource;
};

// The interpreter's input ends statements at ";" and at the base marker.
class ProgramUnit : public UnitSourceTemp {
 public:
  using UnitSourceTemp::UnitSourceTemp;
  LOGICAL EOLCheck(int16_t c) override { return c == ';' || c == kCharIgnorable; }
  // Each statement end becomes a newline, so a reader has one character to test for: "2 ; y = 3"
  // gives two statements.
  int16_t CharSubstitute(int16_t c) override { return EOLCheck(c) ? int16_t(kCharNewline) : c; }
};

std::vector<std::string> DataLines(UNIT& unit) {
  CommaData source(&unit);
  std::vector<std::string> lines;
  // The limit keeps a source that never reports its end from hanging the test.
  for (int guard = 0; guard < 50; ++guard) {
    std::string line;
    while (source.NextTokenOnLine(FALSE)) line += std::string(token) + "|";
    lines.push_back(line);
    if (!source.MoveToNextLine()) break;
  }
  return lines;
}

class UnitSources : public ::testing::Test {
 protected:
  ScratchFolder folder_;
};

TEST_F(UnitSources, EveryLineEndReadsAlike) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"lf", "a,b\n1,2\nlast"},
      {"crlf", "a,b\r\n1,2\r\nlast"},
      {"cr", "a,b\r1,2\rlast"},
      {"ended", "a,b\n1,2\nlast\n"},
  };
  // One expectation serves all four files, so "\r\n" must count as a single line end; taken as
  // two, it would put an empty line between the others.
  const std::vector<std::string> expected = {"a|b|", "1|2|", "last|"};
  for (const Case& c : cases) {
    const std::string path = folder_.Write(c.name, c.bytes);
    UNIT unit("DATA");
    ASSERT_TRUE(unit.ResourceOpen("DATA", path.c_str(), 0, 122)) << c.name;
    std::vector<std::string> lines = DataLines(unit);
    // Only a fourth, empty entry is removed. An extra empty line anywhere else still fails the
    // comparison.
    if (lines.size() == 4 && lines.back().empty()) lines.pop_back();  // after a final line end
    EXPECT_EQ(lines, expected) << c.name;
  }
}

TEST_F(UnitSources, LongFieldsAndHighBytesReadWhole) {
  const std::string field(300, 'f');
  const std::string path = folder_.Write("long", field + ",\xFD\xFE\xFF,x\n\xFF\n");
  UNIT unit("DATA");
  ASSERT_TRUE(unit.ResourceOpen("DATA", path.c_str(), 0, 122));
  // The 300-character field comes in two tokens, cut at kTokenLength, with nothing lost. The
  // closing "" stands for the empty line after the last line end.
  const std::vector<std::string> expected = {
      field.substr(0, kTokenLength) + "|" + field.substr(kTokenLength) + "|\xFD\xFE\xFF|x|",
      "\xFF|", ""};
  EXPECT_EQ(DataLines(unit), expected);
}

TEST_F(UnitSources, ProgramTextWithCommentsAndContinuation) {
  const std::string path = folder_.Write("prog.zpf",
                                         "* comment\r\n"
                                         "x = 1.5D3 + $ dropped\r\n"
                                         "   2 ; y = 3\r\n"
                                         "/* block\r\n"
                                         "   */ dropped\r\n"
                                         "z = \xFF");
  UNIT unit("INPUT");
  ASSERT_TRUE(unit.ResourceOpen("INPUT", path.c_str(), 0, 3));
  ProgramUnit source(&unit);
  // One blank before "$" and three that open the next line make four before the 2. The last
  // statement is complete although no line end follows it.
  const std::vector<std::string> expected = {"x = 1.5D3 +    2 ", "y = 3", "z = \xFF"};
  EXPECT_EQ(Statements(source), expected);
  EXPECT_EQ(source.IsAtBinaryEOF(), TRUE);

  const std::string open = folder_.Write("open.zpf", "a\n/* never closed\n");
  UNIT second("INPUT2");
  ASSERT_TRUE(second.ResourceOpen("INPUT2", open.c_str(), 0, 3));
  ProgramUnit unclosed(&second);
  // The end of the file must end the open comment with an error, not an endless read.
  EXPECT_EQ(RaisedError([&] { Statements(unclosed); }), 132);
}

}  // namespace
}  // namespace zota
