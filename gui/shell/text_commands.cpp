// Line commands of the program window: the text forms, then the commands over the editor.
#include "gui/shell/text_commands.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"

namespace zota {

namespace {

using S = QsciScintillaBase;

// Only IndentedLines applies this limit; UnindentedLines and PrettifiedLines take the indenting as
// it is given.
constexpr int kIndentMax = 19;  // the widest indent Indent Lines puts in

// Calls each(line, ending) for each line of text; ending is the "\n" after it or empty.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  // A final newline does not open another line: "a\n" gives one call and "a\n\nb" three, the
  // middle one with an empty line. Empty text gives no call. Line and ending together give back
  // the source exactly, which PrettifiedLines relies on to count offsets.
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      each(text.substr(start), std::string_view());
      return;
    }
    each(text.substr(start, end - start), text.substr(end, 1));
    start = end + 1;
  }
}

// Character 13 never goes back into the editor.
std::string WithoutReturns(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line)
    if (c != '\r') out += c;
  return out;
}

// A carriage return is not a blank here; loops that must also pass over one test for it
// themselves.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimmedEnd(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// The word must be given in capitals, since only the line's letters are raised before comparing.
// It matches a prefix, not a whole word: "endif" starts with "END", so the caller checks what
// follows.
bool StartsWithWord(std::string_view line, std::string_view word) {
  if (line.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(line[i])) != word[i]) return false;
  return true;
}

std::string_view AfterLeadingSpace(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (IsBlank(line[i]) || line[i] == '\r')) ++i;
  return line.substr(i);
}

// Replaces [from, to) by text in one named step; the selection is then [a, b).
void ReplaceRange(SciTextDocument& doc, const char* step, long from, long to, const std::string& text, long a, long b) {
  // The selection is set between PrepareUndo and FinishUndo. Replacing the target does not place
  // the selection as wanted, so a and b must already be positions in the changed text.
  doc.PrepareUndo(step);
  doc.EditorWait(S::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
  doc.EditorWait(S::SCI_REPLACETARGET, static_cast<unsigned long>(text.size()), const_cast<char*>(text.c_str()));
  doc.SetSelection(a, b);
  doc.FinishUndo();
  doc.UpdateStatus();
}

// The common frame: the range's text reworked, the caret after it or the block selected.
void Rework(SciTextDocument& doc, const char* step, std::string (*form)(std::string_view, int), int setting,
            bool selectBlock) {
  // An empty range returns before any undo step is opened. The form is a plain function pointer,
  // so the lambdas passed in cannot capture; the width or indenting travels through setting.
  const LineRange range = CommandLineRange(doc);
  if (range.to <= range.from) return;
  const std::string text = form(doc.CopyRange(range.from, range.to), setting);
  // Editor positions count bytes, as size() does: a range from 100 reworked into 30 bytes ends at
  // 130, whatever its old length was.
  const long end = range.from + long(text.size());
  ReplaceRange(doc, step, range.from, range.to, text, selectBlock ? range.from : end, end);
}

}  // namespace

// Widens the selection to whole lines. With lines starting at 0, 3 and 6, a selection from 1 to 4
// gives [0, 6). One from 1 to 6 gives the same, because a selection that ends at a line's start
// does not take in that line. Without a selection the range is the caret's line.
LineRange CommandLineRange(SciTextDocument& doc) {
  const long start = doc.SelectStart(), end = doc.SelectEnd();
  LineRange range;
  range.from = doc.LineStartOf(start);
  if (start < end) {
    const long endLine = doc.LineStartOf(end);
    range.to = endLine == end ? end : std::min(doc.LineNextStartOf(end), doc.SelectEOF());
  } else {
    range.to = range.from + doc.LineLengthOf(start);
  }
  return range;
}

// The star goes in the first column, before any indent, and empty lines get one too: "a\n\nb"
// becomes "*a\n*\n*b".
std::string CommentedLines(std::string_view text) {
  std::string out;
  ForEachLine(text, [&](std::string_view line, std::string_view ending) {
    out += '*';
    out += WithoutReturns(line);
    out += ending;
  });
  return out;
}

