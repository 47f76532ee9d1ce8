// The text window's marks and shared text: the bookmark and the selection to it, annotations,
// bracket highlighting as drawn, one text in two windows, the preferences broadcast, and the
// typing step with Caps Lock on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <string>
#include <vector>

#include "gui/framework/gui_application.h"
#include "gui/framework/key_codes.h"
#include "gui/views/text/text_document.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

using S = QsciScintillaBase;

// Returns a window holding the text with no undo history and no modified mark. The order matters:
// setting the text is itself an undoable change, so the history is emptied and the flag cleared
// after it. The text is passed as a C string and ends at its first NUL. The tests never delete the
// window themselves; they end with CloseAllDocuments.
ETextDocument* NewWindow(const std::string& text) {
  auto* doc = new ETextDocument;
  doc->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>(text.c_str()));
  doc->EditorWait(S::SCI_EMPTYUNDOBUFFER);
  doc->SetModifiedFlag(FALSE);
  return doc;
}

std::string Text(SciTextDocument* doc) { return doc->CopyRange(0, doc->SelectEOF()); }

long LineStart(SciTextDocument* doc, long line) { return doc->EditorWait(S::SCI_POSITIONFROMLINE, line); }

TEST(TextMarks, SelectToMarkerReachesTheBookmarksWholeLine) {
  // Lines 0-4; the last has no line end.
  const std::string text = "l0\nl1\nl2\nl3\nl4";
  struct Case {
    const char* name;
    long marker;         // -1: none
    long from, to;       // selection before, as (line, column) at column 1 or 0
    long wantFrom, wantTo;
  };
  auto* doc = NewWindow(text);
  const long eof = doc->SelectEOF();
  const Case cases[] = {
      {"after the selection: to the next line's start", 3, 4, 4, 4, 12},
      {"on the last line: to the end", 4, 4, 4, 4, eof},
      {"on the selection's own line", 1, 4, 4, 4, 6},
      {"before the selection: from its line's start", 1, 10, 10, 3, 10},
      {"none: nothing changes", -1, 7, 8, 7, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc->EditorWait(S::SCI_MARKERDELETEALL, 1);
    if (c.marker >= 0) {
      // SetMarker marks the caret's line, so the caret goes there first. The case's selection is
      // set afterwards because this call replaces it.
      doc->SetInsertionPosition(LineStart(doc, c.marker));
      doc->SetMarker();
    }
    doc->SetSelection(c.from, c.to);
    doc->SelectToMarker();
    EXPECT_EQ(doc->SelectStart(), c.wantFrom);
    EXPECT_EQ(doc->SelectEnd(), c.wantTo);
  }
  // One bookmark only: the second SetMarker moves it.
  doc->SetInsertionPosition(LineStart(doc, 1));
  doc->SetMarker();
  doc->SetInsertionPosition(LineStart(doc, 3));
  doc->SetMarker();
  EXPECT_EQ(doc->EditorWait(S::SCI_MARKERNEXT, 0, 2), 3);
  EXPECT_EQ(doc->EditorWait(S::SCI_MARKERPREVIOUS, 2, 2), -1);
  doc->SetInsertionPosition(0);
  doc->GotoMarker();
  EXPECT_EQ(doc->SelectStart(), LineStart(doc, 3));
  // The margin shows it.
  doc->SetupMarkers();
  EXPECT_EQ(doc->EditorWait(S::SCI_GETMARGINWIDTHN, 1), 16);
  EXPECT_EQ(doc->EditorWait(S::SCI_GETMARGINTYPEN, 1), S::SC_MARGIN_COLOUR);
  CloseAllDocuments();
}

TEST(TextMarks, AnnotationsBelongToTheirLineAndAreReadWhole) {
  auto* doc = NewWindow("first\nsecond\nthird\n");
  EXPECT_EQ(doc->EditorWait(S::SCI_ANNOTATIONGETSTYLEOFFSET), kAnnotationStyle);
  // Colours are 0xBBGGRR, so this is red FF, green FF and blue ED, a pale yellow.
  EXPECT_EQ(doc->EditorWait(S::SCI_STYLEGETBACK, kAnnotationStyle), 0xEDFFFF);
  // The note is 3006 bytes, as é takes two in UTF-8. Reading it back through a short fixed buffer
  // would cut it and fail the comparison below.
  const std::string note = "café " + std::string(3000, 'n');
  doc->InsertAnnotation(8, note.c_str());  // inside "second"
  EXPECT_TRUE(doc->HasAnnotation(LineStart(doc, 1)));
  EXPECT_FALSE(doc->HasAnnotation(0));
  EXPECT_FALSE(doc->HasAnnotation(LineStart(doc, 2)));
  EXPECT_EQ(doc->GetAnnotation(LineStart(doc, 1)), note);
  EXPECT_EQ(doc->GetAnnotation(0), "");
  // This switches only the display. The notes themselves go with AnnotationsDelete, and the text
  // is the same throughout because annotations are not part of it.
  doc->Annotations(true);
  EXPECT_EQ(doc->EditorWait(S::SCI_ANNOTATIONGETVISIBLE), S::ANNOTATION_BOXED);
  doc->Annotations(false);
  EXPECT_EQ(doc->EditorWait(S::SCI_ANNOTATIONGETVISIBLE), S::ANNOTATION_HIDDEN);
  doc->AnnotationsDelete();
  EXPECT_FALSE(doc->HasAnnotation(LineStart(doc, 1)));
  EXPECT_EQ(Text(doc), "first\nsecond\nthird\n");
  CloseAllDocuments();
}

// Pixels of a colour (0xBBGGRR, the editor's form) in the drawn editor.
long PixelsOf(ETextDocument* doc, long colour) {
  QApplication::processEvents();
  const QImage image = doc->Editor()->grab().toImage();
  // The lowest byte is red, while qRgb takes red first: 0x0000FF becomes qRgb(255, 0, 0).
  const QRgb want = qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
  long n = 0;
  for (int y = 0; y < image.height(); ++y) {
    // The mask drops the alpha byte. Only exact matches count, so pixels blended at the edge of a
    // glyph are left out.
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
  }
  return n;
}

TEST(TextMarks, TheBracketAtTheCaretIsDrawnWithItsPartnerOrAlone) {
  struct Case {
    const char* text;
    long from, to;
    bool good, bad;
  };
  // The "(" is at offset 4 and "a" at 5. The last case covers the bracket with a selection from 4
  // to 5, which must turn the highlight off although it starts where the first case has its caret.
  const Case cases[] = {
      {"x = (a + [b])", 4, 4, true, false},   // "(" and its ")"
      {"x = (a + [b]", 4, 4, false, true},    // "(" with no partner
      {"x = (a + [b])", 5, 5, false, false},  // "a": no bracket
      {"x = (a + [b])", 4, 5, false, false},  // a selection: none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.from));
    auto* doc = NewWindow(c.text);
    doc->Editor()->resize(400, 100);
    doc->SetSelection(c.from, c.to);
    doc->HighlightBraces();
    // The number of pixels depends on the font, so only their presence is tested. The check relies
    // on nothing else in the drawn editor having either colour.
    EXPECT_EQ(PixelsOf(doc, doc->BraceHighlight()) > 0, c.good);
    EXPECT_EQ(PixelsOf(doc, doc->BraceBadlight()) > 0, c.bad);
    CloseAllDocuments();
  }
}

TEST(TextMarks, AReplicaSharesTheTextAndClosingItKeepsTheOthersHistoryAndMark) {
  ETextDocument* first = NewWindow("shared\n");
  first->Initialize(TRUE, "/tmp/shared.prg");
  auto* second = new ETextDocument;
  second->DoReplicate(first);
  EXPECT_EQ(second->GetTitle(), first->GetTitle());
  EXPECT_EQ(second->fileName, "/tmp/shared.prg");
  // Both windows must return the same file record, not an equal copy.
  EXPECT_EQ(second->FileInfo(), first->FileInfo());
  EXPECT_EQ(Text(second), "shared\n");
  // An edit in either window is in both.
  second->SetInsertionPosition(0);
  second->PrepareUndo("Typing");
  second->ReinsertText("more ");
  second->FinishUndo();
  EXPECT_EQ(Text(first), "more shared\n");
  EXPECT_TRUE(first->HasBeenModified());
  // An extra reference keeps the text while a holder needs it.
  second->FileInfoOwn();
  second->FileInfoRelease();
  second->DoGoAway();
  EXPECT_EQ(Text(first), "more shared\n");
  EXPECT_TRUE(first->HasBeenModified()) << "the close would lose the unsaved change";
  // The edit was made through the second window, yet its undo step belongs to the shared text and
  // outlives that window.
  EXPECT_EQ(first->EditorWait(S::SCI_CANUNDO), 1);
  first->Initialize(FALSE, nullptr);
  EXPECT_EQ(first->fileName, "");
  CloseAllDocuments();
}

TEST(TextMarks, ThePreferencesBroadcastSetsTheProgramTextsFontSizeAndTabs) {
  auto* doc = NewWindow("* note\nx = 1\n");
  // Font() gives access to a setting shared by the text windows, so a copy is kept here and put
  // back at the end. The checks between are EXPECTs, which let the test run on to that line.
  const SciTextDocument::EditorFont kept = SciTextDocument::Font();
  // Style 101 is read before the broadcast because its size must come through unchanged.
  const long newsSize = doc->EditorWait(S::SCI_STYLEGETSIZE, 101);
  SciTextDocument::Font() = {"Liberation Mono", 15, 5};
  EXPECT_TRUE(doc->DoSpecialFunction(kSpecialPreferences, nullptr));
  for (unsigned long style : {0UL, 1UL, 2UL, 6UL}) {
    SCOPED_TRACE(style);
    EXPECT_EQ(doc->EditorWait(S::SCI_STYLEGETSIZE, style), 15);
    char font[64] = {};
    doc->EditorWait(S::SCI_STYLEGETFONT, style, static_cast<void*>(font));
    EXPECT_STREQ(font, "Liberation Mono");
  }
  EXPECT_EQ(doc->EditorWait(S::SCI_GETTABWIDTH), 5);
  EXPECT_EQ(doc->EditorWait(S::SCI_STYLEGETSIZE, 101), newsSize);
  SciTextDocument::Font() = kept;
  CloseAllDocuments();
}

// Records what the window's hooks receive. SpecialKey returns FALSE, meaning the key was not
// consumed, so typing still reaches the text.
class KeyWindow : public ETextDocument {
 public:
  unsigned long lastModifiers = 0;
  std::vector<LOGICAL> notices;
  int toolbarsPrepared = 0;
  LOGICAL SpecialKey(int, unsigned long modifiers) override {
    lastModifiers = modifiers;
    return FALSE;
  }
  void PrepareToolbar() override { ++toolbarsPrepared; }
  void ActivationNotice(LOGICAL active) override { notices.push_back(active); }
};

TEST(TextMarks, ActivationFocusesTheEditorAndTellsTheWindow) {
  auto* doc = new KeyWindow;
  doc->OnActivation();
  EXPECT_EQ(doc->EditorWait(S::SCI_GETFOCUS), 1);
  EXPECT_EQ(doc->toolbarsPrepared, 1);
  EXPECT_EQ(doc->toolbarDirty, 2);
  doc->OnDeactivation();
  EXPECT_EQ(doc->EditorWait(S::SCI_GETFOCUS), 0);
  EXPECT_EQ(doc->notices, (std::vector<LOGICAL>{TRUE, FALSE}));
  CloseAllDocuments();
}

TEST(TextMarks, CapsLockReachesTheKeyHookAndTypingInCapitalsIsItsOwnStep) {
  struct Case {
    unsigned long modifiers;
    bool opens;
  };
  for (const Case c : {Case{0, true}, Case{kModShift, true}, Case{kModCapsLock, true},
                       Case{kModCapsLock | kModShift, true}, Case{kModCommand, false}, Case{kModOption, false}}) {
    SCOPED_TRACE(c.modifiers);
    // A new window for each case, since a typing step left open by one key would hide whether the
    // next opens its own.
    ETextDocument* doc = NewWindow("");
    doc->DoKeyActivity(10, 'a', c.modifiers);
    EXPECT_EQ(doc->typingOpen, c.opens);
    CloseAllDocuments();
  }
  // A key event with Caps Lock in its native state reaches the hook with the bit.
  auto* doc = new KeyWindow;
  doc->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>("abc def"));
  doc->EditorWait(S::SCI_EMPTYUNDOBUFFER);
  // Deletes " def" and leaves a "Delete" step in the history. The capitals typed next must not
  // join it.
  doc->SetSelection(3, 7);
  doc->DoClear();
  ASSERT_EQ(Text(doc), "abc");
  for (char c : std::string("XY")) {
    // Qt has no modifier for Caps Lock, so the event says NoModifier and carries the state in its
    // native modifiers, the 0x2. For 'X' the key is Key_A + 23, which is Key_X.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'A'), Qt::NoModifier, 0, 0, 0x2, QString(QChar(c)));
    QApplication::sendEvent(doc->Editor(), &press);
  }
  EXPECT_EQ(doc->lastModifiers & kModCapsLock, kModCapsLock);
  EXPECT_EQ(Text(doc), "abcXY");
  // Undo takes back the capitals under their own name, then the deletion.
  std::string name;
  ASSERT_TRUE(doc->GetUndoCode(name));
  EXPECT_EQ(name, "Typing");
  // One undo removes both letters, so the two key presses made a single step.
  doc->DoUndo();
  EXPECT_EQ(Text(doc), "abc");
  ASSERT_TRUE(doc->GetUndoCode(name));
  EXPECT_EQ(name, "Delete");
  doc->DoUndo();
  EXPECT_EQ(Text(doc), "abc def");
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
