/*
 * Runs a text window whose content is one Scintilla editor, joining the framework's document
 * commands to that editor. A key press reaches the document before the editor: the document either
 * takes it or opens a "Typing" undo step and lets the editor act on it. Loading, merging and
 * saving go through the text half of the class, while names, titles and the recent list belong to
 * the framework half, so several methods have to update both. Open and direct open meet in
 * InitializeFromFile, which takes its name from the global LastFileName, so that must be filled
 * first. Printing works on a copy of the text.
 */
#include "gui/views/text/text_document.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <set>

#include "base/filename_open.h"
#include "base/filetype.h"
#include "base/messages.h"
#include "gui/dialogs/alerts.h"
#include "gui/dialogs/small_dialogs.h"
#include "gui/framework/colours.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/key_codes.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"
#include "gui/framework/message_alert.h"
#include "gui/framework/toolbar.h"
#include "gui/views/text/text_dialogs.h"
#include "gui/views/text/text_search.h"
#include "platform/files.h"

namespace zota {

namespace {

using S = QsciScintillaBase;

// Keys the menus own beyond the table's: the run key and the editor's word-part move.
constexpr int kExtraMenuKeys[] = {
    int(Qt::ControlModifier | Qt::Key_L),
    int(Qt::ControlModifier | Qt::Key_Slash),
    int(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Slash),
};

// The set is built from the menu table on the first call and kept, so rows changed after that
// would not be seen.
const std::set<int>& MenuKeys() {
  static const std::set<int> keys = [] {
    std::set<int> all(std::begin(kExtraMenuKeys), std::end(kExtraMenuKeys));
    for (const MENUITEMROW& row : kMenuItems) {
      // Rows without a shortcut, and shortcuts Qt cannot parse, add nothing. Of a shortcut with
      // several chords, only the first counts.
      if (row.shortcut == nullptr) continue;
      const QKeySequence sequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText);
      if (!sequence.isEmpty()) all.insert(sequence[0].toCombined());
    }
    return all;
  }();
  return keys;
}

// The editor's binding for a Qt key combination, or 0 for a key the editor does not bind.
long EditorKey(int combined) {
  // Scintilla packs a key as its code in the low 16 bits and its modifiers above them. Ctrl+L
  // gives 0x4C with SCMOD_CTRL (2), so 0x2004C; Ctrl+Shift+/ gives 0x2F with 2 | 1, so 0x3002F.
  const int key = combined & ~int(Qt::KeyboardModifierMask);
  long code = 0;
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= 0x20 && key < 0x7F)) {
    code = key;
  } else if (key == Qt::Key_Delete) {
    code = S::SCK_DELETE;
  } else if (key == Qt::Key_Insert) {
    code = S::SCK_INSERT;
  } else {
    // Function keys, arrows and the like end here, and the constructor leaves the editor's
    // bindings for them alone.
    return 0;
  }
  long mods = 0;
  if (combined & Qt::ControlModifier) mods |= S::SCMOD_CTRL;
  if (combined & Qt::ShiftModifier) mods |= S::SCMOD_SHIFT;
  if (combined & Qt::AltModifier) mods |= S::SCMOD_ALT;
  if (combined & Qt::MetaModifier) mods |= S::SCMOD_META;
  return code | (mods << 16);
}

// The entry of -1 ends the list.
const FILEFTYPE kTextTypes[] = {FILEFTYPE(kFileTypePlainText), FILEFTYPE(-1)};

// The number in each row is the tool that DoToolBar switches on, so the two must change together;
// the row with a null name ends the table.
const TOOLBARITEM kTextTools[] = {
    {"Open", nullptr, 1, 0},   {"Save", nullptr, 2, 0},  {"Print", nullptr, 3, 0},
    {"Cut", nullptr, 4, 0},    {"Copy", nullptr, 5, 0},  {"Paste", nullptr, 6, 0},
    {"Search", nullptr, 7, 0}, {"SelectAll", nullptr, 8, 0}, {nullptr, nullptr, -1, 0},
};

}  // namespace