// Takes off one star, and only from the first column, so it undoes CommentedLines once: "**x"
// becomes "*x", while a star after blanks stays.
std::string UncommentedLines(std::string_view text) {
  std::string out;
  ForEachLine(text, [&](std::string_view line, std::string_view ending) {
    if (!line.empty() && line.front() == '*') line.remove_prefix(1);
    out += WithoutReturns(line);
    out += ending;
  });
  return out;
}

std::string IndentedLines(std::string_view text, int indenting) {
  // The clamp also keeps a negative setting from turning into a huge size_t: -2 gives no indent
  // and 25 gives 19 blanks.
  const std::string indent(size_t(std::clamp(indenting, 0, kIndentMax)), ' ');
  std::string out;
  ForEachLine(text, [&](std::string_view line, std::string_view ending) {
    out += indent;
    out += WithoutReturns(line);
    out += ending;
  });
  return out;
}

std::string UnindentedLines(std::string_view text, int indenting) {
  std::string out;
  ForEachLine(text, [&](std::string_view line, std::string_view ending) {
    // A tab counts as a whole indent, so blanks after it stay.
    size_t i = 0;
    // Columns taken off so far. With an indenting of 4, six blanks before a word leave two; two
    // blanks, a tab and two more blanks also leave two, as the tab raises the count to 4 at once.
    int dropped = 0;
    while (i < line.size() && IsBlank(line[i])) {
      if (line[i] == '\t') {
        dropped = indenting;
      } else if (dropped < indenting) {
        ++dropped;
      } else {
        break;
      }
      ++i;
    }
    out += WithoutReturns(line.substr(i));
    out += ending;
  });
  return out;
}

// Only A to Z change, so the bytes of other UTF-8 characters pass through intact. Quoted text and
// comments are lowered as well, and blanks at the line's end are dropped.
std::string LowerCasedLines(std::string_view text) {
  std::string out;
  ForEachLine(text, [&](std::string_view line, std::string_view ending) {
    for (char c : WithoutReturns(TrimmedEnd(line))) out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    out += ending;
  });
  return out;
}

// Joins the source lines into one running text and breaks it again. With width 10, "* aaa bbb ccc
// ddd" grows to "aaa bbb ccc", 11 characters; the next character finds it over the room, "aaa bbb"
// is put out and "ccc" starts the next line.
std::string FormattedComments(std::string_view text, int width) {
  std::string out, line, prefix;
  size_t h = 0;
  bool first = true;
  const auto put = [&](std::string_view part) {
    out += prefix;
    out += part;
    out += '\n';
  };
  ForEachLine(text, [&](std::string_view source, std::string_view) {
    size_t i = 0;
    size_t blanks = 0;
    bool star = false;
    // Skips every leading star, so old comment marks do not end up inside the joined text. Blanks
    // are counted only up to the first star.
    while (i < source.size() && (IsBlank(source[i]) || source[i] == '*' || source[i] == '\r')) {
      if (source[i] == '*') star = true;
      if (!star && IsBlank(source[i])) ++blanks;
      ++i;
    }
    // The first line alone decides the indent of the result, even if it holds no words; without a
    // star the comment starts at the left edge.
    if (first) {
      h = star ? blanks : 0;
      prefix = std::string(h, ' ') + "* ";
      first = false;
    }
    // A line of only stars and blanks adds nothing, so the text before and after it runs together.
    if (i >= source.size()) return;
    if (!line.empty()) line += ' ';
    for (; i < source.size(); ++i) {
      if (source[i] == '\r') continue;
      const long room = long(width) - long(h);
      while (long(line.size()) > room) {
        // Broken at the last blank; a word longer than the room has none and stays whole.
        const size_t blank = line.rfind(' ');
        if (blank == std::string::npos || blank == 0) break;
        put(std::string_view(line).substr(0, blank));
        line.erase(0, blank + 1);
      }
      // A tab becomes a blank so that the search for the last blank can break the line there.
      line += source[i] == '\t' ? ' ' : source[i];
    }
  });
  // What is left in line has not been put out yet. It gets a newline only if the source ended with
  // one, so the text after the range stays on its own line.
  if (!line.empty()) {
    out += prefix;
    out += line;
    if (!text.empty() && text.back() == '\n') out += '\n';
  }
  return out;
}

