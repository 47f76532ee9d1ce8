// The grid's focus cell: moves that scroll it into view by a row, a column or a page, the
// movement keys, the pointer (hit testing, scrolling while held past an edge, selection now
// or at release), and the copy of whole rows.
#include <algorithm>

#include "base/devices_memory.h"
#include "datafiles/registry.h"
#include "datafiles/table_writer.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/key_codes.h"
#include "gui/views/grids/table.h"

namespace zota {

namespace {

// On an empty axis the result can lie below minimum: with minimum 0 and last -1, 0 becomes -1.
// HandleKeystroke2D therefore leaves before clamping when an axis is empty.
SCROLLCOORD ClampTo(const EScrollObject& axis, SCROLLCOORD n) {
  return n < axis.minimum ? axis.minimum : std::min(n, axis.last);
}

}  // namespace

LOGICAL ETable::OnFocusChange(SCROLLCOORD row, SCROLLCOORD column, LOGICAL) {
  return row != RowAxis().focus || column != ColAxis().focus;
}

// If the old focus was in view and the move is no longer than a page, the scroll follows the kind
// of move. Otherwise target stays at now and the new column becomes the first one shown.
void ETable::MoveColumnAxis(SCROLLCOORD old, SCROLLCOORD now) {
  HViewScroll& c = ColAxis();
  const SCROLLCOORD a = c.anchor, w = c.PageSizeDown(a);
  SCROLLCOORD target = now;
  const SCROLLCOORD grew = now - old;
  if (old - a >= 0 && old - a < w) {
    if (grew == 1) {
      // The new column becomes the last one shown.
      const double room = c.viewRect.right - c.viewRect.left;
      // Widths are added leftwards from the new column while they fit. With room 300 and columns
      // of 100, moving to column 5 takes in 4 and 3, so the anchor becomes 3.
      double used = HColumnWidth(now);
      target = now;
      while (target > c.minimum && used + HColumnWidth(target - 1) <= room) used += HColumnWidth(--target);
    } else if (grew > 1 && grew <= w) {
      target = a + c.PageSizeDown(a);
    } else if (grew == -1) {
      target = now;
    } else if (grew < -1 && -grew <= w) {
      target = a - c.PageSizeUp(a);
    }
  }
  c.MoveScrollTo(target);
}

// With anchor 10, page 20 and step 1, moving from row 29 to 30 scrolls to anchor 11. Had the old
// focus been scrolled out of view, row 30 itself would become the anchor.
void ETable::MoveRowAxis(SCROLLCOORD old, SCROLLCOORD now) {
  VViewScroll& v = RowAxis();
  const SCROLLCOORD a = v.anchor, p = v.page;
  SCROLLCOORD target = now;
  const SCROLLCOORD grew = now - old;
  if (old - a >= 0 && old - a < p) {
    if (grew == 1) {
      target = a + v.step;
    } else if (grew > 1 && grew <= p) {
      target = a + v.PageSizeDown(a);
    } else if (grew == -1) {
      target = a - v.step;
    } else if (grew < -1 && -grew <= p) {
      target = a - v.PageSizeUp(a);
    }
  }
  v.MoveScrollTo(target);
}

// A target within the first page scrolls right back to the start: with minimum 0 and page 20, row
// 12 gives anchor 0, while row 45 gives 45 or maximum if that is less. The anchors are written
// without MoveScrollTo, so the whole grid is invalidated here.
void ETable::SetAnchorsDirectly(SCROLLCOORD row, SCROLLCOORD column) {
  HViewScroll& c = ColAxis();
  VViewScroll& v = RowAxis();
  c.anchor = column < c.minimum + c.PageSizeDown(c.minimum) ? c.minimum : std::min(column, c.maximum);
  v.anchor = row < v.minimum + v.page ? v.minimum : std::min(row, v.maximum);
  InvalidateBox(outerRect);
}

void ETable::ChangeFocus(SCROLLCOORD row, SCROLLCOORD column, LOGICAL extend) {
  // The hook runs while the axes still hold the old focus, because it compares against them and
  // may refuse the move.
  if (!OnFocusChange(row, column, extend)) return;
  VViewScroll& v = RowAxis();
  HViewScroll& c = ColAxis();
  const SPREADPOSITION old{v.focus, c.focus};
  v.previousFocus = v.focus;
  v.focus = ClampTo(v, row);
  c.previousFocus = c.focus;
  c.focus = ClampTo(c, column);
  change = 2;
  if (IsFullyVisible(DocumentCell(v.focus, c.focus))) return;
  const SCROLLCOORD r = v.focus - v.anchor, k = c.focus - c.anchor;
  // With the row in view only the columns need to move, and the other way round. When neither is
  // in view, stepwise scrolling has no starting point and both anchors are set at once.
  if (r >= 0 && r < v.page) {
    MoveColumnAxis(old.column, c.focus);
  } else if (k >= 0 && k < c.PageSizeDown(c.anchor)) {
    MoveRowAxis(old.row, v.focus);
  } else {
    SetAnchorsDirectly(v.focus, c.focus);
  }
  if (updateReason != 0) InvalidateBox(updateRect);
}

// TRUE means that the key was a movement key, even if the focus stayed where it was.
// SpecialMovementKey comes first, so a selection model can claim Space, Enter or Escape before any
// move is worked out.
LOGICAL ETable::HandleKeystroke2D(short, int key, unsigned long modifiers) {
  const MOVEMENT code = MovementOfKey(key);
  if (code == kMoveNone) return FALSE;
  if (SpecialMovementKey(code)) return TRUE;
  VViewScroll& v = RowAxis();
  HViewScroll& c = ColAxis();
  SCROLLCOORD row = v.focus, column = c.focus;
  switch (code) {
    case kMoveUp: --row; break;
    case kMoveDown: ++row; break;
    case kMoveLeft: --column; break;
    case kMoveRight: ++column; break;
    case kMovePageUp: row -= v.page; break;
    case kMovePageDown: row += v.page; break;
    // Home and End run along the row when enterMode is 2 and along the column otherwise. From row
    // 5, column 3, with both minimums 0, Home goes to column 0 of row 5 or to row 0 of column 3.
    case kMoveHome: (enterMode == 2 ? column : row) = enterMode == 2 ? c.minimum : v.minimum; break;
    case kMoveEnd: (enterMode == 2 ? column : row) = enterMode == 2 ? c.last : v.last; break;
    case kMoveEnter:
      if (enterMode == 1) ++row;
      if (enterMode == 2) ++column;
      break;
    case kMoveEscape:
      if (OnSpecialEscapeKey()) return TRUE;
      break;
    default: break;
  }
  // An empty grid has nothing to move to.
  if (v.last < v.minimum || c.last < c.minimum) return TRUE;
  // Steps may overshoot and are cut here: Page Down from row 95 with page 20 and last 99 gives
  // 115, then 99.
  row = ClampTo(v, row);
  column = ClampTo(c, column);
  if (CanMoveTo(row, column)) {
    // The order matters: the selection models copy the focus as their anchor before the move and
    // extend to the new focus after it.
    SpecialPreMove(code, modifiers);
    ChangeFocus(row, column, FALSE);
    SpecialPostMove(code, modifiers);
  }
  return TRUE;
}

// The pointer.

void ETable::ApplyClick(unsigned long modifiers) {
  NavigatorClear();
  // Without Command the click replaces the earlier selection; with it, the earlier marks stay.
  const LOGICAL clear = (modifiers & kModCommand) == 0;
  if ((modifiers & kModShift) != 0) {
    AnchoredSelect(clear);
  } else {
    UnAnchoredSelect(clear, focusWithoutSelection);
  }
  NotifyOfSelectionStatus();
}

LOGICAL ETable::ClearSelectionByKey() {
  SaveSelections();
  const bool had = SelectionCount() > 0;
  SelectAll(FALSE);
  ShowSelections();
  if (had != (SelectionCount() > 0)) NotifyOfSelectionStatus();
  // With the state at 0, the next press or move takes the focus of that moment as the new anchor.
  anchorState = 0;
  return TRUE;
}

// Activation is only reported, not carried out: the caller decides what it does, as
// ETableLinearSelect does with DoDoubleClick.
ETable::RowKey ETable::RowListKey(int code, LOGICAL keepFocusRow) {
  switch (code) {
    case kMoveEnter: return activationAllowed ? kRowKeyActivate : kRowKeyNotTaken;
    case kMoveEscape:
      if (escapePasses) return kRowKeyNotTaken;
      ClearSelectionByKey();
      return kRowKeyTaken;
    case kMoveSpace: UnAnchoredSelect(FALSE, keepFocusRow); return kRowKeyTaken;
    default: return kRowKeyNotTaken;
  }
}

void ETable::OnMultipleChoice(unsigned long modifiers, void*) { ApplyClick(modifiers); }

void ETable::OnDelayedSelect(EPOINT, unsigned long modifiers) { ApplyClick(modifiers); }

// A side value of 1 means before the left or top edge, -1 past the right or bottom. The focus
// moves one cell per call and ChangeFocus scrolls after it. Corners, and an axis already at its
// end, give FALSE. One coordinate of target is written, so the caller must preset the other.
LOGICAL ETable::OutsideMove(int h, int v, SPREADPOSITION& target) {
  VViewScroll& rows = RowAxis();
  HViewScroll& columns = ColAxis();
  if (h == 1 && v == 0 && columns.anchor > columns.minimum) {
    target.column = columns.focus - 1;
  } else if (h == -1 && v == 0 && columns.anchor < columns.maximum) {
    target.column = columns.focus + 1;
  } else if (v == 1 && h == 0 && rows.anchor > rows.minimum) {
    target.row = rows.focus - 1;
  } else if (v == -1 && h == 0 && rows.anchor < rows.maximum) {
    target.row = rows.focus + 1;
  } else {
    return FALSE;
  }
  ChangeFocus(target.row, target.column, FALSE);
  return TRUE;
}

LOGICAL ETable::DoMouseActivity(short kind, unsigned long modifiers, EPOINT p) {
  if (SpecialMouseCheck(kind, modifiers, p)) return FALSE;
  const SPREADPOSITION old{RowAxis().focus, ColAxis().focus};
  SPREADPOSITION target = old;
  // The anchor has to be taken before this event moves the focus, or a Shift-click would extend
  // from the clicked cell itself.
  if (anchorState == 0) CopyFocus(anchorItem_);
  const int h = FieldTestH(p.x), v = FieldTestV(p.y);
  bool hit = h == 0 && v == 0;
  if (kind == kMouseDown) {
    pressPoint = p;
    delayedSelect = 0;
    dragState = 1;
  } else if (kind == kMouseDragged && dragSource) {
    // A press becomes a drag only once the pointer leaves the press point. The drag is then
    // started from that point, not from where the pointer is now.
    if (dragging == 0 && (p.x != pressPoint.x || p.y != pressPoint.y)) {
      dragging = 1;
      SendDragMessageInit(pressPoint);
    }
    if (dragging != 0) {
      const bool tracked = theGui != nullptr && theGui->CheckInternalDrag(0, drawingView);
      if (tracked || !dragScrolling) return FALSE;
    }
  } else {
    dragState = 1;
    if (hit && kind == kMouseUp) {
      CheckMouseUp(p, modifiers);
      return TRUE;
    }
    if (hit && kind == kMouseDownAgain && !activationAllowed) return FALSE;
    if (hit && kind != kMouseDragged && kind != kMouseDownAgain) return FALSE;
  }
  if (hit) {
    const EPOINT g{p.x - ColAxis().viewRect.left, p.y - RowAxis().viewRect.top};
    const SCROLLCOORD row = FieldPointToVScroll(g), column = FieldPointToHScroll(g);
    // A negative row or column means that the point lies on no cell, and the target stays the old
    // focus.
    if (row >= 0 && column >= 0) {
      target = {row, column};
      if (CanMoveTo(row, column)) ChangeFocus(row, column, FALSE);
    }
  } else if (kind != kMouseDragged || !OutsideMove(h, v, target)) {
    if (kind == kMouseUp) {
      CheckMouseUp(p, modifiers);
      return TRUE;
    }
    return FALSE;
  }
  // Dragging within one cell would otherwise apply the same selection again with each movement.
  if (kind == kMouseDragged && target == old) return TRUE;
  // old is the focus before this event, so the second click must land on the cell that already has
  // it.
  if (kind == kMouseDownAgain && target == old) {
    dragState = 2;
    return TRUE;
  }
  if (kind == kMouseDownAgain && dragState == 2) return TRUE;
  if (dragging != 0) return TRUE;
  // Selecting at once would clear a multiple selection that the user is about to drag, so the
  // choice is put off.
  if (kind == kMouseDown && dragSource && IsItemSelected(&target)) {
    delayedSelect = 1;
    return TRUE;
  }
  if (multipleSelection) OnMultipleChoice(modifiers, &target);
  return TRUE;
}

// Copy.

void ETable::DoCopyTextToClip(long first, long lastRow) {
  MEMORYUNIT unit("copy");
  char text[kTextSize] = {};
  CELLFORMAT format;
  format.fill = ' ';
  format.spanEnd = kNoSpan;
  if (theGui == nullptr || !theGui->clipboard.ClipboardOpen(1)) return;
  unit.Clear();
  std::unique_ptr<ETableCopy> writer = GetTableWriter(FILEFTYPE(123));
  if (writer == nullptr) return;
  // The writer's output goes to the memory unit that is put on the clipboard at the end.
  if (auto* file = dynamic_cast<EBaseCopy*>(writer.get())) file->unit = &unit;
  SCROLLCOORD rows = 0, columns = 0;
  GetDimensions(rows, columns);
  for (long row = first; row <= lastRow; ++row) {
    writer->StartRow(row);
    for (SCROLLCOORD column = 0; column < columns; ++column) {
      // Emptied for each cell, so that a cell for which Content writes nothing does not repeat its
      // neighbour's text.
      text[0] = '\0';
      Content(row, column, text, format);
      text[kTextSize - 1] = '\0';
      writer->InsertString(row, long(column), text, format.justification, format.box, long(format.spanEnd));
    }
    writer->EndRow(row);
  }
  // The writer must finish before the unit is read, since End may still add to the output.
  writer->End();
  theGui->clipboard.ClipboardPutText(unit.Data(), long(unit.Size()));
}

}  // namespace zota
