// The grid view every table window, editor and dialog table is made of: cells from content
// hooks, a strip of column heads, a strip of row labels, free header lines above, the focus
// cell moved by keys and the pointer, and scrolling that snaps to whole cells. The grid holds
// no cell data, and only the cells in view are asked for and drawn.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRectF>
#include <cstdint>

#include "datafiles/cell_format.h"
#include "gui/framework/display.h"
#include "gui/framework/drag/drag_drop.h"
#include "gui/framework/scroll_axis.h"
#include "gui/views/lists/scroll_list.h"
#include "gui/views/selection/select_cells.h"


namespace zota {

class ETable;

// What a cell is to the grid.
using CONTENTFLAG = int32_t;
enum : CONTENTFLAG {
  kContentHeader = 0,     // header colours, not editable
  kContentCell = 1,       // ordinary, editable
  kContentDistinct = -2,  // a filled box without text, not editable
  kContentCovered = 2,    // not drawn (covered by a spanning cell); any other value too
};

// Which axes VirtualToEvent adds the visible origin on.
using VEMAPPING = int32_t;
enum : VEMAPPING { kMapNone = 0, kMapVertical = 1, kMapHorizontal = 2, kMapBoth = 3 };

// The column axis: pages and distances are sums of the grid's column widths.
class HTableScroll : public virtual HViewScroll {
 public:
  SCROLLCOORD PageSizeUp(SCROLLCOORD at) override;
  SCROLLCOORD PageSizeDown(SCROLLCOORD at) override;
  double DeltaX(SCROLLCOORD a, SCROLLCOORD b) override;
  double Position(SCROLLCOORD n) override;

  ETable* table = nullptr;
};

// The row axis: rows of one height, mapped through the grid's VirtualRow.
class VTableScroll : public virtual VViewScroll {
 public:
  double Position(SCROLLCOORD n) override;

