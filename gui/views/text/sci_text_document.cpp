/*
 * Drives a Scintilla editor as a text window that both the user and a running program write to.
 * Messages go to the GUI thread, and steps that belong together share one OnMainThread call. Named
 * undo steps are listed beside the component's own history, and the two have to move together.
 * Program output is buffered under a lock, queued to the GUI thread and inserted at a held
 * position that follows the edits around it. A run calls SetupInsertUndo first, then InsertText as
 * often as it likes, and ShowOutput with final set at the end to close its step.
 */
#include "gui/views/text/sci_text_document.h"

#include <QPointer>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "base/messages.h"
#include "gui/dialogs/alerts.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/message_alert.h"
#include "platform/files.h"
#include "platform/safe_write.h"

namespace zota {

namespace {

// 9 to 13 are tab, line feed, vertical tab, form feed and carriage return, so a chunk holding just
// its line end counts as blank.
bool IsBlank(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

// Colours one chunk of a line; the string state never carries into the next chunk.
void LexChunk(const char* text, long length, bool colouriseLines, int lineState, char* styles) {
  auto fill = [&](long from, long to, char style) { std::fill(styles + from, styles + to, style); };
  if (!colouriseLines) return fill(0, length, kStyleDefault);
  long first = 0;
  while (first < length && IsBlank(static_cast<unsigned char>(text[first]))) ++first;
  if (first == length) return fill(0, length, kStyleDefault);
  // The first non-blank character decides for the whole chunk, and it is asked before the line
  // state: a '#' or '*' line inside program output keeps its own style.
  if (text[first] == '#') return fill(0, length, kStyleCard);
  if (text[first] == '*') return fill(0, length, kStyleComment);
  if (lineState == 1) return fill(0, length, kStyleOutput);
  // For a 'b' c the quote at 2 styles 0 to 2 as default, the quote at 4 styles 2 to 5 as string,
  // and the rest is default. Only the same quote character closes a string, so the apostrophe in
  // "it's" is plain content.
  long styled = 0;  // positions before it have their style
  char quote = 0;   // the open string's quote, 0 outside a string
  for (long p = first; p < length; ++p) {
    const char c = text[p];
    if (quote == 0 && (c == '\'' || c == '"')) {
      fill(styled, p, kStyleDefault);
      styled = p;
      quote = c;
    } else if (quote != 0 && c == quote) {
      fill(styled, p + 1, kStyleString);
      styled = p + 1;
      quote = 0;
    }
  }
  fill(styled, length, quote != 0 ? kStyleOpenString : kStyleDefault);
}

// The length of text[0, count) without its trailing tabs, spaces and lone Latin-1 0xA0 and
// 0xFE bytes; the last byte of a UTF-8 letter is never taken for one of them.
long TrimmedLength(const char* text, long count) {
  auto u = [&](long i) { return static_cast<unsigned char>(text[i]); };
  while (count > 0) {
    const unsigned char c = u(count - 1);
    // 0xFE never occurs in UTF-8, so it can go without a look at the bytes before it; 0xA0 can be
    // part of a letter and needs that look.
    if (c == 0x09 || c == 0x20 || c == 0xFE) {
      --count;
    } else if (c == 0xA0) {
      // A lone Latin-1 no-break space goes; the last byte of a UTF-8 letter stays.
      long lead = count - 2;
      while (lead >= 0 && lead > count - 5 && (u(lead) & 0xC0) == 0x80) --lead;
      const long span = count - lead;
      // The lead byte has to announce exactly the length found. C3 A0 is a two-byte letter and
      // stays; 78 A0 is an x with a lone 0xA0, which is cut.
      const bool inSequence = lead >= 0 && ((span == 2 && (u(lead) & 0xE0) == 0xC0) ||
                                            (span == 3 && (u(lead) & 0xF0) == 0xE0) ||
                                            (span == 4 && (u(lead) & 0xF8) == 0xF0));
      if (inSequence) break;
      --count;
    } else {
      break;
    }
  }
  return count;
}

}  // namespace

void LexCommandText(const char* text, long length, bool colouriseLines,
                    const std::function<int(long)>& lineStateAt, char* styles) {
  // Cuts the text at line ends, and a line longer than kLexChunk - 1 bytes into several chunks,
  // each judged afresh by its own first non-blank character.
  long start = 0;
  while (start < length) {
    long end = start;  // one past the chunk's last byte
    while (end < length && end - start < kLexChunk - 1) {
      const char c = text[end++];
      if (c == '\n') break;
      if (c == '\r') {
        // The LF of a CR LF pair joins its chunk even at the size limit; left over, it would
        // become a chunk of its own.
        if (end < length && text[end] == '\n') ++end;
        break;
      }
    }
    // The callback gets an offset into text, not a document position; the caller adds its own
    // start.
    const int state = colouriseLines ? lineStateAt(start) : 0;
    LexChunk(text + start, end - start, colouriseLines, state, styles + start);
    start = end;
  }
}

SciTextDocument::EditorFont& SciTextDocument::Font() { return SessionRecord<EditorFont>(); }

SciTextDocument::SciTextDocument(QsciScintillaBase* editor) : editor_(editor) {
  // Whole seconds, the unit in which InsertText measures its flush interval.
  clock = [] { return static_cast<long>(std::time(nullptr)); };
  connect(editor_, &QsciScintillaBase::SCN_UPDATEUI, this,
          [this](int updated) { OnNotify(kNotifyUpdateUI, 0, updated); });
  connect(editor_, &QsciScintillaBase::SCN_MODIFIED, this,
          [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
            // Held positions are moved before OnNotify runs. The false says this is not program
            // output, so text typed exactly at a held position leaves that position in front of
            // it.
            if ((type & QsciScintillaBase::SC_MOD_INSERTTEXT) != 0) MoveHeld(position, length, false);
            if ((type & QsciScintillaBase::SC_MOD_DELETETEXT) != 0) PullHeld(position, length);
            OnNotify(kNotifyModified, position, type);
          });
  connect(editor_, &QsciScintillaBase::SCN_MARGINCLICK, this,
          [this](int position, int, int margin) { OnNotify(kNotifyMarginClick, position, margin); });
  connect(editor_, &QsciScintillaBase::SCN_STYLENEEDED, this, [this](int position) {
    Guarded([&] { Lex(position); });
  });
  SetStandardStyles();
}

SciTextDocument::~SciTextDocument() = default;

long SciTextDocument::EditorWait(int message, unsigned long wParam, long lParam) {
  return OnMainThread([&] { return editor_->SendScintilla(message, wParam, lParam); });
}

// Waits for the reply, so lParam may point into a buffer of the caller, even one on its stack.
long SciTextDocument::EditorWait(int message, unsigned long wParam, void* lParam) {
  return OnMainThread([&] { return editor_->SendScintilla(message, wParam, lParam); });
}

// Takes plain numbers only: nobody waits for the message, so a pointer to a caller's buffer could
// be stale when it runs. The editor itself has to outlive the posted call.
void SciTextDocument::EditorNoWait(int message, unsigned long wParam, long lParam) {
  QsciScintillaBase* editor = editor_;
  PostToMainThread([editor, message, wParam, lParam] { editor->SendScintilla(message, wParam, lParam); });
}

void SciTextDocument::SetStandardStyles() {
  using S = QsciScintillaBase;
  // UTF-8, so text beyond ASCII shows as written; positions stay byte offsets.
  EditorWait(S::SCI_SETCODEPAGE, S::SC_CP_UTF8);
  EditorWait(S::SCI_STYLESETFONT, S::STYLE_DEFAULT, const_cast<char*>(Font().face.c_str()));
  EditorWait(S::SCI_STYLESETSIZE, S::STYLE_DEFAULT, Font().points);
  // Copies the default style over all the others. The default font and size are therefore set
  // before it, and the annotation style after it, where it would otherwise be overwritten.
  EditorWait(S::SCI_STYLECLEARALL);
  EditorWait(S::SCI_SETTABWIDTH, Font().indenting);
  EditorWait(S::SCI_SETUSETABS, 0);
  EditorWait(S::SCI_ALLOCATEEXTENDEDSTYLES, 512);
  // Style numbers inside annotations count from this offset, so an annotation's style 0 is drawn
  // as kAnnotationStyle and does not share the text's style 0.
  EditorWait(S::SCI_ANNOTATIONSETSTYLEOFFSET, kAnnotationStyle);
  EditorWait(S::SCI_STYLESETFONT, kAnnotationStyle, const_cast<char*>("Liberation Sans"));
  EditorWait(S::SCI_STYLESETSIZE, kAnnotationStyle, Font().points);
  EditorWait(S::SCI_STYLESETBACK, kAnnotationStyle, AnnotationBackground());
  EditorWait(S::SCI_STYLESETFORE, kAnnotationStyle, AnnotationForeground());
  // Ctrl+L belongs to the menus, not to the editor's line cut.
  EditorWait(S::SCI_CLEARCMDKEY, 'L' | (S::SCMOD_CTRL << 16));
}

void SciTextDocument::ApplyPreferences() {
  using S = QsciScintillaBase;
  // The program text's styles and the default that new styles start from; windows with
  // styles of their own (the news) keep them.
  for (unsigned long style : {0UL, 1UL, 2UL, 3UL, 6UL, 7UL, 9UL, static_cast<unsigned long>(S::STYLE_DEFAULT)}) {
    EditorWait(S::SCI_STYLESETFONT, style, const_cast<char*>(Font().face.c_str()));
    EditorWait(S::SCI_STYLESETSIZE, style, Font().points);
  }
  EditorWait(S::SCI_SETTABWIDTH, Font().indenting);
}

void SciTextDocument::UseCommandLexer(bool colouriseLines) {
  // Set before Colorize, because the styling it triggers reads this flag in Lex.
  colouriseLines_ = colouriseLines;
  // No lexer of the component's own: it asks the document to style what it shows.
  EditorWait(QsciScintillaBase::SCI_SETLEXER, QsciScintillaBase::SCLEX_CONTAINER);
  // Also puts the end of the styled text back to 0, so the Colorize below starts over from the
  // top; its -1 stands for the end of the text.
  EditorWait(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
  Colorize(0, -1);
}

void SciTextDocument::Lex(long endPosition) {
  using S = QsciScintillaBase;
  // Goes back to the start of the line where styling stopped. A line is judged by its first
  // non-blank character, so starting in the middle of a comment line would lose its '*'. Messages
  // go straight to the editor, as the notification already runs on its thread.
  const long start = editor_->SendScintilla(
      S::SCI_POSITIONFROMLINE, editor_->SendScintilla(S::SCI_LINEFROMPOSITION,
                                                      editor_->SendScintilla(S::SCI_GETENDSTYLED)));
  const long length = endPosition - start;
  if (length <= 0) return;
  // One byte more than the text, for the NUL that SCI_GETTEXTRANGE writes. Both buffers are
  // members, so later calls reuse their memory.
  lexText_.resize(length + 1);
  lexStyles_.resize(length);
  editor_->SendScintilla(S::SCI_GETTEXTRANGE, start, endPosition, lexText_.data());
  LexCommandText(lexText_.data(), length, colouriseLines_,
                 [&](long p) {
                   return static_cast<int>(editor_->SendScintilla(
                       S::SCI_GETLINESTATE, editor_->SendScintilla(S::SCI_LINEFROMPOSITION, start + p)));
                 },
                 lexStyles_.data());
  editor_->SendScintilla(S::SCI_STARTSTYLING, start, 0L);
  // Applies one style byte per text byte and moves the end of the styled text to endPosition, so
  // the component does not ask for this stretch again.
  editor_->SendScintilla(S::SCI_SETSTYLINGEX, static_cast<unsigned long>(length),
                         static_cast<const char*>(lexStyles_.data()));
}

long SciTextDocument::SelectStart() { return EditorWait(QsciScintillaBase::SCI_GETSELECTIONSTART); }
long SciTextDocument::SelectEnd() { return EditorWait(QsciScintillaBase::SCI_GETSELECTIONEND); }
void SciTextDocument::SetSelection(long a, long b) { EditorWait(QsciScintillaBase::SCI_SETSEL, a, b); }
// The anchor, not the caret: with a selection this is the end where the selection was begun.
long SciTextDocument::GetInsertionPosition() { return EditorWait(QsciScintillaBase::SCI_GETANCHOR); }
long SciTextDocument::SelectEOF() { return EditorWait(QsciScintillaBase::SCI_GETTEXTLENGTH); }
long SciTextDocument::LineCount() { return EditorWait(QsciScintillaBase::SCI_GETLINECOUNT); }
long SciTextDocument::RowOf(long pos) { return EditorWait(QsciScintillaBase::SCI_LINEFROMPOSITION, pos); }

// The component answers -1 for a line that does not exist; this becomes SelectEOF() + 1, the same
// past-the-end value that LineNextStartOf uses.
long SciTextDocument::LineStartOf(long pos) {
  const long start = EditorWait(QsciScintillaBase::SCI_POSITIONFROMLINE, RowOf(pos));
  return start < 0 ? SelectEOF() + 1 : start;
}

// The line end position lies before the CR or LF, so the length leaves the line end out, unlike
// SCI_LINELENGTH in ReadLine.
long SciTextDocument::LineLengthOf(long pos) {
  const long line = RowOf(pos);
  return EditorWait(QsciScintillaBase::SCI_GETLINEENDPOSITION, line) -
         EditorWait(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
}

long SciTextDocument::LineNextStartOf(long pos) {
  const long line = RowOf(pos);
  // On the last line the answer is larger than any position in the text, so loops that run while
  // pos is below an end stop. In "ab\ncd" position 0 gives 3, and position 4 gives 6.
  if (LineCount() == line + 1) return SelectEOF() + 1;
  return EditorWait(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1);
}

std::string SciTextDocument::CopyRange(long a, long b) {
  if (b <= a) return {};
  // The extra byte takes the NUL that the component writes after the text; the resize below drops
  // it again.
  std::string text(b - a + 1, '\0');
  OnMainThread([&] { editor_->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, a, b, text.data()); });
  text.resize(b - a);
  return text;
}

void SciTextDocument::Colorize(long a, long b) { EditorWait(QsciScintillaBase::SCI_COLOURISE, a, b); }

// LexChunk draws lines of state 1 as output. The state alone restyles nothing, so RegisterAsOutput
// colours the lines afterwards.
void SciTextDocument::SetLineState(long pos, int state) {
  EditorWait(QsciScintillaBase::SCI_SETLINESTATE, RowOf(pos), state);
}

int SciTextDocument::GetLineState(long pos) {
  return static_cast<int>(EditorWait(QsciScintillaBase::SCI_GETLINESTATE, RowOf(pos)));
}

bool SciTextDocument::HasBeenModified() { return EditorWait(QsciScintillaBase::SCI_GETMODIFY) != 0; }

void SciTextDocument::SetModifiedFlag(bool modified) {
  // The component works the flag out from its save point, so it can only be cleared here; a
  // request to set it does nothing.
  if (modified) return;
  EditorWait(QsciScintillaBase::SCI_SETSAVEPOINT);
  // A step still open (a run's output going in) stays listed: its end takes it off.
  if (stepOpen_ && stepsDone_ > 0) {
    Step open = std::move(steps_[stepsDone_ - 1]);
    steps_.clear();
    steps_.push_back(std::move(open));
    stepsDone_ = 1;
  } else {
    // Emptying the list makes DoUndo refuse to go back past this point, although the component
    // still holds the older actions.
    steps_.clear();
    stepsDone_ = 0;
  }
  UpdateStatus();
}

bool SciTextDocument::IsReadOnly() { return EditorWait(QsciScintillaBase::SCI_GETREADONLY) != 0; }
void SciTextDocument::SetReadOnlyFlag(bool readOnly) { EditorWait(QsciScintillaBase::SCI_SETREADONLY, readOnly); }
// Deletes the selected text, not the whole document.
void SciTextDocument::TextClear() { EditorWait(QsciScintillaBase::SCI_CLEAR); }
void SciTextDocument::TextCut() { EditorWait(QsciScintillaBase::SCI_CUT); }
void SciTextDocument::TextCopy() { EditorWait(QsciScintillaBase::SCI_COPY); }
void SciTextDocument::TextPaste() { EditorWait(QsciScintillaBase::SCI_PASTE); }

void SciTextDocument::ReinsertText(const char* text) {
  OnMainThread([&] { editor_->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, 0UL, text); });
}

void SciTextDocument::SetMarker() {
  // Removing the marker everywhere first keeps it to one bookmark in the text.
  EditorWait(QsciScintillaBase::SCI_MARKERDELETEALL, 1);
  EditorWait(QsciScintillaBase::SCI_MARKERADD, RowOf(SelectStart()), 1);
}

void SciTextDocument::GotoMarker() {
  // The last argument is a mask with one bit per marker number: 2 is 1 << 1, the marker 1 that
  // SetMarker adds. Without a bookmark the answer is -1 and the caret stays.
  const long line = EditorWait(QsciScintillaBase::SCI_MARKERNEXT, 0, 2);
  if (line >= 0) SetInsertionPosition(EditorWait(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
}

void SciTextDocument::SelectToMarker() {
  using S = QsciScintillaBase;
  const long start = SelectStart(), end = SelectEnd();
  // Looks downwards first, starting with the line of the selection itself, and takes the
  // bookmarked line in whole. Only when nothing is found there does the search go upwards from the
  // selection's end.
  const long next = EditorWait(S::SCI_MARKERNEXT, RowOf(start), 2);
  if (next >= 0) {
    const long after = EditorWait(S::SCI_POSITIONFROMLINE, next + 1);
    // The bookmark on the last line: to the end of the text.
    SetSelection(start, after >= 0 ? after : SelectEOF());
    return;
  }
  const long previous = EditorWait(S::SCI_MARKERPREVIOUS, RowOf(end), 2);
  if (previous >= 0) SetSelection(EditorWait(S::SCI_POSITIONFROMLINE, previous), end);
}

void SciTextDocument::SetupMarkers() {
  using S = QsciScintillaBase;
  EditorWait(S::SCI_SETMARGINWIDTHN, 1, MarginMarkerWidth());
  EditorWait(S::SCI_SETMARGINTYPEN, 1, S::SC_MARGIN_COLOUR);
  EditorWait(S::SCI_SETMARGINBACKN, 1, MarginMarkerBackground());
}

void SciTextDocument::InsertAnnotation(long pos, const char* text) {
  // An annotation belongs to a line, so any position in the line reaches it, and a new text
  // replaces the old one whole.
  EditorWait(QsciScintillaBase::SCI_ANNOTATIONSETTEXT, RowOf(pos), const_cast<char*>(text));
}

bool SciTextDocument::HasAnnotation(long pos) {
  return EditorWait(QsciScintillaBase::SCI_ANNOTATIONGETLINES, RowOf(pos)) > 0;
}

std::string SciTextDocument::GetAnnotation(long pos) {
  const long line = RowOf(pos);
  // The length first, so a note of any length is read whole.
  const long length = EditorWait(QsciScintillaBase::SCI_ANNOTATIONGETTEXT, line, 0L);
  std::string text(size_t(std::max(0L, length)) + 1, '\0');
  if (length > 0) EditorWait(QsciScintillaBase::SCI_ANNOTATIONGETTEXT, line, static_cast<void*>(text.data()));
  text.resize(size_t(std::max(0L, length)));
  return text;
}

void SciTextDocument::Annotations(bool show) {
  EditorWait(QsciScintillaBase::SCI_ANNOTATIONSETVISIBLE,
             show ? QsciScintillaBase::ANNOTATION_BOXED : QsciScintillaBase::ANNOTATION_HIDDEN);
}

void SciTextDocument::AnnotationsDelete() { EditorWait(QsciScintillaBase::SCI_ANNOTATIONCLEARALL); }

void SciTextDocument::HighlightBraces() {
  using S = QsciScintillaBase;
  const long p = SelectStart();
  if (!HaveSelection()) {
    const char c = char(EditorWait(S::SCI_GETCHARAT, p));
    // strchr also finds the closing NUL of its string, so without the test for 0 the end of the
    // text, where the component answers 0, would pass for a brace.
    if (c != 0 && std::strchr("()[]{}", c) != nullptr) {
      const long match = EditorWait(S::SCI_BRACEMATCH, p, 0L);
      if (match >= 0) {
        EditorWait(S::SCI_BRACEHIGHLIGHT, p, match);
      } else {
        EditorWait(S::SCI_BRACEBADLIGHT, p);
      }
      return;
    }
  }
  // Position -1 takes away the former highlight. This is reached when there is a selection or no
  // brace follows the caret.
  EditorWait(S::SCI_BRACEBADLIGHT, static_cast<unsigned long>(-1L));
}

void SciTextDocument::PrepareUndo(const char* name) {
  if (typingOpen) {
    FinishUndo();
    typingOpen = false;
  }
  // An open step is closed first, so begin and end messages come in pairs and are not nested.
  if (stepOpen_) FinishUndo();
  EditorWait(QsciScintillaBase::SCI_BEGINUNDOACTION);
  // Drops the undone steps, as the component drops its redo history at the next change. With three
  // steps and one undone, the new step takes the third place.
  steps_.resize(stepsDone_);
  steps_.push_back({name});
  stepsDone_ = steps_.size();
  stepOpen_ = true;
  changesInStep_ = 0;
}

bool SciTextDocument::FinishUndo() {
  if (!stepOpen_) return true;
  EditorWait(QsciScintillaBase::SCI_ENDUNDOACTION);
  stepOpen_ = false;
  outputStepOpen_ = false;
  // A step that changed nothing left no action in the component's history.
  if (changesInStep_ == 0 && !steps_.empty()) {
    // Left in the list, it would make DoUndo take back the step before it under this step's name.
    steps_.pop_back();
    stepsDone_ = steps_.size();
  }
  return true;
}

void SciTextDocument::KillLastUndo() {
  // An end without its begin aborts the editing component.
  if (!stepOpen_) return;
  EditorWait(QsciScintillaBase::SCI_ENDUNDOACTION);
  stepOpen_ = false;
  outputStepOpen_ = false;
  // Its changes stay in the text, merged into no named step.
  if (!steps_.empty()) steps_.pop_back();
  stepsDone_ = steps_.size();
}

bool SciTextDocument::GetUndoOperation(std::string& name) const {
  // The first stepsDone_ entries are done and the rest are undone. Undo therefore names the entry
  // before that border, and GetRedoOperation the one after it.
  name = stepsDone_ > 0 ? steps_[stepsDone_ - 1].name : "";
  return stepsDone_ > 0;
}

bool SciTextDocument::GetRedoOperation(std::string& name) const {
  name = stepsDone_ < steps_.size() ? steps_[stepsDone_].name : "";
  return stepsDone_ < steps_.size();
}

bool SciTextDocument::DoUndo() {
  if (typingOpen) {
    // Closing the typing step first lets the component undo it as one group. An empty one is
    // dropped from the list here, so the count is tested only afterwards.
    FinishUndo();
    typingOpen = false;
  }
  if (stepsDone_ == 0) return false;
  EditorWait(QsciScintillaBase::SCI_UNDO);
  // One SCI_UNDO takes back one begin-to-end group, which is one named step; DoRedo moves the
  // border the other way.
  --stepsDone_;
  UpdateStatus();
  return true;
}

bool SciTextDocument::DoRedo() {
  if (stepsDone_ >= steps_.size()) return false;
  EditorWait(QsciScintillaBase::SCI_REDO);
  ++stepsDone_;
  UpdateStatus();
  return true;
}

bool SciTextDocument::DoClear() {
  // Gives the deletion a name for the undo list. If nothing is deleted, FinishUndo drops the step
  // again.
  PrepareUndo("Delete");
  TextClear();
  return FinishUndo();
}

bool SciTextDocument::DoCut() {
  PrepareUndo("Delete");
  TextCut();
  return FinishUndo();
}

bool SciTextDocument::DoPaste() {
  PrepareUndo("Paste");
  TextPaste();
  return FinishUndo();
}

void SciTextDocument::UpdateStatus() {
  const long start = SelectStart();
  // Lines and columns count from 0 inside and are shown from 1; snprintf cuts the text to the size
  // of the buffer.
  std::snprintf(statusText_, sizeof statusText_, "Line %ld:Col %ld %s", RowOf(start) + 1,
                ColOf(start) + 1, HasBeenModified() ? "Modified" : "");
}

void SciTextDocument::OnNotify(long code, int position, int flags) {
  using S = QsciScintillaBase;
  if (code == kNotifyUpdateUI && (flags & S::SC_UPDATE_SELECTION) != 0) {
    HighlightBraces();
    // Selecting text ends the run of typing, so what is typed afterwards does not join the same
    // undo step.
    if (typingOpen && HaveSelection()) {
      FinishUndo();
      typingOpen = false;
    }
    UpdateStatus();
  } else if (code == kNotifyModified && (flags & (S::SC_MOD_INSERTTEXT | S::SC_MOD_DELETETEXT)) != 0) {
    // FinishUndo reads this count to find steps that changed nothing. InsertOutputNow calls this
    // method itself, since its insertion sends no notification.
    if (stepOpen_) ++changesInStep_;
    HighlightBraces();
    UpdateStatus();
  } else if (code == kNotifyMarginClick && flags == 2) {
    // For a margin click flags holds the margin's number, not flag bits, as the constructor passes
    // it.
    EditorWait(S::SCI_TOGGLEFOLD, RowOf(position));
  }
}

long SciTextDocument::ReturnLine(long pos, char* out, long max, bool fromColumn) {
  // One hand-over to the GUI thread for the whole line, not one per message.
  return OnMainThread([&] { return ReadLine(pos, out, max, fromColumn); });
}

// Copies the line of pos into out, trimmed and closed with a NUL, and returns where the next line
// starts. A max of 0 means no limit; otherwise out needs room for max + 1 bytes.
long SciTextDocument::ReadLine(long pos, char* out, long max, bool fromColumn) {
  using S = QsciScintillaBase;
  const long start = fromColumn ? ColOf(pos) : 0;
  const long length = LineLengthOf(pos);
  const long line = RowOf(pos);
  // Lines of ordinary length are fetched without allocating.
  char fixed[4097 + 3];
  std::string large;
  char* work = fixed;
  // This length includes the line end, which SCI_GETLINE copies too without adding a NUL. Lines of
  // up to 4099 bytes fit the fixed buffer of 4100 with one byte to spare.
  const long whole = EditorWait(S::SCI_LINELENGTH, line);
  if (whole + 1 > static_cast<long>(sizeof fixed)) {
    large.resize(whole + 1);
    work = large.data();
  }
  const long got = EditorWait(S::SCI_GETLINE, line, static_cast<void*>(work));
  work[std::min(got, length)] = '\0';
  // A start beyond the bytes fetched gives 0 instead of a negative count.
  long count = std::max(0L, std::min(length, got) - start);
  if (max != 0 && count > max) count = max;
  const char* text = work + std::min(start, std::min(length, got));
  // A NUL inside the line ends it for the reader of out, whereas SaveToFile writes such bytes by
  // length.
  const long nul = static_cast<long>(strnlen(text, count));
  count = std::min(count, nul);
  // Trimmed after the cut to max, so a cut that falls behind a blank leaves no blank at the end.
  // Reading "  abc  " from column 2 starts with five bytes and ends with "abc".
  count = TrimmedLength(text, count);
  std::memcpy(out, text, count);
  out[count] = '\0';
  return LineNextStartOf(pos);
}

void SciTextDocument::MoveToNextLine(long pos, bool stayAtStart) {
  OnMainThread([&] { AdvanceLine(pos, stayAtStart); });
}

void SciTextDocument::AppendLineEnd() {
  auto append = [&] {
    OnMainThread([&] { editor_->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1UL, "\n"); });
  };
  // Inside an open step the line end becomes part of it. Otherwise it gets a step of its own, so
  // that the component's history holds no change the list does not know.
  if (typingOpen || stepOpen_) {
    append();
  } else {
    PrepareUndo("Typing");
    append();
    FinishUndo();
  }
}

void SciTextDocument::AdvanceLine(long pos, bool stayAtStart) {
  long target = RowOf(pos) + 1;
  if (stayAtStart && ColOf(pos) == 0) target = RowOf(pos);
  // Rows count from 0, so this holds when pos is on the last line: there is no next line until a
  // line end is appended.
  if (target == LineCount()) {
    AppendLineEnd();
    MoveToEOF();
  } else {
    SetInsertionPosition(EditorWait(QsciScintillaBase::SCI_POSITIONFROMLINE, target));
  }
}

long SciTextDocument::LineStartFrom(long pos) {
  return OnMainThread([&] {
    pos = std::clamp(pos, 0L, SelectEOF());
    if (ColOf(pos) == 0) return pos;
    // In the last line LineNextStartOf would answer a position outside the text, so a line end is
    // added first. For the text "ab" and position 1 it becomes "ab\n" and the result is 3.
    if (RowOf(pos) + 1 == LineCount()) AppendLineEnd();
    return LineNextStartOf(pos);
  });
}

// The number returned is an index into held_, which stays good because slots are reused and not
// removed. A negative position marks a free slot, so pos is raised to at least 0.
int SciTextDocument::HoldPosition(long pos) {
  size_t slot = 0;
  while (slot < held_.size() && held_[slot].position >= 0) ++slot;
  if (slot == held_.size()) held_.emplace_back();
  held_[slot] = HeldMark{std::max(0L, pos), false};
  return int(slot);
}

long SciTextDocument::HeldPosition(int mark) const {
  return mark >= 0 && size_t(mark) < held_.size() ? held_[size_t(mark)].position : -1;
}

void SciTextDocument::ReleasePosition(int& mark) {
  if (mark >= 0 && size_t(mark) < held_.size()) held_[size_t(mark)] = HeldMark{};
  // Clearing the caller's number makes a second release harmless, and HeldPosition answers -1 for
  // it.
  mark = -1;
}

void SciTextDocument::MoveHeld(long at, long length, bool output) {
  for (HeldMark& m : held_) {
    // Output arriving exactly at a mark pushes it along, except the mark of the output's start.
    // With both marks at 10, five bytes of output leave outputFrom_ at 10 and move outputAt_ to
    // 15, so the two enclose the output.
    if (m.position > at || (m.position == at && output && !m.outputStart)) m.position += length;
  }
}

void SciTextDocument::PullHeld(long at, long length) {
  for (HeldMark& m : held_) {
    // A mark inside the deleted stretch falls back to its start: deleting 4 bytes at 8 moves a
    // mark from 10 to 8, and one from 20 to 16.
    if (m.position > at) m.position = std::max(at, m.position - length);
  }
}

}  // namespace zota

namespace zota {

void SciTextDocument::InsertOutputNow(const char* text) {
  using S = QsciScintillaBase;
  // A read-only window takes nothing.
  if (editor_->SendScintilla(S::SCI_GETREADONLY) != 0) return;
  // The editing component's notification of an insert takes time in proportion to the whole
  // text, so a long run's output grew quadratically slow: output goes in unannounced and
  // the document does once what the notification would have made it do.
  const long mask = editor_->SendScintilla(S::SCI_GETMODEVENTMASK);
  // No modification is announced from here until the mask is put back below. Held marks, the
  // change count and the status line therefore have to be updated by hand.
  editor_->SendScintilla(S::SCI_SETMODEVENTMASK, 0UL);
  const long at = HeldPosition(outputAt_);
  if (at >= 0) {
    // At the run's own place, whatever the user types meanwhile and wherever the caret is:
    // output at the caret went onto the end of a line being typed.
    const long length = long(std::strlen(text));
    // Read before the insertion, because afterwards it could not be told which end of the
    // selection stood at the output's place.
    const long anchor = editor_->SendScintilla(S::SCI_GETANCHOR);
    const long caret = editor_->SendScintilla(S::SCI_GETCURRENTPOS);
    editor_->SendScintilla(S::SCI_INSERTTEXT, static_cast<unsigned long>(at), text);
    MoveHeld(at, length, true);
    // A caret where the output goes follows it; one elsewhere moved with the text already.
    if (anchor == at || caret == at) {
      // Read again, as an end behind the insertion has moved. With output of 5 bytes at 10, anchor
      // 10 and caret 14, the caret is now 19 and the selection becomes 15 to 19.
      const long a = editor_->SendScintilla(S::SCI_GETANCHOR), c = editor_->SendScintilla(S::SCI_GETCURRENTPOS);
      editor_->SendScintilla(S::SCI_SETSEL, static_cast<unsigned long>(anchor == at ? at + length : a),
                             caret == at ? at + length : c);
    }
  } else {
    // Text the user selected while the run prints (a Select All, a drag) is theirs: the
    // output goes in at the caret beside it, never in its place.
    if (editor_->SendScintilla(S::SCI_GETSELECTIONEMPTY) == 0) {
      editor_->SendScintilla(S::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(
                                                            editor_->SendScintilla(S::SCI_GETCURRENTPOS)));
    }
    editor_->SendScintilla(S::SCI_REPLACESEL, 0UL, text);
  }
  editor_->SendScintilla(S::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
  // Counts the change for the open undo step and refreshes braces and status; without it
  // FinishUndo would take the step for empty.
  OnNotify(kNotifyModified, 0, S::SC_MOD_INSERTTEXT);
}

void SciTextDocument::QueueInsert(std::string text) {
  // Even an empty insertion would be counted as a change by InsertOutputNow.
  if (text.empty()) return;
  if (OnGuiThread()) {
    InsertOutputNow(text.c_str());
    return;
  }
  // The interpreter does not wait for the window; the window may be gone when it runs.
  PostToMainThread([self = QPointer<SciTextDocument>(this), text = std::move(text)] {
    if (self) self->InsertOutputNow(text.c_str());
  });
}

void SciTextDocument::InsertText(const char* text) {
  const std::lock_guard<std::mutex> hold(outputLock_);
  const long now = clock();
  // The time is looked at only when new text arrives. With the last flush at 100, text at 103 is
  // still collected and text at 104 sends the buffer off first.
  if (now - lastShowTime_ > 3 || !bufferText_) {
    QueueInsert(std::move(outputBuffer_));
    // A string that has been moved from has no promised content, so it is cleared before it is
    // used again.
    outputBuffer_.clear();
    lastShowTime_ = now;
  }
  const size_t length = std::strlen(text);
  if (bufferText_) {
    if (outputBuffer_.size() + length >= kOutputBufferSize) {
      QueueInsert(std::move(outputBuffer_));
      outputBuffer_.clear();
    }
    // A text the buffer cannot hold goes in whole, after what was buffered.
    if (length >= kOutputBufferSize) {
      QueueInsert(std::string(text, length));
    } else {
      outputBuffer_.append(text, length);
    }
  } else {
    QueueInsert(std::string(text, length));
  }
  outputPending_ = true;
  // Tells ShowOutput whether the run wrote anything, and so whether its step is finished or
  // dropped.
  outputSinceSetup_ = true;
}

void SciTextDocument::SetupInsertUndo(const char* name, long at) {
  // The GUI thread is never waited for while the output lock is held: it may write output too.
  OnMainThread([&] {
    if (name != nullptr) {
      PrepareUndo(name);
      outputStepOpen_ = true;
    }
    // A negative at means the insertion position; one past the end is brought back to the end.
    const long start = at >= 0 ? std::min(at, SelectEOF()) : GetInsertionPosition();
    ReleasePosition(outputAt_);
    ReleasePosition(outputFrom_);
    // Both marks start at the same place. The first travels with the output, and the second,
    // flagged below, stays at its beginning.
    outputAt_ = HoldPosition(start);
    outputFrom_ = HoldPosition(start);
    held_[size_t(outputFrom_)].outputStart = true;
  });
  const std::lock_guard<std::mutex> hold(outputLock_);
  insertUndoOpen_ = true;
  outputSinceSetup_ = false;
}

void SciTextDocument::FinishOutputStep() {
  const long from = HeldPosition(outputFrom_);
  long to = HeldPosition(outputAt_);
  // A last output line without its line end, and the user's text after it on that line:
  // the text goes to a line of its own.
  if (from >= 0 && from < to && ColOf(to) != 0 && to < SelectEOF()) {
    const char next = char(EditorWait(QsciScintillaBase::SCI_GETCHARAT, to));
    if (next != '\n' && next != '\r') {
      InsertOutputNow("\n");
      // The added line end counts as output too, and to is a copy that does not follow the held
      // mark.
      ++to;
    }
  }
  // Released only after the insertion above, which still goes in at outputAt_.
  ReleasePosition(outputAt_);
  ReleasePosition(outputFrom_);
  if (outputStepOpen_) FinishUndo();
  if (from >= 0 && from < to) RegisterAsOutput(from, to);
}

// Without final only the buffer is sent off; the undo step and the held positions stay ready for
// more output.
void SciTextDocument::ShowOutput(bool final) {
  bool closeStep = false, wrote = false;
  {
    const std::lock_guard<std::mutex> hold(outputLock_);
    if (outputPending_ || final) QueueInsert(std::move(outputBuffer_));
    if (final && insertUndoOpen_) {
      // Only noted here and carried out once the lock is released, because closing the step waits
      // for the GUI thread.
      closeStep = true;
      wrote = outputSinceSetup_;
      insertUndoOpen_ = false;
      outputSinceSetup_ = false;
    }
    outputBuffer_.clear();
    outputPending_ = false;
  }
  if (!closeStep) return;
  // Waits, so the step closes after every queued insert of the run.
  OnMainThread([&] {
    if (wrote) {
      FinishOutputStep();
    } else {
      ReleasePosition(outputAt_);
      ReleasePosition(outputFrom_);
      if (outputStepOpen_) KillLastUndo();
    }
  });
}

void SciTextDocument::RegisterAsOutput(long from, long to) {
  OnMainThread([&] {
    // to lies one past the output. For "ab\n" at 0 it is 3, already on the next line, so the row
    // of position 2 is taken and the user's line below keeps its state.
    const long last = RowOf(to > from ? to - 1 : to);
    for (long line = RowOf(from); line <= last; ++line) {
      editor_->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, 1L);
    }
    // Comes after the line states, which Lex reads while it styles these lines.
    Colorize(LineStartOf(from), to);
  });
}

namespace {

// Latin-1 bytes as UTF-8.
std::string Latin1ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // The top two bits go into the lead byte and the low six into the second: E9 becomes C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool IsUtf8(const std::string& text) {
  // Bytes that are not UTF-8 decode to replacement characters, which encode to other bytes, so the
  // round trip shows them up.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUtf8() ==
         QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Takes over the file: it is read from its beginning whatever its position and closed here, so the
// caller must not close it.
bool SciTextDocument::InsertFromFile(FILE* file, long* from, long* to) {
  std::string text;
  std::rewind(file);
  char block[1 << 16];
  size_t got;
  // Read by length, so a NUL in the file is text like any other byte.
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
  // Asked before fclose ends the stream. After a read error the part that was read is still
  // inserted, and the result is false.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  // Decided for the whole text: one invalid sequence makes every byte count as Latin-1.
  if (!IsUtf8(text)) text = Latin1ToUtf8(text);
  OnMainThread([&] {
    using S = QsciScintillaBase;
    // Inserting behind the selection leaves the selected text in place.
    const long p0 = SelectEnd();
    // One insertion, so a CR LF pair is never split across two.
    editor_->SendScintilla(S::SCI_SETTARGETRANGE, p0, p0);
    editor_->SendScintilla(S::SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.data());
    if (from != nullptr) *from = p0;
    // Uses the size after conversion, which can be larger than the file.
    if (to != nullptr) *to = p0 + static_cast<long>(text.size());
    SetInsertionPosition(p0);
  });
  return !failed;
}

// Writes each line trimmed and ended with a single LF, whatever line end it had: "ab  \r\ncd" is
// saved as "ab\ncd\n". An empty range gives an empty file.
bool SciTextDocument::SaveToFile(const char* path, long from, long to) {
  SafeWrite write;
  if (!SafeWriteOpen(write, path)) return false;
  OnMainThread([&] {
    for (long pos = from; pos < to;) {
      const long line = RowOf(pos);
      const long stop = std::min(to, EditorWait(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
      // By length: a NUL in the text is written like any other byte.
      const std::string text = CopyRange(pos, stop);
      const size_t count = static_cast<size_t>(TrimmedLength(text.data(), static_cast<long>(text.size())));
      if (std::fwrite(text.data(), 1, count, write.stream) != count ||
          std::fputc('\n', write.stream) == EOF) {
        // Kept at once, as later calls may change errno. The return leaves only the lambda, so
        // SafeWriteCommit still runs and gives the result.
        write.failure = errno;
        return;
      }
      pos = LineNextStartOf(pos);
    }
  });
  return SafeWriteCommit(write);
}

bool SciTextDocument::SaveAll(const char* path) {
  if (!SaveToFile(path, SelectBOF(), SelectEOF())) {
    // On failure the text stays marked as modified and the undo steps are kept.
    AlertMessage(msg::kFileNotWritten, path, FileErrorMsg);
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

}  // namespace zota
