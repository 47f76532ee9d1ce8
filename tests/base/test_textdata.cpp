// Text-data scanning: fields in comma, blank and tab modes, quotes, over-long fields and
// lines, kept tokens and the end of input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text_source_fixtures.h"
#include "base/textdata.h"

namespace zota {
namespace {

// Runs the token scanner of TextDataSource over in-memory strings, with the three break modes
// chosen per case. Tokens come back through the shared token buffer, so each result must be read
// or copied before the next call overwrites it. Lines() turns a whole text into one string per
// line for the mode table. The later tests call the scanner step by step to reach the cuts, the
// kept token and the end of input.
class DataText : public TextDataSource, public testing::LineText {
 public:
  DataText(std::string text, bool tabs, bool commas, bool white)
      : LineText(std::move(text)), tabs_(tabs), commas_(commas), white_(white) {}
  LOGICAL BreakOnTab() const override { return tabs_; }
  LOGICAL BreakOnComma() const override { return commas_; }
  LOGICAL BreakOnWhiteSpace() const override { return white_; }

 private:
  bool tabs_, commas_, white_;
};

// Every line's tokens, "|" after each token that was returned TRUE.
std::vector<std::string> Lines(DataText& source) {
  std::vector<std::string> lines;
  // The limit of 50 turns a source that never ends into a failed comparison instead of a hang.
  for (int guard = 0; guard < 50; ++guard) {
    std::string line;
    while (source.NextTokenOnLine(FALSE)) line += std::string(token) + "|";
    // The line is stored before the next one is asked for, so a final line end leaves an empty
    // last entry: "  x\n" gives "x|" and then "".
    lines.push_back(line);
    if (!source.MoveToNextLine()) break;
  }
  return lines;
}

struct ModeCase {
  const char* name;
  bool tabs, commas, white;
  const char* text;
  // An empty field shows as a bare bar: "1,,3" gives "1||3|".
  std::vector<std::string> lines;
};

TEST(TextData, FieldsInEachMode) {
  const ModeCase cases[] = {
      {"comma", false, true, true, "1,,3\n4, 5 ,6", {"1||3|", "4|5|6|"}},
      {"blank", false, true, true, "1   2 \"a b\"\n  x\n", {"1|2|\"a b\"|", "x|", ""}},
      {"quote hides comma", false, true, false, "'a,b',c d\n", {"'a,b'|c d|", ""}},
      {"tab", true, false, false, "  a b\t\tc\nd\t", {"  a b||c|", "d|"}},
      {"no end on last line", false, true, true, "7 8", {"7|8|"}},
      {"high bytes", false, true, true, "\xFF\xFE,\xFD", {"\xFF\xFE|\xFD|"}},
  };
  for (const ModeCase& c : cases) {
    DataText source(c.text, c.tabs, c.commas, c.white);
    EXPECT_EQ(Lines(source), c.lines) << c.name;
  }
}

TEST(TextData, LongFieldsAndLinesAreCutNotOverrun) {
  const std::string field(300, 'f');
  DataText source(field + ",x\n", false, true, true);
  ASSERT_TRUE(source.NextTokenOnLine(FALSE));
  EXPECT_EQ(std::string(token), field.substr(0, kTokenLength));
  ASSERT_TRUE(source.NextTokenOnLine(FALSE));
  // The rest of a cut field comes back as the next token; nothing of the 300 characters is lost.
  EXPECT_EQ(std::string(token), field.substr(0, 300 - kTokenLength));
  ASSERT_TRUE(source.NextTokenOnLine(FALSE));
  EXPECT_STREQ(token, "x");

  DataText lines(std::string(300, 'l') + "\nnext\n", false, true, true);
  EXPECT_TRUE(lines.NextLine());
  EXPECT_EQ(std::string(token), std::string(kTokenLength, 'l'));
  // Unlike a field, an over-long line loses its excess: this call gives the following line, not
  // the remaining l's.
  EXPECT_TRUE(lines.NextLine());
  EXPECT_STREQ(token, "next");
  EXPECT_FALSE(lines.NextLine());
  EXPECT_STREQ(token, "");
}

TEST(TextData, KeptTokenAndEndOfInput) {
  DataText source("a b", false, true, true);
  ASSERT_TRUE(source.NextTokenOnLine(FALSE));
  EXPECT_STREQ(token, "a");
  KeepToken = 1;
  EXPECT_TRUE(source.MoveToNextLine());  // does nothing while a token is kept
  ASSERT_TRUE(source.NextTokenOnLine(FALSE));
  EXPECT_STREQ(token, "a");
  // Keeping is good for one call: handing the token out again clears KeepToken, so the next call
  // moves on to "b".
  EXPECT_EQ(KeepToken, 0);
  ASSERT_TRUE(source.NextTokenOnLine(FALSE));
  EXPECT_STREQ(token, "b");
  EXPECT_FALSE(source.NextTokenOnLine(FALSE));
  EXPECT_FALSE(source.MoveToNextLine());
  EXPECT_FALSE(source.NextTokenOnLine(FALSE));
  EXPECT_STREQ(token, "");
}

}  // namespace
}  // namespace zota
