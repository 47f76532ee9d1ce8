// A document: one window of the program as the framework's commands see it. Each operation
// answers TRUE when done and FALSE when refused or not supported; a document overrides only
// what it supports. Documents are made by their owners and delete themselves when they close
// (IsCloseOK with TRUE answered); the document manager only links them.
#pragma once

#include "base/types.h"

class QMainWindow;

namespace zota {

class EToolBarStrip;  // gui/framework/toolbar.h

// A point in a view, in points, y growing downwards.
struct EPOINT {
  double x = 0;
  double y = 0;
};

class EDocument {
 public:
  // Links the document at the end of the creation order; the newest document is in front.
  explicit EDocument(EDocument* parent = nullptr);
  // Unlinks it; the next document in window order comes to the front.
  virtual ~EDocument();
  EDocument(const EDocument&) = delete;
  EDocument& operator=(const EDocument&) = delete;

  EDocument* parent;            // closed after its children
  EDocument* nextDoc = nullptr;  // creation order
  LOGICAL keepOpen = FALSE;     // spared by Close All
  LOGICAL menusChanged = FALSE;  // its menus are adjusted at the next AdjustMenus
  LOGICAL toolbarChanged = FALSE;  // its toolbar is drawn again after the next command
  EToolBarStrip* toolbar = nullptr;  // owned by the document

  // Asks, when ask is TRUE and the document has unsaved work, and closes (deleting the
  // document) unless refused. FALSE when it stays open.
  virtual LOGICAL IsCloseOK(LOGICAL ask);
  virtual LOGICAL DoClose() { return IsCloseOK(TRUE); }
  virtual LOGICAL DoSave() { return FALSE; }
  virtual LOGICAL DoSaveAs() { return FALSE; }
  virtual LOGICAL DoExport() { return FALSE; }
  virtual LOGICAL DoImport() { return FALSE; }
  virtual LOGICAL DoPrint() { return FALSE; }
  virtual LOGICAL DoProperties() { return FALSE; }
  virtual LOGICAL DoUndo() { return FALSE; }
  virtual LOGICAL DoRedo() { return FALSE; }
  virtual LOGICAL DoCut() { return FALSE; }
  virtual LOGICAL DoCopy() { return FALSE; }
  virtual LOGICAL DoCopySpecial() { return FALSE; }
  virtual LOGICAL DoPaste() { return FALSE; }
  virtual LOGICAL DoClear() { return FALSE; }
  virtual LOGICAL DoSelectAll() { return FALSE; }
  virtual LOGICAL DoFind() { return FALSE; }
  virtual LOGICAL DoFindNext() { return FALSE; }
  virtual LOGICAL DoReplace() { return FALSE; }
  virtual LOGICAL DoEdit() { return FALSE; }
  virtual LOGICAL DoCommonEdit() { return FALSE; }
  virtual LOGICAL DoChangeCase() { return FALSE; }
  virtual LOGICAL DoChangeLayout() { return FALSE; }
  virtual LOGICAL DoMiscellaneous(int command) { return FALSE; }
  virtual LOGICAL GetHelp() { return FALSE; }
  // A tool of the document's toolbar was clicked.
  virtual LOGICAL DoToolBar(int tool) { return FALSE; }
  // A broadcast; the framework's documents answer 1027 by drawing a changed toolbar.
  virtual LOGICAL DoSpecialFunction(int code, void* argument);
  // Sets the enabled state, titles and marks of the menu items the document serves; TRUE
  // when the menu bar needs updating.
  virtual LOGICAL AdjustMenus() { return FALSE; }

  // The document's window, when it has one.
  virtual QMainWindow* Window() { return nullptr; }
  virtual void Zoom(LOGICAL toggle) {}
  virtual void Minimize() {}
  virtual void Activate() {}

  // Internal drag and drop: whether drops from the source are taken at all and at the point,
  // the drop target shown at a point (null: erased), scrolling toward the pointer.
  virtual LOGICAL CanAcceptDropFrom(short flags, const void* source) { return FALSE; }
  virtual LOGICAL IsValidDrop(short flags, const void* source, EPOINT point) { return FALSE; }
  virtual void ShowDragTarget(const EPOINT* point, const EPOINT* previous) {}
  virtual void CheckMouseScroll(EPOINT point) {}
};

}  // namespace zota
