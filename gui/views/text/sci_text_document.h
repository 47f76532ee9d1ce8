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
inline constexpr size_t kOutputBufferSize = 5000;
void LexCommandText(const char* text, long length, bool colouriseLines,
                    const std::function<int(long)>& lineStateAt, char* styles);

// Codes of the editing component's notifications handed to OnNotify.
inline constexpr long kNotifyUpdateUI = 2007;
inline constexpr long kNotifyModified = 2008;
inline constexpr long kNotifyMarginClick = 2010;
// The style annotations are drawn in: the first of the extended styles.
inline constexpr int kAnnotationStyle = 512;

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

  // Font family, size and tab width of every text window; the preferences set them and
  // then broadcast the change (special function 1001). GUI thread.
  struct EditorFont {
    std::string face = "DejaVu Sans Mono";
    int points = 12;
    int indenting = 3;
  };
  static EditorFont& Font();

  void SetStandardStyles();
  // Font, size and tab width again from Font(), for the program text's
  // styles (special function 1001).
  void ApplyPreferences();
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
  // The bookmark: at most one, on marker 1, shown in margin 1 when SetupMarkers ran.
  void SetMarker();
  void GotoMarker();
  // Selects from the selection to the bookmark, its whole line included: the next one at or
  // after the selection's start, else the one before its end; nothing when there is none.
  void SelectToMarker();
  void SetupMarkers();
  virtual long MarginMarkerBackground() { return 0xDDDDDD; }
  virtual int MarginMarkerWidth() { return 16; }

  // Annotations: a boxed note under the line holding pos.
  void InsertAnnotation(long pos, const char* text);
  bool HasAnnotation(long pos);
  // The annotation of pos's line; empty when it has none.
  std::string GetAnnotation(long pos);
  void Annotations(bool show);
  void AnnotationsDelete();
  virtual long AnnotationBackground() { return 0xEDFFFF; }
  virtual long AnnotationForeground() { return 0; }

  // A bracket at the caret and its partner, or the bracket alone when it has none.
  void HighlightBraces();
  virtual long BraceHighlight() { return 0x84BBFD; }
  virtual long BraceBadlight() { return 0x334AE3; }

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
  // flags: the update flags, the modification type or the clicked margin.
  void OnNotify(long code, int position, int flags);

  // The text of the line holding pos (from pos's column when fromColumn), without its line end
  // or trailing blanks, at most max bytes (0: no limit) into out (max + 1 bytes); returns the
  // start of the next line, or SelectEOF() + 1 after the last.
  long ReturnLine(long pos, char* out, long max, bool fromColumn);
  // Moves the insertion point to the start of the next line, appending one after the last.
  void MoveToNextLine(long pos, bool stayAtStart);
  // pos when a line starts there, else the start of the next line, a line end appended for
  // one after the last; the insertion point stays.
  long LineStartFrom(long pos);

  // Positions held in the text while it changes round them (GUI thread): text inserted
  // before one moves it on, a deletion across one takes it to where the deletion starts,
  // and text typed exactly at one goes after it. Held until released; -1 for none.
  int HoldPosition(long pos);
  long HeldPosition(int mark) const;
  void ReleasePosition(int& mark);

  // Program output, from any thread. A buffering window keeps it until 5000 characters
  // gather, a write comes more than 3 s after the last refresh, or ShowOutput; inserts are
  // queued to the GUI thread without waiting.
  void InsertText(const char* text);
  void ShowOutput(bool final);
  void SetBufferText(bool buffer) { bufferText_ = buffer; }
  // Opens the step a run's output forms; the final ShowOutput closes it as "Output", or
  // drops it when the run wrote nothing. Until then output goes in at position at (-1: the
  // insertion point), a place held in the text: what the user types there meanwhile stays
  // after the output, and the caret follows the output only when it stood where it goes.
  void SetupInsertUndo(const char* name, long at = -1);
  // Marks [from, to) as program output: its lines get line state 1.
  virtual void RegisterAsOutput(long from, long to);
  // Whole seconds; replaceable so the refresh interval can be tested.
  std::function<long()> clock;

  // Inserts the whole file at the end of the selection, the insertion point staying where
  // it was; text that is not valid UTF-8 is read as Latin-1. Gives the inserted range.
  bool InsertFromFile(FILE* file, long* from = nullptr, long* to = nullptr);
  // Writes the lines of [from, to) to path, each ended by one line feed and without trailing
  // blanks. False, the old file kept, when any write failed.
  bool SaveToFile(const char* path, long from, long to);
  // Saves everything; the modified mark goes only when the file was written, else the
  // alert "Cannot Save".
  bool SaveAll(const char* path);

 protected:
  QsciScintillaBase* editor_;

 private:
  void Lex(long endPosition);
  void QueueInsert(std::string text);
  void InsertOutputNow(const char* text);
  void FinishOutputStep();
  void AppendLineEnd();
  // A change's effect on the held positions; output inserted at a position moves the ones
  // held there on, except the start of the output.
  void MoveHeld(long at, long length, bool output);
  void PullHeld(long at, long length);
  long ReadLine(long pos, char* out, long max, bool fromColumn);
  void AdvanceLine(long pos, bool stayAtStart);

  struct Step {
    std::string name;
  };
  std::vector<Step> steps_;   // named steps, oldest first
  size_t stepsDone_ = 0;      // steps_[0, stepsDone_) can be undone
  bool stepOpen_ = false;
  // The open step is the run's output step: an edit made during the run closes it early,
  // and the run's end then has no step of its own left to end.
  bool outputStepOpen_ = false;
  long changesInStep_ = 0;
  bool colouriseLines_ = true;
  std::vector<char> lexText_, lexStyles_;
  char statusText_[256] = "Line 1:Col 1 ";

  // Output: the buffer and its flags are shared by the writing thread and ShowOutput.
  std::mutex outputLock_;
  std::string outputBuffer_;
  bool bufferText_ = false;
  bool outputPending_ = false;
  bool outputSinceSetup_ = false;
  bool insertUndoOpen_ = false;
  long lastShowTime_ = 0;
  struct HeldMark {
    long position = -1;  // -1: free
    bool outputStart = false;
  };
  std::vector<HeldMark> held_;
  // Where the run's output goes and where it began (held marks, -1 without a run's step).
  int outputAt_ = -1, outputFrom_ = -1;
};

}  // namespace zota