// The document sees the key first, and the base class gets it when the document did not take it.
// That order lets DoKeyActivity open the undo step before the character goes in. With doc null,
// once the document's destructor has run, the editor handles the key alone.
void SciTextEditor::keyPressEvent(QKeyEvent* e) {
  if (doc != nullptr) {
    bool taken = false;
    // Caps Lock is bit 1 of the native state on X11 and under xkb.
    const unsigned long caps = (e->nativeModifiers() & 0x2) != 0 ? kModCapsLock : 0;
    Guarded([&] {
      taken = doc->DoKeyActivity(10, PlatformKeyCode(*e), PlatformModifiers(e->modifiers()) | caps) != FALSE;
      if (taken) doc->CheckFocusSituation(FALSE);
    });
    if (taken) {
      e->accept();
      return;
    }
  }
  QsciScintillaBase::keyPressEvent(e);
}

namespace {

struct UntitledTexts {
  int next = 0;
};

}  // namespace

// Gives a reference, so DoNew can take the number and advance it in one expression; the count
// starts at 0.
int& ETextDocument::AnonymousNumber() { return SessionRecord<UntitledTexts>().next; }

// The editor is created for the SciTextDocument base and then parented to contentView, so Qt
// deletes it with that widget. CreateContent gives null, which is why the editor is put into the
// layout here and the build phase is set by hand.
ETextDocument::ETextDocument() : SciTextDocument(new SciTextEditor) {
  SciTextEditor* editor = Editor();
  editor->doc = this;
  editor->setParent(contentView);
  contentView->layout()->addWidget(editor);
  // Every key a menu owns is taken from the editor's own bindings.
  for (int combined : MenuKeys()) {
    // EditorKey gives 0 for a key it does not translate, and then there is nothing to clear.
    if (const long key = EditorKey(combined)) EditorWait(S::SCI_CLEARCMDKEY, key);
  }
  SetStandardColors();
  UseCommandLexer();
  Window()->resize(640, 480);
  buildPhase = kBuildRealized | kBuildFinished;
}

void ETextDocument::SetStandardColors() {
  const EColorManager& colours = Colours();
  // The 1 here switches the selection colour on, while in the style calls below the same argument
  // is a style number.
  EditorWait(S::SCI_SETSELBACK, 1, long(colours.HighlightBackgroundColor()));
  EditorWait(S::SCI_STYLESETBACK, 1, long(colours.StdBackgroundColor()));
  EditorWait(S::SCI_STYLESETFORE, 1, long(colours.StdTextColor()));
  EditorWait(S::SCI_STYLESETBACK, S::STYLE_LINENUMBER, long(colours.HeaderBackgroundColor()));
  EditorWait(S::SCI_STYLESETFORE, S::STYLE_LINENUMBER, long(colours.HeaderTextColor()));
  EditorWait(S::SCI_STYLESETFORE, 101, long(colours.StdTextColor()));
  EditorWait(S::SCI_STYLESETFORE, 102, long(colours.HotSpotColor()));
  EditorWait(S::SCI_STYLESETBACK, S::STYLE_BRACELIGHT, BraceHighlight());
  EditorWait(S::SCI_STYLESETBACK, S::STYLE_BRACEBAD, BraceBadlight());
  EditorWait(S::SCI_SETCARETFORE, long(colours.StdTextColor()));
}

ETextDocument::~ETextDocument() {
  // Cut the link back first: the editor is a widget with its own lifetime, and a later key press
  // must not reach a destroyed document.
  Editor()->doc = nullptr;
  // A text shared with another window leaves with its history and its modified mark: this
  // window lets go of it before emptying what is left.
  EditorWait(S::SCI_SETDOCPOINTER, 0UL, 0L);
  EditorWait(S::SCI_EMPTYUNDOBUFFER);
  EditorWait(S::SCI_SETSAVEPOINT);
}