  ETable* table = nullptr;
};

// The platform part: the edit box and its Done button. They are children of the drawing
// view, which may go first; the guarded pointers see that.
class SpecificTable {
 public:
  ~SpecificTable() {
    delete editBox.data();
    delete doneButton.data();
  }
  QPointer<QLineEdit> editBox;
  QRectF editFrame;  // where the edit box is now, in document points
  QPointer<QPushButton> doneButton;
};

class ETable : public SpecificTable,
               public HTableScroll,
               public VTableScroll,
               public virtual EMultipleChoice,
               public virtual EDragDrop,
               public virtual EEventHandler {
 public:
  static constexpr int kTextSize = 256;  // a cell's text buffer, with its terminating zero
  static constexpr double kHeaderLineLeft = 4;
  static constexpr double kHeaderLineRight = 404;

  ETable() = default;
  ~ETable() override = default;

  double lineHeight = 0;
  double charWidth = 0;
  double aboveTable = 0;
  double charWidth2 = 0;
  int64_t linesPerRow = 1;
  ERECT tableRect;
  ERECT outerRect;
  ERECT dataArea;
  int16_t updatePending = 0;
  uint32_t enterMode = 0;  // 0 Enter does nothing, 1 moves down, 2 moves right (Home/End along)
  LOGICAL focusValid = FALSE;

  // Selection style, as the lists take it (SELECTSTYLE bits).
  LOGICAL multipleSelection = TRUE;
  LOGICAL activationAllowed = FALSE;
  LOGICAL dragSource = FALSE;
  LOGICAL dragScrolling = FALSE;
  LOGICAL focusWithoutSelection = FALSE;
  LOGICAL escapePasses = FALSE;
  int32_t dragState = 0;  // 1 pressed, 2 double click on the focus cell (activation)
  EPOINT pressPoint;
  void SetSelectStyle(SELECTSTYLE style);

  // Axes by side.
  VViewScroll& RowAxis() { return *this; }
  HViewScroll& ColAxis() { return *this; }
  const VViewScroll& RowAxis() const { return *this; }
  const HViewScroll& ColAxis() const { return *this; }
  double RowHeight() const { return double(linesPerRow) * lineHeight; }

  // Content hooks.
  virtual void GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) { rows = columns = 0; }
  // Writes at most 255 bytes and a zero into text; fills justification, span and selected.
  virtual CONTENTFLAG Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format) = 0;
  virtual void Replace(SCROLLCOORD row, SCROLLCOORD column, void* data) {}
  virtual void HBorder(SCROLLCOORD column, char* text, JSTATE& justification);
  virtual double HColumnWidth(SCROLLCOORD column) { return 0; }
  virtual double HColumnSpan(SCROLLCOORD first, SCROLLCOORD last);
  virtual double HBorderHeight() { return RowHeight(); }
  virtual void VBorder(SCROLLCOORD row, char* text, JSTATE& justification);
  virtual double VBorderWidth(SCROLLCOORD row) { return 0; }
  virtual double VRowHeight(SCROLLCOORD row) { return RowHeight(); }
  virtual SCROLLCOORD VirtualRow(SCROLLCOORD row) { return row; }
  virtual double AboveTable() const { return aboveTable; }
  virtual short HeaderCount() const { return 0; }

  // Layout and drawing hooks.
  virtual void SpecialSetup() {}
  virtual void FinishSetup() {}
  virtual ERECT VirtualFieldCell(SCROLLCOORD row, SCROLLCOORD column);
  virtual ERECT VirtualAnchorCell() { return VirtualFieldCell(RowAxis().anchor, ColAxis().anchor); }
  virtual SCROLLCOORD FieldPointToVScroll(EPOINT p);
  virtual SCROLLCOORD FieldPointToHScroll(EPOINT p);
  virtual DISPLAYSTATE DisplayState(LOGICAL selected, CONTENTFLAG flag) const;
  virtual void AdjustFocusBox(ERECT& box) {}
  virtual void DrawSingleRow(SCROLLCOORD row);
  virtual LOGICAL DrawCheck(QRectF box) { return TRUE; }
  virtual void UpdateDone(ERECT) { updatePending = 0; }
  virtual void SpecialPostDraw() {}
  virtual void ActivateChildren() {}
  virtual short ChangedAppearance(SCROLLCOORD row, SCROLLCOORD column) { return 0; }

  // Focus and key hooks.
  virtual void ChangeFocus(SCROLLCOORD row, SCROLLCOORD column, LOGICAL extend);
  virtual LOGICAL OnFocusChange(SCROLLCOORD row, SCROLLCOORD column, LOGICAL extend);
  virtual LOGICAL HandleKeystroke2D(short kind, int key, unsigned long modifiers);
  virtual LOGICAL SpecialMovementKey(int code) { return FALSE; }
  virtual LOGICAL OnSpecialEscapeKey() { return FALSE; }
  virtual void SpecialPreMove(int code, unsigned long modifiers) {}
  virtual void SpecialPostMove(int code, unsigned long modifiers) {}
  virtual LOGICAL CanMoveTo(SCROLLCOORD row, SCROLLCOORD column) { return TRUE; }
  virtual LOGICAL SpecialMouseCheck(short kind, unsigned long modifiers, EPOINT p) { return FALSE; }

  // Zone, focus-box, handler and selection parts.
  void FinalPrep() override;
  void DoHScroll(short part, long value) override;
  void DoVScroll(short part, long value) override;
  LOGICAL DoMouseActivity(short kind, unsigned long modifiers, EPOINT p) override;
  LOGICAL DoKeyActivity(short kind, int key, unsigned long modifiers) override {
    return HandleKeystroke2D(kind, key, modifiers);
  }
  void ReadScrollers() override;
  QPointF ConstrainScroll(QPointF p) override;
  LOGICAL GetFocusBox(QRectF& where) override;
  LOGICAL GetPreviousFocusBox(QRectF& where) override;
  void OnUpdate() override { Paint(); }
  void Paint() override;
  void ShowSelections() override;
  void OnMultipleChoice(unsigned long modifiers, void* item) override;
  void OnDelayedSelect(EPOINT point, unsigned long modifiers) override;
  // Escape on a selection: everything unselected and shown, the owner told when that emptied
  // it, no anchor any more. TRUE (the key is taken).
  LOGICAL ClearSelectionByKey();
  // Enter, Escape and Space on a grid whose rows are list items: kRowKeyActivate when the
  // focus row is to be activated (Enter, when allowed), kRowKeyTaken, or kRowKeyNotTaken.
  // Space anchors at the focus row and toggles it unless keepFocusRow.
  enum RowKey { kRowKeyNotTaken = 0, kRowKeyTaken = 1, kRowKeyActivate = 2 };
  RowKey RowListKey(int code, LOGICAL keepFocusRow);

  void SetTableRect(ERECT r);
  void ResetScrollBars();
  void ReDisplayCell(SCROLLCOORD row, SCROLLCOORD column);
  void Draw(ERECT update);
  void InvalidateHeaderLine(short n);
  void DrawHeaderLine(short n, const char* text);
  ERECT HeaderLineBox(short n) const;
  ERECT ColLabelCell(SCROLLCOORD column);
  ERECT RowLabelCell(SCROLLCOORD row);
  EPOINT FieldOrigin() const;
  // 1 before the data area (left or above), -1 past it, 0 inside.
  int FieldTestH(double x) const;
  int FieldTestV(double y) const;
  void UnusedSpaceH(ERECT& r) const;
  void UnusedSpaceV(ERECT& r) const;
  LOGICAL IsVisible(ERECT r) const;
  LOGICAL IsFullyVisible(ERECT r) const;
  ERECT VirtualToEvent(ERECT r, VEMAPPING mapping) const;
  // A cell's rectangle in the drawing view.
  ERECT DocumentCell(SCROLLCOORD row, SCROLLCOORD column);
  // The rows first..last, every column, as tab-delimited text on the clipboard.
  void DoCopyTextToClip(long first, long last);

 protected:
  QRectF VisibleRect() const;
  void UpdateRange(EScrollObject& axis, SCROLLCOORD n);

 private:
  void TakeFontMetrics();
  void DrawBox(QRectF box, DISPLAYSTATE state, const CELLFORMAT& format, const char* text);
  void DrawHeads(ERECT u, double tt, char* text);
  double DrawRows(ERECT u, double tt, char* text);
  void ApplyClick(unsigned long modifiers);
  LOGICAL OutsideMove(int h, int v, SPREADPOSITION& target);
  void MoveColumnAxis(SCROLLCOORD old, SCROLLCOORD now);
  void MoveRowAxis(SCROLLCOORD old, SCROLLCOORD now);
  void SetAnchorsDirectly(SCROLLCOORD row, SCROLLCOORD column);
};

}  // namespace zota
