// The vertically scrolling list of text rows every list box, list window and line document
// is made of: rows of one or more lines, columns on tab stops, an optional header line that
// stays at the top, and the pointer, key and type-ahead handling of the selection. Only the
// rows that meet the redrawn area are asked for their text.
#pragma once

#include <QRectF>

#include "gui/framework/display.h"
#include "gui/framework/drag/drag_drop.h"
#include "gui/framework/scroll_axis.h"
#include "gui/views/selection/select_cells.h"
#include "gui/views/tab_stops.h"

namespace zota {

// The style bits of a list's selection.
using SELECTSTYLE = int32_t;
enum : SELECTSTYLE {
  kSelectMultiple = 1,       // Shift and Ctrl extend or add; Space toggles; Escape clears
  kSelectActivate = 2,       // double click and Return activate the focus row
  kSelectDragSource = 4,     // the selection can be dragged
  kSelectDragScroll = 8,     // a drag past the rows scrolls
  kSelectFocusOnly = 16,     // moving the focus never selects
  kSelectEscapePasses = 32,  // Escape is left to the dialog or window
};

// What a row's pointer and key activity came to, read by the owner afterwards.
enum : int {
  kActivationNone = 0,
  kActivationSeen = 1,
  kActivationDone = 2,
};

class EScrollList : public virtual VViewScroll,
                    public virtual EEventHandler,
                    public virtual ESelectCellsInteger,
                    public ETabStops,
                    public virtual EDragDrop,
                    public virtual EMultipleChoice,
                    public virtual EKeyBufferNavigator {
 public:
  static constexpr int kTextSize = 256;  // the row and header text buffers

  explicit EScrollList(SELECTSTYLE style);

  // Selection flags from the style.
  LOGICAL multipleSelection;
  LOGICAL activationAllowed;
  LOGICAL dragSource;
  LOGICAL dragScrolling;
  LOGICAL focusSelects;
  LOGICAL escapePasses;
  int activation = kActivationNone;
  EPOINT pressPoint;

  double lineHeight = 0;  // points; 0 until the font was read
  double ascent = 0;
  double maxAdvance = 0;
  int16_t linesPerRow = 1;

  virtual SCROLLCOORD Rows() const { return 0; }
  // Writes the row's text (tabs split columns, newlines lines) and whether it is selected;
  // FALSE for a row that does not exist.
  virtual LOGICAL GetText(SCROLLCOORD row, char* text, LOGICAL& selected) { return FALSE; }
  virtual void GetHeader(char* text) {}
  virtual double HeaderSpace() const { return 0.0; }
  virtual double TextInset() { return 0.0; }
  virtual double DrawOffset() const { return ascent; }
  // 1 became selected since the last save, 2 became unselected, 0 unchanged.
  virtual long ChangedAppearance(long row) { return 0; }

  void InitializeFontInfo();
  // Lays the list out in its view's rectangle r (the header above the rows).
  void SetListRect(ERECT r);
  // After the row count changed.
  void ResetBounds();
  void Draw(ERECT clip, SCROLLCOORD first);
  void OutputText(const char* text, ERECT r, DISPLAYSTATE state);
  ERECT HeaderEvent() const;
  LOGICAL IsVisible(ERECT r) const;
  // 1 above the visible rows, -1 below, 0 inside.
  int FieldTestV(double y) const;
  ERECT RowBox(SCROLLCOORD row);
  void ShowDragBox(SCROLLCOORD row, LOGICAL show, ERECT* clip);

  // Zone, axis, focus-box and selection parts.
  void FinalPrep() override;
  LOGICAL DoMouseActivity(short kind, unsigned long modifiers, EPOINT where) override;
  LOGICAL DoKeyActivity(short kind, int key, unsigned long modifiers) override;
  void ReadScrollers() override;
  QPointF ConstrainScroll(QPointF point) override;
  void Paint() override;
  void OnUpdate() override { Paint(); }
  void InvalidateAll(LOGICAL withHeader) override;
  SCROLLCOORD GetDrawBase() override;
  void SetFocusItem(SCROLLCOORD row, SCREENPOSITION where) override;
  LOGICAL GetFocusBox(QRectF& where) override;
  LOGICAL GetPreviousFocusBox(QRectF& where) override;
  double TabFieldWidth(char fill, short chars) const override;
  void CopyFocus(void* item) override { *static_cast<SCROLLCOORD*>(item) = focus; }
  LOGICAL SameFocus(void* a, void* b) override {
    return *static_cast<SCROLLCOORD*>(a) == *static_cast<SCROLLCOORD*>(b);
  }
  void ShowSelections() override;
  void OnMultipleChoice(unsigned long modifiers, void* item) override;
  void OnDelayedSelect(EPOINT point, unsigned long modifiers) override;
  // Type-ahead: letters and digits gather; the focus goes to the first row whose first
  // column starts with them, case aside.
  int NavigatorKeystroke(int key, unsigned long modifiers) override;
  SCROLLCOORD NavigatorSearch() override;

 private:
  void ApplyClick(unsigned long modifiers);
  LOGICAL ClearAll();
  LOGICAL VisibleBox(SCROLLCOORD row, QRectF& where);
};

}  // namespace zota
