// A document window that is an editable grid: the scroll bars drive the grid's axes, the Done
// tool and button save and close the window, the context menu copies, copies as TeX, selects
// all and exports, and the keyboard goes to the grid's edit box while the window is active.
#pragma once

#include "gui/framework/document.h"
#include "gui/views/grids/table_edit.h"

namespace zota {

class ETableEditDocument : public virtual EDocument, public ETableEdit {
 public:
  static constexpr int kDoneTool = 99;

  explicit ETableEditDocument(LOGICAL withDone);

  // Scroller parts move the grid's axes (the grid's own DoVScroll, DoHScroll).
  LOGICAL DoToolBar(int tool) override;
  void DoDoneButton() override;
  EPopupMenu* DoContextualMenu(EPOINT where) override;
  void OnActivation() override;
  void OnDeactivation() override;
};

}  // namespace zota
