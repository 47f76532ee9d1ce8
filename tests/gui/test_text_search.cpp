// Find, replace and go-to over a text document, offscreen.
#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/views/text/sci_text_document.h"
#include "gui/views/text/text_search.h"
#include "gui_test.h"
#include "text_editor.h"

namespace zota {
namespace {

using S = QsciScintillaBase;

using testing::Editor;

// Answers are 1 to replace, 2 to replace this and all the rest, 0 to skip and -1 to cancel. So {1,
// 2} on "a a a" makes three replacements from two answers.
TEST(TextSearch, ReplaceTable) {
  struct Case {
    const char* name;
    std::string text, find, replace;
    bool regExp, verify;
    std::vector<int> answers;
    std::string result;
    long count;
  };
  // An empty match must still move the search on, or it would never end. For x* on "ab", "-" goes
  // in before a, then before b, and the end of the text gets none: "-a-b", count 2.
  const Case cases[] = {
      {"longer replacement is not searched again", "aaa", "a", "aa", false, false, {}, "aaaaaa", 3},
      {"skip then cancel change nothing", "a b a", "a", "x", false, true, {0, -1}, "a b a", 0},
      {"replace, then replace all", "a a a", "a", "x", false, true, {1, 2}, "x x x", 3},
      {"empty regex match with empty replacement ends", "ab", "x*", "", true, false, {}, "ab", 2},
      {"empty regex match inserting text", "ab", "x*", "-", true, false, {}, "-a-b", 2},
      {"POSIX braces in find as in replace", "a1 b2", "([a-z])[0-9]", "\\1", true, false, {}, "a b", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor e(c.text);
    e.doc->SetModifiedFlag(false);
    SearchSettings settings;
    settings.find = c.find;
    settings.replace = c.replace;
    settings.regExp = c.regExp;
    settings.verify = c.verify;
    std::vector<int> answers = c.answers;
    const long count = ReplaceText(*e.doc, settings, [&] {
      // When the scripted answers run out the reply is cancel, so an unexpected extra question
      // ends the command instead of replacing more text.
      const int answer = answers.empty() ? -1 : answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      return answer;
    });
    EXPECT_EQ(e.Text(), c.result);
    EXPECT_EQ(count, c.count);
    std::string step;
    // One step for the whole command, none when it changed nothing.
    EXPECT_EQ(e.doc->GetUndoOperation(step), c.result != c.text);
    if (c.result != c.text) {
      EXPECT_EQ(step, "Replace");
      e.doc->DoUndo();
      EXPECT_EQ(e.Text(), c.text);
    }
  }
}

TEST(TextSearch, NoMatchSaysNotFound) {
  Editor e("abc");
  SearchSettings settings;
  settings.find = "z";
  // Empties the alert list, so that the list compared below holds only what these calls raise.
  testing::TakeAlerts();
  // -1 means that nothing matched. It differs from 0, which the table above expects when matches
  // were found but none was replaced.
  EXPECT_EQ(ReplaceText(*e.doc, settings, [] { return 1; }), -1);
  EXPECT_FALSE(FindText(*e.doc, settings));
  EXPECT_EQ(testing::TakeAlerts(), (QStringList{"Not found", "Not found"}));
  // Find Next reports a miss only by its result and raises no alert.
  EXPECT_FALSE(FindNextText(*e.doc, settings));
  EXPECT_TRUE(testing::TakeAlerts().isEmpty());
}

TEST(TextSearch, FindByDirectionAndFindNext) {
  // The matches start at 0, 3 and 6. The caret at 4 is inside the second, so searching forward
  // gives 6. Direction 2 then gives 0 and not the nearer 3, and Find Next goes on from there to 3.
  Editor e("ab ab ab");
  SearchSettings settings;
  settings.find = "AB";
  e.doc->SetSelection(4, 4);
  settings.direction = 1;
  ASSERT_TRUE(FindText(*e.doc, settings));
  EXPECT_EQ(e.doc->SelectStart(), 6);
  settings.direction = 2;  // before the selection: the first match there
  ASSERT_TRUE(FindText(*e.doc, settings));
  EXPECT_EQ(e.doc->SelectStart(), 0);
  settings.direction = 0;
  ASSERT_TRUE(FindNextText(*e.doc, settings));
  EXPECT_EQ(e.doc->SelectStart(), 3);
  // "AB" has matched "ab" until now because case was ignored. With case respected there is no
  // match left.
  settings.caseSensitive = true;
  EXPECT_FALSE(FindNextText(*e.doc, settings));
  // Find and replace read regular expressions alike.
  settings.caseSensitive = false;
  settings.regExp = true;
  settings.find = "(b)";
  // Direction 0 searches from the start of the text: the selection is at 3, yet the match is the b
  // at 1. The parentheses are a group, as the text contains none.
  settings.direction = 0;
  ASSERT_TRUE(FindText(*e.doc, settings));
  EXPECT_EQ(e.doc->SelectStart(), 1);
}

TEST(TextSearch, HistoriesListNewestFirstEachOnce) {
  SearchHistory history;
  history.AddString("one");
  history.AddString("two");
  // Adding an entry again neither repeats it nor moves it forward: "one" stays behind "two" in the
  // checks below.
  history.AddString("one");
  // Entries are cut to 255 characters, so this one comes back shorter than it was given.
  history.AddString(std::string(300, 'x').c_str());
  std::string entry;
  ASSERT_TRUE(history.Entry(0, entry));
  EXPECT_EQ(entry, std::string(255, 'x'));
  ASSERT_TRUE(history.Entry(1, entry));
  EXPECT_EQ(entry, "two");
  ASSERT_TRUE(history.Entry(2, entry));
  EXPECT_EQ(entry, "one");
  EXPECT_FALSE(history.Entry(3, entry));
}

TEST(TextSearch, GotoTakesLineNumbersOrOffsetsThatReachALine) {
  struct Case {
    int mode;
    long value, current, count;
    bool ok;
    long target;
  };
  const Case cases[] = {
      {0, 1, 4, 10, true, 0},   {0, 10, 4, 10, true, 9}, {0, 0, 4, 10, false, 0},
      {0, 11, 4, 10, false, 0}, {1, -4, 4, 10, true, 0}, {1, 5, 4, 10, true, 9},
      {1, -5, 4, 10, false, 0}, {1, 6, 4, 10, false, 0}, {1, 0, 0, 1, true, 0},
  };
  for (const Case& c : cases) {
    long target = -1;
    EXPECT_EQ(GotoTarget(c.mode, c.value, c.current, c.count, target), c.ok)
        << c.mode << " " << c.value;
    if (c.ok) EXPECT_EQ(target, c.target);
  }
  // The final newline makes a fourth, empty line. Lines start at 0, 2, 4 and 6, so one line down
  // from offset 2 is 4.
  Editor e("a\nb\nc\n");
  e.doc->SetInsertionPosition(2);
  EXPECT_TRUE(GotoLine(*e.doc, 1, 1));
  EXPECT_EQ(e.doc->GetInsertionPosition(), 4);
  EXPECT_TRUE(GotoLine(*e.doc, 0, 1));
  EXPECT_EQ(e.doc->GetInsertionPosition(), 0);
  EXPECT_FALSE(GotoLine(*e.doc, 0, 5));
  EXPECT_EQ(e.doc->GetInsertionPosition(), 0);
}

}  // namespace
}  // namespace zota