// Works in three passes: split the text and note where each line starts, pair each END with the
// innermost open DO or DOFOR, then indent each line by the deepest closed loop around it. Lines
// outside closed loops keep their indent. Caret receives an offset into the result, or -1 if no
// line was indented.
std::string PrettifiedLines(std::string_view text, int indenting, long* caret) {
  struct Line {
    size_t start;
    std::string_view body;
    std::string_view ending;
  };
  std::vector<Line> lines;
  {
    size_t at = 0;
    ForEachLine(text, [&](std::string_view body, std::string_view ending) {
      lines.push_back({at, body, ending});
      at += body.size() + ending.size();
    });
  }
  // First and last are offsets into the source text that enclose the loop's body, without the DO
  // and END lines; depth is the number of loops open around it.
  struct Loop {
    size_t first;
    long last = -1;
    long depth = 0;
    bool open = true;
  };
  std::vector<Loop> loops;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view rest = AfterLeadingSpace(lines[i].body);
    if (StartsWithWord(rest, "DO ") || StartsWithWord(rest, "DOFOR")) {
      // A DO on the last line has no body, so its first is the text's end, past the start of any
      // line.
      loops.push_back({i + 1 < lines.size() ? lines[i + 1].start : text.size()});
      continue;
    }
    // END and any character but "(" (the line end counts).
    const bool end = StartsWithWord(rest, "END") &&
                     (rest.size() > 3 ? rest[3] != '(' : !lines[i].ending.empty());
    if (!end) continue;
    // Finds the last loop still open. Its index less the closed loops before it is its depth: for
    // DO, DO, END, DO, END the second END chooses index 2 with one closed loop before it, so depth
    // 1.
    long closedBefore = 0, chosen = -1, closedAtChoice = 0;
    for (size_t k = 0; k < loops.size() && loops[k].first <= lines[i].start; ++k) {
      if (loops[k].open) {
        chosen = long(k);
        closedAtChoice = closedBefore;
      } else {
        ++closedBefore;
      }
    }
    if (chosen < 0) continue;
    Loop& loop = loops[size_t(chosen)];
    loop.open = false;
    // Ends just before the END line, which therefore lines up with its DO. For an END directly
    // after its DO, last falls below first and no line is covered.
    loop.last = long(lines[i].start) - 1;
    loop.depth = chosen - closedAtChoice;
  }
  std::string out;
  long topmost = -1;
  for (const Line& line : lines) {
    long d = 0;
    // A loop that never met its END is still open and indents nothing by itself.
    for (const Loop& loop : loops)
      if (!loop.open && long(loop.first) <= long(line.start) && long(line.start) <= loop.last)
        d = std::max(d, loop.depth + 1);
    std::string_view body = line.body;
    if (d > 0) {
      // Trailing blanks go first, so a line of blanks only keeps them after the new indent.
      const std::string_view trimmed = TrimmedEnd(body);
      size_t lead = 0;
      while (lead < trimmed.size() && std::string_view(" \t\r;").find(trimmed[lead]) != std::string_view::npos) ++lead;
      body.remove_prefix(lead);
      out.append(size_t(d) * size_t(std::max(indenting, 0)), ' ');
      // Taken after the indent is written, so it points at the first character of the first
      // indented line.
      if (topmost < 0) topmost = long(out.size());
    }
    out += WithoutReturns(body);
    out += line.ending;
  }
  if (caret != nullptr) *caret = topmost;
  return out;
}

void DoConvertCase(SciTextDocument& doc) {
  Rework(doc, "Convert Case", [](std::string_view t, int) { return LowerCasedLines(t); }, 0, false);
}

void DoFormatComments(SciTextDocument& doc, int width) {
  Rework(doc, "Format Comments", [](std::string_view t, int w) { return FormattedComments(t, w); }, width, false);
}

void DoCommentLines(SciTextDocument& doc) {
  Rework(doc, "Comment Lines", [](std::string_view t, int) { return CommentedLines(t); }, 0, false);
}

void DoUncommentLines(SciTextDocument& doc) {
  Rework(doc, "Uncomment Lines", [](std::string_view t, int) { return UncommentedLines(t); }, 0, false);
}