// The result tells keyPressEvent whether the key is used up: TRUE keeps it from the editor, FALSE
// passes it on. SpecialKey comes first, so a derived window can claim even Ctrl+G for itself.
LOGICAL ETextDocument::DoKeyActivity(short, int key, unsigned long modifiers) {
  if (SpecialKey(key, modifiers)) return TRUE;
  // Ctrl+G (a control character on X11) goes to a line.
  if ((modifiers & kModCommand) != 0 && (modifiers & (kModOption | kModShift)) == 0 &&
      (key == 7 || key == 'g' || key == 'G')) {
    // The key counts as taken even if the box is cancelled, so the editor does not act on it as
    // well.
    DoGotoLine(0);
    return TRUE;
  }
  // A typed character opens the step, with Shift or Caps Lock too (text typed in capitals
  // outside a step would be undone under the name of the step before it); Ctrl and Alt
  // keys do not.
  if ((modifiers & (kModCommand | kModOption)) == 0 && !typingOpen) {
    // typingOpen keeps a run of characters in one step: with it set, the next character joins the
    // open step and does not start another.
    PrepareUndo("Typing");
    typingOpen = true;
  }
  return FALSE;
}

LOGICAL ETextDocument::SetStandardCursor() {
  EditorWait(S::SCI_SETCURSOR, static_cast<unsigned long>(S::SC_CURSORNORMAL));
  return TRUE;
}

LOGICAL ETextDocument::SetWaitCursor() {
  EditorWait(S::SCI_SETCURSOR, S::SC_CURSORWAIT);
  return TRUE;
}

void ETextDocument::OnActivation() {
  PrepareToolbar();
  toolbarDirty = 2;
  UpdateStatus();
  // SCI_SETFOCUS sets Scintilla's own focus state, which governs how the caret is shown; it does
  // not move Qt's keyboard focus.
  EditorWait(S::SCI_SETFOCUS, 1);
  ActivationNotice(TRUE);
}

void ETextDocument::OnDeactivation() {
  EditorWait(S::SCI_SETFOCUS, 0);
  ActivationNotice(FALSE);
}

LOGICAL ETextDocument::DoCut() {
  SciTextDocument::DoCut();
  menusDirty = TRUE;
  return TRUE;
}

LOGICAL ETextDocument::DoCopy() {
  TextCopy();
  menusDirty = TRUE;
  return TRUE;
}

LOGICAL ETextDocument::DoPaste() {
  SciTextDocument::DoPaste();
  menusDirty = TRUE;
  return TRUE;
}

LOGICAL ETextDocument::DoClear() {
  SciTextDocument::DoClear();
  menusDirty = TRUE;
  return TRUE;
}

LOGICAL ETextDocument::DoSelectAll() {
  SetSelection(0, SelectEOF());
  menusDirty = TRUE;
  return TRUE;
}

// Only the existence of a step matters here; its name is thrown away.
LOGICAL ETextDocument::CanUndo() {
  std::string name;
  return GetUndoOperation(name) ? TRUE : FALSE;
}

LOGICAL ETextDocument::CanRedo() {
  std::string name;
  return GetRedoOperation(name) ? TRUE : FALSE;
}

// Both bases define this method and keep a mark of their own. HasBeenModified reads the text half,
// so setting just the framework's mark would leave the two apart.
void ETextDocument::SetModifiedFlag(LOGICAL on) {
  SciTextDocument::SetModifiedFlag(on != FALSE);
  EDocument::SetModifiedFlag(on);
}

// FALSE means the box was cancelled, not that nothing matched; the outcome of the search goes into
// lastFindFound, which AdjustStandardMenus uses for Find Next.
LOGICAL ETextDocument::DoFind() {
  SearchDialogClass dialog(*this);
  if (!dialog.Process()) return FALSE;
  lastFindFound = FindText(*this, SharedSearch());
  menusDirty = TRUE;
  return TRUE;
}

