// A document: one window of the program as the framework's commands see it, at once a window,
// an event zone, a drawing surface and two scroll axes. The application routes menu commands,
// edit actions and broadcasts to documents through the operations below; a document
// overrides only what it supports (the rest answer FALSE or do nothing). Documents are made
// by their owners and delete themselves when they close (DoGoAway always, IsCloseOK and
// IsCloseOKTest when they answer TRUE); the document manager only links them.
//
// Subclasses supply the drawing (OnUpdate), mouse and keys (DoMouseActivity, DoKeyActivity),
// layout (OnLayoutChange, ReadScrollers, the axes' ranges), the menu operations with their Can
// and Do pairs, GetUndoCode/GetRedoCode, HelpIDs, ToolbarSpecs with SetToolbarSwitches and
// DoToolBar, the file operations, IsCloseOK (as a rule IsCloseOKTest with the modified flag),
// OnActivation/OnDeactivation, OnClose/CleanUpBeforeClose, and DoSpecialFunction.
#pragma once

#include <string>

#include "base/rect.h"
#include "base/types.h"
#include "gui/framework/window.h"

class QMouseEvent;

namespace zota {

class EPopupMenu;     // gui/framework/menus.h
class EToolBarStrip;  // gui/framework/toolbar.h
struct TOOLBARITEM;

// What a file-based document keeps of its file; the framework itself does not use it.
class FileHandler {
 public:
  void* entryPoints[2] = {nullptr, nullptr};
  char code[17] = {};
  std::string fileName;
};

class EDocument : public virtual EWindow, public virtual FileHandler {
 public:
  // Registers the document: last in creation order, and last in window order when a document
  // is in front. The first document calls AdjustDocMenus(TRUE) unless noMenuUpdate.
  explicit EDocument(LOGICAL noMenuUpdate = FALSE);
  // Unregisters it (the next in window order comes to the front), then frees its toolbar.
  ~EDocument() override;

  EDocument* parent = nullptr;       // closed after its children
  EDocument* nextDoc = nullptr;      // creation order
  EDocument* nextInOrder = nullptr;  // window order; its head is the front document
  LOGICAL readOnly = FALSE;
  char* text = nullptr;              // not used by the framework
  EToolBarStrip* toolbar = nullptr;  // built on first activation; owned
  LOGICAL viewChanged = FALSE;
  LOGICAL menusDirty = TRUE;   // the next AdjustMenus rebuilds the menus
  int32_t toolbarDirty = 1;    // the next per-command pass redraws the toolbar
  LOGICAL modified = FALSE;
  LOGICAL untitled = FALSE;
  LOGICAL keepOpen = FALSE;    // spared by Close All; command 10078
  LOGICAL noMenuUpdate;
  bool inWindowOrder = false;  // linked in the window-order list

