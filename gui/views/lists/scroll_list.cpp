// The scrolling list: layout on the row pitch, drawing of the visible rows only, and the
// pointer, key and type-ahead rules of its selection.
#include "gui/views/lists/scroll_list.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "gui/framework/gui_application.h"
#include "gui/framework/key_codes.h"
#include "gui/platform/scroll_view.h"

namespace zota {

namespace {

// The comparisons are strict, so boxes that merely share an edge do not meet: a row ending at 45
// is not redrawn for an area starting at 45.
bool Meets(ERECT a, ERECT b) {
  return b.left < a.right && a.left < b.right && b.top < a.bottom && a.top < b.bottom;
}

CELLFORMAT EmptyBoxFormat(JSTATE justification = kJustCentre) {
  CELLFORMAT format;
  format.fill = ' ';
  format.justification = justification;
  format.spanEnd = kNoSpan;
  return format;
}

}  // namespace

EScrollList::EScrollList(SELECTSTYLE style)
    : multipleSelection((style & kSelectMultiple) != 0),
      activationAllowed((style & kSelectActivate) != 0),
      dragSource((style & kSelectDragSource) != 0),
      dragScrolling((style & kSelectDragScroll) != 0),
      focusSelects((style & kSelectFocusOnly) == 0),
      escapePasses((style & kSelectEscapePasses) != 0) {
  // An inherited member can't stand in the initializer list, so it is set here.
  dragging = 0;
}

// Measuring needs the font fixed, and the closing UnfixFont balances that. A lineHeight of 0 marks
// the font as unread, which SetListRect and ResetBounds test; scale, the height of a whole row,
// depends on it.
void EScrollList::InitializeFontInfo() {
  FixFont();
  FONTSIZEINFO info;
  FontSizeInfo(&info);
  lineHeight = info.lineHeight;
  ascent = info.ascent;
  maxAdvance = info.width;
  Resolve();
  scale = linesPerRow * lineHeight;
  UnfixFont(1);
}

// The extra maxAdvance leaves room for the margins OutputText keeps on both sides of a column's
// text.
double EScrollList::TabFieldWidth(char fill, short chars) const {
  return FieldWidth(chars, fill) + maxAdvance;
}

// The header is cut off the top first, so viewRect covers the rows alone. With r from 0 to 200, a
// header of 20 and a row pitch of 15, fixedSize is 180 and page is 12 whole rows.
void EScrollList::SetListRect(ERECT r) {
  if (lineHeight == 0) InitializeFontInfo();
  scale = linesPerRow * lineHeight;
  const double header = HeaderSpace();
  fixedSize = r.bottom - (r.top + header);
  SetRect({r.top + header, r.left, r.bottom, r.right});
  page = Delta(1) > 0 ? SCROLLCOORD(fixedSize / Delta(1)) : 0;
  FixMaximumRange();
  ResetBounds();
  FixMaximumRange();
}

// Must run whenever the row count changes. An empty list gets a maximum of -1. Before the font is
// read only the maximum is set; SetListRect reads the font and calls this again to lay out
// docRect.
void EScrollList::ResetBounds() {
  const SCROLLCOORD n = Rows();
  SetMaximumVirtual(n - 1);
  if (lineHeight == 0) return;
  // The document is just tall enough for the last page of rows to fill the view.
  const double h = DeltaX(0, n - PageSizeUp(n));
  // The last scroll position shows a full page, not a single row: with 100 rows and 12 to a page
  // the height is the offset of row 88 plus the view. A list shorter than a page still gets the
  // view's full height, because the offset is held at 0 or more.
  docRect = {0, viewRect.left, std::max(0.0, h) + fixedSize + viewRect.top, viewRect.right};
  UpdateControl();
}

// Document coordinates, not window ones. The row isn't checked against Rows(), and Draw relies on
// this to get boxes for the blank rows after the last.
ERECT EScrollList::RowBox(SCROLLCOORD row) {
  const double top = Delta(row) + viewRect.top;
  return {top, viewRect.left, top + Delta(1), viewRect.right};
}

// The first row touched by the update area: with the rows starting at 20, a scale of 15 and an
// area starting at 70, 50 / 15 is cut to 3. An area that starts in the header gives 0.
SCROLLCOORD EScrollList::GetDrawBase() {
  if (scale <= 0) return 0;
  const double rows = std::trunc((updateRect.top - viewRect.top) / scale);
  return rows > 0 ? SCROLLCOORD(step * rows) : 0;
}

void EScrollList::Paint() {
  if (updateReason != 0) Draw(updateRect, GetDrawBase());
  updateReason = 0;
}

// Runs one row past the page so that a partly visible bottom row is drawn too. Rows for which
// GetText returns FALSE are painted blank, which wipes what stood there before the list shrank.
void EScrollList::Draw(ERECT clip, SCROLLCOORD first) {
  const CELLFORMAT empty = EmptyBoxFormat();
  const bool hasHeader = long(HeaderSpace()) != 0;
  FixFont();
  char text[kTextSize];
  const SCROLLCOORD lastRow = anchor + PageSizeDown(anchor) + 1;
  for (SCROLLCOORD row = std::max<SCROLLCOORD>(first, 0); row <= lastRow; ++row) {
    const ERECT box = RowBox(row);
    if (!Meets(box, clip)) continue;
    LOGICAL selected = FALSE;
    text[0] = '\0';
    if (GetText(row, text, selected)) {
      // An override of GetText may fill the whole buffer, so the end is forced before the text is
      // read as a string.
      text[kTextSize - 1] = '\0';
      OutputText(text, box, selected ? kDisplayHighlighted : kDisplayNormal);
    } else {
      DrawTextBox(long(TextInset()), BoxOf(box), BoxOf(box), kDisplayNormal, empty, nullptr);
    }
  }
  // The header comes after the rows because it stays at the visible top and must cover a row
  // partly scrolled beneath it.
  const ERECT header = HeaderEvent();
  if (hasHeader && Meets(header, clip)) {
    GetHeader(text);
    text[kTextSize - 1] = '\0';
    DrawTextBox(0, BoxOf(header), BoxOf(header), kDisplayHeader, empty, nullptr);
    OutputText(text, header, kDisplayHeader);
  }
  ShowSpecialHighlights();
  UnfixFont(1);
}

// Works on a copy cut to 255 bytes, with null taken as empty text. The text is split at tabs and
// newlines: a tab moves on to the next stop, a newline starts again at the first stop one
// lineHeight lower. The fill box paints a column's background and the narrower text box holds its
// letters.
void EScrollList::OutputText(const char* source, ERECT r, DISPLAYSTATE state) {
  char text[kTextSize];
  std::strncpy(text, source == nullptr ? "" : source, kTextSize - 1);
  text[kTextSize - 1] = '\0';
  ERECT line{r.top, r.left, r.bottom, r.right};
  size_t column = 0;
  double runLeft = r.left, runRight = r.right;
  const char* at = text;
  CELLFORMAT format = EmptyBoxFormat(kJustLeft);
  for (;;) {
    const size_t length = std::strcspn(at, "\t\n");
    char segment[kTextSize];
    std::memcpy(segment, at, length);
    segment[length] = '\0';
    ERECT textBox = line, fillBox = line;
    // Reset for each segment, since the previous one may have left its stop's justification
    // behind.
    format.justification = kJustLeft;
    if (column < StopCount() && Stop(column).justification != kJustPastStops) {
      const TABSTOP& stop = Stop(column);
      // With r.left 10, a stop at 100 of width 80 and a maxAdvance of 8, the fill runs from 110 to
      // 190 and the text from 114 to 185.5.
      fillBox.left = r.left + stop.position;
      fillBox.right = fillBox.left + stop.width;
      textBox.left = fillBox.left + maxAdvance / 2;
      textBox.right = fillBox.right - (maxAdvance + 1) / 2;
      format.justification = stop.justification;
      ++column;
    } else if (column < StopCount()) {
      // An absolute stop: drawn where it stands and taken again by the next segment.
      const TABSTOP& stop = Stop(column);
      fillBox.left = textBox.left = stop.position;
      fillBox.right = textBox.right = stop.position + stop.width;
    } else {
      fillBox.left = textBox.left = runLeft;
      fillBox.right = textBox.right = runRight;
    }
    DrawTextBox(long(TextInset()), BoxOf(textBox), BoxOf(fillBox), state, format, segment);
    const char end = at[length];
    if (end == '\t') {
      runLeft = textBox.left;
      runRight = textBox.right;
      at += length + 1;
      continue;
    }
    // Fills what is left of the line in the row's own state, so that a highlight reaches the right
    // edge and not just the last column.
    if (fillBox.right < r.right) {
      ERECT rest{line.top, fillBox.right, line.bottom, r.right};
      DrawTextBox(0, BoxOf(rest), BoxOf(rest), state, EmptyBoxFormat(), nullptr);
    }
    if (end != '\n') return;
    line.top += lineHeight;
    line.bottom += lineHeight;
    column = 0;
    runLeft = r.left;
    runRight = r.right;
    at += length + 1;
  }
}

ERECT EScrollList::HeaderEvent() const {
  const double top = CurrentVisibleRect().top();
  return {top, viewRect.left, top + HeaderSpace(), viewRect.right};
}

// The visible top is lowered by viewRect.top, so a row hidden wholly behind the header counts as
// not visible. Without a scroll view nothing is visible.
LOGICAL EScrollList::IsVisible(ERECT r) const {
  if (scrollView == nullptr) return FALSE;
  QRectF visible = CurrentVisibleRect();
  visible.setTop(visible.top() + viewRect.top);
  const QRectF meet = visible.intersected(BoxOf(r));
  return meet.width() > 0 && meet.height() > 0;
}

// The sign is chosen so that callers can subtract it from a row: 1 leads up, -1 down. With the
// visible top at 300 and viewRect from 20 to 200, y 310 gives 1 and y 505 gives -1.
int EScrollList::FieldTestV(double y) const {
  const double d = y - (CurrentVisibleRect().top() + viewRect.top);
  if (d < 0) return 1;
  if (d > viewRect.bottom - viewRect.top) return -1;
  return 0;
}

void EScrollList::FinalPrep() {
  SetBuildPhase(kBuildPrepared);
}

// The anchor becomes -1 when scrolled above the top and -2 when past the last row, so code using
// it as a row must allow for negative values, as ShowSelections does.
void EScrollList::ReadScrollers() {
  const double y = scrollView == nullptr ? 0 : CurrentVisibleRect().top();
  if (y < 0) {
    anchor = -1;
    return;
  }
  const SCROLLCOORD row = Delta(1) > 0 ? SCROLLCOORD(y / Delta(1)) : 0;
  anchor = row > last ? -2 : row;
}

// Snaps to the top of the row the point falls in, so that scrolling rests on whole rows: with a
// pitch of 15, y 50 becomes 45. Points outside the rows are returned unchanged.
QPointF EScrollList::ConstrainScroll(QPointF point) {
  if (point.y() < 0 || Delta(1) <= 0) return point;
  const SCROLLCOORD row = SCROLLCOORD(point.y() / Delta(1));
  if (row < 0 || row > last) return point;
  return QPointF(viewRect.left, Delta(row));
}

void EScrollList::InvalidateAll(LOGICAL withHeader) {
  ERECT box = viewRect;
  if (withHeader) box.top -= HeaderSpace();
  InvalidateBox(box);
}

// In a single-selection list moving the focus is what selects. With multiple selection the click
// and key handlers do it, since they know the modifiers.
void EScrollList::SetFocusItem(SCROLLCOORD row, SCREENPOSITION where) {
  EFocusObject::SetFocusItem(row, where);
  if (!multipleSelection) UnAnchoredSelect(TRUE, !focusSelects);
}

LOGICAL EScrollList::VisibleBox(SCROLLCOORD row, QRectF& where) {
  const ERECT box = RowBox(row);
  if (!IsVisible(box)) return FALSE;
  where = BoxOf(box);
  return TRUE;
}

LOGICAL EScrollList::GetFocusBox(QRectF& where) {
  if (focus < 0 || focus >= Rows()) return FALSE;
  return VisibleBox(focus, where);
}

LOGICAL EScrollList::GetPreviousFocusBox(QRectF& where) { return VisibleBox(previousFocus, where); }

// Redraws just the visible rows whose mark differs from the last saved state, so SaveSelections
// has to run before the marks are changed, as in ClearAll.
void EScrollList::ShowSelections() {
  const SCROLLCOORD end = std::min(anchor + PageSizeDown(anchor), last);
  for (SCROLLCOORD row = std::max<SCROLLCOORD>(anchor, 0); row <= end; ++row) {
    if (ChangedAppearance(long(row)) == 0) continue;
    const ERECT box = RowBox(row);
    if (IsVisible(box)) InvalidateBox(box);
  }
}

// Also invalidates when show is FALSE, so that a mark drawn earlier is erased. For a row out of
// view target keeps its old box. The clip narrows the box sideways only.
void EScrollList::ShowDragBox(SCROLLCOORD row, LOGICAL show, ERECT* clip) {
  ERECT box = RowBox(row);
  const bool visible = IsVisible(box);
  highlighted = visible && show ? 1 : 0;
  if (highlighted == 0 && !visible) return;
  if (clip != nullptr) {
    box.left = std::max(box.left, clip->left);
    box.right = std::min(box.right, clip->right);
  }
  target = BoxOf(box);
  InvalidateBox(box);
}

// Without modifiers the old selection is replaced. Command keeps it, Shift extends from the anchor
// row, and both together extend without clearing.
void EScrollList::ApplyClick(unsigned long modifiers) {
  NavigatorClear();
  const LOGICAL clear = (modifiers & kModCommand) == 0;
  if ((modifiers & kModShift) != 0) {
    AnchoredSelect(clear);
  } else {
    UnAnchoredSelect(clear, !focusSelects);
  }
  NotifyOfSelectionStatus();
}

void EScrollList::OnMultipleChoice(unsigned long modifiers, void*) { ApplyClick(modifiers); }

void EScrollList::OnDelayedSelect(EPOINT, unsigned long modifiers) { ApplyClick(modifiers); }

// A press sets the focus and selects, a drag either extends the focus or carries the selection,
// and a release does the selecting that a press put off. The focus on entry is kept in was,
// because SetFocusItem changes it before the later tests are done.
LOGICAL EScrollList::DoMouseActivity(short kind, unsigned long modifiers, EPOINT where) {
  NavigatorClear();
  const SCROLLCOORD was = focus;
  const int field = FieldTestV(where.y);
  // The row focused before this event becomes the fixed end of a later Shift selection, so it is
  // copied before the focus moves.
  if (anchorState == 0) CopyFocus(&anchorRow);
  if (kind == kMouseDown) {
    pressPoint = where;
    delayedSelect = 0;
    activation = kActivationSeen;
  } else if (kind == kMouseDragged && dragSource) {
    // Any movement off the press point starts the drag, which is announced at the press point and
    // not at the current one.
    if (dragging == 0 && (where.x != pressPoint.x || where.y != pressPoint.y)) {
      dragging = 1;
      SendDragMessageInit(pressPoint);
    }
    if (dragging != 0 &&
        (!dragScrolling || (theGui != nullptr && theGui->CheckInternalDrag(0, drawingView))))
      return FALSE;
  } else {
    activation = kActivationSeen;
  }
  // While dragging, the edges scroll the list by a step and the focus stays where it was.
  if (dragging != 0 && dragScrolling) {
    if (field == 1) MoveScrollTo(anchor - step);
    if (field == -1) MoveScrollTo(anchor + step);
    return FALSE;
  }
  if (kind == kMouseUp) {
    // If CheckDragEnd reports a finished drag, the selecting put off at the press is not done; the
    // next press resets delayedSelect.
    if (CheckDragEnd(where) != 0) return TRUE;
    if (delayedSelect != 0) {
      delayedSelect = 0;
      OnDelayedSelect(where, modifiers);
    }
    return TRUE;
  }
  SCROLLCOORD row;
  if (field != 0) {
    if (kind != kMouseDragged) return FALSE;
    // Dragging outside the rows walks the focus a row at a time: below them field is -1, so focus
    // 7 becomes 8.
    SetFocusItem(focus - field, kScreenKeep);
    row = focus;
  } else {
    if (kind == kMouseDownAgain && !activationAllowed) return FALSE;
    row = scale > 0 ? SCROLLCOORD(step * std::trunc((where.y - viewRect.top) / scale)) : 0;
    // A second press activates only on the row that already has the focus; on another row it goes
    // on as an ordinary pick.
    if (kind == kMouseDownAgain && row == was) {
      activation = kActivationDone;
      return TRUE;
    }
  }
  // Movement within one row would otherwise repeat the selection with each event.
  if (kind == kMouseDragged && row == was) return TRUE;
  if (row < 0 || row >= Rows()) return TRUE;  // below the last row: nothing to pick
  SetFocusItem(row, kScreenStay);
  if (dragging != 0) return TRUE;
  // Selecting at once would drop the other selected rows before they could be dragged, so a press
  // on a selected row waits for the release.
  if (kind == kMouseDown && dragSource && IsItemSelected(&row)) {
    delayedSelect = 1;
    return TRUE;
  }
  if (multipleSelection) OnMultipleChoice(modifiers, &row);
  return TRUE;
}

// The anchor is dropped as well, so the next movement starts a new one. Owners are notified only
// if something had been selected and now nothing is.
LOGICAL EScrollList::ClearAll() {
  SaveSelections();
  const bool had = SelectionCount() > 0;
  SelectAll(FALSE);
  ShowSelections();
  if (had && SelectionCount() == 0) NotifyOfSelectionStatus();
  anchorState = 0;
  return TRUE;
}

// Type-ahead comes first, then Escape and Space, then movement. FALSE leaves the key to others.
// Return counts as handled where activation is allowed, even if the focus did not move.
LOGICAL EScrollList::DoKeyActivity(short, int key, unsigned long modifiers) {
  const int typed = NavigatorKeystroke(key, modifiers);
  if (typed == kNavigatorTyped) {
    SetFocusItem(NavigatorSearch(), kScreenContext);
    return TRUE;
  }
  if (typed == kNavigatorAbandon) {
    NavigatorClear();
    return FALSE;
  }
  const MOVEMENT code = MovementOfKey(key);
  if (code == kMoveEscape) {
    if (escapePasses) return FALSE;
    if (multipleSelection) return ClearAll();
  } else if (code == kMoveSpace && multipleSelection) {
    UnAnchoredSelect(FALSE, FALSE);
    return TRUE;
  }
  if (anchorState == 0) CopyFocus(&anchorRow);
  const LOGICAL moved = Rows() > 0 && KeystrokeMovement(key, modifiers);
  if (moved) {
    NavigatorClear();
    if ((modifiers & kModShift) != 0) AnchoredSelect((modifiers & kModCommand) == 0);
    NotifyOfSelectionStatus();
  }
  if (code == kMoveEnter) {
    activation = activationAllowed ? kActivationDone : kActivationSeen;
  } else {
    activation = kActivationNone;
  }
  return moved || activation == kActivationDone;
}

int EScrollList::NavigatorKeystroke(int key, unsigned long modifiers) {
  // Keys with Command are left alone for shortcuts. The range test comes before isalnum, which is
  // not defined for large key codes.
  if ((modifiers & kModCommand) != 0 || key > 0x7E || !std::isalnum(key)) return kNavigatorIgnored;
  if (Rows() == 0) return kNavigatorIgnored;
  return AppendKey(char(key)) ? kNavigatorTyped : kNavigatorAbandon;
}

// Searches from row 0, not from the focus, and keeps the focus if nothing matches. A tab ends the
// comparison: "ab" finds "Abel", but "ab1" does not find "ab", tab, "1".
SCROLLCOORD EScrollList::NavigatorSearch() {
  const size_t typed = std::strlen(keyBuffer);
  char text[kTextSize];
  for (SCROLLCOORD row = 0; row < Rows(); ++row) {
    LOGICAL selected = FALSE;
    text[0] = '\0';
    if (!GetText(row, text, selected)) continue;
    text[kTextSize - 1] = '\0';
    size_t i = 0;
    while (i < typed && text[i] != '\0' && text[i] != '\t' &&
           std::toupper(static_cast<unsigned char>(text[i])) ==
               std::toupper(static_cast<unsigned char>(keyBuffer[i])))
      ++i;
    if (i == typed) return row;
  }
  return focus;
}

}  // namespace zota