LOGICAL ETextDocument::DoFindNext() {
  lastFindFound = FindNextText(*this, SharedSearch());
  menusDirty = TRUE;
  return TRUE;
}

LOGICAL ETextDocument::DoReplace() {
  ReplaceDialogClass dialog(*this);
  if (!dialog.Process()) return FALSE;
  // The question is passed in as a function, so the replacing code does not depend on the dialog.
  // It is called for a match only while the settings ask for verification.
  ReplaceText(*this, SharedSearch(), [] { return ReplaceBox("Replace?"); });
  menusDirty = TRUE;
  return TRUE;
}

LOGICAL ETextDocument::DoGotoLine(int mode) {
  GotoDialogClass dialog(*this, mode);
  return dialog.Process();
}

LOGICAL ETextDocument::DoNew() {
  char name[512];
  std::snprintf(name, sizeof name, AnonymousFormat(), AnonymousNumber()++);
  untitled = TRUE;
  Initialize(TRUE, name);
  TextClear();
  OnOpen();
  return TRUE;
}

void ETextDocument::Initialize(LOGICAL isPath, const char* name) {
  fileName = name != nullptr ? name : "";
  SetTitle(fileName.c_str(), isPath);
  if (theGui != nullptr) theGui->documents.docsChanged = TRUE;
}

// LastFileName must already hold the path of file, which this method uses up: the caller must not
// close it again.
void ETextDocument::InitializeFromFile(FILE* file) {
  Initialize(TRUE, LastFileName);
  untitled = FALSE;
  EditorWait(S::SCI_CLEARALL);
  SetSelection(0, 0);
  InsertFromFile(file);  // closes the file
  SetSelection(0, 0);
  // The insertion was recorded like any edit. Dropping the history keeps Undo from emptying a
  // freshly opened window, and the modified mark is cleared last, after the insertion and OnOpen.
  EditorWait(S::SCI_EMPTYUNDOBUFFER);
  OnOpen();
  SetModifiedFlag(FALSE);
}

// Attaching the other editor's buffer shares the text itself and its undo history, so an edit in
// either window shows in both. The name and untitled state are copied once and can differ later,
// and only if other is an ETextDocument.
void ETextDocument::DoReplicate(SciTextDocument* other) {
  EditorWait(S::SCI_SETDOCPOINTER, 0UL, other->EditorWait(S::SCI_GETDOCPOINTER));
  if (auto* window = dynamic_cast<ETextDocument*>(other)) {
    fileName = window->fileName.substr(0, 255);
    SetTitle(window->GetTitle().c_str(), FALSE);
    untitled = window->untitled;
  }
  if (theGui != nullptr) theGui->documents.docsChanged = TRUE;
  UpdateStatus();
}

void* ETextDocument::FileInfo() { return reinterpret_cast<void*>(EditorWait(S::SCI_GETDOCPOINTER)); }
// Own and Release act on the buffer attached at the time of the call. A pair must therefore
// enclose no change of buffer, or the reference would be taken on one and dropped on another.
void ETextDocument::FileInfoOwn() { EditorWait(S::SCI_ADDREFDOCUMENT, 0UL, FileInfo()); }
void ETextDocument::FileInfoRelease() { EditorWait(S::SCI_RELEASEDOCUMENT, 0UL, FileInfo()); }

LOGICAL ETextDocument::DoSpecialFunction(int code, void* argument) {
  if (code == kSpecialPreferences) {
    ApplyPreferences();
    return TRUE;
  }
  return EDocument::DoSpecialFunction(code, argument);
}

// A status below 1 gives no file to load; 1 means it could be opened for reading only, which
// becomes the window's read-only flag.
LOGICAL ETextDocument::DoOpen() {
  FILE* file = nullptr;
  const int status = FDialogFileName(&file, nullptr, "Open Text File", kTextTypes, 0xFFFF, kAccessWrite);
  if (status < 1 || file == nullptr) return FALSE;
  InitializeFromFile(file);
  if (theGui != nullptr) theGui->recent.MRURegister(LastFileName, kFileTypePlainText);
  // Opened for reading only: the file could not be written.
  SetReadOnlyFlag(status == 1 ? TRUE : FALSE);
  return TRUE;
}

