// The program window's line commands: their text forms as tables, and over an offscreen
// editor the lines they take, the caret or block they leave and the one step each undoes.
#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <string>

#include "gui/shell/text_commands.h"
#include "gui_test.h"
#include "text_editor.h"

namespace zota {
namespace {

using testing::Editor;

// Checks the text functions on plain strings, without an editor. The signature shared by every row
// takes one integer, which is the indent for indent, unindent and prettify and the width for
// format.
TEST(TextCommands, TextForms) {
  struct Case {
    const char* what;
    std::string (*form)(std::string_view, int);
    int setting;
    std::string in, out;
  };
  // The lambdas capture nothing, and that is what lets them convert to the plain function pointer
  // held in a row. Commenting, uncommenting and lower-casing have no setting and ignore the
  // integer.
  const auto comment = [](std::string_view t, int) { return CommentedLines(t); };
  const auto uncomment = [](std::string_view t, int) { return UncommentedLines(t); };
  const auto indent = [](std::string_view t, int n) { return IndentedLines(t, n); };
  const auto unindent = [](std::string_view t, int n) { return UnindentedLines(t, n); };
  const auto lower = [](std::string_view t, int) { return LowerCasedLines(t); };
  const auto format = [](std::string_view t, int w) { return FormattedComments(t, w); };
  const auto prettify = [](std::string_view t, int n) { return PrettifiedLines(t, n); };
  // The format width does not bound the whole output line: with width 20, "* aaaa bbbb cccc dddd"
  // comes out 21 characters long, star and blank included. Unindenting takes what is there when a
  // line has less than the setting, so " x" becomes "x" at setting 3.
  const Case cases[] = {
      {"comment: every line, an empty one too", comment, 0, "a\n\nb\n", "*a\n*\n*b\n"},
      {"comment: a last line without its end", comment, 0, "a\r\nb", "*a\n*b"},
      {"uncomment drops one star; blanks before it keep the line", uncomment, 0, "**a\n*\n  *b\nc\n",
       "*a\n\n  *b\nc\n"},
      {"indent 3, empty lines too", indent, 3, "a\n\nb\n", "   a\n   \n   b\n"},
      {"indent 25 is 19 blanks", indent, 25, "a\n", std::string(19, ' ') + "a\n"},
      {"unindent: five blanks to two; a tab is a whole indent", unindent, 3, "     a\n\t  b\n x\n",
       "  a\n  b\nx\n"},
      {"lower case, trailing blanks go", lower, 0, "DISPLAY \"ABC\"   \nSet X\n", "display \"abc\"\nset x\n"},
      {"lower case: long lines whole", lower, 0, std::string(700, 'Q') + "\n", std::string(700, 'q') + "\n"},
      {"format: joined, the first line's indent carried", format, 80, "   * one two\n* three\n",
       "   * one two three\n"},
      {"format: broken at the last blank before the width", format, 20,
       "* aaaa bbbb cccc dddd eeee ffff\n", "* aaaa bbbb cccc dddd\n* eeee ffff\n"},
      {"format: a word longer than the width stays whole", format, 20, "* " + std::string(30, 'w') + " x\n",
       "* " + std::string(30, 'w') + "\n* x\n"},
      {"format: only stars and blanks give nothing", format, 80, "  *\n * \n", ""},
      {"prettify: the body of DO is indented, DO and END stay", prettify, 3, "DO I=1,3\nX\nEND\n",
       "DO I=1,3\n   X\nEND\n"},
      {"prettify: nested loops", prettify, 2, "DO I=1,2\nDOFOR J\nY\nEND\nEND\n",
       "DO I=1,2\n  DOFOR J\n    Y\n  END\nEND\n"},
      {"prettify: leading semicolons and blanks replaced", prettify, 3, "do i=1,2\n ;; x\nend\n",
       "do i=1,2\n   x\nend\n"},
      {"prettify: a loop without END and END( change nothing", prettify, 3, "DO I=1,2\nX\nEND(X)\n",
       "DO I=1,2\nX\nEND(X)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.form(c.in, c.setting), c.out);
  }
  // Prettify twice gives the same text.
  const std::string once = PrettifiedLines("DO I=1,2\nDO J=1,2\nZ\nEND\nEND\n", 3);
  // Holds because prettify replaces the leading blanks. Z lies two loops deep and gets six blanks
  // at setting 3; adding to an existing indent would give twelve the second time.
  EXPECT_EQ(PrettifiedLines(once, 3), once);
}

// Each row runs one command over its own editor, then checks the text, the selection left behind
// and the name of the undo step, and finally undoes it.
TEST(TextCommands, RangesCaretAndOneUndoStepEach) {
  struct Case {
    const char* what;
    std::string text;
    // Offsets into the text, where equal values mean a bare caret. In the first row 0 to 4 covers
    // "a\nb\n", and 4 is already the start of the line with c, so c gets no star.
    long selStart, selEnd;
    void (*run)(SciTextDocument&);
    std::string after;
    long caretStart, caretEnd;  // the selection left
    const char* step;
  };
  // After commenting a block the caret stands at the start of the following line, 6 after
  // "*a\n*b\n"; with no selection it stands at the end of the changed line, 4 in "a\n*b\nc".
  // Indent instead selects the new block, two lines of five characters, 0 to 10. Prettify gives 2
  // + 9 + 3 = 14: the line x, the DO line and the three new blanks.
  const Case cases[] = {
      {"a selection ending at a line start leaves that line out", "a\nb\nc\n", 0, 4,
       [](SciTextDocument& d) { DoCommentLines(d); }, "*a\n*b\nc\n", 6, 6, "Comment Lines"},
      {"a selection ending mid-line takes it whole", "a\nbb\nc\n", 1, 3,
       [](SciTextDocument& d) { DoCommentLines(d); }, "*a\n*bb\nc\n", 7, 7, "Comment Lines"},
      {"no selection: the caret line only", "a\nb\nc", 2, 2, [](SciTextDocument& d) { DoCommentLines(d); },
       "a\n*b\nc", 4, 4, "Comment Lines"},
      {"indent leaves the block selected", "a\nb\nc\n", 0, 3, [](SciTextDocument& d) { DoIndentLines(d, 3); },
       "   a\n   b\nc\n", 0, 10, "Indent Lines"},
      {"unindent", "   a\n   b\n", 0, 10, [](SciTextDocument& d) { DoUnindentLines(d, 3); }, "a\nb\n", 0, 4,
       "Unindent Lines"},
      {"uncomment", "*a\n*b\n", 0, 6, [](SciTextDocument& d) { DoUncommentLines(d); }, "a\nb\n", 4, 4,
       "Uncomment Lines"},
      {"convert case", "AB  \nC\n", 0, 1, [](SciTextDocument& d) { DoConvertCase(d); }, "ab\nC\n", 3, 3,
       "Convert Case"},
      {"format comments", "* a\n* b\n", 0, 8, [](SciTextDocument& d) { DoFormatComments(d, 80); }, "* a b\n", 6, 6,
       "Format Comments"},
      {"prettify: caret after the topmost new indent", "x\nDO I=1,2\ny\nEND\n", 0, 18,
       [](SciTextDocument& d) { DoPrettify(d, 3); }, "x\nDO I=1,2\n   y\nEND\n", 14, 14, "Prettify"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor e(c.text);
    e.doc->SetSelection(c.selStart, c.selEnd);
    c.run(*e.doc);
    EXPECT_EQ(e.Text(), c.after);
    EXPECT_EQ(e.doc->SelectStart(), c.caretStart);
    EXPECT_EQ(e.doc->SelectEnd(), c.caretEnd);
    std::string name;
    // Asserted, since the name compared next means nothing without a step.
    ASSERT_TRUE(e.doc->GetUndoOperation(name));
    EXPECT_EQ(name, c.step);
    // A single undo must restore every changed line, and no step may remain after it. A command
    // that recorded its lines separately would fail here on the rows with two lines.
    EXPECT_TRUE(e.doc->DoUndo());
    EXPECT_EQ(e.Text(), c.text);
    EXPECT_FALSE(e.doc->GetUndoOperation(name));
  }
  // An empty caret line changes nothing and opens no step.
  Editor e("a\n\nb\n");
  // Offset 2 is the empty line between a and b. Inside a block an empty line does get a star, as
  // the table of text forms shows; a lone caret on one is the exception.
  e.doc->SetInsertionPosition(2);
  DoCommentLines(*e.doc);
  EXPECT_EQ(e.Text(), "a\n\nb\n");
  std::string name;
  // Checked apart from the text, because an empty step would leave the text the same and still
  // show up in Undo.
  EXPECT_FALSE(e.doc->GetUndoOperation(name));
  // Prettify without a selection changes nothing.
  Editor p("DO I=1,2\nX\nEND\n");
  // The text holds a complete loop that the text form would indent, so it is the missing selection
  // that stops the command.
  DoPrettify(*p.doc, 3);
  EXPECT_EQ(p.Text(), "DO I=1,2\nX\nEND\n");
}

TEST(TextCommands, NotesBelongToTheSelectionStartsLine) {
  Editor e("a\nb\nc\n");
  e.doc->SetSelection(2, 5);  // starts on line 1
  // The callback receives the line's present note, empty if there is none, and edits it in place.
  // Its result decides whether the edit is stored.
  DoAddNote(*e.doc, [](std::string& note) {
    EXPECT_EQ(note, "");
    note = "first note";
    return true;
  });
  EXPECT_EQ(LineNote(*e.doc, 1), "first note");
  EXPECT_EQ(LineNote(*e.doc, 2), "");
  // Shown for editing; cancelled keeps it; blanks remove it.
  DoAddNote(*e.doc, [](std::string& note) {
    EXPECT_EQ(note, "first note");
    note = "changed";
    return false;
  });
  EXPECT_EQ(LineNote(*e.doc, 1), "first note");
  // The comma operator stores the blanks first and then returns true, so this is an accepted edit
  // and not a cancelled one.
  DoAddNote(*e.doc, [](std::string& note) { return note = "   ", true; });
  EXPECT_EQ(LineNote(*e.doc, 1), "");
  SetLineNote(*e.doc, 1, "again");
  DoRemoveNote(*e.doc);
  EXPECT_EQ(LineNote(*e.doc, 1), "");
  // Notes are no part of the text or its history.
  EXPECT_EQ(e.Text(), "a\nb\nc\n");
  std::string name;
  EXPECT_FALSE(e.doc->GetUndoOperation(name));
}

}  // namespace
}  // namespace zota
