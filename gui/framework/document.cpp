// Documents: registration, activation, the layout loop, menu adjustment and the close
// protocol.
#include "gui/framework/document.h"

#include <cmath>
#include <string>

#include "gui/dialogs/alerts.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/toolbar.h"

namespace zota {

// A document enters the application's list when built and leaves it when destroyed, and between
// the two it keeps its toolbar, layout and menus current through dirty flags that later calls test
// and clear. Activation sets those flags, and the after-command notice and AdjustMenus do the
// deferred work. Closing ends in the object deleting itself, so a caller must not touch a document
// once a close has succeeded. Most steps that need the application are skipped when theGui is
// null.
EDocument::EDocument(LOGICAL noMenuUpdateFlag) : noMenuUpdate(noMenuUpdateFlag) {
  if (theGui != nullptr) theGui->documents.AddDoc(this);
}

EDocument::~EDocument() {
  if (theGui != nullptr) theGui->documents.RemoveDoc(this);
  if (toolbar != nullptr) {
    EToolBarStrip* strip = toolbar;
    // The member is cleared before the strip goes, so nothing reached during the deletion finds a
    // dangling pointer. Widgets must be destroyed on the GUI thread, and the lambda holds its own
    // copy of the pointer.
    toolbar = nullptr;
    OnMainThread([strip] { delete strip; });
  }
}

void EDocument::DoGoAway() { delete this; }

LOGICAL EDocument::DoClose() {
  // With an application the manager closes this document together with its descendants; without
  // one the document closes itself at once and is deleted.
  return theGui != nullptr ? theGui->documents.CloseDescendants(this, FALSE) : IsCloseOK();
}

void EDocument::ToolbarSetup() {
  if (toolbar != nullptr) return;
  // The strip stays even without tools, so the question is asked once per document.
  toolbar = OnMainThread([] { return new EToolBarStrip; });
  const TOOLBARITEM* items = nullptr;
  const char* name = nullptr;
  if (ToolbarSpecs(items, name)) {
    EToolBarStrip* strip = toolbar;
    QMainWindow* frame = Window();
    OnMainThread([strip, items, name, frame] { strip->TBSetup(items, name, frame); });
    SetToolbarSwitches();
    // Set only when there are tools, so DoActivate does not draw an empty strip.
    hasToolbar = TRUE;
  }
}

void EDocument::DoActivate() {
  ToolbarSetup();
  if (theGui != nullptr) theGui->documents.SetActiveDoc(this, FALSE);
  Activate();
  if (hasToolbar && theGui != nullptr) theGui->DrawToolbar(this);
  OnActivation();
  // Set after the drawing above, so the toolbar is drawn once more after the next command, when
  // its states may have changed.
  toolbarDirty = 1;
  if (NeedsResize()) DoResize();
  Show();
  menusDirty = TRUE;
  if (theGui != nullptr) {
    theGui->ApplLoopTask();
    // Keys reach the menu items without a menu shown: they must take this window's states.
    theGui->QueueMenuRefresh();
  }
  // A bare X server leaves the keyboard with the root window: the window takes it.
  GiveFocus();
}

void EDocument::Select() {
  if (theGui != nullptr) theGui->documents.SetActiveDoc(this, TRUE);
  GiveFocus();
}

LOGICAL EDocument::DoSpecialFunction(int code, void*) {
  if (code != kSpecialAfterCommand || toolbarDirty == 0 || theGui == nullptr) return TRUE;
  // The flag stays set for a document that is not in front, so its toolbar is still redrawn after
  // a later command once it is.
  if (theGui->documents.FrontDocument() != this) return TRUE;
  theGui->DrawToolbar(this);
  toolbarDirty = 0;
  return TRUE;
}

void EDocument::DoResize() {
  // The depth counts nested passes, so that only the outermost one does the closing work.
  ++resizeDepth;
  const QSizeF before = Extent();
  WhenSized();
  OnLayoutChange();
  const QSizeF after = Extent();
  const bool changed = after.width() != before.width() || after.height() != before.height() ||
                       std::isnan(after.width()) || std::isnan(after.height());
  // Layout repeats until a pass leaves the extent alone. If the first pass turns 400 x 300 into
  // 420 x 300, a second runs at depth 2; finding 420 x 300 before and after, it stops, and the
  // count falls to 1 and then 0. A NaN extent counts as changed, so WhenSized and OnLayoutChange
  // must settle on real numbers for the recursion to end.
  if (changed) DoResize();
  if (--resizeDepth == 0) {
    // Cleared before the redraw below, when the layout is final.
    needsResize = FALSE;
    SetBuildPhase(kBuildSized);
    // What the loop asked to redraw while it ran was dropped: the layout is drawn once now.
    ForceUpdate();
  }
}

void EDocument::AdjustSpecialMenus() {
  if (theGui != nullptr) theGui->AdjustSpecialMenus();
}

LOGICAL EDocument::AdjustMenus() {
  if (theGui == nullptr) return FALSE;
  // Either flag is enough: this document's own state or the application's request. FALSE means the
  // menus were left as they were.
  if (!menusDirty && !theGui->NeedsMenuUpdate()) return FALSE;
  AdjustSpecialMenus();
  AdjustStandardMenus();
  EMenu& menus = theGui->menus;
  std::string code;
  LOGICAL have = GetUndoCode(code);
  menus.MenuItemChange(cmd::kUndo, ("Undo " + (have ? code : std::string())).c_str());
  menus.MenuItemActivate(cmd::kUndo, have);
  // The string is shared with the undo query, so it is emptied to keep the undo text out of the
  // redo item.
  code.clear();
  have = GetRedoCode(code);
  menus.MenuItemChange(cmd::kRedo, ("Redo " + (have ? code : std::string())).c_str());
  menus.MenuItemActivate(cmd::kRedo, have);
  menus.MenuItemActivate(cmd::kKeepOpen, TRUE);
  menus.MenuItemTag(cmd::kKeepOpen, keepOpen);
  menusDirty = FALSE;
  return TRUE;
}

void EDocument::GetHelp() {
  long id = 0;
  const char* topic = nullptr;
  const LOGICAL own = HelpIDs(id, topic);
  if (theGui != nullptr) theGui->GetHelpOrIndex(own, id, topic);
}

void EDocument::SetModifiedFlag(LOGICAL on) {
  modified = on;
  ShowModifiedState(on);
}

// Closes without a question or a save, and the answer is always TRUE; IsCloseOKTest is the variant
// that may ask.
LOGICAL EDocument::IsCloseOK() {
  OnClose();
  CleanUpBeforeClose();
  delete this;
  return TRUE;
}

LOGICAL EDocument::IsCloseOKTest(LOGICAL ask) {
  // A termination has nobody to answer the question: the window closes unsaved.
  if (ask == 1 && theGui != nullptr && theGui->Terminating()) ask = FALSE;
  if (ask == 1) {
    const std::string question = GetTitle() + "\nSave Changes Before Close?";
    switch (YesNoCancelBox(question.c_str())) {
      // Cancel returns before any clean-up, so the document stays open and usable; a failed save
      // below does the same. Answer 0 closes without saving.
      case -1: return FALSE;
      case 0: DoCloseWOSave(); break;
      default:
        if (!DoSave()) return FALSE;
        break;
    }
  } else {
    DoCloseWOSave();
  }
  OnClose();
  CleanUpBeforeClose();
  // The hooks above run while the object is still whole, because virtual calls made from the base
  // destructor would no longer reach the derived class.
  delete this;
  return TRUE;
}

LOGICAL EDocument::ShowWaiting() { return theGui != nullptr && theGui->ShowWaiting() ? TRUE : FALSE; }

LOGICAL EDocument::SetCursor() { return ShowWaiting() ? SetWaitCursor() : SetStandardCursor(); }

LOGICAL EDocument::SetStandardCursor() {
  if (theGui != nullptr) theGui->SetCursorType(kCursorStandard);
  return TRUE;
}

LOGICAL EDocument::SetWaitCursor() {
  if (theGui != nullptr) theGui->SetCursorType(kCursorWaiting);
  return TRUE;
}

}  // namespace zota