LOGICAL ETextDocument::DoDirectOpen(const char* path) {
  // Checked before opening, since fopen on a FIFO without a writer would block.
  if (RefuseIrregularFile(path)) return FALSE;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return FALSE;
  // InitializeFromFile names the window from LastFileName, so the path goes there before the call.
  std::snprintf(LastFileName, sizeof LastFileName, "%s", path);
  InitializeFromFile(file);
  if (theGui != nullptr) theGui->recent.MRURegister(LastFileName, kFileTypePlainText);
  // The file was opened for reading, which says nothing about writing, so the permission is asked
  // for separately.
  SetReadOnlyFlag(QFileInfo(QString::fromUtf8(path)).isWritable() ? FALSE : TRUE);
  return TRUE;
}

LOGICAL ETextDocument::DoSave() {
  // An untitled window has no file behind its name, so this comes before the read-only test and
  // before any write to fileName.
  if (untitled) return DoSaveAs();
  if (IsReadOnly()) {
    RunMessageBox(MessageKind::kAlert, "File is Read Only", 1);
    return FALSE;
  }
  if (!SaveAll(fileName.c_str())) return FALSE;
  EDocument::SetModifiedFlag(FALSE);
  return TRUE;
}

LOGICAL ETextDocument::DoSaveAs() {
  char path[kPathMax];
  if (!FDialogSavePath(path, "", "Save As", kTextTypes, 0xFFFF)) return FALSE;
  // The question is put only when there is a selection. Saving just the selection is an export:
  // the window keeps its name, its untitled state and its modified mark.
  if (HaveSelection() && RunMessageBox(MessageKind::kYesNo, "Selected Text Only?", 1) == 1) {
    if (!SaveToFile(path, SelectStart(), SelectEnd())) {
      AlertMessage(msg::kFileNotWritten, path, FileErrorMsg);
      return FALSE;
    }
  } else {
    if (!SaveToFile(path, SelectBOF(), SelectEOF())) {
      AlertMessage(msg::kFileNotWritten, path, FileErrorMsg);
      return FALSE;
    }
    // Without RenameOnSaveAs the whole text is written as a copy, and the window stays with its
    // old file.
    if (RenameOnSaveAs()) {
      fileName = path;
      SetTitle(path, TRUE);
      if (theGui != nullptr) {
        theGui->documents.docsChanged = TRUE;
        theGui->recent.MRURegister(path, kFileTypePlainText);
      }
      SetModifiedFlag(FALSE);
      untitled = FALSE;
    }
  }
  SetReadOnlyFlag(FALSE);
  return TRUE;
}

LOGICAL ETextDocument::DoImport() {
  FILE* file = nullptr;
  if (FDialogFileName(&file, nullptr, "File to Merge", kTextTypes, 0xFFFF, 0) < 1 || file == nullptr) {
    return FALSE;
  }
  // The step encloses the insertion, so one Undo removes the whole merged file. Unlike opening,
  // merging keeps the earlier history and marks the text modified.
  PrepareUndo("File Merge");
  InsertFromFile(file);  // closes the file
  FinishUndo();
  SetModifiedFlag(TRUE);
  menusDirty = TRUE;
  return TRUE;
}

LOGICAL ETextDocument::DoProperties() {
  const QFileInfo info(QString::fromStdString(fileName));
  const std::string name = info.fileName().toStdString();
  ShowProperties(name.c_str(), "Edit File", fileName.c_str());
  return TRUE;
}