  // The file type code of what the document shows (2: none in particular).
  virtual int16_t FileType() { return 2; }
  virtual void* FileInfo() { return nullptr; }
  virtual void FileInfoDelete(void*) {}
  virtual void FileInfoOwn() {}
  virtual void FileInfoRelease() {}
  // The layout loop: WhenSized and OnLayoutChange again until the extent stays the same.
  void DoResize() override;
  virtual LOGICAL DoToolBar(int tool) { return FALSE; }
  // Deletes the document.
  virtual void DoGoAway();
  virtual void DoFocus(LOGICAL) {}
  // A broadcast; 1027 (after every command) redraws a changed toolbar of the front document.
  virtual LOGICAL DoSpecialFunction(int code, void* argument);
  // The pointer's context menu (the caller shows and deletes it); null: none.
  virtual EPopupMenu* DoContextualMenu(EPOINT where) { return nullptr; }
  virtual LOGICAL DoMenuCommand(int command) { return FALSE; }
  virtual LOGICAL DoThreadedMenuCommand(int command) { return FALSE; }
  virtual LOGICAL DoNew() { return FALSE; }
  virtual LOGICAL DoOpen() { return FALSE; }
  virtual LOGICAL DoDirectOpen(const char* path) { return FALSE; }
  // Closes the document's children, then the document (CloseDescendants(this, FALSE)).
  virtual LOGICAL DoClose();
  virtual LOGICAL DoSave() { return TRUE; }
  virtual LOGICAL DoSaveAs() { return TRUE; }
  virtual LOGICAL DoPrint() { return FALSE; }
  virtual LOGICAL DoImport() { return FALSE; }
  virtual LOGICAL DoExport() { return FALSE; }
  virtual LOGICAL DoProperties() { return FALSE; }
  virtual LOGICAL DoUndo() { return FALSE; }
  virtual LOGICAL DoRedo() { return FALSE; }
  virtual LOGICAL DoCut() { return FALSE; }
  virtual LOGICAL DoCopy() { return FALSE; }
  virtual LOGICAL DoCopySpecial() { return FALSE; }
  virtual LOGICAL DoClear() { return FALSE; }
  virtual LOGICAL DoPaste() { return FALSE; }
  virtual LOGICAL DoSelectAll() { return FALSE; }
  virtual LOGICAL DoFind() { return FALSE; }
  virtual LOGICAL DoFindNext() { return FALSE; }
  virtual LOGICAL DoReplace() { return FALSE; }
  virtual LOGICAL DoEdit() { return FALSE; }
  virtual LOGICAL DoCommonEdit() { return FALSE; }
  virtual LOGICAL DoChangeCase() { return FALSE; }
  virtual LOGICAL CanPaste() { return FALSE; }
  virtual LOGICAL CanCut() { return FALSE; }
  virtual LOGICAL CanCopy() { return FALSE; }
  virtual LOGICAL CanSelectAll() { return FALSE; }
  virtual LOGICAL CanClear() { return FALSE; }
  virtual LOGICAL CanUndo() { return FALSE; }
  virtual LOGICAL CanRedo() { return FALSE; }
  // The name of the step Undo (Redo) would take, shown after "Undo " ("Redo "); FALSE: none.
  virtual LOGICAL GetUndoCode(std::string& code) { return FALSE; }
  virtual LOGICAL GetRedoCode(std::string& code) { return FALSE; }
  virtual LOGICAL DoChangeLayout() { return FALSE; }
  // The document's help id and topic; FALSE: none.
  virtual LOGICAL HelpIDs(long& id, const char*& topic) { return FALSE; }
  virtual LOGICAL DoMiscellaneous(int command) { return FALSE; }
  virtual void OnNotify(long code, void* data) {}
  virtual void DoCloseWOSave() {}
  virtual void OnActivation() {}
  virtual void OnDeactivation() {}
  virtual void OnOpen() {}
  virtual void OnClose() {}
  virtual void OnViewChange() { viewChanged = TRUE; }
  virtual void CleanUpBeforeClose() {}
  // Internal drag and drop: whether drops from the source are taken at all and at the point,
  // the drop's steps, the target shown at a point (null: erased), scrolling toward the pointer.
  virtual LOGICAL CanAcceptDropFrom(short flags, const void* source) { return FALSE; }
  virtual LOGICAL IsValidDrop(short flags, const void* source, EPOINT point) { return TRUE; }
  virtual LOGICAL TakeDropMessageInit(short flags) { return TRUE; }
  virtual LOGICAL TakeDropMessage(short flags, EPOINT point, void* data) { return TRUE; }
  virtual LOGICAL TakeDropMessageDone(short flags, void* data) { return TRUE; }
  virtual void ShowDragTarget(const EPOINT* point, const EPOINT* previous) {}
  virtual LOGICAL DragDropHandshake(short flags, void* data) { return TRUE; }
  virtual void CheckMouseScroll(EPOINT point) {}
  virtual void AdjustStandardMenus() {}
  // The application's document-independent adjustments.
  virtual void AdjustSpecialMenus();
  virtual void DoSpecialMenus(int) {}
  virtual LOGICAL HaveScrap() { return FALSE; }
  virtual LOGICAL HasBeenModified() { return modified; }
  // Stores the flag and shows it as the window's modified mark.
  virtual void SetModifiedFlag(LOGICAL on);
  virtual LOGICAL IsReadOnly() { return readOnly; }
  virtual void SetReadOnlyFlag(LOGICAL on) { readOnly = on; }
  virtual LOGICAL AnonymousForm() { return FALSE; }
  virtual LOGICAL RenameOnSaveAs() { return TRUE; }
  // Closes (deletes) the document without asking; TRUE.
  virtual LOGICAL IsCloseOK();
  // Closes the document; with ask 1 first "<title>\nSave Changes Before Close?": Cancel keeps
  // it (FALSE), No closes without saving, Yes saves first and keeps it when saving fails.
  virtual LOGICAL IsCloseOKTest(LOGICAL ask);
  // The document's tools and its toolbar's name; FALSE: no toolbar (asked once).
  virtual LOGICAL ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) { return FALSE; }
  virtual void SetToolbarSwitches() {}
  virtual LOGICAL ShowWaiting();
  virtual LOGICAL SetCursor();
  virtual LOGICAL SetStandardCursor();
  virtual LOGICAL SetWaitCursor();
  virtual void DoClickEvent(QMouseEvent* event) {}
  virtual void CustomMessage(int, long, long) {}

  // Makes this the front document and brings its window forward with the keyboard: toolbar,
  // realization, activation, resize, show, menus. GUI thread.
  void DoActivate();
  // Makes this the front document and gives its window the focus.
  void Select();
  // Rebuilds the document's menu items ("Undo "/"Redo " and their codes, Keep Open); FALSE
  // when nothing had to be done.
  LOGICAL AdjustMenus();
  void ToolbarSetup();
  // Opens the help for the document's topic (general help without one).
  void GetHelp();
};

}  // namespace zota