void DoIndentLines(SciTextDocument& doc, int indenting) {
  // Leaves the block selected, so giving the command again works on the same lines; the case and
  // comment commands leave the caret after the text instead.
  Rework(doc, "Indent Lines", [](std::string_view t, int n) { return IndentedLines(t, n); }, indenting, true);
}

void DoUnindentLines(SciTextDocument& doc, int indenting) {
  Rework(doc, "Unindent Lines", [](std::string_view t, int n) { return UnindentedLines(t, n); }, indenting, true);
}

void DoPrettify(SciTextDocument& doc, int indenting) {
  // Unlike the other line commands this one does not fall back to the caret's line, since loops
  // need several lines to pair up.
  if (!doc.HaveSelection()) return;
  const long from = doc.LineStartOf(doc.SelectStart());
  const long end = doc.SelectEnd();
  const long to = doc.LineStartOf(end) == end ? end : std::min(doc.LineNextStartOf(end), doc.SelectEOF());
  const std::string old = doc.CopyRange(from, to);
  long caret = -1;
  const std::string text = PrettifiedLines(old, indenting, &caret);
  // Text that is already in order leaves no empty step in the undo list.
  if (text == old) return;
  // The -1 for "no line indented" becomes 0, which puts the caret at the range's start; with from
  // 200 and caret 9 it goes to 209.
  const long at = from + std::max(caret, 0L);
  ReplaceRange(doc, "Prettify", from, to, text, at, at);
}

std::string LineNote(SciTextDocument& doc, long line) {
  // With a null buffer the call only reports the length; the second call fills the buffer, whose
  // spare byte is cut off again.
  const long length = doc.EditorWait(S::SCI_ANNOTATIONGETTEXT, static_cast<unsigned long>(line), nullptr);
  if (length <= 0) return {};
  std::string note(size_t(length) + 1, '\0');
  doc.EditorWait(S::SCI_ANNOTATIONGETTEXT, static_cast<unsigned long>(line), note.data());
  note.resize(size_t(length));
  return note;
}

void SetLineNote(SciTextDocument& doc, long line, const std::string& note) {
  // A note of nothing but white space counts as none: the null text passed below removes the
  // line's annotation.
  const bool blank = note.find_first_not_of(" \t\r\n") == std::string::npos;
  doc.EditorWait(S::SCI_ANNOTATIONSETTEXT, static_cast<unsigned long>(line), blank ? nullptr : const_cast<char*>(note.c_str()));
  // Scintilla hides annotations until told otherwise, so a note would be stored but not seen
  // without this.
  doc.EditorWait(S::SCI_ANNOTATIONSETVISIBLE, S::ANNOTATION_STANDARD);
}

// The note belongs to the line where the selection starts. Ask receives the present note and
// changes it in place; if it returns false the line is left alone, and an emptied note that is
// accepted removes the old one.
void DoAddNote(SciTextDocument& doc, const std::function<bool(std::string& note)>& ask) {
  const long line = doc.RowOf(doc.SelectStart());
  std::string note = LineNote(doc, line);
  if (!ask(note)) return;
  SetLineNote(doc, line, note);
}

void DoRemoveNote(SciTextDocument& doc) { SetLineNote(doc, doc.RowOf(doc.SelectStart()), std::string()); }

namespace {

// Keeps a reference to the caller's string, which must outlive the dialog, and writes to it only
// on acceptance, so a cancelled dialog leaves the note as it was.
class AddNoteDialogClass : public EDialog {
 public:
  explicit AddNoteDialogClass(std::string& note)
      : EDialog("AddNoteDialog", item::AddNoteDialog::kCount), note_(note) {}
  void Initialize() override {
    SetText(item::AddNoteDialog::kNoteField, note_.c_str());
    SetFocus(item::AddNoteDialog::kNoteField);
  }
  void OnAcceptance() override { note_ = GetText(item::AddNoteDialog::kNoteField); }

 private:
  std::string& note_;
};

}  // namespace

// Has the signature DoAddNote expects of its ask argument.
bool AskNote(std::string& note) {
  AddNoteDialogClass dialog(note);
  return dialog.Process() != FALSE;
}

}  // namespace zota