PrinterText::PrinterText(const std::string& text) {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPointSizeF(9);
  document_.setDefaultFont(font);
  // Without a margin the page size handed to the layout is entirely available to text.
  document_.setDocumentMargin(0);
  document_.setPlainText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

int PrinterText::PageCount(double width, double height) {
  document_.setPageSize(QSizeF(width, height));
  return document_.pageCount();
}

// Pages count from 0 and lie below one another in a single layout. For page 2 at height 700, the
// painter moves up by 1400 and the band from 1400 to 2100 is drawn at 0 to 700. Width and height
// must be those given to PageCount, or the page breaks differ from the count.
void PrinterText::PaintPage(QPainter& painter, int page, double width, double height) {
  document_.setPageSize(QSizeF(width, height));
  painter.save();
  painter.translate(0, -page * height);
  document_.drawContents(&painter, QRectF(0, page * height, width, height));
  painter.restore();
}

LOGICAL ETextDocument::PrintOn(ApplPrinter& printer) {
  // The view holds a copy of the text and lives on the stack, so the batch has to be finished with
  // it before this method returns.
  PrinterText view(CopyRange(0, SelectEOF()));
  if (!printer.PrinterOpenBatchForView(&view)) return FALSE;
  printer.PrinterCloseBatch();
  return TRUE;
}

LOGICAL ETextDocument::DoPrint() {
  // The cast also gives null when there is no printer or it is of another kind, and the command
  // then reports FALSE.
  auto* printer = dynamic_cast<ApplPrinter*>(ThePrinter());
  return printer != nullptr ? PrintOn(*printer) : FALSE;
}

LOGICAL ETextDocument::IsCloseOK() { return IsCloseOKTest(HasBeenModified() ? TRUE : FALSE); }

LOGICAL ETextDocument::DoToolBar(int tool) {
  switch (tool) {
    case 1: {
      // Open loads into a new window and leaves this one untouched; if the user cancels or the
      // file fails to open, the new window is dismissed again.
      auto* opened = new ETextDocument;
      if (opened->DoOpen()) {
        opened->Select();
      } else {
        opened->DoGoAway();
      }
      break;
    }
    case 2: DoSave(); break;
    case 3: DoPrint(); break;
    case 4: DoCut(); break;
    case 5: DoCopy(); break;
    case 6: DoPaste(); break;
    case 7: DoFind(); break;
    case 8: DoSelectAll(); break;
    // The result says whether the tool number is known, not whether its command succeeded.
    default: return FALSE;
  }
  return TRUE;
}

LOGICAL ETextDocument::ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) {
  items = kTextTools;
  name = "SimpleText";
  return TRUE;
}

void ETextDocument::AdjustStandardMenus() {
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  const LOGICAL have = HaveSelection() ? TRUE : FALSE;
  for (int command : {cmd::kProperties, cmd::kFind, cmd::kReplace, cmd::kOpen, cmd::kNew, cmd::kClose,
                      cmd::kSave, cmd::kSaveAs, cmd::kPrint, cmd::kSelectAll}) {
    menus.MenuItemActivate(command, TRUE);
  }
  for (int command : {cmd::kCut, cmd::kCopy, cmd::kClear}) menus.MenuItemActivate(command, have);
  menus.MenuItemActivate(cmd::kPaste, EditorWait(S::SCI_CANPASTE) != 0 ? TRUE : FALSE);
  // Follows the last search, so a Find Next that runs out of matches turns the command off until
  // another find succeeds.
  menus.MenuItemActivate(cmd::kFindNext, lastFindFound ? TRUE : FALSE);
  menus.MenuItemActivate(cmd::kCopySpecial, FALSE);
  menus.MenuItemActivate(cmd::kExport, FALSE);
  menus.MenuItemChange(cmd::kChangeLayout, "Change Layout");
  menus.MenuItemActivate(cmd::kChangeLayout, FALSE);
  for (int command = 10062; command <= 10068; ++command) {
    // Not each of these commands need be in the menus, so each is looked up before it is disabled.
    if (menus.MenuItemExists(command)) menus.MenuItemActivate(command, FALSE);
  }
}

}  // namespace zota
