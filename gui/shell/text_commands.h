// The program window's commands that rework lines of program text: lower-casing, comment
// lines ("*" first) and back, re-flowing comment blocks, indenting, re-indenting DO and DOFOR
// loops, and notes under lines. Each takes the window's document and is one named undo step
// (notes stay out of the history). The line work itself is done on plain text, so it has no
// length limit and is tested without an editor.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "gui/views/text/sci_text_document.h"

namespace zota {

// The lines a command works on: with a selection every line it touches, with their line
// ends (a line starting exactly at the selection's end left out); without one the caret's
// line without its line end.
struct LineRange {
  long from = 0, to = 0;
};
LineRange CommandLineRange(SciTextDocument& doc);

// The text forms, over the text of a line range (lines ended by "\n"; the last may lack it).
std::string CommentedLines(std::string_view text);
std::string UncommentedLines(std::string_view text);
std::string IndentedLines(std::string_view text, int indenting);
std::string UnindentedLines(std::string_view text, int indenting);
std::string LowerCasedLines(std::string_view text);
// Re-flows into comment lines of at most width characters: each begins with the first line's
// blanks before its "*", then "* ". A word longer than the room stays whole on its line.
std::string FormattedComments(std::string_view text, int width);
// Re-indents the lines inside DO and DOFOR loops of text (whole lines); caret: the offset just
// after the new indentation of the topmost line re-indented, or -1 when none was.
std::string PrettifiedLines(std::string_view text, int indenting, long* caret = nullptr);

// The commands, on the window's document. Output a run has buffered is shown first, so an
// edit never loses it.
void DoConvertCase(SciTextDocument& doc);
void DoFormatComments(SciTextDocument& doc, int width);
void DoCommentLines(SciTextDocument& doc);
void DoUncommentLines(SciTextDocument& doc);
void DoIndentLines(SciTextDocument& doc, int indenting);
void DoUnindentLines(SciTextDocument& doc, int indenting);
void DoPrettify(SciTextDocument& doc, int indenting);

// Notes: the note of the line holding the selection start is offered to ask (which edits it
// and answers whether it was accepted); an accepted text of blanks only removes it.
std::string LineNote(SciTextDocument& doc, long line);
void SetLineNote(SciTextDocument& doc, long line, const std::string& note);
void DoAddNote(SciTextDocument& doc, const std::function<bool(std::string& note)>& ask);
void DoRemoveNote(SciTextDocument& doc);
// The "AddNoteDialog" box over a note; true when accepted.
bool AskNote(std::string& note);

}  // namespace zota
