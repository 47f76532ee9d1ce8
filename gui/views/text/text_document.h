// The text window: a document of the framework whose whole content is the editor. Keys go to
// the document first (the "Typing" step), every key the menus own reaches its menu command
// with the editor focused, and the file commands (New, Open, Save, Save As, Merge, Properties)
// work on UTF-8 files.
//
// The named steps stay on the editor's own undo history (SciTextDocument groups its actions
// and keeps their names): the editor records every change it makes, typing and drags
// included, and replaying those through records of the framework's stack would keep each
// change twice.
#pragma once

#include <Qsci/qsciscintillabase.h>

#include <QTextDocument>
#include <string>

#include "gui/framework/document.h"
#include "gui/framework/printing/appl_printer.h"
#include "gui/views/text/sci_text_document.h"

namespace zota {

class ETextDocument;
class ApplPrinter;

// The printed copy of a text: the editor's family at 9 points whatever the editor's size,
// laid out in pages of the printable area.
class PrinterText : public EPrintableView {
 public:
  explicit PrinterText(const std::string& text);
  int PageCount(double width, double height) override;
  void PaintPage(QPainter& painter, int page, double width, double height) override;
  const QTextDocument& Document() const { return document_; }

 private:
  QTextDocument document_;
};

class SciTextEditor : public QsciScintillaBase {
 public:
  explicit SciTextEditor(QWidget* parent = nullptr) : QsciScintillaBase(parent) {}
  ETextDocument* doc = nullptr;  // null once the document is gone

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Caps Lock among the modifiers a key reaches DoKeyActivity with.
inline constexpr unsigned long kModCapsLock = 0x10000;

class ETextDocument : public EDocument, public SciTextDocument {
 public:
  ETextDocument();
  ~ETextDocument() override;

  // Selection, text, margin, hot-spot and caret colours from the colour manager.
  void SetStandardColors();

  SciTextEditor* Editor() const { return static_cast<SciTextEditor*>(editor_); }

  ENSScrollView* CreateContent() override { return nullptr; }
  LOGICAL DoKeyActivity(short kind, int key, unsigned long modifiers) override;
  LOGICAL DoMouseActivity(short, unsigned long, EPOINT) override { return TRUE; }
  // The editor shows its own cursor: normal, or waiting while the program works.
  LOGICAL SetStandardCursor() override;
  LOGICAL SetWaitCursor() override;
  void OnActivation() override;
  void OnDeactivation() override;

  // Edit commands: the same groups from the menus, the keys and the toolbar.
  LOGICAL DoUndo() override { return SciTextDocument::DoUndo() ? TRUE : FALSE; }
  LOGICAL DoRedo() override { return SciTextDocument::DoRedo() ? TRUE : FALSE; }
  LOGICAL DoCut() override;
  LOGICAL DoCopy() override;
  LOGICAL DoPaste() override;
  LOGICAL DoClear() override;
  LOGICAL DoSelectAll() override;
  LOGICAL CanUndo() override;
  LOGICAL CanRedo() override;
  // What the Edit menu enables, as the keys would act.
  LOGICAL CanCopy() override { return HaveSelection() ? TRUE : FALSE; }
  LOGICAL CanCut() override { return CanCopy() && !IsReadOnly(); }
  LOGICAL CanClear() override { return CanCut(); }
  LOGICAL CanPaste() override { return !IsReadOnly() && EditorWait(QsciScintillaBase::SCI_CANPASTE) != 0; }
  LOGICAL CanSelectAll() override { return SelectEOF() > 0 ? TRUE : FALSE; }
  LOGICAL GetUndoCode(std::string& code) override { return GetUndoOperation(code) ? TRUE : FALSE; }
  LOGICAL GetRedoCode(std::string& code) override { return GetRedoOperation(code) ? TRUE : FALSE; }

  // Find, find next, replace and go to line through their boxes.
  LOGICAL DoFind() override;
  LOGICAL DoFindNext() override;
  LOGICAL DoReplace() override;
  // Mode 1: a line relative to the current one; otherwise a line number.
  LOGICAL DoGotoLine(int mode);
  bool lastFindFound = false;  // the last find found a match

  // Fills the window: an empty one named name (null: no name), or one with the whole file
  // just chosen in the file panel (LastFileName), unmodified.
  void Initialize(LOGICAL isPath, const char* name);
  void InitializeFromFile(FILE* file);
  // Shows and edits other's text in this window too: one text, its name and title.
  void DoReplicate(SciTextDocument* other);
  // The editor's text buffer stands for the file information; a reference on it keeps a
  // shared text alive.
  void* FileInfo() override;
  void FileInfoOwn() override;
  void FileInfoRelease() override;
  // 1001 (preferences): font, size and tab width again; the rest as every document.
  LOGICAL DoSpecialFunction(int code, void* argument) override;
  // What a window does on its activation and deactivation beyond the editor's focus: its
  // toolbar made ready, and a notice to the window itself.
  virtual void PrepareToolbar() {}
  virtual void ActivationNotice(LOGICAL active) {}
  // A key the window takes before typing; none by default.
  virtual LOGICAL SpecialKey(int key, unsigned long modifiers) { return FALSE; }

  // File commands.
  virtual const char* AnonymousFormat() const { return "NONAME%02d.TXT"; }
  LOGICAL DoNew() override;
  LOGICAL DoOpen() override;
  LOGICAL DoDirectOpen(const char* path) override;
  LOGICAL DoSave() override;
  LOGICAL DoSaveAs() override;
  LOGICAL DoImport() override;
  LOGICAL DoProperties() override;
  LOGICAL DoPrint() override;
  // Prints the whole text on the printer (DoPrint: the application's text printer).
  LOGICAL PrintOn(ApplPrinter& printer);
  LOGICAL IsCloseOK() override;
  LOGICAL DoToolBar(int tool) override;
  LOGICAL ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) override;
  void AdjustStandardMenus() override;

  LOGICAL HasBeenModified() override { return SciTextDocument::HasBeenModified() ? TRUE : FALSE; }
  void SetModifiedFlag(LOGICAL on) override;
  LOGICAL IsReadOnly() override { return readOnly; }
  void SetReadOnlyFlag(LOGICAL on) override { readOnly = on; }

  // The number the next untitled window takes; shared by every text window.
  static int& AnonymousNumber();
};

}  // namespace zota
