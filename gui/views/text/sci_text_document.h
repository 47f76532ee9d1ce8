// A text window's document over the editing component: every primitive is one message sent
// through EditorWait, which runs it on the GUI thread and carries its result back in the same
// call, so the interpreter thread may read lines and write output directly. Text is UTF-8 and
// every position is a byte offset.
#pragma once

#include <Qsci/qsciscintillabase.h>

#include <QObject>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace zota {

// Styles of the command-language colouring.
enum CommandStyle : char {
  kStyleDefault = 1,
  kStyleComment = 2,
  kStyleCard = 3,
  kStyleString = 6,
  kStyleOpenString = 7,
  kStyleOutput = 9,
};

// Colours text[0, length) of a program into styles[0, length). A line longer than
// kLexChunk - 1 bytes is cut into chunks, each classified like a line of its own.
// lineStateAt(p) gives the line state of the line holding position start + p.
inline constexpr long kLexChunk = 1024;
void LexCommandText(const char* text, long length, bool colouriseLines,
                    const std::function<int(long)>& lineStateAt, char* styles);

// Codes of the editing component's notifications handed to OnNotify.
inline constexpr long kNotifyUpdateUI = 2007;
inline constexpr long kNotifyModified = 2008;

class SciTextDocument : public QObject {
 public:
  // The editor is the window's; it outlives the document.
  explicit SciTextDocument(QsciScintillaBase* editor);
  ~SciTextDocument() override;

  // Sends a message and returns its result, from any thread.
  long EditorWait(int message, unsigned long wParam = 0, long lParam = 0);
  long EditorWait(int message, unsigned long wParam, void* lParam);
  // Sends a message without waiting for it (output, titles): queued from another thread.
  void EditorNoWait(int message, unsigned long wParam = 0, long lParam = 0);

  void SetStandardStyles();
  // Colours the command language through the container lexer; colouring off gives style 1.
  void UseCommandLexer(bool colouriseLines = true);

  long SelectStart();
  long SelectEnd();
  bool HaveSelection() { return SelectStart() < SelectEnd(); }
  void SetSelection(long a, long b);
  void SetInsertionPosition(long p) { SetSelection(p, p); }
  long GetInsertionPosition();
  long SelectBOF() { return 0; }
  long SelectEOF();
  void MoveToEOF() { SetInsertionPosition(SelectEOF()); }
  long LineCount();
  long RowOf(long pos);
  long LineStartOf(long pos);
  long LineLengthOf(long pos);
  long LineNextStartOf(long pos);
  long ColOf(long pos) { return pos - LineStartOf(pos); }
  std::string CopyRange(long a, long b);
  void Colorize(long a, long b);
  void SetLineState(long pos, int state);
  int GetLineState(long pos);
  bool HasBeenModified();
  // FALSE marks the text saved and forgets the named steps; TRUE changes nothing.
  void SetModifiedFlag(bool modified);
  bool IsReadOnly();
  void SetReadOnlyFlag(bool readOnly);
  void TextClear();
  void TextCut();
  void TextCopy();
  void TextPaste();
  void ReinsertText(const char* text);
  void SetMarker();
  void GotoMarker();

  // Named undo steps: each is one undo action of the editing component.
  void PrepareUndo(const char* name);
  bool FinishUndo();
  void KillLastUndo();
  bool GetUndoOperation(std::string& name) const;
  bool GetRedoOperation(std::string& name) const;
  bool DoUndo();
  bool DoRedo();
  bool DoClear();
  bool DoCut();
  bool DoPaste();
  bool typingOpen = false;

  // "Line %ld:Col %ld %s" of the selection start, "Modified" when changed.
  const char* StatusText() const { return statusText_; }
  void UpdateStatus();

  // The notifications the document handles, by their codes; the rest are ignored.
  void OnNotify(long code, int position, int flags);

  // The text of the line holding pos (from pos's column when fromColumn), without its line end
  // or trailing blanks, at most max bytes (0: no limit) into out (max + 1 bytes); returns the
  // start of the next line, or SelectEOF() + 1 after the last.
  long ReturnLine(long pos, char* out, long max, bool fromColumn);
  // Moves the insertion point to the start of the next line, appending one after the last.
  void MoveToNextLine(long pos, bool stayAtStart);

 protected:
  QsciScintillaBase* editor_;

 private:
  void Lex(long endPosition);
  long ReadLine(long pos, char* out, long max, bool fromColumn);
  void AdvanceLine(long pos, bool stayAtStart);

  struct Step {
    std::string name;
  };
  std::vector<Step> steps_;   // named steps, oldest first
  size_t stepsDone_ = 0;      // steps_[0, stepsDone_) can be undone
  bool stepOpen_ = false;
  long changesInStep_ = 0;
  bool colouriseLines_ = true;
  std::vector<char> lexText_, lexStyles_;
  char statusText_[256] = "Line 1:Col 1 ";
};

}  // namespace zota
