// Document windows that are wholly a scrolling list: a line document (one text line per row,
// columns on tab stops that may be wider than the window, so it scrolls both ways) and a list
// document, whose rows are the items of its own item list, selected in their marks.
#pragma once

#include "gui/framework/document.h"
#include "gui/views/lists/scroll_list.h"
#include "gui/views/lists/select_document.h"

namespace zota {

class ELineDocument : public virtual EDocument, public EScrollList {
 public:
  explicit ELineDocument(SELECTSTYLE style) : EScrollList(style) {}

  void FinalPrep() override;
  void OnLayoutChange() override;
  // After rows were added, removed or reordered.
  virtual void ResetAfterListChange();
  void OnActivation() override;
  void OnDeactivation() override;
  void DoVScroll(short part, long value) override;
  void DoHScroll(short part, long value) override;
  // The activated row (double click or Return); nothing by default.
  virtual void DoDoubleClick(SCROLLCOORD row) {}
  LOGICAL DoMouseActivity(short kind, unsigned long modifiers, EPOINT where) override;
  // A line window takes every key.
  LOGICAL DoKeyActivity(short kind, int key, unsigned long modifiers) override;
  void ReadScrollers() override;
  QPointF ConstrainScroll(QPointF point) override;
  double TextWidth() const { return double(HViewScroll::last); }

 protected:
  void EnableFocusForRows();

 private:
  void Activated();
};

class EListDocument : public ELineDocument, public ESelectDocument {
 public:
  explicit EListDocument(int style) : ELineDocument(style), ESelectDocument(&items) {}

  EList items{0};

  SCROLLCOORD Rows() const override { return items.count; }
  long ChangedAppearance(long row) override { return RowAppearance(row); }
  // Scrolls a step while something is dragged near the top or bottom edge.
  void CheckMouseScroll(EPOINT point) override;
};

}  // namespace zota
