// The text document over the editing component, offscreen: the command-language colouring,
// the line source the interpreter reads, the status line and the named undo steps.
#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "gui/views/text/sci_text_document.h"
#include "gui_test.h"
#include "text_editor.h"

namespace zota {
namespace {

using S = QsciScintillaBase;

using testing::Editor;

// The expected styles hold one digit per byte, line ends included: 1 plain, 2 comment, 3 card, 6
// closed string, 7 unclosed string, 9 output. "   * a note\n" is 12 bytes and so gives twelve 2s.
TEST(TextDocument, CommandLexerColoursLinesByTheirFirstCharacterAndStrings) {
  struct Case {
    const char* name;
    std::string text;
    int outputLine;  // line given line state 1, or -1
    bool colourise;
    std::string styles;
  };
  // The line is coloured in pieces of 1023 bytes, each judged by its own first character. The star
  // is byte 1023 and opens the second piece, so that piece is styled as a comment; the last piece
  // is 454 letters and the line end, 455 bytes of plain style.
  const std::string longLine = std::string(1023, 'a') + "*" + std::string(1022, 'b') +
                               std::string(454, 'c') + "\n";
  // An unclosed quote takes style 7 up to and including its line end: in "a 'b c\n" the five bytes
  // from the quote on are 7. Line state 1 turns plain text and strings into 9, but a comment or
  // card line keeps its own style.
  const Case cases[] = {
      {"comment with leading blanks", "   * a note\n", -1, true, std::string(12, '2')},
      {"card line", "#card 1\n", -1, true, std::string(8, '3')},
      {"closed string", "x = \"abc\" y", -1, true, "11116666611"},
      {"open quote ends at the line, next line plain", "a 'b c\nd \"e\"\n", -1, true,
       "1177777116661"},
      {"single quote inside a double-quoted string", "\"it's\" x", -1, true, "66666611"},
      {"blank and empty lines", "  \n\n", -1, true, "1111"},
      {"output line", "x = \"out\"\n", 0, true, std::string(10, '9')},
      {"output line starting with a comment or card", "* c\n# d\n", 0, true, "22223333"},
      {"colouring off", "* c\n\"s\"\n", -1, false, std::string(8, '1')},
      {"carriage returns end lines", "'a\r\nb\r'c'", -1, true, "7777" "11" "666"},
      {"a long line in chunks of 1023", longLine, -1, true,
       std::string(1023, '1') + std::string(1023, '2') + std::string(455, '1')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor e(c.text);
    // The line state goes in before the lexer is switched on, so that the colouring finds it.
    if (c.outputLine >= 0) e.view->SendScintilla(S::SCI_SETLINESTATE, c.outputLine, 1L);
    e.doc->UseCommandLexer(c.colourise);
    EXPECT_EQ(e.Styles(), c.styles);
  }
}

TEST(TextDocument, LexerStylesOnlyTheLinesAskedFor) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "* comment\n";
  Editor e(text);
  e.doc->UseCommandLexer();
  // Wipes whatever switching the lexer on has styled, so the checks below see the work of the one
  // Colorize call.
  e.view->SendScintilla(S::SCI_CLEARDOCUMENTSTYLE);
  const long lineStart = e.view->SendScintilla(S::SCI_POSITIONFROMLINE, 3L);
  e.doc->Colorize(0, lineStart);
  EXPECT_EQ(e.view->SendScintilla(S::SCI_GETSTYLEAT, lineStart - 1), 2);
  EXPECT_LE(e.view->SendScintilla(S::SCI_GETENDSTYLED), lineStart);
  EXPECT_EQ(e.view->SendScintilla(S::SCI_GETSTYLEAT, lineStart + 20), 0);
}

TEST(TextDocument, TextIsUtf8AndPositionsAreBytes) {
  Editor e("caf\xC3\xA9 x");
  EXPECT_EQ(e.view->SendScintilla(S::SCI_GETCODEPAGE), S::SC_CP_UTF8);
  // The accented letter takes two bytes, so the six characters end at position 7, and the range 3
  // to 5 holds that one letter.
  EXPECT_EQ(e.doc->SelectEOF(), 7);
  EXPECT_EQ(e.doc->CopyRange(3, 5), "\xC3\xA9");
}

// ReturnLine fills the buffer and returns where the next line starts. A last line without an end
// counts as if it had one: "ab\ncd" has 5 bytes and gives 6, the empty document gives 1.
TEST(TextDocument, ReturnLineGivesTheLineWithoutItsEndOrTrailingBlanks) {
  struct Case {
    const char* name;
    std::string text;
    // The maximum limits the copy and not the step to the next line: of 600 characters 511 are
    // copied, and the result is still 601.
    long pos, max;
    bool fromColumn;
    std::string line;
    long next;
  };
  const std::string long600(600, 'z');
  // The byte A0 is a blank in Latin-1 but also the second half of a UTF-8 letter, so trimming has
  // to tell the two apart.
  const Case cases[] = {
      {"empty document", "", 0, 511, false, "", 1},
      {"trailing blanks", "abc  \t\nx", 0, 511, false, "abc", 7},
      {"max 2", "abc  \t\nx", 0, 2, false, "ab", 7},
      {"from column 1", "abc  \t\nx", 1, 511, true, "bc", 7},
      {"CR LF line end", "ab\r\ncd", 0, 511, false, "ab", 4},
      {"last line", "ab\ncd", 3, 511, false, "cd", 6},
      {"600 characters", long600 + "\n", 0, 511, false, long600.substr(0, 511), 601},
      {"UTF-8 letter ending in A0 keeps both bytes", "\xC3\xA0  \n", 0, 511, false, "\xC3\xA0", 5},
      {"lone Latin-1 A0 and FE go", "ab\xA0\xFE\n", 0, 511, false, "ab", 5},
      {"a NUL ends the copy", std::string("ab\0cd\n", 6), 0, 511, false, "ab", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor e;
    // The length is passed explicitly, so the row with a NUL inside enters the document whole, all
    // 6 bytes.
    e.view->SendScintilla(S::SCI_APPENDTEXT, c.text.size(), c.text.data());
    char out[4096];
    EXPECT_EQ(e.doc->ReturnLine(c.pos, out, c.max, c.fromColumn), c.next);
    EXPECT_EQ(std::string(out), c.line);
  }
}

TEST(TextDocument, ReturnLineFromAWorkerWhileTheGuiEdits) {
  Editor e("first line  \nsecond\n");
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0};
  std::thread worker([&] {
    // Room for the maximum of 511 characters and the terminating NUL.
    char out[512];
    for (int i = 0; i < 10000; ++i) {
      e.doc->ReturnLine(0, out, 511, false);
      // Mismatches are counted and checked after the join, on the main thread.
      if (std::string(out) != "first line") ++wrong;
    }
    done = true;
  });
  // The GUI thread keeps typing at the end while the worker reads the first line.
  while (!done) {
    // The typing goes to the end of the document and never touches the first line, so a differing
    // read can only come from the two threads meeting. Events are served in the same loop, so a
    // read that needs the GUI thread can finish.
    e.view->SendScintilla(S::SCI_APPENDTEXT, 1UL, "k");
    QCoreApplication::processEvents();
  }
  worker.join();
  EXPECT_EQ(wrong, 0);
}

TEST(TextDocument, MoveToNextLineAppendsOneTypingStepAtTheEnd) {
  Editor e("ab\ncd");
  e.doc->MoveToNextLine(0, false);
  EXPECT_EQ(e.doc->GetInsertionPosition(), 3);
  e.doc->MoveToNextLine(3, true);  // column 0: stays on its line
  EXPECT_EQ(e.doc->GetInsertionPosition(), 3);
  // The caret is inside the last line and there is no next one, so a line end is added and the
  // caret goes behind it, to 6.
  e.doc->MoveToNextLine(4, false);
  EXPECT_EQ(e.Text(), "ab\ncd\n");
  EXPECT_EQ(e.doc->GetInsertionPosition(), 6);
  std::string step;
  EXPECT_TRUE(e.doc->GetUndoOperation(step));
  EXPECT_EQ(step, "Typing");
}

TEST(TextDocument, StatusLineShowsLineColumnAndTheModifiedMark) {
  Editor e("ab\ncd");
  e.doc->SetModifiedFlag(false);
  e.doc->SetInsertionPosition(4);
  e.doc->UpdateStatus();
  // Lines and columns are counted from 1: offset 4 is the d, second character of the second line.
  EXPECT_STREQ(e.doc->StatusText(), "Line 2:Col 2 ");
  e.doc->ReinsertText("x");
  e.doc->UpdateStatus();
  EXPECT_STREQ(e.doc->StatusText(), "Line 2:Col 3 Modified");
  e.doc->SetModifiedFlag(false);
  // No UpdateStatus call comes before this check: changing the modified flag refreshes the status
  // text by itself.
  EXPECT_STREQ(e.doc->StatusText(), "Line 2:Col 3 ");
}

TEST(TextDocument, NamedStepsUndoAndRedoWholeAndEmptyStepsVanish) {
  Editor e("abc");
  e.doc->SetModifiedFlag(false);
  e.doc->SetInsertionPosition(3);
  // The edits between PrepareUndo and FinishUndo form one step under this name, so one undo takes
  // back both insertions.
  e.doc->PrepareUndo("Output");
  e.doc->ReinsertText("1\n");
  e.doc->ReinsertText("2\n");
  e.doc->FinishUndo();
  e.doc->PrepareUndo("Replace");  // changes nothing: no step
  e.doc->FinishUndo();
  std::string name;
  ASSERT_TRUE(e.doc->GetUndoOperation(name));
  EXPECT_EQ(name, "Output");
  EXPECT_FALSE(e.doc->GetRedoOperation(name));
  // The name still held "Output" from the check before; a failed query must clear it.
  EXPECT_EQ(name, "");

  EXPECT_TRUE(e.doc->DoUndo());
  EXPECT_EQ(e.Text(), "abc");
  EXPECT_FALSE(e.doc->GetUndoOperation(name));
  ASSERT_TRUE(e.doc->GetRedoOperation(name));
  EXPECT_EQ(name, "Output");
  EXPECT_TRUE(e.doc->DoRedo());
  EXPECT_EQ(e.Text(), "abc1\n2\n");

  e.doc->SetSelection(0, 1);
  EXPECT_TRUE(e.doc->DoClear());
  EXPECT_TRUE(e.doc->GetUndoOperation(name));
  EXPECT_EQ(name, "Delete");
  e.doc->DoUndo();
  EXPECT_EQ(e.Text(), "abc1\n2\n");
}

TEST(TextDocument, CtrlLIsNotTheEditorsLineCut) {
  Editor e("keep this line\n");
  e.view->setFocus();
  e.doc->SetInsertionPosition(2);
  // Scintilla's default key map cuts the current line on Ctrl+L, so the line would be gone if the
  // key still reached that binding.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_L, Qt::ControlModifier, "l");
  QCoreApplication::sendEvent(e.view->viewport(), &press);
  EXPECT_EQ(e.Text(), "keep this line\n");
}

// Runs what the interpreter queued for the window.
void Drain() {
  // Repeated, since an event handled in one pass may post another.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Runs work on an interpreter thread while the GUI thread serves what it asks for.
template <typename Work>
void OnWorker(Work work) {
  // The flag is set after the work, and the GUI thread keeps serving events until then. Joining
  // straight away would hang if the work waited for the GUI thread.
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  while (!done) QCoreApplication::processEvents();
  worker.join();
}

TEST(TextDocument, BufferedOutputWaitsForTheRefreshTheFullBufferOrShowOutput) {
  Editor e;
  long now = 100;
  // A clock set by hand replaces the real one, so the three-second rule can be tested without
  // waiting.
  e.doc->clock = [&] { return now; };
  e.doc->SetBufferText(true);
  OnWorker([&] {
    e.doc->InsertText("a\n");  // more than 3 s after the start: a refresh, then buffered
    // Two seconds after the refresh at 100, so b joins a in the buffer and the window stays empty.
    now = 102;
    e.doc->InsertText("b\n");
  });
  Drain();
  EXPECT_EQ(e.Text(), "");
  OnWorker([&] {
    // Four seconds after the refresh at 100: a and b are shown first, and c starts the next
    // buffer.
    now = 104;  // more than 3 s after the last refresh: what waited shows
    e.doc->InsertText("c\n");
  });
  Drain();
  EXPECT_EQ(e.Text(), "a\nb\n");
  // With "c\n" waiting, 2 + 4998 makes 5000, which is already too much.
  OnWorker([&] { e.doc->InsertText(std::string(4998, 'x').c_str()); });
  Drain();  // 5000 characters would not fit: the buffer goes first
  EXPECT_EQ(e.Text(), "a\nb\nc\n");
  OnWorker([&] { e.doc->ShowOutput(false); });
  Drain();
  EXPECT_EQ(e.Text(), "a\nb\nc\n" + std::string(4998, 'x'));
}

TEST(TextDocument, LongOutputArrivesWholeAndInOrder) {
  Editor e;
  e.doc->SetBufferText(true);
  // A clock that stands still rules out timed refreshes, leaving the buffer size and ShowOutput to
  // move the text.
  e.doc->clock = [] { return 0L; };
  std::string expected;
  OnWorker([&] {
    for (int i = 0; i < 3; ++i) {
      const std::string small = "line " + std::to_string(i) + "\n";
      // Four times the size at which the buffer overflows, with a different letter each round so
      // that swapped or lost pieces show. The short line before it must get out first.
      const std::string big(20000, char('p' + i));
      e.doc->InsertText(small.c_str());
      e.doc->InsertText(big.c_str());
      expected += small + big;
    }
    e.doc->ShowOutput(false);
  });
  Drain();
  EXPECT_EQ(e.Text(), expected);
}

TEST(TextDocument, OutputArrivingOverASelectionLeavesTheSelectedTextInPlace) {
  Editor e("LINREG Y\n# CONSTANT X\n");
  e.doc->MoveToEOF();
  // Select All while the run prints: the caret is at the end, the program selected.
  e.doc->SetSelection(0, long(e.Text().size()));
  // Inserting at a selection would normally replace it, and here that would delete the whole
  // program.
  OnWorker([&] {
    e.doc->InsertText("output\n");
    e.doc->ShowOutput(false);
  });
  Drain();
  EXPECT_EQ(e.Text(), "LINREG Y\n# CONSTANT X\noutput\n");
}

TEST(TextDocument, ARunsOutputIsOneOutputStepAndASilentRunNone) {
  Editor e("prompt\n");
  e.doc->SetModifiedFlag(false);
  e.doc->MoveToEOF();
  e.doc->SetBufferText(true);
  e.doc->clock = [] { return 0L; };
  OnWorker([&] {
    e.doc->SetupInsertUndo(nullptr);
    e.doc->SetupInsertUndo("Output");
    e.doc->InsertText("1\n");
    // ShowOutput(false) shows the text but leaves the step open; ShowOutput(true) ends it. That is
    // why one undo below removes both lines.
    e.doc->ShowOutput(false);  // flushed mid-run, before a prompt
    e.doc->InsertText("2\n");
    e.doc->ShowOutput(true);
  });
  Drain();
  EXPECT_EQ(e.Text(), "prompt\n1\n2\n");
  std::string name;
  ASSERT_TRUE(e.doc->GetUndoOperation(name));
  EXPECT_EQ(name, "Output");
  // The argument is a text position, not a line number: "prompt\n" is 7 bytes, so 7 is the line
  // with 1 and 9 the line with 2. State 1 is the mark the lexer colours as output.
  EXPECT_EQ(e.doc->GetLineState(7), 1);
  EXPECT_EQ(e.doc->GetLineState(9), 1);
  EXPECT_EQ(e.doc->GetLineState(0), 0);
  e.doc->DoUndo();
  EXPECT_EQ(e.Text(), "prompt\n");
  EXPECT_FALSE(e.doc->GetUndoOperation(name));

  e.doc->SetModifiedFlag(false);
  OnWorker([&] {
    e.doc->SetupInsertUndo("Output");
    e.doc->ShowOutput(true);
  });
  EXPECT_FALSE(e.doc->GetUndoOperation(name));
}

std::string ReadAll(const std::string& path) {
  // Binary mode, so that line ends and NUL bytes are compared exactly as written.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const std::string& path, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the file is complete when the
  // function returns.
  std::ofstream(path, std::ios::binary) << text;
}

TEST(TextDocument, FilesRoundTripNulAndCrLfAndLatin1ReadsAsUtf8) {
  QTemporaryDir dir;
  const std::string in = dir.filePath("in.txt").toStdString();
  const std::string out = dir.filePath("out.txt").toStdString();
  // A CR LF across the 511th byte, a NUL, a UTF-8 letter ending in A0, trailing blanks.
  const std::string text = std::string(510, 'a') + "\r\nb" + std::string(1, '\0') + "c\n\xC3\xA0 \t\nlast";
  WriteAll(in, text);
  Editor e;
  long from = -1, to = -1;
  ASSERT_TRUE(e.doc->InsertFromFile(std::fopen(in.c_str(), "rb"), &from, &to));
  EXPECT_EQ(e.Text(), text);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, static_cast<long>(text.size()));
  EXPECT_EQ(e.doc->GetInsertionPosition(), 0);
  EXPECT_EQ(e.doc->LineCount(), 4);  // the CR LF is one line end
  ASSERT_TRUE(e.doc->SaveAll(out.c_str()));
  // Loading keeps every byte, while saving normalises: CR LF becomes LF, trailing blanks go, and
  // the last line gets an end. The NUL and the A0 byte of the letter stay.
  EXPECT_EQ(ReadAll(out), std::string(510, 'a') + "\nb" + std::string(1, '\0') + "c\n\xC3\xA0\nlast\n");
  EXPECT_FALSE(e.doc->HasBeenModified());

  // A part of a line: only what comes before the end of the range.
  ASSERT_TRUE(e.doc->SaveToFile(out.c_str(), 2, 5));
  // Three characters of the range, plus the line end that saving adds.
  EXPECT_EQ(ReadAll(out), "aaa\n");

  // A lone E9 is not valid UTF-8, so the file is taken as Latin-1 and the letter becomes the two
  // bytes C3 A9.
  WriteAll(in, "caf\xE9\n");
  Editor latin;
  ASSERT_TRUE(latin.doc->InsertFromFile(std::fopen(in.c_str(), "rb")));
  EXPECT_EQ(latin.Text(), "caf\xC3\xA9\n");
}

// The alert names the file and the system's reason, as a batch run's message does.
TEST(TextDocument, AFailedSaveNamesTheFileAndTheReasonAndKeepsTheMarkAndTheOldFile) {
  QTemporaryDir dir;
  const std::string old = dir.filePath("old.txt").toStdString();
  WriteAll(old, "old\n");
  // The two targets fail at different points: /dev/full can be opened but refuses the data, while
  // the file in the missing directory cannot be opened at all.
  const std::pair<std::string, std::string> targets[] = {
      {"/dev/full", "No space left on device"},
      {dir.filePath("missing/x.txt").toStdString(), "No such file or directory"}};
  for (const auto& [target, reason] : targets) {
    SCOPED_TRACE(target);
    Editor e("new text\n");
    // Empties the list of earlier alerts, so that the comparison below demands exactly one alert
    // from this save.
    testing::TakeAlerts();
    EXPECT_FALSE(e.doc->SaveAll(target.c_str()));
    EXPECT_EQ(testing::TakeAlerts(),
              QStringList{QString::fromStdString("Could not write " + target + ": " + reason)});
    EXPECT_TRUE(e.doc->HasBeenModified());
  }
  EXPECT_EQ(ReadAll(old), "old\n");
}

}  // namespace
}  // namespace zota
